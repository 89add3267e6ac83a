#pragma once
// Running Oracle statements through the adapter in the embedded-database tests.

#include "EmbeddedDatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantMap>

namespace dbtest {

// Binds each placeholder with the value of its name (case-insensitive) and returns the rows.
inline QList<QVariantList> runOracle(QSqlDatabase &conn, const QString &oracle, const QVariantMap &binds = {},
                                     const db::KnownNumbers &known = {})
{
    const db::Translated t = db::translate(oracle, known);
    QSqlQuery q(conn);
    if (!q.prepare(t.sql)) throw db::Error((q.lastError().text() + "\n" + t.sql).toStdString());
    for (int i = 0; i < t.parameters.size(); ++i) {
        QVariant v;
        for (auto it = binds.begin(); it != binds.end(); ++it)
            if (it.key().compare(t.parameters[i], Qt::CaseInsensitive) == 0) v = it.value();
        q.bindValue(i, v);
    }
    if (!q.exec()) throw db::Error((q.lastError().text() + "\n" + t.sql).toStdString());
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        for (int c = 0; c < q.record().count(); ++c) row << q.value(c);
        rows << row;
    }
    return rows;
}

// The first column of the first row as text: "<null>", "<no row>", numbers in their shortest form.
inline QString scalarOracle(QSqlDatabase &conn, const QString &oracle, const QVariantMap &binds = {})
{
    const auto rows = runOracle(conn, oracle, binds);
    if (rows.isEmpty()) return "<no row>";
    const QVariant v = rows[0][0];
    if (v.isNull()) return "<null>";
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

} // namespace dbtest
