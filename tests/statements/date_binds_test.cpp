// Qt's Oracle driver sends a QDate or QDateTime as TIMESTAMP WITH TIME ZONE with
// the client's offset. Compared with a DATE column as it stands, Oracle converts
// the column instead (no index) and shifts the bound by the offset where the
// session's zone differs. Every such value must reach Oracle as CAST(:X AS DATE).

#include "StatementCatalog.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// For each placeholder outside quotes and comments, in order: whether the
// statement writes it as CAST(:NAME AS DATE).
std::vector<bool> castToDate(const QString &sql)
{
    static const QRegularExpression before(QStringLiteral("CAST\\s*\\(\\s*$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression after(QStringLiteral("^\\s+AS\\s+DATE\\s*\\)"), QRegularExpression::CaseInsensitiveOption);
    std::vector<bool> out;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype e = sql.indexOf(c, i + 1);
            i = e < 0 ? n : e + 1;
        } else if (sql.mid(i, 2) == QLatin1String("--")) {
            const qsizetype e = sql.indexOf(u'\n', i);
            i = e < 0 ? n : e;
        } else if (sql.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype e = sql.indexOf(QLatin1String("*/"), i + 2);
            i = e < 0 ? n : e + 2;
        } else if (c == u':' && i + 1 < n && (sql[i + 1].isLetterOrNumber() || sql[i + 1] == u'_')) {
            qsizetype e = i + 1;
            while (e < n && (sql[e].isLetterOrNumber() || sql[e] == u'_' || sql[e] == u'$' || sql[e] == u'#')) ++e;
            out.push_back(before.match(sql.left(i)).hasMatch() && after.match(sql.mid(e)).hasMatch());
            i = e;
        } else {
            ++i;
        }
    }
    return out;
}

TEST(Statements, EveryDateReachesOracleAsADate)
{
    int dates = 0;
    for (const statements::Sent &s : statements::moduleStatements().sent) {
        SCOPED_TRACE(s.name.toStdString());
        const std::vector<bool> cast = castToDate(s.received.sql);
        ASSERT_EQ(cast.size(), size_t(s.received.ociTypes.size()));
        for (qsizetype i = 0; i < s.received.ociTypes.size(); ++i) {
            if (s.received.ociTypes[i] != QLatin1String("SQLT_TIMESTAMP_TZ")) continue;
            ++dates;
            EXPECT_TRUE(cast[size_t(i)]) << "position " << i + 1 << " (:" << s.received.positions[i].toStdString()
                                         << ") is compared as TIMESTAMP WITH TIME ZONE";
        }
    }
    // the report statements' ranges and the key table's date rows at least
    EXPECT_GT(dates, 20);
}

TEST(Statements, DateCastIsFoundOnlyAroundThePlaceholder)
{
    const struct {
        const char *sql;
        std::vector<bool> cast;
    } cases[] = {
        {"SELECT 1 FROM T WHERE D BETWEEN CAST(:A AS DATE) AND cast( :b as date ) + 0.99999", {true, true}},
        {"SELECT 1 FROM T WHERE D = :A AND E = CAST(:B AS NUMBER)", {false, false}},
        {"SELECT CAST(:A AS DATE) - :B FROM T", {true, false}},
        {"SELECT ':A' /* CAST(:B AS DATE) */ FROM T WHERE X = TRUNC(CAST(:C AS DATE))", {true}},
    };
    for (const auto &c : cases) EXPECT_EQ(castToDate(QString::fromLatin1(c.sql)), c.cast) << c.sql;
}

} // namespace
