#pragma once
// Every translated statement is prepared once on an empty copy of the catalogue,
// so that a construct SQLite reads differently or a name the catalogue lacks fails
// at translation, with the statement, instead of at run time.

#include "EmbeddedDatabase.h"

namespace db::translator {

// `translated` as it is, or Error naming `oracleSql` when SQLite cannot prepare it.
Translated checked(Translated translated, const QString &oracleSql);

} // namespace db::translator
