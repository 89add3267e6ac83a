#include "Format.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace engine {

namespace {

QStringList splitSections(const QString &format)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            current += c;
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            current += c;
        } else if (c == u';') {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    sections << current;
    return sections;
}

// The value's shortest decimal form (the digits that read back as the same
// double), rounded half away from zero to `decimals` places: 136.5 is 137 and
// 2.675 is 2,68 although neither tie is exact in binary. A value that cannot
// be written is "0" with no decimals at all.
void roundedDecimal(double absValue, int decimals, std::string &whole, std::string &frac)
{
    whole.assign(1, '0');
    frac.clear();
    if (!std::isfinite(absValue))
        return;
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, absValue, std::chars_format::fixed);
    if (ec != std::errc())
        return;
    const char *point = std::find(buffer, end, '.');
    whole.assign(buffer, size_t(point - buffer));
    if (point != end)
        frac.assign(point + 1, size_t(end - point - 1));
    const bool up = frac.size() > size_t(decimals) && frac[size_t(decimals)] >= '5';
    frac.resize(size_t(decimals), '0');
    if (up) {
        int i = int(frac.size()) - 1;
        for (; i >= 0 && frac[size_t(i)] == '9'; --i)
            frac[size_t(i)] = '0';
        if (i < 0) {
            i = int(whole.size()) - 1;
            for (; i >= 0 && whole[size_t(i)] == '9'; --i)
                whole[size_t(i)] = '0';
            if (i >= 0)
                ++whole[size_t(i)];
            else
                whole.insert(whole.begin(), '1');
        } else {
            ++frac[size_t(i)];
        }
    }
}

// One section of a number format, read once: what it prints around the
// digits and how many digits it asks for.
struct NumberSection {
    QString prefix, suffix;
    bool thousands = false, hasDigits = false;
    int intZeros = 0, decZeros = 0, decTotal = 0;

    explicit NumberSection(const QString &section)
    {
        bool seenPoint = false;
        QChar quote;
        for (QChar c : section) {
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                else
                    (hasDigits ? suffix : prefix) += c;
                continue;
            }
            if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'0' || c == u'#') {
                if (!suffix.isEmpty() && hasDigits) {
                    // digits after literal text: keep it simple, treat as literal
                    suffix += c;
                    continue;
                }
                hasDigits = true;
                if (seenPoint) {
                    ++decTotal;
                    if (c == u'0')
                        decZeros = decTotal;
                } else if (c == u'0') {
                    ++intZeros;
                }
            } else if (c == u',' && !seenPoint) {
                thousands = true;
            } else if (c == u'.' && !seenPoint) {
                seenPoint = true;
            } else {
                (hasDigits ? suffix : prefix) += c;
            }
        }
    }

    QString apply(double absValue) const
    {
        if (!hasDigits)
            return prefix + suffix;
        thread_local std::string whole, frac;
        roundedDecimal(absValue, decTotal, whole, frac);
        size_t fracSize = frac.size();
        while (fracSize > size_t(decZeros) && frac[fracSize - 1] == '0')
            --fracSize;
        if (whole == "0" && intZeros == 0)
            whole.clear();
        if (whole.size() < size_t(intZeros))
            whole.insert(0, size_t(intZeros) - whole.size(), '0');

        thread_local std::string digits;
        digits.clear();
        const size_t n = whole.size();
        for (size_t i = 0; i < n; ++i) {
            if (thousands && i > 0 && (n - i) % 3 == 0)
                digits += '.';
            digits += whole[i];
        }
        if (fracSize > 0) {
            digits += ',';
            digits.append(frac, 0, fracSize);
        }
        QString result;
        result.reserve(prefix.size() + qsizetype(digits.size()) + suffix.size());
        result += prefix;
        result += QLatin1StringView(digits.data(), qsizetype(digits.size()));
        result += suffix;
        return result;
    }
};

// A whole format "positive;negative;zero", parsed once for all its values.
struct NumberFormat {
    NumberSection positive;
    std::optional<NumberSection> negative, zero;

    explicit NumberFormat(const QString &format)
        : NumberFormat(splitSections(format))
    {
    }

    explicit NumberFormat(const QStringList &sections)
        : positive(sections[0])
    {
        if (sections.size() >= 2 && !sections[1].isEmpty())
            negative.emplace(sections[1]);
        if (sections.size() >= 3 && !sections[2].isEmpty())
            zero.emplace(sections[2]);
    }

    QString apply(double value) const
    {
        if (value == 0 && zero)
            return zero->apply(0);
        if (value < 0) {
            const QString s = (negative ? *negative : positive).apply(-value);
            // a value that rounds to zero (a sum of weights off by a rounding error)
            // prints as zero, without a sign
            const bool nonZero = std::any_of(s.begin(), s.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
            if (!nonZero)
                return apply(0);
            return negative ? s : u'-' + s;
        }
        return positive.apply(value);
    }
};

// Reports print thousands of values through a handful of formats; the cache
// is per thread so that layouts on other threads need no lock, and small
// enough to drop whole when an odd caller fills it.
const NumberFormat &parsedFormat(const QString &format)
{
    thread_local std::unordered_map<QString, std::unique_ptr<NumberFormat>> cache;
    const auto found = cache.find(format);
    if (found != cache.end())
        return *found->second;
    if (cache.size() >= 64)
        cache.clear();
    return *cache.emplace(format, std::make_unique<NumberFormat>(format)).first->second;
}

} // namespace

QString formatNumber(double value, const QString &format)
{
    if (format.isEmpty()) {
        if (value == std::floor(value) && std::fabs(value) < 1e15)
            return QString::number(qint64(value));
        QString s = QString::number(value, 'g', 15);
        s.replace(u'.', u',');
        return s;
    }
    return parsedFormat(format).apply(value);
}

QString formatDateTime(const QDateTime &value, const QString &format)
{
    const QDate d = value.date();
    const QTime t = value.time();
    static const char *const months[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                         "jul", "ago", "set", "out", "nov", "dez"};
    QString out;
    const int n = format.size();
    for (int i = 0; i < n;) {
        const QChar c = format[i].toLower();
        int run = 1;
        while (i + run < n && format[i + run].toLower() == c)
            ++run;
        auto pad = [](int v, int width) { return QString::number(v).rightJustified(width, u'0'); };
        switch (c.unicode()) {
        case 'd':
            out += run >= 2 ? pad(d.day(), 2) : QString::number(d.day());
            break;
        case 'm':
            if (run >= 3)
                out += QString::fromLatin1(months[qBound(1, d.month(), 12) - 1]);
            else
                out += run == 2 ? pad(d.month(), 2) : QString::number(d.month());
            break;
        case 'y':
            out += run >= 3 ? pad(d.year(), 4) : pad(d.year() % 100, 2);
            break;
        case 'h':
            out += run >= 2 ? pad(t.hour(), 2) : QString::number(t.hour());
            break;
        case 'n':
            out += run >= 2 ? pad(t.minute(), 2) : QString::number(t.minute());
            break;
        case 's':
            out += run >= 2 ? pad(t.second(), 2) : QString::number(t.second());
            break;
        default:
            out += format.mid(i, run);
            break;
        }
        i += run;
    }
    return out;
}

QString formatValue(const QVariant &value, const QString &format, bool blankWhenZero)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short: {
        const double v = value.toDouble();
        if (blankWhenZero && v == 0)
            return {};
        return formatNumber(v, format);
    }
    case QMetaType::QDate:
        return formatDateTime(QDateTime(value.toDate(), QTime(0, 0)),
                              format.isEmpty() ? QStringLiteral("dd/mm/yyyy") : format);
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (!format.isEmpty())
            return formatDateTime(dt, format);
        return formatDateTime(dt, dt.time() == QTime(0, 0) ? QStringLiteral("dd/mm/yyyy")
                                                            : QStringLiteral("dd/mm/yyyy hh:nn:ss"));
    }
    case QMetaType::QTime:
        return formatDateTime(QDateTime(QDate(1899, 12, 30), value.toTime()),
                              format.isEmpty() ? QStringLiteral("hh:nn:ss") : format);
    default: {
        const QString s = value.toString();
        if (!format.isEmpty() && !s.isEmpty()) {
            bool ok = false;
            const double v = s.toDouble(&ok);
            if (ok) {
                if (blankWhenZero && v == 0)
                    return {};
                return formatNumber(v, format);
            }
        }
        return s;
    }
    }
}

} // namespace engine
