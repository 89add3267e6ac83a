/*
 * Forwards the data layer's calls to the db adapter and rethrows db::Error as DatabaseError, so
 * that callers have one exception type to catch. The functions keep no state of their own; the
 * connection or statement to work on comes in with the call. The day-number conversions and
 * bindVariableNames are passed on without that translation.
 */
#include "data/Dialect.h"

#include "data/Error.h"

#include "db/EmbeddedDatabase.h"
#include "db/FileFailure.h"
#include "db/SqlText.h"

#include <QSqlError>

namespace data::dialect {

QStringList bindVariableNames(const QString &oracleSql) { return db::sqltext::bindNames(oracleSql); }

Translated translate(const QString &oracleSql, const KnownNumbers &known)
{
    try {
        // The order of t.parameters matters to the caller: entry 0 names the value for ?1, entry 1
        // the value for ?2.
        const db::Translated t = db::translate(oracleSql, known);
        return {t.sql, t.parameters};
    } catch (const db::Error &e) {
        // what() is read as UTF-8, and DatabaseError masks any role password in it.
        throw DatabaseError(QString::fromUtf8(e.what()));
    }
}

void openSession(QSqlDatabase &connection, const QString &path, const QString &user,
                 const QString &password)
{
    try {
        db::openSession(connection, path, user, password);
    } catch (const db::Error &e) {
        throw DatabaseError(QString::fromUtf8(e.what()));
    }
}

QStringList declaredColumnTypes(const QVariant &driverStatement)
{
    try {
        return db::declaredColumnTypes(driverStatement);
    } catch (const db::Error &e) {
        throw DatabaseError(QString::fromUtf8(e.what()));
    }
}

std::function<void()> interrupter(const QSqlDatabase &connection)
{
    try {
        return db::interrupter(connection);
    } catch (const db::Error &e) {
        throw DatabaseError(QString::fromUtf8(e.what()));
    }
}

void releaseMemory(const QSqlDatabase &connection)
{
    try {
        db::releaseMemory(connection);
    } catch (const db::Error &e) {
        throw DatabaseError(QString::fromUtf8(e.what()));
    }
}

void setProgressTick(const QSqlDatabase &connection, const std::function<void()> *tick)
{
    try {
        db::setProgressTick(connection, tick);
    } catch (const db::Error &e) {
        throw DatabaseError(QString::fromUtf8(e.what()));
    }
}

QString runFailure(const QSqlDatabase &connection, const QSqlError &error, const QString &text)
{
    bool ok = false;
    // A native code that is not a number leaves ok false, and the file lookup is skipped. An empty
    // answer from fileFailure also means the caller's text is kept.
    const int code = error.nativeErrorCode().toInt(&ok);
    const QString file = ok ? db::fileFailure(code, connection.databaseName()) : QString();
    return file.isEmpty() ? text : file;
}

double toDayNumber(const QDateTime &value) { return db::toDayNumber(value); }
QDateTime fromDayNumber(double dayNumber) { return db::fromDayNumber(dayNumber); }

} // namespace data::dialect
