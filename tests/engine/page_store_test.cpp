#include "EngineTestUtil.h"
#include "PageStore.h"
#include "Render.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace engine;
using namespace enginetest;

namespace {

// Enough rows for many pages.
struct Pages {
    MemoryRowSource rows{{"T"}};
    Pages()
    {
        for (int i = 0; i < 400; ++i)
            rows.addRow({QStringLiteral("Acém maturado %1").arg(i)});
    }
    void build(Report &r) { pagedReport(r, rows, 20, 60); }
};

// Files of this process open in `dir`, named or not.
int openFilesIn(const QString &dir)
{
    int n = 0;
    for (const QFileInfo &fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
        if (fd.symLinkTarget().startsWith(dir + '/'))
            ++n;
    return n;
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Laid out into the store, every page reads back as the whole layout made it,
// while only the few pages last looked at are held; the scratch file has no
// name and goes with the store.
TEST(PageStore, PagesReadBackAsLaidOutWhileOnlyThoseLookedAtStay)
{
    QTemporaryDir temp;
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    Pages fixture;
    Report whole, streamed;
    fixture.build(whole);
    fixture.build(streamed);
    const PageModel model = layoutReport(whole, fixedTime());
    ASSERT_GT(model.pageCount(), 3 * PageStore::kResident);

    // While laid out: nothing held, a page looked at shows "de …".
    struct Watch : PageConsumer {
        PageStore store;
        int mostResident = 0;
        QStringList early;
        void page(const PageModel &doc, Page &&page, int number, std::span<const int> items) override
        {
            store.page(doc, std::move(page), number, items);
            mostResident = std::max(mostResident, store.residentPages());
            if (number == 2)
                early = pageTexts(store.withPage(0), 0);
        }
        void finish(const PageModel &doc, int count) override { store.finish(doc, count); }
    } watch;
    const int count = layoutReport(streamed, watch, fixedTime());
    PageStore &store = watch.store;
    EXPECT_LE(watch.mostResident, 1);
    EXPECT_TRUE(watch.early.contains(QStringLiteral("Página 1 de …"))) << watch.early.join('|').toStdString();
    ASSERT_EQ(count, model.pageCount());
    ASSERT_EQ(store.pageCount(), count);
    EXPECT_TRUE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(openFilesIn(temp.path()), 1);

    // Paging from the first page to the last and back: each page as laid out,
    // the count filled in, memory bounded by what was looked at.
    QString expected, got;
    for (int n = 0; n < count; ++n) {
        dumpPage(model, n, expected);
        dumpPage(store.withPage(n), n, got);
        EXPECT_LE(store.residentPages(), PageStore::kResident);
    }
    EXPECT_EQ(got.toStdString(), expected.toStdString());
    EXPECT_EQ(store.dump().toStdString(), dumpPageModel(model).toStdString());
    EXPECT_TRUE(pageTexts(store.withPage(0), 0).contains(QStringLiteral("Página 1 de %1").arg(count)));
    size_t held = 0;
    for (const Page &p : store.document().pages)
        held += p.items.size();
    EXPECT_LE(held, PageStore::kResident * model.pages[1].items.size());

    store.clear();
    EXPECT_EQ(store.pageCount(), 0);
    EXPECT_EQ(openFilesIn(temp.path()), 0);
    qputenv("TMPDIR", oldTemp);
}

// A PDF saved from the store is the file written straight from the layout;
// a range keeps the pages' own numbers and the whole count.
TEST(PageStore, PdfFromTheStoreIsThePdfOfTheLayout)
{
    Pages fixture;
    Report direct, stored;
    fixture.build(direct);
    fixture.build(stored);
    QTemporaryDir dir;
    int count = 0;
    ASSERT_TRUE(exportReportPdf(direct, dir.filePath("direct.pdf"), fixedTime(), &count).ok());
    PageStore store;
    layoutReport(stored, store, fixedTime());
    store.withPage(3); // a page looked at changes nothing
    ASSERT_TRUE(exportPdf(store, dir.filePath("store.pdf"), 1, store.pageCount()).ok());
    const QByteArray a = contents(dir.filePath("direct.pdf")), b = contents(dir.filePath("store.pdf"));
    ASSERT_FALSE(a.isEmpty());
    EXPECT_TRUE(a == b);

    ASSERT_TRUE(exportPdf(store, dir.filePath("part.pdf"), 2, 3).ok());
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    QProcess text;
    text.start(pdftotext, {dir.filePath("part.pdf"), "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_EQ(out.count(QStringLiteral("Página ")), 2) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Página 2 de %1").arg(count)));
    EXPECT_TRUE(out.contains(QStringLiteral("Página 3 de %1").arg(count)));
    EXPECT_TRUE(out.contains(QStringLiteral("Acém maturado")));
}
