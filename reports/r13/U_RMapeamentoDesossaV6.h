#pragma once
// TF_RMapeamentoDesossaV6: the filter window of R13 "Mapeamento de Quartos
// Desossados", version 6: the shared R13 window without the ordering choice
// and the observation; its rows follow the deboning instant within an OP.

#include "C_RMapeamentoDesossa.h"

#include <memory>

namespace Ui {
class TF_RMapeamentoDesossaV6;
}

class TF_RMapeamentoDesossaV6 : public TCF_RMapeamentoDesossa {
    Q_OBJECT

public:
    explicit TF_RMapeamentoDesossaV6(QWidget *parent = nullptr);
    ~TF_RMapeamentoDesossaV6() override;

private:
    std::unique_ptr<Ui::TF_RMapeamentoDesossaV6> ui;
};

// The window of the entry point Ex_F_RMapeamentoDesossaV6, owned by `dona`.
QWidget *CriaF_RMapeamentoDesossaV6(QWidget *dona);
