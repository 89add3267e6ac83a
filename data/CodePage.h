#pragma once
// The host's 8-bit code page (Windows-1252): the settings text arrives in it and the
// log files are written in it.

#include <QByteArray>
#include <QString>

namespace data {

QString fromHostCodePage(const char *text);
QString fromHostCodePage(const QByteArray &text);
// Characters the code page cannot hold become "?".
QByteArray toHostCodePage(const QString &text);

} // namespace data
