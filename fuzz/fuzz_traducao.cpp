// The Oracle dialect adapter on arbitrary statement text: it translates or refuses
// with its own error, never crashes or throws anything else.

#include "EmbeddedDatabase.h"

#include <QString>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString sql = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const db::Translated t = db::translate(sql);
        // Every numbered placeholder has its parameter name.
        for (qsizetype i = 0; i < t.parameters.size(); ++i)
            if (t.parameters[i].isEmpty())
                __builtin_trap();
    } catch (const db::Error &) {
    }
    return 0;
}
