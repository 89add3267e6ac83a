// Qt binds by position for a driver without named placeholders, after its own
// scan of the statement, which follows quotes but not comments. Every statement
// the module sends must reach such a driver with the placeholders the dialect
// adapter's tokenizer finds, in the same order, each with its own value.

#include "StatementCatalog.h"
#include "db/EmbeddedDatabase.h"

#include <gtest/gtest.h>

namespace {

TEST(Statements, QtHandsAPositionalDriverEveryPlaceholderInOrder)
{
    const statements::Catalog &catalog = statements::moduleStatements();
    EXPECT_TRUE(catalog.problems.isEmpty()) << catalog.problems.join(u'\n').toStdString();
    ASSERT_GT(catalog.files, 0) << "no statement file under reports/*/sql";
    for (const statements::Sent &s : catalog.sent) {
        SCOPED_TRACE(s.name.toStdString());
        const QStringList expected = db::bindVariables(s.received.sql);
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
            QStringList values;
            for (const QVariant &v : s.received.values) values << v.toString();
            EXPECT_EQ(values, expected) << "a value reached the wrong position";
        }
    }
    std::cout << catalog.sent.size() << " statements sent (" << catalog.files << " statement files)\n";
}

} // namespace
