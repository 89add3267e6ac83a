#pragma once
// The multiple-selection search: the user marks any number of rows of a caller's
// SELECT (SEL first, the key next) and gets the keys of the marked rows. A new
// instance for every use.

#include "search/C_PesquisaBase7.h"

#include <QStringList>
#include <memory>
#include <optional>

namespace Ui {
class TF_PesquisaMultiplaSelecao7;
}

class TF_PesquisaMultiplaSelecao7 : public TCF_PesquisaBase7 {
    Q_OBJECT
public:
    explicit TF_PesquisaMultiplaSelecao7(QWidget *parent = nullptr);
    ~TF_PesquisaMultiplaSelecao7() override;

    // Shows the dialog modally. ResultField (from 0) is the key column; DefaultField
    // (from 0, SEL included) the first search column; DefaultOperator from 1. No
    // list when cancelled; otherwise the keys of the rows marked, in result order
    // (an empty list when none is). Errors of the first load, a result of more
    // than ten columns and a marked row without key leave with an error.
    std::optional<QStringList> Open(const QString &SQL, int ResultField, int DefaultField,
                                    int DefaultOperator, const QString &OrderField);

    QTableView *cxGrid1 = nullptr;
    QToolButton *b_SelecionarTodos = nullptr;
    QToolButton *b_DesmarcarTodos = nullptr;
    QToolButton *b_InverterSelecao = nullptr;

    void Localizar1Click() override;
    void B_LocalizaClick() override;
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();

private:
    std::unique_ptr<Ui::TF_PesquisaMultiplaSelecao7> ui;
};

// The form variable of the current use.
extern TF_PesquisaMultiplaSelecao7 *F_PesquisaMultiplaSelecao7;
