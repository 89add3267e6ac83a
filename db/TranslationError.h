#pragma once
// How the dialect adapter refuses a statement: a construct it cannot run as Oracle
// would, or an error Oracle itself raises. Both show the statement, its password hidden.

#include <QString>

namespace db::translator {

[[noreturn]] void fail(const QString &why, const QString &sql);
[[noreturn]] void oracleError(const QString &message, const QString &sql);

} // namespace db::translator
