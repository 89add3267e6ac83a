#include "InstrucoesR13.h"

#include <QFile>
#include <stdexcept>

// The statements live in a static library: its resources must be registered by hand.
static void registraRecursosR13()
{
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
QString InstrucaoLegenda() { return recurso("Q_Legenda.sql"); }
QString InstrucaoLinhaProducao() { return recurso("Q_LinhaProducao.sql"); }
QString InstrucaoFamilia() { return recurso("Q_Familia.sql"); }
QString InstrucaoPesquisaHabilitacao() { return recurso("PesquisaHabilitacao.sql"); }
QString InstrucaoDataEmissao() { return recurso("DataEmissao.sql"); }

QString LiteralSql(const QString &texto)
{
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
