#pragma once
// Oracle's conversions between day numbers, numbers and text (TO_CHAR, TO_DATE,
// TO_NUMBER and the implicit ones), shared by the registered functions and tools.

#include <QString>
#include <string>
#include <optional>

namespace db {

// The session's default date mask before and after VELTO.SET_NLS_PARAMETERS.
inline const QString kOracleDefaultDateMask = QStringLiteral("DD-MON-RR");
inline const QString kSessionDateMask = QStringLiteral("DD/MM/YYYY");

// Whether a TO_CHAR mask formats a number (digits 9 or 0) rather than a date.
bool isNumberMask(const QString &mask);

// Throws Error on a mask element the adapter does not know.
QString formatDate(double dayNumber, const QString &mask);
// The same text as UTF-8 bytes, for a mask of numbers and ASCII literals (the
// reports' dates and times); false, with `out` of no use, for any other mask.
bool formatDateAscii(double dayNumber, const QString &mask, std::string &out);
// Throws Error (ORA-01843/01847/01858 style messages) when the text does not fit the mask.
double parseDate(const QString &text, const QString &mask);

// A number as Oracle writes it without a mask: shortest form, no trailing zeros,
// no leading zero before the decimal point (0.5 -> ".5").
QString numberText(double value);
QString formatNumber(double value, const QString &mask);
// Throws Error "ORA-01722: número inválido" when the text is not a number.
double parseNumber(const QString &text);

// Oracle rounding (half away from zero) to `digits` decimal places.
double roundHalfAway(double value, int digits);

} // namespace db
