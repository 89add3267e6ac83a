// Oracle before 12.2 holds names of 30 bytes at most: every name a statement of
// the module writes, and every table and column of the stand-in catalogue (a
// statement may name any of them), must fit.

#include "StatementCatalog.h"
#include "db/Schema.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

constexpr qsizetype kOracleNameBytes = 30;

// Names (plain and quoted, quotes removed) outside texts and comments.
QStringList names(const QString &sql)
{
    QStringList out;
    static const QRegularExpression token(QStringLiteral(
        R"re('(?:[^']|'')*'|--[^\n]*|/\*.*?\*/|"([^"]*)"|:?([A-Za-z_][A-Za-z0-9_$#]*))re"),
                                          QRegularExpression::DotMatchesEverythingOption);
    for (auto it = token.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        if (m.capturedLength(1) > 0) out << m.captured(1);
        else if (m.capturedLength(2) > 0 && !m.captured(0).startsWith(u':')) out << m.captured(2);
    }
    return out;
}

QStringList tooLong(const QStringList &list)
{
    QStringList out;
    for (const QString &n : list)
        if (n.toUtf8().size() > kOracleNameBytes) out << n;
    out.removeDuplicates();
    return out;
}

TEST(Statements, EveryNameFitsThirtyBytes)
{
    for (const statements::Sent &s : statements::moduleStatements().sent)
        EXPECT_EQ(tooLong(names(s.received.sql)), QStringList()) << s.name.toStdString();
}

TEST(Statements, EveryCatalogueNameFitsThirtyBytes)
{
    // SCHEMA__NAME and SCHEMA__PACKAGE__ROUTINE hold the Oracle names part by part
    QStringList parts;
    for (const QString &n : names(db::schemaStatements() + db::sessionStatements()))
        parts << n.split(QStringLiteral("__"));
    for (const QString &n : db::hostRoutines()) parts << n.split(QStringLiteral("__"));
    EXPECT_EQ(tooLong(parts), QStringList());
}

TEST(Statements, NamesAreFoundOutsideTextsAndComments)
{
    const QString longName = QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA_ITEM");
    EXPECT_EQ(tooLong(names("SELECT X." + longName + " FROM T X")), QStringList{longName});
    EXPECT_EQ(tooLong(names("SELECT 1 \"" + longName + "\" FROM T")), QStringList{longName});
    EXPECT_EQ(tooLong(names("SELECT '" + longName + "' /* " + longName + " */ FROM T -- " + longName)), QStringList());
    // a bind variable is no name of the schema
    EXPECT_EQ(tooLong(names("SELECT 1 FROM T WHERE A = :" + longName)), QStringList());
    // 30 bytes, not 30 letters
    EXPECT_EQ(tooLong(names(QStringLiteral("SELECT 1 \"Descrição da operação de desossa\" FROM T"))).size(), 1);
}

} // namespace
