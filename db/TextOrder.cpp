/*
 * Compares UTF-8 texts for SQLite's ORDER BY, either byte by byte or linguistically, as the
 * session's flag stands at the moment of the comparison. registerTextOrder gives SQLite the
 * collate callback with the session pointer, so the session must outlive the use of the collation.
 * The linguistic order stops at the first step that differs: base letters over the whole text,
 * then accent and case over the whole text, then raw bytes.
 */
#include "TextOrder.h"

#include "EmbeddedDatabase.h"
#include "SessionState.h"

#include <QChar>
#include <QString>
#include <algorithm>
#include <array>
#include <cstring>

namespace db {

namespace {

struct Weight {
    char32_t major;  // base letter, or the character itself for blanks, punctuation and digits
    unsigned minor;  // 0 lower case, 1 upper case; accented letters 2 + 2 * accent (+1 upper)
};

constexpr char32_t kLetters = 0x110000;  // letters after every other character

Weight computeWeight(char32_t c)
{
    if (!QChar::isLetter(c)) return {c, 0};
    const unsigned upper = QChar::isUpper(c) ? 1 : 0;
    char32_t base = c;
    unsigned accent = 0;
    const QString parts = QChar::decompositionTag(c) == QChar::Canonical ? QChar::decomposition(c) : QString();
    // É (U+00C9) splits into E and U+0301, so accent is 2 and minor is 2 + 2 * 2 + 1 = 7. A letter
    // without such a split, like ß, stays its own base and sorts after z.
    if (parts.size() == 2 && parts[1].unicode() >= 0x300 && parts[1].unicode() < 0x370) {
        base = parts[0].unicode();
        accent = parts[1].unicode() - 0x300 + 1;
    }
    return {kLetters + QChar::toLower(base), accent == 0 ? upper : 2 + 2 * accent + upper};
}

Weight weight(char32_t c)
{
    static const auto latin = [] {
        std::array<Weight, 0x250> table{};
        for (char32_t k = 0; k < table.size(); ++k) table[k] = computeWeight(k);
        return table;
    }();
    return c < latin.size() ? latin[c] : computeWeight(c);
}

// Reads one code point; a malformed byte stands for itself.
char32_t next(QByteArrayView s, qsizetype &i)
{
    const auto byte = [&](qsizetype k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    // A sequence cut short by the end of the text yields its first byte alone, so i still
    // advances.
    if (extra == 0 || i + extra >= s.size()) {
        ++i;
        return b;
    }
    char32_t c = b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) c = (c << 6) | (byte(i + k) & 0x3F);
    i += extra + 1;
    return c;
}

int comparePass(QByteArrayView a, QByteArrayView b, bool minor)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const Weight x = weight(next(a, i)), y = weight(next(b, j));
        const unsigned long long wx = minor ? x.minor : x.major, wy = minor ? y.minor : y.major;
        if (wx != wy) return wx < wy ? -1 : 1;
    }
    // All compared characters tied, so the text with some left sorts after: "ab" against "abc"
    // gives 0 - 1 = -1.
    return (i < a.size()) - (j < b.size());
}

int compareBinary(QByteArrayView a, QByteArrayView b)
{
    const int c = std::memcmp(a.data(), b.data(), size_t(std::min(a.size(), b.size())));
    return c != 0 ? c : (a.size() > b.size()) - (a.size() < b.size());
}

int collate(void *state, int na, const void *pa, int nb, const void *pb)
{
    const QByteArrayView a(static_cast<const char *>(pa), na), b(static_cast<const char *>(pb), nb);
    if (!static_cast<SessionState *>(state)->linguisticSort) return compareBinary(a, b);
    return compareLinguistic(a, b);
}

} // namespace

int compareLinguistic(QByteArrayView a, QByteArrayView b)
{
    // Sorted keys mostly share a long head, whose equal characters weigh the same in
    // both passes: skip its plain ASCII part, where every byte is a character.
    qsizetype same = 0;
    const qsizetype shorter = std::min(a.size(), b.size());
    while (same < shorter && a[same] == b[same] && static_cast<unsigned char>(a[same]) < 0x80) ++same;
    // Stopping before the first non-ASCII byte keeps both slices on a character boundary: é (C3
    // A9) and è (C3 A8) share a lead byte that must not be skipped.
    a = a.sliced(same), b = b.sliced(same);
    if (const int c = comparePass(a, b, false)) return c;
    if (const int c = comparePass(a, b, true)) return c;
    // Different bytes can weigh the same, such as a lone E9 ending a text and the pair C3 A9. The
    // byte comparison leaves 0 for identical texts.
    return compareBinary(a, b);
}

void registerTextOrder(sqlite3 *handle, SessionState *session)
{
    if (sqlite3_create_collation_v2(handle, kTextOrderCollation, SQLITE_UTF8, session, collate, nullptr) != SQLITE_OK)
        throw Error("Falha ao registrar a ordem de textos da sessão");
}

} // namespace db
