#include "data/Connection.h"

#include "data/Dialect.h"
#include "data/Settings.h"

#include <QFileInfo>
#include <QSqlError>
#include <atomic>

namespace data {

namespace {
std::atomic<int> g_connectionSerial{0};
}

Connection::Connection(const QString &name) : m_name(name) {}

Connection::~Connection()
{
    close();
}

QString Connection::param(const QString &name) const
{
    for (const auto &p : m_params) {
        if (p.first.compare(name, Qt::CaseInsensitive) == 0)
            return p.second;
    }
    return QString();
}

bool Connection::hasParam(const QString &name) const
{
    for (const auto &p : m_params) {
        if (p.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void Connection::setParam(const QString &name, const QString &value)
{
    for (auto &p : m_params) {
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    }
    m_params.append({name, value});
}

bool Connection::isOpen() const
{
    return m_open;
}

bool Connection::isSqlite() const
{
    const QString driver = m_open ? m_openDriver : m_driver;
    return driver.isEmpty() ? ModuleSettings::load().driver == QLatin1String("QSQLITE")
                            : driver == QLatin1String("QSQLITE");
}

QSqlDatabase Connection::sqlDatabase() const
{
    if (!m_open)
        throw DatabaseError(QStringLiteral("A conexão com o banco de dados não está aberta."));
    return QSqlDatabase::database(m_qtName, false);
}

void Connection::open()
{
    if (m_open)
        close();
    if (beforeConnect)
        beforeConnect(*this);

    const QString driver = m_driver.isEmpty() ? ModuleSettings::load().driver : m_driver;
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        throw DatabaseError(
            QStringLiteral("O driver de banco de dados %1 não está instalado neste computador.")
                .arg(driver));
    }
    if (driver == QLatin1String("QSQLITE") && !QFileInfo(m_database).isFile()) {
        throw DatabaseError(
            QStringLiteral("Banco de dados não encontrado: \"%1\".").arg(Trecho(m_database)));
    }

    m_qtName = QStringLiteral("desossa_%1_%2").arg(m_name).arg(++g_connectionSerial);
    m_openDriver = driver;
    try {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_qtName);
            if (driver == QLatin1String("QSQLITE")) {
                dialect::openSession(db, m_database, m_userName, m_password);
                const std::lock_guard<std::mutex> lock(m_interruptLock);
                m_interrupt = dialect::interrupter(db);
                dialect::setProgressTick(db, &whileRunning);
            } else {
                db.setDatabaseName(m_database);
                db.setUserName(m_userName);
                db.setPassword(m_password);
                if (!db.open())
                    throw DatabaseError(db.lastError().text());
            }
        }
        m_open = true;
        if (afterConnect)
            afterConnect(*this);
    } catch (...) {
        close();
        throw;
    }
}

void Connection::interrupt()
{
    const std::lock_guard<std::mutex> lock(m_interruptLock);
    if (m_interrupt)
        m_interrupt();
}

void Connection::releaseMemory()
{
    if (m_open && m_openDriver == QLatin1String("QSQLITE"))
        dialect::releaseMemory(QSqlDatabase::database(m_qtName, false));
}

void Connection::close()
{
    {
        const std::lock_guard<std::mutex> lock(m_interruptLock);
        m_interrupt = nullptr;
    }
    if (m_qtName.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_qtName, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_qtName);
    m_qtName.clear();
    m_open = false;
}

} // namespace data
