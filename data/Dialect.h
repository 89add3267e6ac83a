#pragma once
// Internal: the embedded database's dialect adapter as the data layer uses it. Wraps
// db/ (errors become DatabaseError).

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace data::dialect {

struct Translated {
    QString sql;
    QStringList parameters; // upper-case name of ?1, ?2, ...
};

// Numeric parameter values (upper-case names) known at execution: the adapter may
// decide the conditions they switch before the statement is planned.
using KnownNumbers = QHash<QString, QVariant>;  // whole numbers as qint64, others as double
Translated translate(const QString &oracleSql, const KnownNumbers &known = {});
void openSession(QSqlDatabase &connection, const QString &path, const QString &user,
                 const QString &password);
// Declared types of the result columns, read from the statement the driver
// prepared (QSqlResult::handle()).
QStringList declaredColumnTypes(const QVariant &driverStatement);
// Stops the statement running on the open `connection`, from any thread.
std::function<void()> interrupter(const QSqlDatabase &connection);
void releaseMemory(const QSqlDatabase &connection);
void setProgressTick(const QSqlDatabase &connection, const std::function<void()> *tick);
// The message of a failed statement on the embedded database: a failure of the file
// itself in Portuguese with the file's name, anything else as the database said it.
QString runFailure(const QSqlDatabase &connection, const QSqlError &error, const QString &text);
double toDayNumber(const QDateTime &value);
QDateTime fromDayNumber(double dayNumber);

// The bind variables (:NAME) of an Oracle statement, each name once as first
// written, in order of first appearance: one value per name.
QStringList bindVariableNames(const QString &oracleSql);

} // namespace data::dialect
