#pragma once
// The lines of a typed list (an OP memo) without blanks, joined by commas as the
// command line's --op takes them.

#include <QStringList>

namespace relatorios {

inline QString ListaDigitada(const QStringList &linhas)
{
    QStringList r;
    for (const QString &l : linhas) {
        if (!l.trimmed().isEmpty())
            r << l.trimmed();
    }
    return r.join(QLatin1Char(','));
}

} // namespace relatorios
