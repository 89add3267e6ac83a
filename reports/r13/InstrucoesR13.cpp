/*
 * Loads the SQL statements of the report from the compiled-in resources and adapts two of them in
 * code. Each Instrucao function reads its text afresh through recurso, which registers the
 * resources first and throws if a file cannot be opened. Version 6's statement is cut out of
 * version 7's by pattern, and the production-order search gets its two days written in as
 * literals.
 */
#include "InstrucoesR13.h"

#include <QFile>
#include <QRegularExpression>
#include <stdexcept>

// The statements live in a static library: its resources must be registered by hand.
static void registraRecursosR13()
{
    // A local static runs its initialiser once, so later calls cost nothing. The function stands
    // outside the namespaces because Q_INIT_RESOURCE may not be used inside one.
    static const bool feito = [] {
        Q_INIT_RESOURCE(r13);
        return true;
    }();
    (void)feito;
}

namespace r13 {
namespace {

QString recurso(const char *nome)
{
    registraRecursosR13();
    QFile f(QStringLiteral(":/r13/sql/") + QLatin1String(nome));
    if (!f.open(QIODevice::ReadOnly))
        throw std::logic_error(std::string("statement missing from the resources: ") + nome);
    return QString::fromUtf8(f.readAll()).trimmed();
}

} // namespace

QString InstrucaoRelatorio() { return recurso("Q_Relatorio.sql"); }
QString InstrucaoRelatorioV6()
{
    // Derived from version 7's text so that the two never drift apart: each
    // branch loses its ORDEM column, and the order key gives way to the instant
    // and the slaughter sequence.
    QString sql = InstrucaoRelatorio();
    // The lazy .*? ends at the first END AS ORDEM, so separate branches are not swallowed as one
    // match; the dot option lets it cross line breaks.
    static const QRegularExpression colunaOrdem(
        QStringLiteral(R"(,\s*CASE\s+WHEN\s+NVL\(:ORDENACAO\b.*?\bEND\s+AS\s+ORDEM\b)"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression chaveOrdem(QStringLiteral(R"(\bX\.ORDEM(\s+NULLS\s+LAST)?)"),
                                               QRegularExpression::CaseInsensitiveOption);
    const qsizetype colunas = sql.count(colunaOrdem);
    sql.remove(colunaOrdem);
    const qsizetype chaves = sql.count(chaveOrdem);
    sql.replace(chaveOrdem, QStringLiteral("X.DATA_MOVIMENTO NULLS LAST, X.SEQUENCIA_ABATE NULLS LAST"));
    // Exactly four columns and one order key must have been found, with no :ORDENACAO left over;
    // otherwise an edited Q_Relatorio would yield a half-converted statement.
    if (colunas != 4 || chaves != 1 || sql.contains(QStringLiteral(":ORDENACAO"), Qt::CaseInsensitive))
        throw std::logic_error("Q_Relatorio no longer has the shape version 6 is derived from");
    return sql;
}

QString InstrucaoLegenda() { return recurso("Q_Legenda.sql"); }
QString InstrucaoLinhaProducao() { return recurso("Q_LinhaProducao.sql"); }
QString InstrucaoFamilia() { return recurso("Q_Familia.sql"); }
QString InstrucaoPesquisaHabilitacao() { return recurso("PesquisaHabilitacao.sql"); }
QString InstrucaoDataEmissao() { return recurso("DataEmissao.sql"); }

QString LiteralSql(const QString &texto)
{
    // Doubling comes before the outer apostrophes are added, or those would be doubled too:
    // D'Oeste becomes 'D''Oeste'.
    QString s = texto;
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

QString InstrucaoPesquisaOrdemProducao(const QDate &inicio, const QDate &fim)
{
    QString sql = recurso("PesquisaOrdemProducao.sql");
    sql.replace(QStringLiteral("%INICIO%"), LiteralSql(inicio.toString(QStringLiteral("dd/MM/yyyy"))));
    sql.replace(QStringLiteral("%FIM%"), LiteralSql(fim.toString(QStringLiteral("dd/MM/yyyy"))));
    return sql;
}

} // namespace r13
