#pragma once
// The embedded stand-in for the plant's Oracle database: a SQLite file that holds
// the host system's tables, answers the host routines and runs statements written
// in Oracle SQL through the dialect adapter.
//
// Conventions of the embedded database:
// - A schema-qualified name SCHEMA.NAME (schemas VELTO, VELTO_PEC, VELTO_PCP,
//   VELTO_MAT, VELTO_FIS, VELTO_VEN) is the SQLite table or function SCHEMA__NAME;
//   package routines SCHEMA.PACKAGE.ROUTINE are SCHEMA__PACKAGE__ROUTINE.
// - Dates are REAL day numbers counted from 30/12/1899 (the fraction is the time
//   of day), in columns declared DATE, so that date + 0.99999 and BETWEEN behave
//   as on Oracle.
// - Numbers are declared NUMBER(p,s), texts VARCHAR2(n), the company logo BLOB.

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <stdexcept>

namespace db {

// Every failure of this layer: a login refused, a statement the adapter cannot
// run (the message shows the statement), a host routine raising an error.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

double toDayNumber(const QDateTime &value);
QDateTime fromDayNumber(double dayNumber);

// An Oracle statement rewritten for SQLite. Bind variables :NAME become numbered
// parameters ?1, ?2, ... in order of appearance, one number per occurrence (Qt's
// SQLite driver refuses a reused placeholder): a name used twice appears twice in
// `parameters`. parameters[i] is the upper-case name of ?(i+1), so binding
// parameters[i]'s value at position i, for every i, binds the whole statement.
struct Translated {
    QString sql;
    QStringList parameters;
};

// Throws Error for a construct the adapter cannot run faithfully.
Translated translate(const QString &oracleSql);

// Numeric values of bind variables (upper-case names) known when the statement
// runs. Each "(:NAME = number OR ...)" whose NAME is known is decided before
// SQLite plans the statement, with the same result, so that the conditions it
// guards can use an index. The translation then holds for those values only.
// Whole numbers come as integers (qint64), so that none is decided through a
// double; a value not exactly comparable (NaN, infinity, a text) is not decided.
using KnownNumbers = QHash<QString, QVariant>;
Translated translate(const QString &oracleSql, const KnownNumbers &known);

// The bind variables of an Oracle statement in order of appearance, one entry per
// occurrence, upper case, outside texts, quoted names and comments.
QStringList bindVariables(const QString &oracleSql);

// Opens the database file `path` on `connection` (driver QSQLITE, not yet open),
// registers the Oracle functions and the host routines for this session and checks
// the login against the database's users (passwords stored hashed). Throws Error
// with the database's message on a wrong user or password; the connection is then
// closed.
void openSession(QSqlDatabase &connection, const QString &path, const QString &user,
                 const QString &password);

// A call that stops the statement running on `connection` (open), from any thread:
// the statement then fails with an interrupted error. Valid until the connection closes.
std::function<void()> interrupter(const QSqlDatabase &connection);

// Gives back what the open `connection` keeps between statements (its page cache,
// the host routines' remembered answers), once a report has run.
void releaseMemory(const QSqlDatabase &connection);

// Calls `*tick` (when set) every few thousand steps of every statement on the open
// `connection`, on the thread that runs it; `tick` must outlive the connection. A
// tick that throws stops the statement as an interrupt would.
void setProgressTick(const QSqlDatabase &connection, const std::function<void()> *tick);

// Declared types ("DATE", "NUMBER(10,3)", "VARCHAR2(60)", "BLOB") of the result
// columns of a translated statement; empty for a column that is an expression.
QStringList declaredColumnTypes(const QSqlDatabase &connection, const QString &sqliteSql);
// The same for a statement the driver has prepared (QSqlResult::handle()): read
// from it, where the form above prepares the text once more.
QStringList declaredColumnTypes(const QVariant &driverStatement);

// Creates a new database file with the schema of the host system (no data) and the
// login users and role described by `configPath` (the demo configuration).
void createDatabase(const QString &path, const QString &configPath);

} // namespace db
