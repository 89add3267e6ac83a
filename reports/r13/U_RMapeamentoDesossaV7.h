#pragma once
// TF_RMapeamentoDesossaV7: the filter window of R13 "Mapeamento de Quartos
// Desossados", version 7: the shared R13 window with the observation text and
// the choice of the rows' order.

#include "C_RMapeamentoDesossa.h"

#include <memory>

class QRadioButton;

namespace Ui {
class TF_RMapeamentoDesossaV7;
}

class TF_RMapeamentoDesossaV7 : public TCF_RMapeamentoDesossa {
    Q_OBJECT

public:
    explicit TF_RMapeamentoDesossaV7(QWidget *parent = nullptr);
    ~TF_RMapeamentoDesossaV7() override;

    // Item index of rgOrdenacao: 0 "Sequência Abate", 1 "Horário da Desossa".
    int ordenacao() const override;
    void setOrdenacao(int item);

private:
    std::unique_ptr<Ui::TF_RMapeamentoDesossaV7> ui;
};

// The window of the entry point Ex_F_RMapeamentoDesossaV7, owned by `dona`.
QWidget *CriaF_RMapeamentoDesossaV7(QWidget *dona);
