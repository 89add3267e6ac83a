/*
 * Builds database errors whose what() and message() both carry masked text, and shortens long
 * values for messages.
 */
#include "data/Error.h"

#include <QRegularExpression>

namespace data {

DatabaseError::DatabaseError(const QString &message)
    : std::runtime_error(maskSecrets(message).toStdString()), m_message(maskSecrets(message))
{
}

QString maskSecrets(const QString &text)
{
    static const QRegularExpression identifiedBy(
        QStringLiteral("(IDENTIFIED\\s+BY\\s+)(\"[^\"]*\"|\\S+)"),
        QRegularExpression::CaseInsensitiveOption);
    if (!text.contains(QLatin1String("IDENTIFIED"), Qt::CaseInsensitive))
        return text;
    QString masked = text;
    // The quoted form is tried first, so a password containing blanks is hidden whole: IDENTIFIED
    // BY "a b" becomes IDENTIFIED BY ***.
    masked.replace(identifiedBy, QStringLiteral("\\1***"));
    return masked;
}

QString Trecho(const QString &valor, qsizetype maximo)
{
    if (valor.size() <= maximo)
        return valor;
    return valor.left(maximo) + QStringLiteral("… (%1 caracteres)").arg(valor.size());
}

} // namespace data
