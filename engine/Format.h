#pragma once
// Display formats of numbers and dates, Brazilian Portuguese separators.

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace engine {

// Number format with up to three sections "positive;negative;zero". In a
// section, "," anywhere asks for thousands separators, "0" is a required digit,
// "#" an optional one, "." the decimal point; other characters are literal
// (quoted text too). Without a negative section the minus sign is added.
QString formatNumber(double value, const QString &format);

// Date format tokens: d dd m mm mmm yy yyyy h hh n nn s ss (minutes are "n",
// as in the layouts), anything else literal.
QString formatDateTime(const QDateTime &value, const QString &format);

// A field value as a data text prints it: numbers through `format` (or their
// plain form), dates through `format` (or dd/mm/yyyy, with the time when not
// midnight), texts as they are. blankWhenZero prints zero as nothing.
QString formatValue(const QVariant &value, const QString &format, bool blankWhenZero);

} // namespace engine
