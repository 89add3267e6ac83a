// Qt binds by position for a driver without named placeholders, after its own
// scan of the statement, which follows quotes but not comments. Every statement
// the module sends must reach such a driver with the placeholders the dialect
// adapter's tokenizer finds, in the same order, each with its own value.

#include "StatementCatalog.h"
#include "db/EmbeddedDatabase.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// The positions Oracle binds: one per occurrence in SQL, one per name in a
// PL/SQL block (a name repeated there is the same bind).
QStringList oraclePositions(const QString &sql)
{
    QStringList names = db::bindVariables(sql);
    static const QRegularExpression block(QStringLiteral("^\\s*(BEGIN|DECLARE)\\b"), QRegularExpression::CaseInsensitiveOption);
    if (block.match(sql).hasMatch()) names.removeDuplicates();
    return names;
}

TEST(Statements, QtHandsAPositionalDriverEveryPlaceholderInOrder)
{
    const statements::Catalog &catalog = statements::moduleStatements();
    EXPECT_TRUE(catalog.problems.isEmpty()) << catalog.problems.join(u'\n').toStdString();
    ASSERT_GT(catalog.files, 0) << "no statement file under reports/*/sql";
    for (const statements::Sent &s : catalog.sent) {
        SCOPED_TRACE(s.name.toStdString());
        const QStringList expected = oraclePositions(s.received.sql);
        const QStringList &qt = s.received.positions;
        if (qt != expected) {
            qsizetype first = 0;
            while (first < qt.size() && first < expected.size() && qt[first] == expected[first]) ++first;
            ADD_FAILURE() << "Qt hands the driver " << qt.size() << " positions, the statement has "
                          << expected.size() << "; first difference at position " << first + 1 << ": Qt ':"
                          << qt.value(first).toStdString() << "', statement ':" << expected.value(first).toStdString()
                          << "'";
            continue;
        }
        if (s.boundByName) {
            QVariantList values;
            for (const QString &name : expected) values << statements::sampleValue(name);
            EXPECT_EQ(s.received.values, values) << "a value reached the wrong position";
        }
    }
    std::cout << catalog.sent.size() << " statements sent (" << catalog.files << " statement files)\n";
}

TEST(Statements, ABlockRepeatingABindIsCaught)
{
    // Qt hands the driver a position per occurrence; Oracle binds a block's name once.
    statements::PositionalDriver::registerOnce();
    const QStringList sent = [] {
        QSqlDatabase db = QSqlDatabase::addDatabase(statements::PositionalDriver::kName, QStringLiteral("bloco"));
        db.open();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("BEGIN VELTO.PKG_VELTO.SET_EMPRESA(:E); X(:E); END;"));
        q.bindValue(QStringLiteral(":E"), 1);
        q.exec();
        return statements::PositionalDriver::received().back().positions;
    }();
    QSqlDatabase::removeDatabase(QStringLiteral("bloco"));
    EXPECT_EQ(sent, QStringList({"E", "E"}));
    EXPECT_EQ(oraclePositions(QStringLiteral("BEGIN VELTO.PKG_VELTO.SET_EMPRESA(:E); X(:E); END;")), QStringList{"E"});
    EXPECT_EQ(oraclePositions(QStringLiteral("SELECT :E, :E FROM DUAL")), QStringList({"E", "E"}));
}

} // namespace
