#include "TranslationError.h"

#include "EmbeddedDatabase.h"

#include <QRegularExpression>

namespace db::translator {

namespace {

// Hides the value of an IDENTIFIED BY clause before a statement reaches a message.
QString redacted(const QString &sql)
{
    static const QRegularExpression re(QStringLiteral("(IDENTIFIED\\s+BY\\s+)(\"[^\"]*\"|\\S+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    QString out = sql;
    out.replace(re, QStringLiteral("\\1********"));
    return out;
}

} // namespace

[[noreturn]] void fail(const QString &why, const QString &sql)
{
    throw Error(QStringLiteral("Instrução não suportada pelo banco embutido (%1):\n%2")
                    .arg(why, redacted(sql))
                    .toStdString());
}

// An error Oracle itself raises for this statement, with its code.
[[noreturn]] void oracleError(const QString &message, const QString &sql)
{
    throw Error(QStringLiteral("%1\n%2").arg(message, redacted(sql)).toStdString());
}

} // namespace db::translator
