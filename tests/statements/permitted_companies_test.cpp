// A report statement that reads production lines, production orders or what was
// weighed into them limits every branch to the companies the session's user may
// see: a line left at "<Todas>" or an OP typed by hand must not reach another
// company's rows.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QString sourceDir()
{
    return qEnvironmentVariable("DESOSSA_SOURCE_DIR");
}

// Tables through which a statement reaches a line or an OP.
const QRegularExpression &readsLineOrOrder()
{
    static const QRegularExpression re(
        QStringLiteral("\\bVELTO_(PCP|PEC)\\.(LINHA_PRODUCAO|TABELA_PCP|ORDEM_PRODUCAO|LOTE_ENTRADA|PESAGEM_DESOSSA)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &permittedCompanies()
{
    static const QRegularExpression re(QStringLiteral("\\bVELTO\\.(EMPRESAS_PERMITIDAS|PERMISSAO_EMPRESA)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

TEST(PermittedCompanies, EveryBranchThatReadsALineOrAnOrderNamesThem)
{
    const QString reports = sourceDir() + QStringLiteral("/reports");
    ASSERT_TRUE(QDir(reports).exists()) << reports.toStdString();
    static const QRegularExpression branchBreak(QStringLiteral("\\bunion(\\s+all)?\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    int checked = 0;
    for (QDirIterator it(reports, {QStringLiteral("*.sql")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList branches = QString::fromUtf8(f.readAll()).split(branchBreak);
        for (int i = 0; i < branches.size(); ++i) {
            if (!readsLineOrOrder().match(branches[i]).hasMatch())
                continue;
            ++checked;
            EXPECT_TRUE(permittedCompanies().match(branches[i]).hasMatch())
                << QDir(sourceDir()).relativeFilePath(path).toStdString() << ", branch " << i + 1;
        }
    }
    EXPECT_GE(checked, 20); // every report statement was seen
}

} // namespace
