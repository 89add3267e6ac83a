#pragma once
// The words the dialect adapter knows: Oracle's reserved words, the functions it
// can run, and the features it refuses.

#include <QHash>
#include <QSet>
#include <QString>

namespace db::translator {

const QSet<QString> &reservedWords();
// Oracle functions the adapter provides (registered by name) or that SQLite
// already computes as Oracle does.
const QSet<QString> &knownFunctions();
// Words that mean an Oracle feature without a faithful SQLite form, with the
// feature's name for the message.
const QHash<QString, QString> &unsupportedWords();

} // namespace db::translator
