#include "data/Dialect.h"

#include "data/Error.h"

#ifdef DESOSSA_WITH_DB
#include "db/EmbeddedDatabase.h"
#include "db/FileFailure.h"
#endif

#include <QSqlError>
#include <cmath>

namespace data::dialect {

QString numberBindVariables(const QString &sql, QStringList *names)
{
    QString out;
    out.reserve(sql.size());
    QStringList found;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#'); };
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = sql.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n : end + 1;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            if (end < 0)
                end = n;
            out += QStringView(sql).mid(i, end - i);
            i = end;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameChar(sql.at(i + 1))
                   && !(i > 0 && sql.at(i - 1) == QLatin1Char(':'))
                   && !(i + 1 < n && sql.at(i + 1) == QLatin1Char('='))) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql.at(j)))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            qsizetype index = -1;
            for (qsizetype k = 0; k < found.size(); ++k) {
                if (found.at(k).compare(name, Qt::CaseInsensitive) == 0) {
                    index = k;
                    break;
                }
            }
            if (index < 0) {
                found.append(name);
                index = found.size() - 1;
            }
            out += QLatin1Char('?') + QString::number(index + 1);
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    if (names)
        *names = found;
    return out;
}

#ifdef DESOSSA_WITH_DB

Translated translate(const QString &oracleSql, const KnownNumbers &known)
{
    try {
        const db::Translated t = db::translate(oracleSql, known);
        return {t.sql, t.parameters};
    } catch (const db::Error &e) {
        throw DatabaseError(QString::fromUtf8(e.what()));
    }
}

void openSession(QSqlDatabase &connection, const QString &path, const QString &user,
                 const QString &password)
{
    try {
        db::openSession(connection, path, user, password);
    } catch (const db::Error &e) {
        throw DatabaseError(QString::fromUtf8(e.what()));
    }
}

QStringList declaredColumnTypes(const QSqlDatabase &connection, const QString &sqliteSql)
{
    try {
        return db::declaredColumnTypes(connection, sqliteSql);
    } catch (const db::Error &e) {
        throw DatabaseError(QString::fromUtf8(e.what()));
    }
}

std::function<void()> interrupter(const QSqlDatabase &connection)
{
    try {
        return db::interrupter(connection);
    } catch (const db::Error &e) {
        throw DatabaseError(QString::fromUtf8(e.what()));
    }
}

QString runFailure(const QSqlDatabase &connection, const QSqlError &error, const QString &text)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    const QString file = ok ? db::fileFailure(code, connection.databaseName()) : QString();
    return file.isEmpty() ? text : file;
}

double toDayNumber(const QDateTime &value) { return db::toDayNumber(value); }
QDateTime fromDayNumber(double dayNumber) { return db::fromDayNumber(dayNumber); }

#else // plain SQLite, until the adapter is available: statements must be plain SQL

Translated translate(const QString &oracleSql, const KnownNumbers &)
{
    Translated t;
    QStringList names;
    t.sql = numberBindVariables(oracleSql, &names);
    for (const QString &name : names)
        t.parameters.append(name.toUpper());
    return t;
}

void openSession(QSqlDatabase &connection, const QString &path, const QString &, const QString &)
{
    connection.setDatabaseName(path);
    if (!connection.open())
        throw DatabaseError(connection.lastError().text());
}

QStringList declaredColumnTypes(const QSqlDatabase &, const QString &) { return {}; }

std::function<void()> interrupter(const QSqlDatabase &) { return {}; }

QString runFailure(const QSqlDatabase &, const QSqlError &, const QString &text) { return text; }

namespace {
const QDateTime kEpoch(QDate(1899, 12, 30), QTime(0, 0));
}

double toDayNumber(const QDateTime &value)
{
    const QDateTime local(value.date(), value.time());
    return double(kEpoch.msecsTo(local)) / 86400000.0;
}

QDateTime fromDayNumber(double dayNumber)
{
    const double days = std::floor(dayNumber);
    const qint64 ms = qint64(std::llround((dayNumber - days) * 86400000.0));
    return QDateTime(kEpoch.date().addDays(qint64(days)), QTime(0, 0)).addMSecs(ms);
}

#endif

} // namespace data::dialect
