// Oracle's built-in functions, registered under their own names so that the
// statements keep their Oracle text. Where SQLite has a function of the same
// name with other results (UPPER on accents, SUBSTR at 0, TRIM to '', ROUND at
// the half), the registered one replaces it for the session.

#include "Decimal.h"
#include "EmbeddedDatabase.h"
#include "OracleFormat.h"
#include "SessionState.h"
#include "TextOrder.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <string_view>
#include <string>
#include <charconv>

namespace db {

std::optional<QString> valueText(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return std::nullopt;
    case SQLITE_INTEGER: return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return numberText(sqlite3_value_double(v));
    case SQLITE_BLOB:
        return QString::fromLatin1(QByteArray(static_cast<const char *>(sqlite3_value_blob(v)),
                                              sqlite3_value_bytes(v)).toHex().toUpper());
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    }
}

bool isNull(sqlite3_value *v) { return sqlite3_value_type(v) == SQLITE_NULL; }

// True when decoding the bytes as UTF-8 and encoding them again gives the same
// bytes: ASCII and well-formed sequences of two and three bytes. The lead byte EF
// (byte order mark, noncharacters) and four-byte sequences are left to the decoder.
bool isPlainUtf8(std::string_view bytes)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.data());
    const size_t n = bytes.size();
    auto tail = [&](size_t at, unsigned char low, unsigned char high) {
        return at < n && b[at] >= low && b[at] <= high;
    };
    for (size_t i = 0; i < n;) {
        const unsigned char c = b[i];
        if (c < 0x80) {
            ++i;
        } else if (c >= 0xC2 && c <= 0xDF) {
            if (!tail(i + 1, 0x80, 0xBF)) return false;
            i += 2;
        } else if (c >= 0xE0 && c <= 0xEE) {
            const unsigned char low = c == 0xE0 ? 0xA0 : 0x80, high = c == 0xED ? 0x9F : 0xBF;
            if (!tail(i + 1, low, high) || !tail(i + 2, 0x80, 0xBF)) return false;
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

std::string_view textBytes(sqlite3_value *v)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return {text ? text : "", size_t(sqlite3_value_bytes(v))};
}

double valueNumber(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return double(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    default: return parseNumber(valueText(v).value_or(QString()));
    }
}

static bool isNumeric(sqlite3_value *v)
{
    const int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

void resultUtf8(sqlite3_context *ctx, std::string_view utf8)
{
    if (utf8.empty()) sqlite3_result_null(ctx);
    else sqlite3_result_text(ctx, utf8.data(), int(utf8.size()), SQLITE_TRANSIENT);
}

void resultText(sqlite3_context *ctx, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    resultUtf8(ctx, {utf8.constData(), size_t(utf8.size())});
}

void resultError(sqlite3_context *ctx, const QString &message)
{
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(ctx, utf8.constData(), int(utf8.size()));
}

static void resultNumber(sqlite3_context *ctx, double v)
{
    if (v == std::trunc(v) && std::fabs(v) < 9e15) sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(v));
    else sqlite3_result_double(ctx, v);
}

// A NUMBER operand exactly: whole numbers as they are, doubles by their shortest text.
static Decimal valueDecimal(sqlite3_value *v)
{
    if (sqlite3_value_type(v) == SQLITE_INTEGER) return Decimal::fromInteger(sqlite3_value_int64(v));
    return Decimal::fromDouble(valueNumber(v));
}

// The places of ROUND and TRUNC; beyond a decimal128's exponents nothing changes.
static int places(sqlite3_value *v) { return int(std::clamp(std::trunc(valueNumber(v)), -7000.0, 7000.0)); }

// Whole numbers come back as integers, as resultNumber() gives them.
static void resultDecimal(sqlite3_context *ctx, const Decimal &d)
{
    if (const auto n = d.toInteger()) sqlite3_result_int64(ctx, *n);
    else sqlite3_result_double(ctx, d.toDouble());
}

// Typed as SQLite types its own operators: an integer only from integers.
static void resultDecimal(sqlite3_context *ctx, const Decimal &d, bool integers)
{
    const auto n = integers ? d.toInteger() : std::nullopt;
    if (n) sqlite3_result_int64(ctx, *n);
    else sqlite3_result_double(ctx, d.toDouble());
}

static SessionState *session(sqlite3_context *ctx) { return static_cast<SessionState *>(sqlite3_user_data(ctx)); }

namespace {

using Body = void (*)(sqlite3_context *, int, sqlite3_value **);

template <Body F>
void guarded(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    try {
        F(ctx, argc, argv);
    } catch (const Error &e) {
        resultError(ctx, QString::fromUtf8(e.what()));
    } catch (const std::exception &e) {
        resultError(ctx, QString::fromUtf8(e.what()));
    }
}

// Runs for several columns of every report row: texts and whole numbers are joined
// as bytes, without a round trip through QString; anything else as valueText gives it.
void concat(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    thread_local std::string s;  // kept between calls: no allocation a row
    s.clear();
    for (int i = 0; i < argc; ++i) {
        sqlite3_value *v = argv[i];
        const int type = sqlite3_value_type(v);
        if (type == SQLITE_NULL) continue;
        if (type == SQLITE_INTEGER) {
            char digits[24];
            s.append(digits, std::to_chars(digits, digits + sizeof digits, sqlite3_value_int64(v)).ptr);
            continue;
        }
        if (type == SQLITE_TEXT) {
            // Well-formed text is valid as it stands; other bytes go through the
            // decoder, which mends a malformed sequence as the rest of the adapter does
            const std::string_view bytes = textBytes(v);
            if (isPlainUtf8(bytes)) {
                s += bytes;
                continue;
            }
        }
        s += valueText(v)->toStdString();
    }
    resultUtf8(ctx, s);
}

void nvl(sqlite3_context *ctx, int, sqlite3_value **argv) { sqlite3_result_value(ctx, isNull(argv[0]) ? argv[1] : argv[0]); }
void nvl2(sqlite3_context *ctx, int, sqlite3_value **argv) { sqlite3_result_value(ctx, isNull(argv[0]) ? argv[2] : argv[1]); }

// DECODE compares as numbers when one side is a number, and NULL matches NULL.
bool decodeMatches(sqlite3_value *a, sqlite3_value *b)
{
    if (isNull(a) || isNull(b)) return isNull(a) && isNull(b);
    if (isNumeric(a) || isNumeric(b)) return valueNumber(a) == valueNumber(b);
    return *valueText(a) == *valueText(b);
}

void decode(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc < 3) {
        resultError(ctx, QStringLiteral("ORA-00938: argumentos insuficientes para a função DECODE"));
        return;
    }
    int i = 1;
    for (; i + 1 < argc; i += 2)
        if (decodeMatches(argv[0], argv[i])) {
            sqlite3_result_value(ctx, argv[i + 1]);
            return;
        }
    if (i < argc) sqlite3_result_value(ctx, argv[i]);
    else sqlite3_result_null(ctx);
}

void toChar(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) {
        sqlite3_result_null(ctx);
        return;
    }
    if (argc == 1) {
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {  // a code or a count: its digits
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, sqlite3_value_int64(argv[0])).ptr;
            sqlite3_result_text(ctx, digits, int(end - digits), SQLITE_TRANSIENT);
            return;
        }
        resultText(ctx, *valueText(argv[0]));
        return;
    }
    // A statement formats row after row with the same mask: it is decoded once.
    thread_local std::string lastBytes;
    thread_local bool lastValid = false;
    thread_local QString mask;
    thread_local bool numberMask = false;
    const bool text = sqlite3_value_type(argv[1]) == SQLITE_TEXT;
    if (!text || !lastValid || textBytes(argv[1]) != lastBytes) {
        lastValid = false;
        mask = *valueText(argv[1]);
        numberMask = isNumberMask(mask);
        if (text) {
            lastBytes.assign(textBytes(argv[1]));
            lastValid = true;
        }
    }
    const double v = valueNumber(argv[0]);
    if (!numberMask) {
        thread_local std::string ascii;
        if (formatDateAscii(v, mask, ascii)) {
            resultUtf8(ctx, ascii);
            return;
        }
    }
    resultText(ctx, numberMask ? formatNumber(v, mask) : formatDate(v, mask));
}

void toDate(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) {
        sqlite3_result_null(ctx);
        return;
    }
    if (isNumeric(argv[0])) {  // already a date (a bound date-time)
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const QString mask = argc > 1 ? *valueText(argv[1]) : session(ctx)->dateMask;
    resultNumber(ctx, parseDate(*valueText(argv[0]), mask));
}

void sessionDateText(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0])) sqlite3_result_null(ctx);
    else resultNumber(ctx, parseDate(*valueText(argv[0]), session(ctx)->dateMask));
}

// CAST(x AS DATE): a DATE holds whole seconds; a text converts with the session's format.
void castDate(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0])) sqlite3_result_null(ctx);
    else if (isNumeric(argv[0])) {
        // as toDayNumber() writes a whole second, so a bound date comes back bit for bit
        const double v = valueNumber(argv[0]), days = std::floor(v);
        const long long seconds = std::llround((v - days) * 86400.0);
        resultNumber(ctx, days + double(seconds * 1000) / 86400000.0);
    }
    else resultNumber(ctx, parseDate(*valueText(argv[0]), session(ctx)->dateMask));
}

// A date where Oracle wants a text: written with the session's format.
void dateToText(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0])) sqlite3_result_null(ctx);
    else if (isNumeric(argv[0])) resultText(ctx, formatDate(valueNumber(argv[0]), session(ctx)->dateMask));
    else sqlite3_result_value(ctx, argv[0]);
}

void dateLiteral(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    resultNumber(ctx, parseDate(valueText(argv[0]).value_or(QString()), QStringLiteral("YYYY-MM-DD")));
}

void toNumber(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0])) sqlite3_result_null(ctx);
    else resultNumber(ctx, valueNumber(argv[0]));
}

void trunc(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) {
        sqlite3_result_null(ctx);
        return;
    }
    if (argc == 1) {
        resultDecimal(ctx, valueDecimal(argv[0]).truncated(0));
        return;
    }
    const double v = valueNumber(argv[0]);
    if (sqlite3_value_type(argv[1]) == SQLITE_TEXT) {  // a date truncated to a unit
        const QString unit = valueText(argv[1])->toUpper();
        const QDateTime dt = fromDayNumber(v);
        const QDate d = dt.date();
        QDateTime cut;
        if (unit == "DD" || unit == "DDD" || unit == "J") cut = QDateTime(d, QTime(0, 0));
        else if (unit == "MM" || unit == "MON" || unit == "MONTH") cut = QDateTime(QDate(d.year(), d.month(), 1), QTime(0, 0));
        else if (unit == "YYYY" || unit == "YY" || unit == "YEAR") cut = QDateTime(QDate(d.year(), 1, 1), QTime(0, 0));
        else if (unit == "HH" || unit == "HH24") cut = QDateTime(d, QTime(dt.time().hour(), 0));
        else if (unit == "MI") cut = QDateTime(d, QTime(dt.time().hour(), dt.time().minute()));
        else throw Error(QStringLiteral("ORA-01899: precisão inválida para TRUNC: %1").arg(unit).toStdString());
        resultNumber(ctx, std::floor(toDayNumber(cut) * 86400.0 + 0.5) / 86400.0);
        return;
    }
    resultDecimal(ctx, valueDecimal(argv[0]).truncated(places(argv[1])));
}

void round(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) {
        sqlite3_result_null(ctx);
        return;
    }
    resultDecimal(ctx, valueDecimal(argv[0]).rounded(argc > 1 ? places(argv[1]) : 0));
}

void substr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (isNull(argv[i])) {
            sqlite3_result_null(ctx);
            return;
        }
    // An ASCII text (a report's codes) counts its characters in bytes: cut as it is.
    std::string_view ascii;
    bool isAscii = false;
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        ascii = textBytes(argv[0]);
        isAscii = std::all_of(ascii.begin(), ascii.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    }
    const QString s = isAscii ? QString() : *valueText(argv[0]);
    const long long size = isAscii ? static_cast<long long>(ascii.size()) : s.size();
    long long pos = static_cast<long long>(std::trunc(valueNumber(argv[1])));
    long long start = pos > 0 ? pos - 1 : pos == 0 ? 0 : size + pos;
    if (start < 0 || start >= size) {
        sqlite3_result_null(ctx);
        return;
    }
    long long len = size - start;
    if (argc > 2) {
        const long long want = static_cast<long long>(std::trunc(valueNumber(argv[2])));
        if (want < 1) {
            sqlite3_result_null(ctx);
            return;
        }
        len = std::min(len, want);
    }
    if (isAscii) sqlite3_result_text(ctx, ascii.data() + start, int(len), SQLITE_TRANSIENT);
    else resultText(ctx, s.mid(start, len));
}

QString trimSet(const QString &s, const QString &set, bool left, bool right)
{
    int b = 0, e = s.size();
    if (left) while (b < e && set.contains(s[b])) ++b;
    if (right) while (e > b && set.contains(s[e - 1])) --e;
    return s.mid(b, e - b);
}

void trim(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    // A blank is one byte and never part of a longer sequence: well-formed text is
    // trimmed as bytes.
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        std::string_view bytes = textBytes(argv[0]);
        if (isPlainUtf8(bytes)) {
            while (!bytes.empty() && bytes.front() == ' ') bytes.remove_prefix(1);
            while (!bytes.empty() && bytes.back() == ' ') bytes.remove_suffix(1);
            resultUtf8(ctx, bytes);
            return;
        }
    }
    resultText(ctx, trimSet(*valueText(argv[0]), QStringLiteral(" "), true, true));
}

template <bool Left>
void sideTrim(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) sqlite3_result_null(ctx);
    else resultText(ctx, trimSet(*valueText(argv[0]), argc > 1 ? *valueText(argv[1]) : QStringLiteral(" "), Left, !Left));
}

void upper(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0])) sqlite3_result_null(ctx);
    else resultText(ctx, valueText(argv[0])->toUpper());
}

void lower(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0])) sqlite3_result_null(ctx);
    else resultText(ctx, valueText(argv[0])->toLower());
}

void initcap(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    QString s = valueText(argv[0])->toLower();
    bool start = true;
    for (QChar &c : s) {
        if (c.isLetterOrNumber()) {
            if (start) c = c.toUpper();
            start = false;
        } else {
            start = true;
        }
    }
    resultText(ctx, s);
}

template <bool Left>
void pad(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (isNull(argv[i])) {
            sqlite3_result_null(ctx);
            return;
        }
    const QString s = *valueText(argv[0]);
    const long long n = static_cast<long long>(std::trunc(valueNumber(argv[1])));
    const QString filler = argc > 2 ? *valueText(argv[2]) : QStringLiteral(" ");
    if (n < 1 || filler.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    // Oracle cuts a VARCHAR2 result at its limit; an error here rather than another answer.
    if (n > 4000) {
        resultError(ctx, QStringLiteral("O banco embutido não calcula %1 com mais de 4000 caracteres (pedido: %2).")
                             .arg(Left ? QLatin1String("LPAD") : QLatin1String("RPAD"))
                             .arg(n));
        return;
    }
    if (s.size() >= n) {
        resultText(ctx, s.left(n));
        return;
    }
    QString fill;
    while (fill.size() < n - s.size()) fill += filler;
    fill.truncate(n - s.size());
    resultText(ctx, Left ? fill + s : s + fill);
}

void mod(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    const double a = valueNumber(argv[0]), b = valueNumber(argv[1]);
    resultNumber(ctx, b == 0 ? a : a - b * std::trunc(a / b));
}

template <double (*F)(double)>
void unary(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0])) sqlite3_result_null(ctx);
    else resultNumber(ctx, F(valueNumber(argv[0])));
}

template <bool Greatest>
void extreme(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (isNull(argv[i])) {
            sqlite3_result_null(ctx);
            return;
        }
    int best = 0;
    const bool numeric = isNumeric(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const bool better = numeric ? (Greatest ? valueNumber(argv[i]) > valueNumber(argv[best])
                                                : valueNumber(argv[i]) < valueNumber(argv[best]))
                                    : (Greatest ? *valueText(argv[i]) > *valueText(argv[best])
                                                : *valueText(argv[i]) < *valueText(argv[best]));
        if (better) best = i;
    }
    sqlite3_result_value(ctx, argv[best]);
}

void addMonths(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    const QDateTime dt = fromDayNumber(valueNumber(argv[0]));
    const QDate d = dt.date();
    const double meses = std::trunc(valueNumber(argv[1]));
    const double ano = d.year() + std::floor((d.month() - 1 + meses) / 12);
    if (!std::isfinite(meses) || ano < -4712 || ano > 9999) {
        resultError(ctx, QStringLiteral("ORA-01841: o ano (completo) deve estar entre -4713 e +9999, e não ser 0"));
        return;
    }
    QDate moved = d.addMonths(int(meses));
    if (d.day() == d.daysInMonth()) moved = QDate(moved.year(), moved.month(), moved.daysInMonth());
    resultNumber(ctx, toDayNumber(QDateTime(moved, dt.time())));
}

void lastDay(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const QDateTime dt = fromDayNumber(valueNumber(argv[0]));
    const QDate d = dt.date();
    resultNumber(ctx, toDayNumber(QDateTime(QDate(d.year(), d.month(), d.daysInMonth()), dt.time())));
}

void replace(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    QString s = *valueText(argv[0]);
    if (!isNull(argv[1])) s.replace(*valueText(argv[1]), argc > 2 ? valueText(argv[2]).value_or(QString()) : QString());
    resultText(ctx, s);
}

// Oracle numbers are decimal: a division never truncates, and by zero it fails.
void divide(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    resultDecimal(ctx, valueDecimal(argv[0]) / valueDecimal(argv[1]));
}

template <Decimal (Decimal::*Op)(const Decimal &) const>
void arithmetic(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    const bool integers = sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_type(argv[1]) == SQLITE_INTEGER;
    resultDecimal(ctx, (valueDecimal(argv[0]).*Op)(valueDecimal(argv[1])), integers);
}

// SUM and AVG, also over a window: exact whatever order the rows come in.
struct SumState {
    Decimal sum;
    std::int64_t count;
    std::int64_t reals;  // values that were not whole numbers of SQLite's INTEGER type
};

SumState *sumState(sqlite3_context *ctx, bool create)
{
    auto *st = static_cast<SumState *>(sqlite3_aggregate_context(ctx, create ? int(sizeof(SumState)) : 0));
    if (st && create && st->count == 0 && st->reals == 0) st->sum = Decimal();  // zeroed memory is no decimal zero
    return st;
}

template <int Sign>
void sumStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0])) return;
    SumState *st = sumState(ctx, true);
    if (!st) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    const Decimal v = valueDecimal(argv[0]);
    st->sum = Sign > 0 ? st->sum + v : st->sum - v;
    st->count += Sign;
    if (sqlite3_value_type(argv[0]) != SQLITE_INTEGER) st->reals += Sign;
}

template <bool Average>
void sumValue(sqlite3_context *ctx)
{
    const SumState *st = sumState(ctx, false);
    if (!st || st->count == 0) sqlite3_result_null(ctx);
    else if (Average) sqlite3_result_double(ctx, (st->sum / Decimal::fromInteger(st->count)).toDouble());
    else resultDecimal(ctx, st->sum, st->reals == 0);
}

template <void (*F)(sqlite3_context *)>
void guardedValue(sqlite3_context *ctx)
{
    try {
        F(ctx);
    } catch (const std::exception &e) {
        resultError(ctx, QString::fromUtf8(e.what()));
    }
}

// A comparison with a text literal whose other operand's type shows only at run
// time: against a number the text converts to a number (ORA-01722 when it is
// none), as Oracle converts it; otherwise texts compare. NULL when either is NULL.
void compare(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    int order = 0;
    if (isNumeric(argv[0]) || isNumeric(argv[1])) {
        const double a = valueNumber(argv[0]), b = valueNumber(argv[1]);
        order = a < b ? -1 : a > b ? 1 : 0;
    } else {
        order = QString::compare(*valueText(argv[0]), *valueText(argv[1]), Qt::CaseSensitive);
    }
    const QString op = valueText(argv[2]).value_or(QString());
    bool result = false;
    if (op == QLatin1String("=")) result = order == 0;
    else if (op == QLatin1String("<>") || op == QLatin1String("!=")) result = order != 0;
    else if (op == QLatin1String("<")) result = order < 0;
    else if (op == QLatin1String(">")) result = order > 0;
    else if (op == QLatin1String("<=")) result = order <= 0;
    else if (op == QLatin1String(">=")) result = order >= 0;
    else throw Error(QStringLiteral("operador de comparação desconhecido: %1").arg(op).toStdString());
    sqlite3_result_int(ctx, result ? 1 : 0);
}

// A bind compared with a number literal: Oracle would convert a text to a number.
void numberBind(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_TEXT || type == SQLITE_BLOB)
        throw Error(QStringLiteral("Banco embutido: um parâmetro comparado com um número veio como texto (%1); "
                                   "o Oracle o converteria em número. Passe-o como número.")
                        .arg(valueText(argv[0]).value_or(QString()).left(40))
                        .toStdString());
    sqlite3_result_value(ctx, argv[0]);
}

// The value of a single-row subquery: a second row is ORA-01427.
struct ScalarState {
    sqlite3_value *value;
    bool several;
};

void scalarStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *st = static_cast<ScalarState **>(sqlite3_aggregate_context(ctx, sizeof(ScalarState *)));
    if (!st) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    if (!*st) {
        *st = new ScalarState{sqlite3_value_dup(argv[0]), false};
        return;
    }
    (*st)->several = true;
}

void scalarFinal(sqlite3_context *ctx)
{
    auto *st = static_cast<ScalarState **>(sqlite3_aggregate_context(ctx, 0));
    if (!st || !*st) {
        sqlite3_result_null(ctx);
        return;
    }
    if ((*st)->several)
        resultError(ctx, QStringLiteral("ORA-01427: a subconsulta de uma única linha retorna mais de uma linha"));
    else
        sqlite3_result_value(ctx, (*st)->value);
    sqlite3_value_free((*st)->value);
    delete *st;
    *st = nullptr;
}

void sysdate(sqlite3_context *ctx, int, sqlite3_value **)
{
    const QDateTime now = QDateTime::currentDateTime();
    resultNumber(ctx, toDayNumber(QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()))));
}

void user(sqlite3_context *ctx, int, sqlite3_value **) { resultText(ctx, session(ctx)->user); }

} // namespace

void registerOracleFunctions(sqlite3 *handle, SessionState *state)
{
    struct Def {
        const char *name;
        int args;
        Body body;
        bool deterministic;
    };
    const Def defs[] = {
        {"ORA_CONCAT", -1, guarded<concat>, true},
        {"CONCAT", 2, guarded<concat>, true},
        {"NVL", 2, guarded<nvl>, true},
        {"NVL2", 3, guarded<nvl2>, true},
        {"DECODE", -1, guarded<decode>, true},
        {"TO_CHAR", 1, guarded<toChar>, true},
        {"TO_CHAR", 2, guarded<toChar>, true},
        {"TO_DATE", 1, guarded<toDate>, false},
        {"TO_DATE", 2, guarded<toDate>, true},
        {"ORA_DATE_TEXT", 1, guarded<sessionDateText>, false},
        {"ORA_DATE_LITERAL", 1, guarded<dateLiteral>, true},
        {"ORA_CAST_DATE", 1, guarded<castDate>, true},
        {"ORA_DATE_TO_TEXT", 1, guarded<dateToText>, false},
        {"TO_NUMBER", 1, guarded<toNumber>, true},
        {"TRUNC", 1, guarded<trunc>, true},
        {"TRUNC", 2, guarded<trunc>, true},
        {"ROUND", 1, guarded<round>, true},
        {"ROUND", 2, guarded<round>, true},
        {"SUBSTR", 2, guarded<substr>, true},
        {"SUBSTR", 3, guarded<substr>, true},
        {"TRIM", 1, guarded<trim>, true},
        {"LTRIM", 1, guarded<sideTrim<true>>, true},
        {"LTRIM", 2, guarded<sideTrim<true>>, true},
        {"RTRIM", 1, guarded<sideTrim<false>>, true},
        {"RTRIM", 2, guarded<sideTrim<false>>, true},
        {"UPPER", 1, guarded<upper>, true},
        {"LOWER", 1, guarded<lower>, true},
        {"INITCAP", 1, guarded<initcap>, true},
        {"LPAD", 2, guarded<pad<true>>, true},
        {"LPAD", 3, guarded<pad<true>>, true},
        {"RPAD", 2, guarded<pad<false>>, true},
        {"RPAD", 3, guarded<pad<false>>, true},
        {"MOD", 2, guarded<mod>, true},
        {"FLOOR", 1, guarded<unary<std::floor>>, true},
        {"CEIL", 1, guarded<unary<std::ceil>>, true},
        {"GREATEST", -1, guarded<extreme<true>>, true},
        {"LEAST", -1, guarded<extreme<false>>, true},
        {"ADD_MONTHS", 2, guarded<addMonths>, true},
        {"LAST_DAY", 1, guarded<lastDay>, true},
        {"REPLACE", 2, guarded<replace>, true},
        {"REPLACE", 3, guarded<replace>, true},
        {"ORA_DIV", 2, guarded<divide>, true},
        {"ORA_NUMBER_BIND", 1, guarded<numberBind>, true},
        {"ORA_ADD", 2, guarded<arithmetic<&Decimal::operator+>>, true},
        {"ORA_SUB", 2, guarded<arithmetic<&Decimal::operator- > >, true},
        {"ORA_MUL", 2, guarded<arithmetic<&Decimal::operator*>>, true},
        {"ORA_COMPARE", 3, guarded<compare>, true},
        {"SYSDATE", 0, guarded<sysdate>, false},
        // The session's user is fixed at login: constant for a statement, which lets
        // SQLite compute TRIM(USER) once instead of once a row.
        {"USER", 0, guarded<user>, true},
    };
    for (const Def &d : defs) {
        const int flags = SQLITE_UTF8 | (d.deterministic ? SQLITE_DETERMINISTIC : 0);
        if (sqlite3_create_function_v2(handle, d.name, d.args, flags, state, d.body, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw Error(QStringLiteral("Falha ao registrar a função %1: %2")
                            .arg(QLatin1String(d.name), QString::fromUtf8(sqlite3_errmsg(handle)))
                            .toStdString());
    }
    using Value = void (*)(sqlite3_context *);
    const std::pair<const char *, Value> sums[] = {{"SUM", guardedValue<sumValue<false>>},
                                                   {"AVG", guardedValue<sumValue<true>>}};
    for (const auto &[name, value] : sums)
        if (sqlite3_create_window_function(handle, name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, state,
                                           guarded<sumStep<1>>, value, value, guarded<sumStep<-1>>,
                                           nullptr) != SQLITE_OK)
            throw Error(QStringLiteral("Falha ao registrar a função %1").arg(QLatin1String(name)).toStdString());
    if (sqlite3_create_function_v2(handle, "ORA_SCALAR", 1, SQLITE_UTF8, state, nullptr, scalarStep, scalarFinal,
                                   nullptr) != SQLITE_OK)
        throw Error("Falha ao registrar a função ORA_SCALAR");
    registerTextOrder(handle, state);
}

} // namespace db
