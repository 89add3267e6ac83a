#pragma once
// A database connection: database, user name, password, a list of free-text
// parameters, handlers run before and after connecting. Never prompts for a login;
// every statement commits on its own (automatic commit).
//
// The driver is "QSQLITE" (the embedded database file named by database(), with the
// Oracle dialect adapter) or "QOCI" (Oracle through Qt's driver, database() is the
// service or connect string).

#include "data/Error.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>

namespace data {

class Connection {
public:
    using Handler = std::function<void(Connection &)>;

    explicit Connection(const QString &name = QStringLiteral("OracleConnection"));
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    QString name() const { return m_name; }

    // "QSQLITE" or "QOCI"; empty means: take it from ModuleSettings when opening.
    QString driverName() const { return m_driver; }
    void setDriverName(const QString &driver) { m_driver = driver; }

    QString database() const { return m_database; }
    void setDatabase(const QString &database) { m_database = database; }
    QString userName() const { return m_userName; }
    void setUserName(const QString &userName) { m_userName = userName; }
    QString password() const { return m_password; }
    void setPassword(const QString &password) { m_password = password; }

    // Free-text parameters NAME=VALUE (for example "DEFAULT COMPANY"); names are
    // matched without regard to case. The driver ignores them.
    QString param(const QString &name) const;
    bool hasParam(const QString &name) const;
    void setParam(const QString &name, const QString &value); // adds when absent
    QList<QPair<QString, QString>> params() const { return m_params; }
    void setParams(const QList<QPair<QString, QString>> &params) { m_params = params; }

    Handler beforeConnect;
    Handler afterConnect;

    // Opens: runs beforeConnect, logs in, runs afterConnect. A failure of any step
    // throws DatabaseError and leaves the connection closed. Opening an open
    // connection closes it first, so that changed settings take effect.
    void open();
    void close();
    bool isOpen() const;

    // Stops the statement running on this connection, from any thread (a signal
    // watcher, a window's close): it then fails with the database's error, which
    // the caller that asked for the stop reads as its own. The embedded database
    // stops at once; on Oracle Qt's driver reaches no break, so the rows stop at
    // the next fetch instead. Does nothing on a closed connection.
    void interrupt();

    // Gives back the memory the connection keeps for the next statements (the
    // embedded database's page cache and remembered answers), once a report has
    // run. Nothing to give back on Oracle or on a closed connection.
    void releaseMemory();

    // Called every few thousand steps of a statement on the embedded database, on
    // the thread that runs it, while set (empty: none): a window stays responsive
    // during a long sort and its cancel calls interrupt(). It must not throw.
    // Qt's Oracle driver offers no such hook: it is never called there.
    std::function<void()> whileRunning;

    bool isSqlite() const;
    bool isOracle() const { return !isSqlite(); }

    // The underlying Qt connection; valid while open.
    QSqlDatabase sqlDatabase() const;

    // Every statement run on this connection, with secrets masked (for tests and
    // diagnostics); empty by default.
    std::function<void(const QString &statement)> trace;

private:
    QString m_name;
    QString m_qtName; // unique name in Qt's connection registry
    QString m_driver;
    QString m_openDriver;
    QString m_database, m_userName, m_password;
    QList<QPair<QString, QString>> m_params;
    bool m_open = false;
    std::mutex m_interruptLock; // the interrupter is never called on a closed handle
    std::function<void()> m_interrupt;
};

} // namespace data
