#pragma once
// The demo and benchmark data of the embedded host database: a deterministic
// deboning floor (two companies, slaughter, quartering, deboning weighings,
// received quarters, output boxes, sales orders) and the check that every
// branch of the report statements finds rows in it.

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <vector>

namespace db {

struct DemoScale {
    int days = 5;               // slaughter days, ending on lastDay
    int carcassesPerDay = 48;   // of company 1; company 2 slaughters a quarter of that
    quint64 seed = 20261215;
    QDate lastDay = QDate::currentDate();
};

struct DemoSummary {
    QList<QPair<QString, qint64>> rowCounts;  // table (Oracle name) and rows
    qint64 weighings = 0;
};

// Creates `path` (which must not exist) with createDatabase() and fills it.
// `progress` receives a Portuguese line per finished day. Nothing is left
// behind on failure.
DemoSummary generateDemoDatabase(const QString &path, const QString &configPath, const DemoScale &scale,
                                 const std::function<void(const QString &)> &progress = {});

// Row counts per table of an existing database, by Oracle name.
QList<QPair<QString, qint64>> tableRowCounts(const QString &path);

// Rows found by each branch of the report statements (R13 main A-D, legend
// L1-L4, R20 E1/E2, F/G branches), each counted with that branch's joins and
// conditions. `connection` is an open session with the role enabled.
// `each` (optional) hears every branch as soon as it is counted.
QList<QPair<QString, qint64>> branchCoverage(QSqlDatabase &connection,
                                             const std::function<void(const QString &, qint64)> &each = {});

// A small Windows bitmap (24-bit BMP) used as the demo company's logo.
QByteArray demoLogoBitmap();

} // namespace db
