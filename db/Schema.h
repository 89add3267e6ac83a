#pragma once
// The catalogue of the embedded host database: its DDL and the names the
// dialect adapter needs to know (tables, date columns, host routines).

#include <QSet>
#include <QString>

namespace db {

QString schemaStatements();   // tables, views and the one row of DUAL
QString indexStatements();    // indexes of the report joins
QString sessionStatements();  // per-session (temporary) tables

const QSet<QString> &knownTables();      // SQLite names, upper case
const QSet<QString> &dateColumnNames();  // column names declared DATE wherever they occur
const QSet<QString> &hostRoutines();     // SQLite names of the host routines

// The type of a column name across the catalogue; Unknown when tables disagree
// or none has it.
enum class ColumnKind { Unknown, Date, Number, Text };
ColumnKind columnKind(const QString &upperName);
const QSet<QString> &schemaNames();      // VELTO, VELTO_PEC, ...

} // namespace db
