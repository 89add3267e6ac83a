#pragma once
// The single-selection search: runs a caller's SELECT, lets the user narrow it with a
// word search and re-sort it by a column title, and returns one column of the row
// the user confirms. One shared instance, F_PesquisaGlobal7.

#include "search/C_PesquisaBase7.h"

#include <QVariant>
#include <memory>

namespace Ui {
class TF_PesquisaGlobal7;
}

class TF_PesquisaGlobal7 : public TCF_PesquisaBase7 {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal7(QWidget *parent = nullptr);
    ~TF_PesquisaGlobal7() override;

    // Shows the dialog modally. ResultField (from 1) is the column returned, in its
    // own type; DefaultField (from 1, ROWID included) the first search column;
    // DefaultOperator (from 1) the first operator; OrderField a column for the
    // initial order. Null when cancelled or when an empty grid is confirmed. An
    // error of the first load leaves with the data layer's error, the window unseen.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const QString &OrderField);

    QTableView *DBGrid1 = nullptr;

    void B_LocalizaClick() override;
    void DBGrid1DblClick();
    void DBGrid1TitleClick(int coluna);
    void cdsMainAfterOpen();

private:
    std::unique_ptr<Ui::TF_PesquisaGlobal7> ui;
};

// The shared instance (created at module start, freed by LibExit).
extern TF_PesquisaGlobal7 *F_PesquisaGlobal7;
