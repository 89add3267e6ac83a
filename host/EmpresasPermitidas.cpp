#include "host/EmpresasPermitidas.h"

#include "db/EmbeddedDatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

QList<EmpresaPermitida> LeEmpresasPermitidas(const QString &banco, const QString &usuario, const QString &senha)
{
    const QString nomeConexao = QStringLiteral("hospedeiro_empresas");
    QList<EmpresaPermitida> empresas;
    {
        QSqlDatabase conexao = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeConexao);
        struct Fecha {
            QSqlDatabase &c;
            ~Fecha() { c.close(); }
        } fecha{conexao};
        db::openSession(conexao, banco, usuario, senha);
        const db::Translated sql = db::translate(QStringLiteral(
            "SELECT P.CODIGO_EMPRESA, E.NOME_FANTASIA FROM VELTO.EMPRESAS_PERMITIDAS P "
            "LEFT JOIN VELTO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA ORDER BY P.CODIGO_EMPRESA"));
        QSqlQuery consulta(conexao);
        if (!consulta.exec(sql.sql))
            throw db::Error(consulta.lastError().text().toStdString());
        while (consulta.next())
            empresas.append({consulta.value(0).toInt(), consulta.value(1).toString().trimmed()});
    }
    QSqlDatabase::removeDatabase(nomeConexao);
    return empresas;
}

QString DescricaoEmpresa(const EmpresaPermitida &empresa)
{
    return empresa.nome.isEmpty() ? QString::number(empresa.codigo)
                                  : QStringLiteral("%1 - %2").arg(empresa.codigo).arg(empresa.nome);
}
