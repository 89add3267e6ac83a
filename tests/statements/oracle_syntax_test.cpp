// Every statement the module sends, parsed by a packaged Oracle (PL/SQL) grammar
// under Node (tools/oracle-syntax, installed by scripts/setup.sh). SET ROLE,
// which that grammar does not read, has its own small check.

#include "StatementCatalog.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <iostream>

#ifndef DESOSSA_SOURCE_PATH
#error "DESOSSA_SOURCE_PATH must name the source tree"
#endif

namespace {

const QString kTool = QStringLiteral(DESOSSA_SOURCE_PATH "/tools/oracle-syntax");
// A statement the grammar must refuse: proves the check is not passing everything.
const QString kCanary = QStringLiteral("controle: LIMIT não é Oracle");

bool isSetRole(const QString &sql) { return sql.trimmed().startsWith(QLatin1String("SET ROLE"), Qt::CaseInsensitive); }

TEST(Statements, SetRoleHasOraclesForm)
{
    static const QRegularExpression form(
        QStringLiteral("^SET ROLE [A-Z][A-Z0-9_$#]* IDENTIFIED BY (\"[^\"]+\"|[A-Za-z][A-Za-z0-9_$#]*)$"));
    int checked = 0;
    for (const statements::Sent &s : statements::moduleStatements().sent)
        if (isSetRole(s.received.sql)) {
            ++checked;
            EXPECT_TRUE(form.match(s.received.sql.trimmed()).hasMatch()) << s.name.toStdString();
        }
    EXPECT_GT(checked, 0) << "the session preparation sent no SET ROLE";
}

TEST(Statements, EveryStatementIsValidOracleSyntax)
{
    const QString node = !QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty()
                             ? QStandardPaths::findExecutable(QStringLiteral("node"))
                             : QStandardPaths::findExecutable(QStringLiteral("nodejs"));
    ASSERT_FALSE(node.isEmpty()) << "Node.js não encontrado (pacote nodejs): rode scripts/setup.sh";
    QFile package(kTool + QStringLiteral("/node_modules/antlr4ts-sql/package.json"));
    ASSERT_TRUE(package.open(QIODevice::ReadOnly))
        << "pacote npm antlr4ts-sql ausente em " << kTool.toStdString() << ": rode scripts/setup.sh";
    ASSERT_EQ(QJsonDocument::fromJson(package.readAll()).object().value("version").toString(), "1.1.0");

    const statements::Catalog &catalog = statements::moduleStatements();
    ASSERT_TRUE(catalog.problems.isEmpty()) << catalog.problems.join(u'\n').toStdString();
    QJsonArray input;
    input.append(QJsonObject{{"name", kCanary}, {"sql", "SELECT DUMMY FROM DUAL LIMIT 1"}});
    int count = 0;
    for (const statements::Sent &s : catalog.sent) {
        if (isSetRole(s.received.sql)) continue;
        input.append(QJsonObject{{"name", s.name}, {"sql", s.received.sql}});
        ++count;
    }

    QProcess check;
    check.start(node, {kTool + QStringLiteral("/check.js")});
    ASSERT_TRUE(check.waitForStarted()) << check.errorString().toStdString();
    check.write(QJsonDocument(input).toJson(QJsonDocument::Compact));
    check.closeWriteChannel();
    ASSERT_TRUE(check.waitForFinished(600000)) << "the syntax check did not finish";
    const QString out = QString::fromUtf8(check.readAllStandardOutput());
    const QString err = QString::fromUtf8(check.readAllStandardError());
    ASSERT_TRUE(out.contains(QStringLiteral("checked %1 statements").arg(count + 1))) << out.toStdString() << err.toStdString();

    bool canaryRefused = false;
    for (const QString &line : out.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("checked "))) continue;
        if (line.startsWith(kCanary + u':')) canaryRefused = true;
        else ADD_FAILURE() << "não é Oracle válido: " << line.toStdString();
    }
    EXPECT_TRUE(canaryRefused) << "the grammar accepted LIMIT: the check proves nothing\n" << out.toStdString();
    std::cout << "Oracle syntax checked on " << count << " statements\n";
}

} // namespace
