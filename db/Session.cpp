// Opening a session on the embedded host database, creating a new database and
// reading the declared types of a statement's columns.

#include "EmbeddedDatabase.h"
#include "FileFailure.h"
#include "OracleFormat.h"
#include "Passwords.h"
#include "Schema.h"
#include "SessionState.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSqlDriver>
#include <QSqlError>
#include <mutex>

namespace db {

namespace {

sqlite3 *handleOf(const QSqlDatabase &connection)
{
    const QVariant v = connection.driver() ? connection.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        throw Error("A conexão não é do banco embutido (driver QSQLITE).");
    sqlite3 *h = *static_cast<sqlite3 *const *>(v.constData());
    if (!h) throw Error("A conexão com o banco embutido não está aberta.");
    return h;
}

bool isCredentialTable(const char *table)
{
    return table && (qstricmp(table, "VELTO__USUARIO") == 0 || qstricmp(table, "VELTO__PAPEL") == 0);
}

bool isHostObject(const char *table) { return table && qstrnicmp(table, "VELTO", 5) == 0; }

bool isKeyTable(const char *table, const char *database)
{
    return table && qstricmp(table, "VELTO__CLAUSULA_IN") == 0 && database && qstricmp(database, "temp") == 0;
}

// The one gate of a session, as the plant's grants are: the role VELTO_USER reads the
// host tables and writes the key table; the host routines read what they need; the
// credential tables open only to the role check itself. Nothing changes the schema,
// attaches a file or changes a setting once the session is open.
int authorize(void *user, int action, const char *a1, const char *a2, const char *database, const char *)
{
    const auto *s = static_cast<const SessionState *>(user);
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_RECURSIVE:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
        return SQLITE_OK;
    case SQLITE_FUNCTION:
        // Native-pointer and extension-loading functions are never a report's business.
        return a2 && (qstricmp(a2, "load_extension") == 0 || qstricmp(a2, "fts3_tokenizer") == 0) ? SQLITE_DENY
                                                                                                     : SQLITE_OK;
    case SQLITE_READ:
        if (isCredentialTable(a1)) return s->credentialCheck > 0 ? SQLITE_OK : SQLITE_DENY;
        if (s->internalDepth > 0 || !isHostObject(a1)) return SQLITE_OK;
        return s->roleEnabled ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        return s->internalDepth == 0 && s->roleEnabled && isKeyTable(a1, database) ? SQLITE_OK : SQLITE_DENY;
    default:
        // DDL of every kind, ATTACH, DETACH, PRAGMA, ANALYZE, REINDEX, virtual tables.
        return SQLITE_DENY;
    }
}

// SQLite refuses to close a connection while statements are open; the host
// routines' prepared statements are finalized as the close begins.
int onTrace(unsigned type, void *user, void *, void *)
{
    if (type == SQLITE_TRACE_CLOSE) static_cast<SessionState *>(user)->finalizeStatements();
    return 0;
}

// The session state of each open handle, for the calls that reach it through the connection.
std::mutex g_sessionsLock;
QHash<sqlite3 *, SessionState *> g_sessions;

void destroySession(void *p)
{
    auto *state = static_cast<SessionState *>(p);
    {
        const std::lock_guard<std::mutex> lock(g_sessionsLock);
        g_sessions.remove(state->handle);
    }
    delete state;
}
void sessionMarker(sqlite3_context *ctx, int, sqlite3_value **) { sqlite3_result_int(ctx, 1); }

void exec(sqlite3 *h, const QString &sql)
{
    char *message = nullptr;
    if (sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : sqlite3_errmsg(h));
        sqlite3_free(message);
        throw Error(text.toStdString());
    }
}

// The first reads of a session tell a foreign, damaged or locked file apart; the user
// gets that in Portuguese, with the file's name.
QString openFailure(sqlite3 *h, const QString &path, const QString &message)
{
    const int code = sqlite3_errcode(h);
    if (const QString file = fileFailure(code, path); !file.isEmpty())
        return file;
    if (code == SQLITE_ERROR && message.startsWith(QLatin1String("no such table")))
        return QStringLiteral("O arquivo %1 não é um banco de dados do sistema.").arg(path);
    return QStringLiteral("Não foi possível abrir o banco %1: %2").arg(path, message);
}

const QString kLoginRefused = QStringLiteral("ORA-01017: nome de usuário/senha inválido; logon negado");

} // namespace

QString fileFailure(int sqliteCode, const QString &path)
{
    switch (sqliteCode & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return QStringLiteral("O arquivo %1 não é um banco de dados válido ou está corrompido.").arg(path);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("O banco %1 está bloqueado por outro programa; tente de novo em instantes.").arg(path);
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("Sem permissão para abrir o banco %1.").arg(path);
    case SQLITE_IOERR:
        return QStringLiteral("Erro de leitura ou gravação no arquivo do banco %1.").arg(path);
    case SQLITE_FULL:
        return QStringLiteral("Disco cheio: não há espaço para o banco %1.").arg(path);
    case SQLITE_NOMEM:
        return QStringLiteral("Memória insuficiente para ler o banco %1.").arg(path);
    default:
        return {};
    }
}

void openSession(QSqlDatabase &connection, const QString &path, const QString &user, const QString &password)
{
    if (!QFileInfo(path).isFile())
        throw Error(QStringLiteral("Banco de dados não encontrado: %1").arg(path).toStdString());
    if (connection.isOpen()) connection.close();
    // SQLite counts every allocation under a global lock unless told not to before its
    // first connection; the counts are never read here. Later calls are refused, harmlessly.
    static const bool quietAllocations = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    Q_UNUSED(quietAllocations);
    connection.setDatabaseName(path);
    connection.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!connection.open())
        throw Error(QStringLiteral("Não foi possível abrir o banco %1: %2")
                        .arg(path, connection.lastError().text())
                        .toStdString());
    try {
        sqlite3 *h = handleOf(connection);
        auto *state = new SessionState;
        state->handle = h;
        state->dateMask = kOracleDefaultDateMask;
        // The marker function owns the session state: SQLite frees it when the connection closes.
        if (sqlite3_create_function_v2(h, "DESOSSA_SESSAO", 0, SQLITE_UTF8, state, sessionMarker, nullptr, nullptr,
                                       destroySession) != SQLITE_OK) {
            delete state;
            throw Error("Falha ao preparar a sessão do banco embutido.");
        }
        {
            const std::lock_guard<std::mutex> lock(g_sessionsLock);
            g_sessions.insert(h, state);
        }
        sqlite3_trace_v2(h, SQLITE_TRACE_CLOSE, onTrace, state);
        registerOracleFunctions(h, state);
        registerHostRoutines(h, state);
        std::vector<std::vector<QVariant>> rows;
        try {
            // Report statements read large joins: a bigger page cache. No memory-mapped
            // reads: a file cut short while a statement reads it would end the process
            // with SIGBUS instead of a "corrupted" error.
            // Every join column the reports use has an index; without them the planner is
            // tempted by automatic indexes into putting the small tables outermost, and the
            // report joins then repeat the whole weighing scan once per small-table row.
            // A report's sort spills to a temporary file past the cache, so that the
            // memory of a report read forward stays that of a page, whatever the period.
            // The sort holds as much as the cache before it spills, and maps its spilled
            // runs into memory to merge them, where the whole sorted result would count
            // as the process's memory: it reads them through the file instead.
            sqlite3_test_control(SQLITE_TESTCTRL_SORTER_MMAP, h, 0);
            exec(h, QStringLiteral("PRAGMA case_sensitive_like = ON; PRAGMA cache_size = -8192; "
                                   "PRAGMA mmap_size = 0; PRAGMA temp_store = FILE; "
                                   "PRAGMA automatic_index = OFF;"));
            exec(h, sessionStatements());
            rows = state->query(QStringLiteral("SELECT SENHA, ATIVO FROM VELTO__USUARIO WHERE USUARIO = ?1"),
                                {user.trimmed().toUpper()});
        } catch (const Error &e) {
            throw Error(openFailure(h, path, QString::fromUtf8(e.what())).toStdString());
        }
        const QString login = user.trimmed().toUpper();
        if (rows.empty() || rows[0][1].toInt() != 1 || !verifyPassword(password, rows[0][0].toString()))
            throw Error(kLoginRefused.toStdString());
        state->user = login;
        sqlite3_set_authorizer(h, authorize, state);
    } catch (...) {
        connection.close();
        throw;
    }
}

std::function<void()> interrupter(const QSqlDatabase &connection)
{
    sqlite3 *h = handleOf(connection);
    return [h] { sqlite3_interrupt(h); };
}

void releaseMemory(const QSqlDatabase &connection)
{
    sqlite3 *h = handleOf(connection);
    sqlite3_db_release_memory(h);
    const std::lock_guard<std::mutex> lock(g_sessionsLock);
    if (SessionState *state = g_sessions.value(h)) state->memo = {};
}

void setProgressTick(const QSqlDatabase &connection, const std::function<void()> *tick)
{
    // About a hundredth of a second of a report's sort between two ticks.
    constexpr int kSteps = 20'000;
    sqlite3_progress_handler(
        handleOf(connection), kSteps,
        [](void *p) -> int {
            const auto *f = static_cast<const std::function<void()> *>(p);
            if (!*f) return 0;
            try {
                (*f)();
                return 0;
            } catch (...) {
                return 1;
            }
        },
        const_cast<std::function<void()> *>(tick));
}

namespace {

QStringList columnDeclTypes(sqlite3_stmt *stmt)
{
    QStringList types;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        const char *t = sqlite3_column_decltype(stmt, i);
        types << (t ? QString::fromUtf8(t) : QString());
    }
    return types;
}

} // namespace

QStringList declaredColumnTypes(const QSqlDatabase &connection, const QString &sqliteSql)
{
    sqlite3 *h = handleOf(connection);
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sqliteSql.toUtf8();
    if (sqlite3_prepare_v2(h, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_finalize(stmt);
        throw Error(QStringLiteral("%1\n%2").arg(message, sqliteSql).toStdString());
    }
    const QStringList types = columnDeclTypes(stmt);
    sqlite3_finalize(stmt);
    return types;
}

QStringList declaredColumnTypes(const QVariant &driverStatement)
{
    if (!driverStatement.isValid() || qstrcmp(driverStatement.typeName(), "sqlite3_stmt*") != 0)
        throw Error("O comando não é do banco embutido (driver QSQLITE).");
    sqlite3_stmt *stmt = *static_cast<sqlite3_stmt *const *>(driverStatement.constData());
    if (!stmt) throw Error("O comando do banco embutido não está preparado.");
    return columnDeclTypes(stmt);
}

void createDatabase(const QString &path, const QString &configPath)
{
    if (QFileInfo::exists(path))
        throw Error(QStringLiteral("O banco %1 já existe.").arg(path).toStdString());
    if (!QFileInfo(configPath).isFile())
        throw Error(QStringLiteral("Configuração não encontrada: %1").arg(configPath).toStdString());
    QSettings config(configPath, QSettings::IniFormat);
    if (config.status() != QSettings::NoError)
        throw Error(QStringLiteral("Configuração ilegível: %1").arg(configPath).toStdString());

    struct Login {
        QString name, password;
        QStringList companies;
    };
    std::vector<Login> logins;
    for (const QString &group : config.childGroups()) {
        if (!group.startsWith(QLatin1String("usuario"))) continue;
        config.beginGroup(group);
        Login l{config.value("nome").toString().trimmed().toUpper(), config.value("senha").toString(),
                config.value("empresas").toStringList()};
        config.endGroup();
        if (l.name.isEmpty() || l.password.isEmpty())
            throw Error(QStringLiteral("Usuário sem nome ou senha na seção [%1] de %2").arg(group, configPath).toStdString());
        logins.push_back(l);
    }
    const QString roleName = config.value("papel/nome", QStringLiteral("VELTO_USER")).toString().trimmed().toUpper();
    const QString rolePassword = config.value("papel/senha").toString();
    if (logins.empty() || rolePassword.isEmpty())
        throw Error(QStringLiteral("A configuração %1 precisa de ao menos um [usuario...] e de [papel] senha.")
                        .arg(configPath)
                        .toStdString());

    sqlite3 *h = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(h ? sqlite3_errmsg(h) : "sem memória");
        sqlite3_close(h);
        throw Error(QStringLiteral("Não foi possível criar %1: %2").arg(path, message).toStdString());
    }
    try {
        // The view names USER(); a placeholder lets the schema compile here.
        sqlite3_create_function_v2(h, "USER", 0, SQLITE_UTF8, nullptr,
                                   [](sqlite3_context *c, int, sqlite3_value **) { sqlite3_result_null(c); },
                                   nullptr, nullptr, nullptr);
        exec(h, QStringLiteral("BEGIN;"));
        exec(h, schemaStatements());
        exec(h, indexStatements());
        auto quote = [](const QString &s) { return u'\'' + QString(s).replace(u'\'', QStringLiteral("''")) + u'\''; };
        for (const Login &l : logins) {
            exec(h, QStringLiteral("INSERT INTO VELTO__USUARIO (USUARIO, NOME, SENHA, ATIVO) VALUES (%1, %1, %2, 1);")
                        .arg(quote(l.name), quote(hashPassword(l.password))));
            for (const QString &c : l.companies)
                exec(h, QStringLiteral("INSERT INTO VELTO__USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES (%1, %2);")
                            .arg(quote(l.name))
                            .arg(c.trimmed().toInt()));
        }
        exec(h, QStringLiteral("INSERT INTO VELTO__PAPEL (NOME, SENHA) VALUES (%1, %2);")
                    .arg(quote(roleName), quote(hashPassword(rolePassword))));
        exec(h, QStringLiteral("COMMIT;"));
        sqlite3_close(h);
    } catch (...) {
        sqlite3_close(h);
        QFile::remove(path);
        throw;
    }
}

} // namespace db
