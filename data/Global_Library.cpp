/*
 * Holds the module's main connection, prepares its database sessions and writes the daily log. The
 * constructor hooks handlers onto the two connections: the main one gets its role, NLS settings
 * and company after connecting, and the second copies the main one's settings before connecting.
 * Queries elsewhere reach the main connection through ConexaoPrincipal, which needs the global
 * instance to exist.
 */
#include "data/Global_Library.h"

#include "data/CodePage.h"
#include "data/Query.h"
#include "data/Settings.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

TGlobal_Library *Global_Library = nullptr;

namespace {

const QString kSetEmpresa = QStringLiteral("BEGIN VELTO.PKG_VELTO.SET_EMPRESA(:empresa); END;");

// SET ROLE takes no bind variable: the password goes into the statement text, so it
// must be a plain word.
QString validRolePassword()
{
    const QString password = data::ModuleSettings::load().rolePassword;
    if (password.isEmpty()) {
        throw data::DatabaseError(QStringLiteral(
            "A senha do papel VELTO_USER não está configurada (DESOSSA_ROLE_PASSWORD)."));
    }
    // Letters and digits only, since a double quote would end the quoted password in the SET ROLE
    // text early.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]+$"));
    if (!plain.match(password).hasMatch()) {
        throw data::DatabaseError(QStringLiteral(
            "A senha do papel VELTO_USER configurada é inválida: use apenas letras e dígitos."));
    }
    return password;
}

} // namespace

TGlobal_Library::TGlobal_Library()
    : DBXConnection(QStringLiteral("OracleConnection")),
      SQLconectionThreads(QStringLiteral("OracleConnection"))
{
    // The handlers capture this, so the module has to stay at one address while its connections
    // live.
    DBXConnection.afterConnect = [this](data::Connection &c) { DBXConnectionAfterConnect(c); };
    SQLconectionThreads.beforeConnect = [this](data::Connection &c) {
        SQLconectionThreadsBeforeConnect(c);
    };
    FormCreate();
}

TGlobal_Library::~TGlobal_Library()
{
    SQLconectionThreads.close();
    DBXConnection.close();
}

void TGlobal_Library::FormCreate()
{
    SQLconectionThreads.close();
}

double EmpresaDoTexto(const QString &texto)
{
    bool ok = false;
    // The text is read by the default locale's rules after trimming: " 12 " gives 12, while an
    // empty text or "abc" gives 0.
    const double value = QLocale().toDouble(texto.trimmed(), &ok);
    // "NaN" and "inf" read as numbers but are none.
    return ok && std::isfinite(value) ? value : 0.0;
}

void TGlobal_Library::DBXConnectionAfterConnect(data::Connection &connection)
{
    // Checked before any statement runs, so a missing or malformed password stops the preparation
    // at once. The role comes first, then the NLS settings, then the company; a failure in one
    // step skips the rest.
    const QString rolePassword = validRolePassword();
    data::Query q(connection);
    // Quoted: Oracle takes any letters and digits there, also a digit first.
    q.setSql(QStringLiteral("SET ROLE VELTO_USER IDENTIFIED BY \"") + rolePassword + QLatin1Char('"'));
    // Query::run masks the text before tracing it, so the password shows there as ***.
    q.execute();
    q.setSql(QStringLiteral("BEGIN VELTO.SET_NLS_PARAMETERS; END;"));
    q.execute();
    q.setSql(kSetEmpresa);
    q.param(QStringLiteral("empresa"))
        .setFloat(EmpresaDoTexto(connection.param(QStringLiteral("DEFAULT COMPANY"))));
    q.execute();
}

void TGlobal_Library::SetEmpresa(double codigo_empresa)
{
    // Refused here because NaN or infinity is no company number; EmpresaDoTexto turns the same
    // values into 0 instead.
    if (!std::isfinite(codigo_empresa))
        throw data::DatabaseError(QStringLiteral("Código de empresa inválido: %1.").arg(codigo_empresa));
    data::Query q(DBXConnection);
    q.setSql(kSetEmpresa);
    q.param(QStringLiteral("empresa")).setFloat(codigo_empresa);
    q.execute();
}

void TGlobal_Library::SQLconectionThreadsBeforeConnect(data::Connection &connection)
{
    // Copied at each call rather than at construction, so later changes to the main connection are
    // picked up.
    connection.setDriverName(DBXConnection.driverName());
    connection.setDatabase(DBXConnection.database());
    connection.setUserName(DBXConnection.userName());
    connection.setPassword(DBXConnection.password());
    connection.setParams(DBXConnection.params());
    // Set after the copy, so that an EnableBCD among the copied parameters does not win.
    connection.setParam(QStringLiteral("EnableBCD"), QStringLiteral("False"));
}

void TGlobal_Library::SaveLog(const QString &msg, const QString &Nome)
{
    // The clock is read once, so the file name and the time stamp agree even around midnight.
    const QDateTime agora = relogio ? relogio() : QDateTime::currentDateTime();
    const QString base = pastaPrograma.isEmpty() ? data::hostProgramFolder() : pastaPrograma;
    const QString pasta = QDir(base).filePath(QStringLiteral("LogPDV"));
    // A folder that cannot be made drops the entry quietly, whereas a failure to open or write the
    // file throws.
    if (!QDir().mkpath(pasta))
        return;

    const QString nomeArquivo = (Nome.isEmpty() ? QStringLiteral("Notificacoes_") : Nome)
                                + agora.toString(QStringLiteral("yyMMdd"))
                                + QStringLiteral(".txt");
    const QString caminho = QDir(pasta).filePath(nomeArquivo);

    const QString fimDeLinha = QStringLiteral("\r\n");
    QString entrada;
    // INICIO and FIM entries go in without a time stamp, and FIM adds a blank line to set runs
    // apart. The match is case-sensitive, and a text with both words takes the INICIO form.
    if (msg.contains(QLatin1String("INICIO")))
        entrada = msg + fimDeLinha;
    else if (msg.contains(QLatin1String("FIM")))
        entrada = msg + fimDeLinha + fimDeLinha;
    else
        entrada = agora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QStringLiteral(" - ")
                  + msg + fimDeLinha;

    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append)) {
        throw ErroEntradaSaida(QStringLiteral("Erro ao abrir o arquivo de log \"%1\": %2")
                                   .arg(caminho, arquivo.errorString())
                                   .toStdString());
    }
    const QByteArray bytes = data::toHostCodePage(entrada);
    // The length is compared in bytes after the code page conversion. QFile buffers its writes, so
    // a full disk may show up only at flush().
    if (arquivo.write(bytes) != bytes.size() || !arquivo.flush()) {
        throw ErroEntradaSaida(QStringLiteral("Erro ao gravar o arquivo de log \"%1\": %2")
                                   .arg(caminho, arquivo.errorString())
                                   .toStdString());
    }
    arquivo.close();
}

data::Connection &ConexaoPrincipal()
{
    if (!Global_Library)
        throw data::DatabaseError(QStringLiteral("O módulo de relatórios não está inicializado."));
    return Global_Library->DBXConnection;
}
