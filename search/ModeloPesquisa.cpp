/*
 * Feeds Qt's views from a DataSet that it points to but does not own or copy. Each request names a
 * grid column, which colunaDados turns into a DataSet column before any value is read; from there
 * TextoCelula makes the text and the mark column becomes a check box. A tick goes the other way,
 * through setData straight into the DataSet. Column numbers of -1 mean "none" throughout, so range
 * tests come before lookups. Changes made outside setData reach the views only through the reset
 * and the change signals sent here.
 */
#include "search/ModeloPesquisa.h"

#include <QBrush>
#include <QColor>
#include <QDateTime>
#include <QFont>

namespace pesquisa {

QString TextoCelula(const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    switch (valor.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime momento = valor.toDateTime();
        // Midnight counts as "no time": 05/03/2025 00:00:00 shows as 05/03/2025, while 10:00 on
        // that day shows as 05/03/2025 10:00:00.
        if (momento.time() == QTime(0, 0))
            return momento.date().toString(QStringLiteral("dd/MM/yyyy"));
        return momento.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits hide binary rounding noise, so 0.1 + 0.2 shows as 0,3, and
        // the 'g' format drops trailing zeros, so 2.0 shows as 2. From 1e15 upwards the same
        // format switches to an exponent.
        return QString::number(valor.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    default:
        return valor.toString();
    }
}

static bool ehNumero(const QVariant &valor)
{
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

void ModeloPesquisa::defineDados(data::DataSet *dados, const QList<int> &colunas, int colunaMarca)
{
    beginResetModel();
    // A row number from the previous DataSet means nothing in the new one.
    m_linhaAtual = -1;
    m_dados = dados;
    m_colunas = colunas;
    m_colunaMarca = colunaMarca;
    endResetModel();
}

void ModeloPesquisa::defineDestaqueInativos(bool destaque, int colunaAtivo)
{
    m_destaque = destaque;
    m_colunaAtivo = colunaAtivo;
    // The changed range needs a first and a last row, so an empty grid sends nothing. Naming only
    // the colour role spares the views from reading the text again.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::ForegroundRole});
}

int ModeloPesquisa::colunaDados(int colunaGrade) const
{
    return colunaGrade >= 0 && colunaGrade < m_colunas.size() ? m_colunas.at(colunaGrade) : -1;
}

int ModeloPesquisa::colunaGrade(int colunaDados) const
{
    return int(m_colunas.indexOf(colunaDados));
}

bool ModeloPesquisa::linhaInativa(int linha) const
{
    if (!m_destaque)
        return false;
    // A missing flag column makes every row inactive while the highlight is on; with the highlight
    // off the test above has already answered no.
    if (!m_dados || m_colunaAtivo < 0 || m_colunaAtivo >= m_dados->fieldCount())
        return true;
    const QVariant &flag = m_dados->value(linha, m_colunaAtivo);
    // Comparing the displayed text lets an integer 1, a double 1.0 and the text "1" all count as
    // active; null and anything else is inactive.
    return flag.isNull() || !flag.isValid() || TextoCelula(flag) != QLatin1String("1");
}

void ModeloPesquisa::defineLinhaAtual(int linha)
{
    const int anterior = m_linhaAtual;
    m_linhaAtual = linha;
    // The old row must be redrawn to lose its marker. It can lie past the end if the DataSet has
    // shrunk, hence the range test.
    if (anterior >= 0 && anterior < rowCount())
        emit headerDataChanged(Qt::Vertical, anterior, anterior);
    if (linha >= 0 && linha < rowCount())
        emit headerDataChanged(Qt::Vertical, linha, linha);
}

void ModeloPesquisa::marcasAlteradas()
{
    const int coluna = colunaGrade(m_colunaMarca);
    if (coluna >= 0 && rowCount() > 0)
        emit dataChanged(index(0, coluna), index(rowCount() - 1, coluna), {Qt::CheckStateRole});
}

int ModeloPesquisa::rowCount(const QModelIndex &parent) const
{
    // A table has no children, so a valid parent has zero rows.
    return parent.isValid() || !m_dados || m_dados->fieldCount() == 0 ? 0 : m_dados->recordCount();
}

int ModeloPesquisa::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_dados ? 0 : int(m_colunas.size());
}

QVariant ModeloPesquisa::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_dados)
        return {};
    const int coluna = colunaDados(index.column());
    // The column list is kept apart from the DataSet, which may have fewer fields than the list
    // expects.
    if (coluna < 0 || coluna >= m_dados->fieldCount() || index.row() >= m_dados->recordCount())
        return {};
    const QVariant &valor = m_dados->value(index.row(), coluna);
    const bool marca = coluna == m_colunaMarca;
    switch (role) {
    case Qt::DisplayRole:
        return marca ? QVariant() : QVariant(TextoCelula(valor));
    case Qt::CheckStateRole:
        if (!marca)
            return {};
        // The comparison goes through double, so the mark may be stored as any numeric type; null
        // reads as unchecked.
        return valor.isValid() && !valor.isNull() && valor.toDouble() == 1.0 ? Qt::Checked : Qt::Unchecked;
    case Qt::ForegroundRole:
        return QBrush(linhaInativa(index.row()) ? QColor(Qt::red) : QColor(Qt::black));
    case Qt::TextAlignmentRole:
        return int((ehNumero(valor) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::UserRole: // the value itself, for sorting
        return valor;
    default:
        return {};
    }
}

bool ModeloPesquisa::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !m_dados || role != Qt::CheckStateRole)
        return false;
    const int coluna = colunaDados(index.column());
    // With no mark column m_colunaMarca is -1, and so is an unmapped grid column; the second test
    // stops those two from matching.
    if (coluna != m_colunaMarca || coluna < 0)
        return false;
    // Only Qt::Checked sets the mark; a partial check is stored as 0.
    const bool marcada = value.toInt() == Qt::Checked;
    m_dados->setValue(index.row(), coluna, marcada ? 1 : 0);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags ModeloPesquisa::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (colunaDados(index.column()) == m_colunaMarca && m_colunaMarca >= 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant ModeloPesquisa::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // Rows other than the current one get an empty string, which replaces the row numbers the
        // base class would show.
        if (role == Qt::DisplayRole)
            return section == m_linhaAtual ? QStringLiteral("\u25B8") : QString();
        return {};
    }
    const int coluna = colunaDados(section);
    if (!m_dados || coluna < 0 || coluna >= m_dados->fieldCount())
        return {};
    if (role == Qt::DisplayRole)
        return coluna == m_colunaMarca ? QString() : m_dados->fieldDef(coluna).name;
    if (role == Qt::FontRole) {
        QFont negrito;
        negrito.setBold(true);
        return negrito;
    }
    return {};
}

} // namespace pesquisa
