#include "OracleFormat.h"

#include "EmbeddedDatabase.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

namespace db {

namespace {

const QDate kEpoch(1899, 12, 30);

const QStringList kMonths = {"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO",
                             "JULHO", "AGOSTO", "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
const QStringList kMonthsShort = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                  "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
const QStringList kDays = {"DOMINGO", "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA",
                           "QUINTA-FEIRA", "SEXTA-FEIRA", "SÁBADO"};
const QStringList kDaysShort = {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SÁB"};

// Mask elements, longest first so that HH24 wins over HH and MONTH over MON.
const QStringList kElements = {"HH24", "HH12", "YYYY", "RRRR", "MONTH", "MON", "DAY", "FM", "YY", "RR",
                               "MM", "DD", "DY", "HH", "MI", "SS", "AM", "PM", "D"};

struct Parts {
    QDate date;
    int seconds = 0;  // of the day
};

Parts split(double dayNumber)
{
    const long long total = std::llround(dayNumber * 86400.0);
    long long days = total / 86400;
    long long secs = total % 86400;
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    return {kEpoch.addDays(days), int(secs)};
}

// Follows the letter case of the mask element: MON -> JAN, Mon -> Jan, mon -> jan.
QString cased(const QString &word, const QString &element)
{
    if (element.at(0).isLower()) return word.toLower();
    if (element.size() > 1 && element.at(1).isLower()) return word.left(1) + word.mid(1).toLower();
    return word;
}

[[noreturn]] void badMask(const QString &mask)
{
    throw Error(QStringLiteral("ORA-01821: formato de data não reconhecido: %1").arg(mask).toStdString());
}

} // namespace

double toDayNumber(const QDateTime &value)
{
    const double days = kEpoch.daysTo(value.date());
    return days + value.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime fromDayNumber(double dayNumber)
{
    const long long total = std::llround(dayNumber * 86400000.0);
    long long days = total / 86400000LL;
    long long ms = total % 86400000LL;
    if (ms < 0) {
        ms += 86400000LL;
        --days;
    }
    return QDateTime(kEpoch.addDays(days), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

bool isNumberMask(const QString &mask)
{
    return mask.contains(u'9') || mask.contains(u'0');
}

namespace {

enum class Element { Literal, FillMode, Year, Year2, Month, MonthShort, MonthName, Day, WeekDay, WeekDayShort,
                     WeekDayName, Hour24, Hour12, Minute, Second, Meridian };

struct MaskItem {
    Element kind;
    QString text;  // the literal, or the element as the mask writes it (its letter case)
};

std::vector<MaskItem> compileMask(const QString &mask)
{
    static const QHash<QString, Element> kinds = {
        {"FM", Element::FillMode}, {"YYYY", Element::Year},      {"RRRR", Element::Year},
        {"YY", Element::Year2},    {"RR", Element::Year2},       {"MM", Element::Month},
        {"MON", Element::MonthShort}, {"MONTH", Element::MonthName}, {"DD", Element::Day},
        {"D", Element::WeekDay},   {"DY", Element::WeekDayShort}, {"DAY", Element::WeekDayName},
        {"HH24", Element::Hour24}, {"HH", Element::Hour12},      {"HH12", Element::Hour12},
        {"MI", Element::Minute},   {"SS", Element::Second},      {"AM", Element::Meridian},
        {"PM", Element::Meridian}};
    std::vector<MaskItem> items;
    int i = 0;
    while (i < mask.size()) {
        const QChar c = mask[i];
        if (c == u'"') {
            const int e = mask.indexOf(u'"', i + 1);
            if (e < 0) badMask(mask);
            items.push_back({Element::Literal, mask.mid(i + 1, e - i - 1)});
            i = e + 1;
            continue;
        }
        if (!c.isLetter()) {
            items.push_back({Element::Literal, QString(c)});
            ++i;
            continue;
        }
        QString element;
        for (const QString &e : kElements)
            if (mask.mid(i, e.size()).compare(e, Qt::CaseInsensitive) == 0) {
                element = mask.mid(i, e.size());
                break;
            }
        if (element.isEmpty()) badMask(mask);
        items.push_back({kinds.value(element.toUpper()), element});
        i += int(element.size());
    }
    return items;
}

// Reports format the same few masks row after row: each is read once, and
// shared rather than copied for every value.
std::shared_ptr<const std::vector<MaskItem>> compiledMask(const QString &mask)
{
    static std::mutex guard;
    static QHash<QString, std::shared_ptr<const std::vector<MaskItem>>> cache;
    {
        const std::lock_guard<std::mutex> lock(guard);
        if (const auto hit = cache.constFind(mask); hit != cache.constEnd()) return *hit;
    }
    // throws for a bad mask, which is never kept
    auto items = std::make_shared<const std::vector<MaskItem>>(compileMask(mask));
    const std::lock_guard<std::mutex> lock(guard);
    if (cache.size() >= 256) cache.clear();
    cache.insert(mask, items);
    return items;
}

// Digits of `value`, zero-padded to `width` unless in fill mode. A negative value
// (a year before Christ) only ever reaches the text form.
template <class Out>
void appendNumber(Out &out, int value, int width, bool fill)
{
    if constexpr (std::is_same_v<Out, QString>) {
        if (value < 0) {
            const QString digits = QString::number(value);
            if (!fill)
                for (qsizetype k = digits.size(); k < width; ++k) out += u'0';
            out += digits;
            return;
        }
    }
    char digits[12];
    int n = 0;
    do digits[n++] = char('0' + value % 10);
    while ((value /= 10) != 0);
    auto put = [&out](char c) {
        if constexpr (std::is_same_v<Out, QString>) out += QChar(char16_t(c));
        else out += c;
    };
    if (!fill)
        for (int k = n; k < width; ++k) put('0');
    while (n > 0) put(digits[--n]);
}

// The date as `mask` writes it. Into a QString every element; into bytes only
// numbers and ASCII literals, with false for any other mask or a year before Christ.
template <class Out>
bool writeDate(Out &out, double dayNumber, const QString &mask)
{
    constexpr bool bytes = std::is_same_v<Out, std::string>;
    const std::shared_ptr<const std::vector<MaskItem>> items = compiledMask(mask);
    const Parts p = split(dayNumber);
    int year = 0, month = 0, day = 0;
    p.date.getDate(&year, &month, &day);
    if (bytes && year < 0) return false;
    const int h = p.seconds / 3600, mi = p.seconds / 60 % 60, s = p.seconds % 60;
    out.clear();
    out.reserve(mask.size() + 8);
    bool fill = false;  // FM: no padding
    for (const MaskItem &item : *items) {
        switch (item.kind) {
        case Element::Literal:
            if constexpr (bytes) {
                for (const QChar c : item.text) {
                    if (c.unicode() >= 0x80) return false;
                    out += char(c.unicode());
                }
            } else {
                out += item.text;
            }
            break;
        case Element::FillMode: fill = !fill; break;
        case Element::Year: appendNumber(out, year, 4, fill); break;
        case Element::Year2: appendNumber(out, year % 100, 2, false); break;
        case Element::Month: appendNumber(out, month, 2, fill); break;
        case Element::Day: appendNumber(out, day, 2, fill); break;
        case Element::WeekDay: appendNumber(out, p.date.dayOfWeek() % 7 + 1, 1, true); break;
        case Element::Hour24: appendNumber(out, h, 2, fill); break;
        case Element::Hour12: appendNumber(out, h % 12 == 0 ? 12 : h % 12, 2, fill); break;
        case Element::Minute: appendNumber(out, mi, 2, fill); break;
        case Element::Second: appendNumber(out, s, 2, fill); break;
        // Names are not ASCII in every month and day: the bytes form takes none.
        case Element::MonthShort:
            if constexpr (bytes) return false;
            else out += cased(kMonthsShort[month - 1], item.text);
            break;
        case Element::MonthName:
            if constexpr (bytes) return false;
            else {
                const QString m = cased(kMonths[month - 1], item.text);
                out += fill ? m : m.leftJustified(9);
            }
            break;
        case Element::WeekDayShort:
            if constexpr (bytes) return false;
            else out += cased(kDaysShort[p.date.dayOfWeek() % 7], item.text);
            break;
        case Element::WeekDayName:
            if constexpr (bytes) return false;
            else {
                const QString w = cased(kDays[p.date.dayOfWeek() % 7], item.text);
                out += fill ? w : w.leftJustified(13);
            }
            break;
        case Element::Meridian:
            if constexpr (bytes) return false;
            else out += cased(h < 12 ? QStringLiteral("AM") : QStringLiteral("PM"), item.text);
            break;
        }
    }
    return true;
}

} // namespace

QString formatDate(double dayNumber, const QString &mask)
{
    QString out;
    writeDate(out, dayNumber, mask);
    return out;
}

bool formatDateAscii(double dayNumber, const QString &mask, std::string &out)
{
    return writeDate(out, dayNumber, mask);
}

double parseDate(const QString &text, const QString &mask)
{
    const QDate today = QDate::currentDate();
    int year = today.year(), month = today.month(), day = 1, hour = 0, minute = 0, second = 0;
    bool pm = false, hasMeridian = false;
    int t = 0;
    const QString src = text.trimmed();
    auto invalid = [&](const char *code, const QString &what) {
        throw Error(QStringLiteral("%1: %2 (\"%3\" com o formato \"%4\")")
                        .arg(QLatin1String(code), what, text, mask)
                        .toStdString());
    };
    auto readInt = [&](int maxDigits) {
        int v = 0, k = 0;
        while (t < src.size() && k < maxDigits && src[t].isDigit()) {
            v = v * 10 + src[t].digitValue();
            ++t;
            ++k;
        }
        if (k == 0) invalid("ORA-01858", QStringLiteral("encontrado um caractere não numérico onde se esperava um numérico"));
        return v;
    };
    int i = 0;
    while (i < mask.size() && t < src.size()) {
        const QChar c = mask[i];
        if (c == u'"') {
            const int e = mask.indexOf(u'"', i + 1);
            if (e < 0) badMask(mask);
            t += e - i - 1;
            i = e + 1;
            continue;
        }
        if (!c.isLetter()) {
            // punctuation in the mask matches any run of punctuation or blanks in the text
            while (t < src.size() && !src[t].isLetterOrNumber()) ++t;
            ++i;
            continue;
        }
        QString element;
        for (const QString &e : kElements)
            if (mask.mid(i, e.size()).compare(e, Qt::CaseInsensitive) == 0) {
                element = e;
                break;
            }
        if (element.isEmpty()) badMask(mask);
        while (t < src.size() && !src[t].isLetterOrNumber()) ++t;
        if (element == "FM") {
        } else if (element == "YYYY" || element == "RRRR") {
            const int start = t;
            year = readInt(4);
            if (t - start <= 2) year += year < 50 ? 2000 : 1900;
        } else if (element == "YY" || element == "RR") {
            year = readInt(2);
            year += year < 50 ? 2000 : 1900;
        } else if (element == "MM") month = readInt(2);
        else if (element == "MON" || element == "MONTH") {
            const QString rest = src.mid(t).toUpper();
            int found = -1;
            for (int m = 0; m < 12 && found < 0; ++m) {
                if (rest.startsWith(kMonths[m])) { found = m; t += kMonths[m].size(); }
                else if (rest.startsWith(kMonthsShort[m])) { found = m; t += 3; }
            }
            if (found < 0) invalid("ORA-01843", QStringLiteral("mês inválido"));
            month = found + 1;
        } else if (element == "DD") day = readInt(2);
        else if (element == "HH24") hour = readInt(2);
        else if (element == "HH" || element == "HH12") hour = readInt(2);
        else if (element == "MI") minute = readInt(2);
        else if (element == "SS") second = readInt(2);
        else if (element == "AM" || element == "PM") {
            hasMeridian = true;
            pm = src.mid(t, 2).toUpper() == QLatin1String("PM");
            t += 2;
        } else {
            while (t < src.size() && src[t].isLetterOrNumber()) ++t;  // day names carry no value
        }
        i += element.size();
    }
    if (t < src.size()) invalid("ORA-01830", QStringLiteral("a máscara de data termina antes de converter toda a cadeia"));
    // The text may leave out the time, never a part of the date ('01/12' for DD/MM/YYYY).
    static const QRegularExpression datePart(QStringLiteral("DD|MM|MON|YY|RR"), QRegularExpression::CaseInsensitiveOption);
    QString rest = mask.mid(i);
    rest.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"")));
    if (datePart.match(rest).hasMatch())
        invalid("ORA-01840", QStringLiteral("valor de entrada não é longo o bastante para o formato de data"));
    if (hasMeridian) hour = hour % 12 + (pm ? 12 : 0);
    if (month < 1 || month > 12) invalid("ORA-01843", QStringLiteral("mês inválido"));
    const QDate date(year, month, 1);
    if (day < 1 || day > date.daysInMonth()) invalid("ORA-01847", QStringLiteral("dia do mês deve estar entre 1 e o último dia do mês"));
    if (hour > 23) invalid("ORA-01850", QStringLiteral("hora deve estar entre 0 e 23"));
    if (minute > 59) invalid("ORA-01851", QStringLiteral("minutos devem estar entre 0 e 59"));
    if (second > 59) invalid("ORA-01852", QStringLiteral("segundos devem estar entre 0 e 59"));
    return kEpoch.daysTo(QDate(year, month, day)) + (hour * 3600 + minute * 60 + second) / 86400.0;
}

QString numberText(double value)
{
    if (std::isnan(value) || std::isinf(value)) return QStringLiteral("~");
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<long long>(value));
    const int intDigits = std::fabs(value) < 1 ? 0 : int(std::floor(std::log10(std::fabs(value)))) + 1;
    QString s = QString::number(value, 'f', std::max(0, 15 - intDigits));
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    if (s.startsWith(QLatin1String("0."))) s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0."))) s.remove(1, 1);
    return s;
}

QString formatNumber(double value, const QString &mask)
{
    QString m = mask.toUpper();
    const bool fill = m.startsWith(QLatin1String("FM"));
    if (fill) m.remove(0, 2);
    int dot = m.indexOf(u'.');
    if (dot < 0) dot = m.indexOf(u'D');
    const QString intMask = dot < 0 ? m : m.left(dot);
    const QString fracMask = dot < 0 ? QString() : m.mid(dot + 1);
    for (QChar c : m)
        if (!QStringLiteral("90,.GD").contains(c))
            throw Error(QStringLiteral("ORA-01481: formato de número inválido: %1").arg(mask).toStdString());
    const int fracDigits = int(fracMask.count(u'9') + fracMask.count(u'0'));
    const double rounded = roundHalfAway(std::fabs(value), fracDigits);
    QString digits = QString::number(rounded, 'f', fracDigits);
    QString intDigits = digits.section(u'.', 0, 0);
    const QString fracText = fracDigits > 0 ? digits.section(u'.', 1, 1) : QString();
    const int digitSlots = int(intMask.count(u'9') + intMask.count(u'0'));
    if (intDigits == QLatin1String("0")) {
        const int firstZero = intMask.indexOf(u'0');
        intDigits = firstZero >= 0 ? QStringLiteral("0") : QString();
        if (fracDigits == 0 && intDigits.isEmpty()) intDigits = QStringLiteral("0");
    }
    if (intDigits.size() > digitSlots) return QString(m.size() + 1, u'#');
    // Walk the integer mask from the right, placing digits and separators.
    QString intOut;
    int k = intDigits.size() - 1;
    const int firstZero = intMask.indexOf(u'0');
    for (int i = intMask.size() - 1; i >= 0; --i) {
        const QChar c = intMask[i];
        if (c == u'9' || c == u'0') {
            if (k >= 0) intOut.prepend(intDigits[k--]);
            else if (c == u'0' || (firstZero >= 0 && i >= firstZero)) intOut.prepend(u'0');
            else intOut.prepend(u' ');
        } else {  // group separator
            const bool moreDigits = k >= 0 || (firstZero >= 0 && i > firstZero);
            intOut.prepend(moreDigits ? QChar(u',') : QChar(u' '));
        }
    }
    QString out = intOut;
    if (dot >= 0) out += u'.' + fracText;
    const QString sign = value < 0 && rounded != 0 ? QStringLiteral("-") : QStringLiteral(" ");
    // the sign sits just before the first digit
    int firstDigit = 0;
    while (firstDigit < out.size() && out[firstDigit] == u' ') ++firstDigit;
    out.insert(firstDigit, sign);
    return fill ? out.trimmed() : out;
}

double parseNumber(const QString &text)
{
    bool ok = false;
    const QString t = text.trimmed();
    double v = t.isEmpty() ? 0 : QLocale::c().toDouble(t, &ok);
    if (!ok) throw Error(QStringLiteral("ORA-01722: número inválido (\"%1\")").arg(text).toStdString());
    return v;
}

double roundHalfAway(double value, int digits)
{
    const double p = std::pow(10.0, digits);
    const double y = std::fabs(value) * p;
    double whole = std::floor(y);
    // numbers like 2.675 are stored a hair below the half; Oracle's decimals are exact
    if (y - whole >= 0.5 - 1e-9) whole += 1;
    return std::copysign(whole / p, value);
}

} // namespace db
