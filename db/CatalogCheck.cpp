#include "CatalogCheck.h"

#include "Schema.h"
#include "SessionState.h"
#include "TranslationError.h"

#include <QRegularExpression>
#include <mutex>

namespace db::translator {

namespace {

class CatalogCheck {
public:
    CatalogCheck()
    {
        if (sqlite3_open(":memory:", &m_handle) != SQLITE_OK) return;
        m_session.handle = m_handle;
        try {
            registerOracleFunctions(m_handle, &m_session);
            registerHostRoutines(m_handle, &m_session);
        } catch (const Error &) {
            close();
            return;
        }
        const QByteArray ddl = (schemaStatements() + sessionStatements()).toUtf8();
        if (sqlite3_exec(m_handle, ddl.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) close();
    }
    ~CatalogCheck() { close(); }

    // SQLite's message when the statement cannot be prepared on the catalogue; empty when it can,
    // or when it names a table of its own (a table outside the host schemas).
    QString problem(const QString &sql)
    {
        if (!m_handle) return {};
        sqlite3_stmt *stmt = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(m_handle, utf8.constData(), int(utf8.size()), &stmt, nullptr);
        sqlite3_finalize(stmt);
        if (rc == SQLITE_OK) return {};
        const QString message = QString::fromUtf8(sqlite3_errmsg(m_handle));
        static const QRegularExpression foreignTable(QStringLiteral("^no such table: (?!VELTO)"),
                                                     QRegularExpression::CaseInsensitiveOption);
        return foreignTable.match(message).hasMatch() ? QString() : message;
    }

private:
    void close()
    {
        m_session.finalizeStatements();
        sqlite3_close(m_handle);
        m_handle = nullptr;
    }
    sqlite3 *m_handle = nullptr;
    SessionState m_session;
};

} // namespace

Translated checked(Translated t, const QString &oracleSql)
{
    // One catalogue for the process, not one per thread: a thread_local with a
    // destructor would keep the library loaded after the host unloads it.
    static CatalogCheck catalog;
    static std::mutex guard;
    const QString problem = [&] {
        const std::lock_guard<std::mutex> lock(guard);
        return catalog.problem(t.sql);
    }();
    if (!problem.isEmpty()) fail(problem, oracleSql);
    return t;
}

} // namespace db::translator
