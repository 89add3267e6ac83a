#pragma once
// What the passes of one translation share: the statement, the parameters
// numbered so far and the types of the result names.

#include "Schema.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace db::translator {

struct Context {
    const QString &sql;
    QStringList parameters;
    // Result names (AS alias) of plain column references, with the column's type:
    // a search dialog compares its texts with them.
    QHash<QString, ColumnKind> aliasKinds = {};
    // Every occurrence gets its own number: Qt's SQLite driver counts placeholders
    // by occurrence and refuses a statement that reuses one.
    int bindIndex(const QString &name)
    {
        parameters << upper(name);
        return int(parameters.size());
    }
};


} // namespace db::translator
