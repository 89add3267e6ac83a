#include "InstrucoesR20.h"

#include <QFile>
#include <stdexcept>

// The statements live in a static library: its resources must be registered by hand.
static void registraRecursosR20()
{
    static const bool feito = [] {
        Q_INIT_RESOURCE(r20);
        return true;
    }();
    (void)feito;
}

namespace r20 {
namespace {

QString recurso(const char *nome)
{
    registraRecursosR20();
    QFile f(QStringLiteral(":/r20/sql/") + QLatin1String(nome));
    if (!f.open(QIODevice::ReadOnly))
        throw std::logic_error(std::string("statement missing from the resources: ") + nome);
    return QString::fromUtf8(f.readAll()).trimmed();
}

QString literalData(const QDate &dia)
{
    // Digits and slashes only: nothing to escape.
    return QLatin1Char('\'') + dia.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('\'');
}

} // namespace

QString InstrucaoLinhaProducao() { return recurso("Q_LinhaProducao.sql"); }
QString InstrucaoDataEmissao() { return recurso("DataEmissao.sql"); }
QString InstrucaoOrdensPeriodo() { return recurso("Q_OrdensPeriodo.sql"); }
QString InstrucaoEntradasSemSaidas() { return recurso("Q_EntradasSemSaidas.sql"); }
QString InstrucaoRelatorio() { return recurso("Q_Relatorio.sql"); }
QString InstrucaoRelEntradas() { return recurso("Q_RelEntradas.sql"); }
QString InstrucaoRelEntrTotalPorHabilit() { return recurso("Q_RelEntrTotalPorHabilit.sql"); }
QString InstrucaoPesquisaDestino() { return recurso("PesquisaDestino.sql"); }
QString InstrucaoPesquisaProduto() { return recurso("PesquisaProduto.sql"); }

QString InstrucaoPesquisaOrdemProducao(const QDate &inicio, const QDate &fim, double linha)
{
    QString sql = recurso("PesquisaOrdemProducao.sql");
    sql.replace(QStringLiteral("%INICIO%"), literalData(inicio));
    sql.replace(QStringLiteral("%FIM%"), literalData(fim));
    // The line is a key of the line list, written as a whole number.
    sql.replace(QStringLiteral("%LINHA%"), QString::number(qint64(linha)));
    return sql;
}

} // namespace r20
