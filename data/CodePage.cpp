#include "data/CodePage.h"

#include <cstring>

namespace data {

namespace {

// 0x80..0x9F of Windows-1252; 0 marks the five unassigned bytes (read as Latin-1).
constexpr char16_t k1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

} // namespace

QString fromHostCodePage(const QByteArray &text)
{
    QString result(text.size(), Qt::Uninitialized);
    QChar *out = result.data();
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        char16_t u = b;
        if (b >= 0x80 && b <= 0x9F && k1252High[b - 0x80] != 0)
            u = k1252High[b - 0x80];
        *out++ = QChar(u);
    }
    return result;
}

QString fromHostCodePage(const char *text)
{
    if (!text)
        return QString();
    return fromHostCodePage(QByteArray(text, qsizetype(std::strlen(text))));
}

QByteArray toHostCodePage(const QString &text)
{
    QByteArray result;
    result.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            result.append(char(u));
            continue;
        }
        char mapped = '?';
        for (int i = 0; i < 32; ++i) {
            if (k1252High[i] == u && u != 0) {
                mapped = char(0x80 + i);
                break;
            }
        }
        result.append(mapped);
    }
    return result;
}

} // namespace data
