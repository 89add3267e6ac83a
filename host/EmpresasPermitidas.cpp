#include "host/EmpresasPermitidas.h"

#include "db/EmbeddedDatabase.h"

#include <QScopeGuard>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QSqlQuery executa(QSqlDatabase &conexao, const QString &oracle)
{
    QSqlQuery consulta(conexao);
    if (!consulta.exec(db::translate(oracle).sql))
        throw db::Error(consulta.lastError().text().toStdString());
    return consulta;
}

} // namespace

QList<EmpresaPermitida> LeEmpresasPermitidas(const QString &banco, const QString &usuario, const QString &senha,
                                             const QString &senhaPapel)
{
    // SET ROLE takes no bind variable: only a plain word goes into its text,
    // quoted so that its case counts.
    static const QRegularExpression palavra(QStringLiteral("^[A-Za-z0-9]+$"));
    if (!palavra.match(senhaPapel).hasMatch())
        throw db::Error("A senha do papel VELTO_USER não está configurada ou não é só letras e dígitos.");
    const QString nomeConexao = QStringLiteral("hospedeiro_empresas");
    const auto remove = qScopeGuard([&nomeConexao] { QSqlDatabase::removeDatabase(nomeConexao); });
    QList<EmpresaPermitida> empresas;
    QSqlDatabase conexao = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeConexao);
    struct Fecha {
        QSqlDatabase &c;
        ~Fecha()
        {
            c.close();
            c = QSqlDatabase();
        }
    } fecha{conexao};
    db::openSession(conexao, banco, usuario, senha);
    executa(conexao, QStringLiteral("SET ROLE VELTO_USER IDENTIFIED BY \"") + senhaPapel + QLatin1Char('"'));
    QSqlQuery consulta = executa(
        conexao, QStringLiteral("SELECT P.CODIGO_EMPRESA, E.NOME_FANTASIA FROM VELTO.EMPRESAS_PERMITIDAS P "
                                "LEFT JOIN VELTO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA "
                                "ORDER BY P.CODIGO_EMPRESA"));
    while (consulta.next())
        empresas.append({consulta.value(0).toInt(), consulta.value(1).toString().trimmed()});
    return empresas;
}

QString DescricaoEmpresa(const EmpresaPermitida &empresa)
{
    return empresa.nome.isEmpty() ? QString::number(empresa.codigo)
                                  : QStringLiteral("%1 - %2").arg(empresa.codigo).arg(empresa.nome);
}
