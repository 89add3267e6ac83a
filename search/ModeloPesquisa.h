#pragma once
// The grid model of the search dialogs: a read-only view of a result DataSet, with
// an optional check-box column over the SEL mark (the only cell the user may change),
// and the red text of inactive rows of the report search.

#include "data/DataSet.h"

#include <QAbstractTableModel>
#include <QList>

namespace pesquisa {

class ModeloPesquisa : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Call around every change of the DataSet's rows or columns (a reload, a close).
    void inicioRecarga()
    {
        beginResetModel();
        m_linhaAtual = -1;
    }
    void fimRecarga() { endResetModel(); }

    // The DataSet shown (null: nothing) and the DataSet columns of the grid columns,
    // left to right. colunaMarca is the DataSet column drawn as the check box (its
    // grid column has an empty title), -1 for none.
    void defineDados(data::DataSet *dados, const QList<int> &colunas, int colunaMarca = -1);
    // With a flag column, rows whose flag does not read 1 are drawn in red; -1 with
    // destaque on paints every row red (the flag column is missing).
    void defineDestaqueInativos(bool destaque, int colunaAtivo);

    data::DataSet *dados() const { return m_dados; }
    int colunaDados(int colunaGrade) const;
    int colunaGrade(int colunaDados) const; // -1 when not shown
    int colunaMarca() const { return m_colunaMarca; }
    bool linhaInativa(int linha) const;
    // The row marked in the row indicator (DataSet row, -1 for none).
    void defineLinhaAtual(int linha);
    // Tells the views that the marks of every row may have changed.
    void marcasAlteradas();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    data::DataSet *m_dados = nullptr;
    QList<int> m_colunas;
    int m_colunaMarca = -1;
    bool m_destaque = false;
    int m_colunaAtivo = -1;
    int m_linhaAtual = -1;
};

// The text a grid cell shows: dates "dd/mm/yyyy" (with the time when there is one),
// numbers with the decimal comma and no thousands separator, null as empty.
QString TextoCelula(const QVariant &valor);

} // namespace pesquisa
