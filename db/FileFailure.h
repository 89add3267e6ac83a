#pragma once
// A failure of the database file itself (damaged or cut short, unreadable, disk full,
// locked), in Portuguese and naming the file; empty when `sqliteCode` (an SQLite
// result code) is a failure of the statement rather than of the file.

#include <QString>

namespace db {

QString fileFailure(int sqliteCode, const QString &path);

} // namespace db
