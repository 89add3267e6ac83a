#include "Format.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include <charconv>
#include <cmath>
#include <string>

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
// 2.675 is 2,68 although neither tie is exact in binary.
QString roundedDecimal(double absValue, int decimals)
{
    if (!std::isfinite(absValue))
        return QStringLiteral("0");
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, absValue, std::chars_format::fixed);
    if (ec != std::errc())
        return QStringLiteral("0");
    std::string s(buffer, end);
    const size_t point = s.find('.');
    std::string whole = point == std::string::npos ? s : s.substr(0, point);
    std::string frac = point == std::string::npos ? std::string() : s.substr(point + 1);
    const bool up = frac.size() > size_t(decimals) && frac[size_t(decimals)] >= '5';
    frac.resize(size_t(decimals), '0');
    if (up) {
        std::string all = whole + frac;
        int i = int(all.size()) - 1;
        for (; i >= 0 && all[size_t(i)] == '9'; --i)
            all[size_t(i)] = '0';
        if (i >= 0)
            ++all[size_t(i)];
        else
            all.insert(all.begin(), '1');
        whole = all.substr(0, all.size() - frac.size());
        frac = all.substr(whole.size());
    }
    if (frac.empty())
        return QString::fromStdString(whole);
    return QString::fromStdString(whole + '.' + frac);
}

QString applySection(double absValue, const QString &section)
{
    QString prefix, suffix;
    bool thousands = false, seenDigit = false, seenPoint = false;
    int intZeros = 0, decZeros = 0, decTotal = 0;
    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (seenDigit ? suffix : prefix) += c;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'0' || c == u'#') {
            if (!suffix.isEmpty() && seenDigit) {
                // digits after literal text: keep it simple, treat as literal
                suffix += c;
                continue;
            }
            seenDigit = true;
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
            (seenDigit ? suffix : prefix) += c;
        }
    }
    if (!seenDigit)
        return prefix + suffix;

    QString digits = roundedDecimal(absValue, decTotal);
    QString intPart = digits, fracPart;
    const int point = digits.indexOf(u'.');
    if (point >= 0) {
        intPart = digits.left(point);
        fracPart = digits.mid(point + 1);
    }
    while (fracPart.size() > decZeros && fracPart.endsWith(u'0'))
        fracPart.chop(1);
    if (intPart == u"0" && intZeros == 0)
        intPart.clear();
    while (intPart.size() < intZeros)
        intPart.prepend(u'0');
    if (thousands) {
        for (int i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, u'.');
    }
    QString out = prefix + intPart;
    if (!fracPart.isEmpty())
        out += u',' + fracPart;
    return out + suffix;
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
    const QStringList sections = splitSections(format);
    if (value == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return applySection(0, sections[2]);
    if (value < 0) {
        const bool own = sections.size() >= 2 && !sections[1].isEmpty();
        const QString s = applySection(-value, own ? sections[1] : sections[0]);
        // a value that rounds to zero (a sum of weights off by a rounding error)
        // prints as zero, without a sign
        static const QRegularExpression nonZero(QStringLiteral("[1-9]"));
        if (!s.contains(nonZero))
            return formatNumber(0, format);
        return own ? s : u'-' + s;
    }
    return applySection(value, sections[0]);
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
