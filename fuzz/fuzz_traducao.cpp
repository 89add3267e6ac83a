// The Oracle dialect adapter on arbitrary statement text, with and without known
// bind values: it translates or refuses with its own error, never crashes or
// throws anything else.

#include "EmbeddedDatabase.h"

#include <QString>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString sql = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    qsizetype undecided = -1;
    try {
        const db::Translated t = db::translate(sql);
        // Every numbered placeholder has its parameter name.
        for (qsizetype i = 0; i < t.parameters.size(); ++i)
            if (t.parameters[i].isEmpty())
                __builtin_trap();
        undecided = t.parameters.size();
    } catch (const db::Error &) {
    }
    // The same text with its binds known as 0 and as 1: a switch decided before
    // planning only ever drops placeholders.
    for (const double value : {0.0, 1.0}) {
        try {
            db::KnownNumbers known;
            for (const QString &name : db::bindVariables(sql)) known.insert(name, value);
            const db::Translated decided = db::translate(sql, known);
            if (undecided >= 0 && decided.parameters.size() > undecided)
                __builtin_trap();
        } catch (const db::Error &) {
        }
    }
    return 0;
}
