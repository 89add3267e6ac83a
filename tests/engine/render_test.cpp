#include "EngineTestUtil.h"
#include "Render.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QDir>
#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace engine;
using namespace enginetest;

namespace {

// A small report with accents, numbers, a logo, groups and a footer.
struct Fixture {
    MemoryRowSource rows{{"OP", "PRODUTO", "PESO"}};
    Report report;

    Fixture()
    {
        rows.addRow({101, QString("Acém maturado"), 1234.5});
        rows.addRow({101, QString("Contrafilé"), 10.25});
        rows.addRow({102, QString("Músculo dianteiro"), 99.0});
        report.source = &rows;
        report.pageHeader.height = 20;
        QImage logo(60, 20, QImage::Format_ARGB32);
        logo.fill(QColor(30, 80, 160, 200));
        Image *img = report.pageHeader.add<Image>("logo", 0, 0, 30, 10);
        img->picture = logo;
        Label *title = label(report.pageHeader, "title", "Rastreabilidade - Síntese de Produção", 60, 2, 130, 7);
        title->font = makeFont(14, true);
        title->alignment = Align::Right;
        Group *g = report.addGroup("op", "OP");
        g->header.height = 6;
        Shape *bar = g->header.add<Shape>("bar", 0, 0, 197.3, 6);
        bar->fill = QColor("#EFEFEF");
        bar->border = false;
        label(g->header, "opCaption", "Ordem de Produção:", 1, 1, 35, 4)->font = makeFont(8, true);
        dataText(g->header, "opValue", "OP", 40, 1, 20, 4)->font = makeFont(8, true);
        g->footer.height = 6;
        Line *line = g->footer.add<Line>("footLine", 0, 0, 197.3, 1);
        line->weight = 0.75;
        Calc *sum = g->footer.add<Calc>("opSum", 100, 1, 30, 4);
        sum->field = "PESO";
        sum->resetGroup = g;
        sum->displayFormat = "#,0.000;-#,0.000";
        sum->alignment = Align::Right;
        report.detail.height = 5;
        dataText(report.detail, "produto", "PRODUTO", 5, 0.5, 80, 4);
        DataText *peso = dataText(report.detail, "peso", "PESO", 100, 0.5, 30, 4);
        peso->displayFormat = "#,0.000;-#,0.000";
        peso->alignment = Align::Right;
        report.pageFooter.height = 5;
        label(report.pageFooter, "software", "LUMERA Software", 0, 0.5, 40, 4);
        auto *page = report.pageFooter.add<SystemVariable>("page", 150, 0.5, 47, 4);
        page->variable = SystemVariableKind::PageNofM;
        page->alignment = Align::Right;
    }
};

QString tool(const char *name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

} // namespace

TEST(Render, PdfIsCleanAndItsTextReadsBackInOrder)
{
    Fixture f;
    const PageModel model = layoutReport(f.report, fixedTime());
    QTemporaryDir dir;
    const QString path = dir.filePath("Report.pdf");
    const ExportResult result = exportPdf(model, path);
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-1.4"));
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
    EXPECT_TRUE(bytes.contains("/FontFile2"));    // fonts embedded
    EXPECT_TRUE(bytes.contains("+LiberationSans")); // as subsets
    EXPECT_TRUE(bytes.contains("/ToUnicode"));

    if (tool("qpdf").isEmpty() || tool("pdftotext").isEmpty())
        GTEST_SKIP() << "qpdf or pdftotext missing";
    QProcess check;
    check.start(tool("qpdf"), {"--check", path});
    ASSERT_TRUE(check.waitForFinished(60000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();

    QProcess text;
    text.start(tool("pdftotext"), {"-layout", path, "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    const QStringList expected = {"Rastreabilidade - Síntese de Produção", "Ordem de Produção:", "101",
                                  "Acém maturado", "1.234,500", "Contrafilé", "10,250", "1.244,750",
                                  "102", "Músculo dianteiro", "99,000", "LUMERA Software", "Página 1 de 1"};
    qsizetype at = 0;
    for (const QString &e : expected) {
        const qsizetype found = out.indexOf(e, at);
        EXPECT_GE(found, 0) << "missing or out of order: " << e.toStdString() << "\n" << out.toStdString();
        if (found >= 0)
            at = found + e.size();
    }
}

// Straight from the report to the file: the same pages and text as through
// the whole page model, the count resolved on every page.
TEST(Render, StreamedPdfReadsLikeTheWholeModel)
{
    MemoryRowSource rows({"T"});
    for (int i = 0; i < 150; ++i)
        rows.addRow({QStringLiteral("Acém %1").arg(i)});
    auto build = [&](Report &r) { pagedReport(r, rows, 6); };
    Report a, b;
    build(a);
    build(b);
    QTemporaryDir dir;
    const PageModel model = layoutReport(a, fixedTime());
    ASSERT_TRUE(exportPdf(model, dir.filePath("whole.pdf")).ok());
    int pages = 0;
    const ExportResult r = exportReportPdf(b, dir.filePath("streamed.pdf"), fixedTime(), &pages);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(pages, model.pageCount());
    ASSERT_GT(pages, 3);
    if (tool("qpdf").isEmpty() || tool("pdftotext").isEmpty())
        GTEST_SKIP() << "qpdf or pdftotext missing";
    auto run = [](const QString &program, const QStringList &args) {
        QProcess p;
        p.start(program, args);
        p.waitForFinished(60000);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    run(tool("qpdf"), {"--check", dir.filePath("streamed.pdf")});
    const QString whole = run(tool("pdftotext"), {"-layout", dir.filePath("whole.pdf"), "-"});
    const QString streamed = run(tool("pdftotext"), {"-layout", dir.filePath("streamed.pdf"), "-"});
    EXPECT_EQ(streamed.toStdString(), whole.toStdString());
    EXPECT_TRUE(streamed.contains(QStringLiteral("Página 1 de %1").arg(pages)));
    EXPECT_TRUE(streamed.contains(QStringLiteral("Página %1 de %1").arg(pages)));

    // Cancelled half-way: no file.
    Report c;
    build(c);
    LayoutOptions stop = fixedTime();
    stop.progress = [](int done) { return done < 2; };
    EXPECT_EQ(exportReportPdf(c, dir.filePath("cancelled.pdf"), stop).status, ExportStatus::Cancelled);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("cancelled.pdf")));
}

TEST(Render, ExportsTellFailuresApart)
{
    Fixture f;
    const PageModel model = layoutReport(f.report);
    const QString missingDir = QStringLiteral("/nonexistent-dir-%1/Report.pdf").arg(QCoreApplication::applicationPid());
    const ExportResult pdf = exportPdf(model, missingDir);
    EXPECT_EQ(pdf.status, ExportStatus::NotWritable);
    EXPECT_FALSE(pdf.message.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(missingDir));
    EXPECT_EQ(exportPng(model, 0, missingDir + ".png").status, ExportStatus::NotWritable);
    EXPECT_EQ(exportPng(model, 5, "/tmp/x.png").status, ExportStatus::Failed);
    EXPECT_TRUE(defaultPdfPath().endsWith("/Report.pdf"));
}

TEST(Render, ImagesAndQtPdfComeFromTheSamePageModel)
{
    Fixture f;
    const PageModel model = layoutReport(f.report);
    const QImage img = renderPageImage(model, 0, 96);
    EXPECT_EQ(img.width(), qRound(210 / 25.4 * 96));
    EXPECT_EQ(img.height(), qRound(297 / 25.4 * 96));
    // ink where the title is and nothing far below the content
    auto inkIn = [&](QRect r) {
        int ink = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                ink += qGray(img.pixel(x, y)) < 128;
        return ink;
    };
    const double k = 96 / 25.4;
    EXPECT_GT(inkIn(QRect(int(100 * k), int(8 * k), int(95 * k), int(8 * k))), 50);
    EXPECT_EQ(inkIn(QRect(int(10 * k), int(150 * k), int(150 * k), int(100 * k))), 0);

    QTemporaryDir dir;
    EXPECT_TRUE(exportPng(model, 0, dir.filePath("page.png"), 150).ok());
    EXPECT_EQ(QImage(dir.filePath("page.png")).width(), qRound(210 / 25.4 * 150));
    EXPECT_TRUE(exportPdfQt(model, dir.filePath("qt.pdf")).ok());
    EXPECT_GT(QFileInfo(dir.filePath("qt.pdf")).size(), 1000);
}

TEST(Render, DumpHasOneLinePerPrimitive)
{
    Fixture f;
    const PageModel model = layoutReport(f.report, fixedTime());
    const QString dump = dumpPageModel(model);
    const QStringList lines = dump.split('\n', Qt::SkipEmptyParts);
    size_t primitives = 0;
    for (const Page &p : model.pages)
        primitives += p.items.size();
    EXPECT_EQ(size_t(lines.size()), primitives + size_t(model.pageCount()));
    EXPECT_EQ(lines[0], "page 1");
    EXPECT_TRUE(dump.contains("text  peso x=106.35 y="));
    EXPECT_TRUE(dump.contains("right Arial 8 \"1.234,500\""));
    EXPECT_TRUE(dump.contains("rect  bar x=6.35"));
    EXPECT_TRUE(dump.contains("fill=#efefef border=none"));
    EXPECT_TRUE(dump.contains("image logo"));
    // the same definition lays out the same way twice
    EXPECT_EQ(dumpPageModel(layoutReport(f.report, fixedTime())), dump);
}

#include "print/PrintReport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>
#include <QTimer>
#include <QWidget>

TEST(Print, PrinterReceivesEveryPageAndTheDialogRemembersTheFilePrintedTo)
{
    Fixture f;
    const PageModel model = layoutReport(f.report);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    EXPECT_TRUE(printPages(model, printer).ok());
    EXPECT_GT(QFileInfo(dir.filePath("printed.pdf")).size(), 1000);

    // The dialog closed without printing is a cancel, not a failure; printing
    // to a file proposes Report.pdf in the documents folder. On X11 the dialog
    // first fills in a name of its own as it shows (the document's name in the
    // working folder): ours must replace it.
    const auto proposalOfACancelledDialog = [&] {
        QTimer::singleShot(0, [] {
            if (QWidget *w = QApplication::activeModalWidget())
                if (auto *edit = w->findChild<QLineEdit *>("filename"))
                    edit->setText(QDir::current().filePath("Report.pdf"));
        });
        QString proposed;
        QTimer::singleShot(200, [&] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                if (QObject *edit = w->findChild<QObject *>("filename"))
                    proposed = edit->property("text").toString();
                w->close();
            }
        });
        EXPECT_EQ(printWithDialog(model).status, ExportStatus::Cancelled);
        return proposed;
    };
    EXPECT_EQ(proposalOfACancelledDialog(), defaultPdfPath());

    // Printed to a file of the user's choice, the next print proposes that file.
    const QString chosen = dir.filePath("escolhido.pdf");
    QTimer::singleShot(200, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            auto *printers = w->findChild<QComboBox *>("printers");
            auto *edit = w->findChild<QLineEdit *>("filename");
            if (printers && edit) {
                printers->setCurrentIndex(printers->count() - 1); // printing to a file
                edit->setText(chosen);
                QMetaObject::invokeMethod(w, "accept");
            } else {
                w->close();
            }
        }
    });
    EXPECT_TRUE(printWithDialog(model).ok());
    EXPECT_GT(QFileInfo(chosen).size(), 1000);
    EXPECT_EQ(proposalOfACancelledDialog(), chosen);
}

// Exports write only to a regular file or a new path: whatever else sits at the path
// (a pipe, a device node, a folder) is left alone and the export fails with a message.
TEST(Render, ExportsWriteOnlyRegularFilesOrNewPaths)
{
    Fixture f;
    const PageModel model = layoutReport(f.report, fixedTime());
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fila");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.filePath("pasta.pdf");
    ASSERT_TRUE(QDir().mkpath(folder));
    // A device node (the null device's numbers) where the system lets us make one.
    const QString device = dir.filePath("dispositivo");
    const bool haveDevice = mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    const QString existing = dir.filePath("antigo.pdf");
    {
        QFile old(existing);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    const QString link = dir.filePath("atalho.pdf");
    ASSERT_TRUE(QFile::link(existing, link));

    using Export = std::function<ExportResult(const QString &)>;
    const std::vector<std::pair<const char *, Export>> exports = {
        {"pdf", [&](const QString &p) { return exportPdf(model, p); }},
        {"pdf-qt", [&](const QString &p) { return exportPdfQt(model, p); }},
        {"png", [&](const QString &p) { return exportPng(model, 0, p); }},
    };
    struct Target {
        QString path;
        bool allowed;
    };
    std::vector<Target> targets = {{fifo, false}, {folder, false}, {existing, true}, {link, true},
                                   {dir.filePath("novo.pdf"), true}};
    if (haveDevice)
        targets.push_back({device, false});
    for (const auto &[name, run] : exports) {
        for (const Target &t : targets) {
            const ExportResult r = run(t.path);
            EXPECT_EQ(r.ok(), t.allowed) << name << " " << t.path.toStdString() << ": " << r.message.toStdString();
            if (!t.allowed) {
                EXPECT_EQ(r.status, ExportStatus::NotWritable);
                EXPECT_TRUE(r.message.contains(t.path)) << r.message.toStdString();
            }
        }
        struct stat st {};
        ASSERT_EQ(stat(QFile::encodeName(fifo).constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << name;
        if (haveDevice) {
            ASSERT_EQ(stat(QFile::encodeName(device).constData(), &st), 0);
            EXPECT_TRUE(S_ISCHR(st.st_mode)) << name;
        }
        EXPECT_TRUE(QFileInfo(folder).isDir()) << name;
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << name;
    }
}

// A value wider than its cell: the page shows it cut at the cell's sides, the
// PDF's text layer holds every character.
TEST(Render, ValueWiderThanItsCellIsCutOnThePageAndWholeInTheText)
{
    MemoryRowSource rows({"SIF"});
    rows.addRow({QString("4507 4507 4507")});
    Report r;
    r.source = &rows;
    r.detail.height = 5;
    DataText *sif = dataText(r.detail, "sif", "SIF", 20, 0.5, 8, 4);
    sif->alignment = Align::Center;
    const PageModel model = layoutReport(r, fixedTime());
    const auto found = find(model, 0, "sif");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text, "4507 4507 4507");
    EXPECT_TRUE(found[0].p->clipped);
    EXPECT_TRUE(dumpPageModel(model).contains("\"4507 4507 4507\" clip\n"));

    // No ink outside the cell, ink inside it.
    const double dpi = 300, k = dpi / 25.4;
    const QImage img = renderPageImage(model, 0, dpi);
    const QRectF cell = found[0].p->box;
    auto inkIn = [&](double x0, double x1) {
        int dark = 0;
        for (int y = int(cell.top() * k); y < int(cell.bottom() * k); ++y)
            for (int x = int(x0 * k); x < int(x1 * k); ++x)
                dark += qGray(img.pixel(x, y)) < 128;
        return dark;
    };
    EXPECT_GT(inkIn(cell.left(), cell.right()), 50);
    EXPECT_EQ(inkIn(cell.left() - 6, cell.left() - 0.1), 0);
    EXPECT_EQ(inkIn(cell.right() + 0.1, cell.right() + 6), 0);

    QTemporaryDir dir;
    const QString path = dir.filePath("sif.pdf");
    ASSERT_TRUE(exportPdf(model, path).ok());
    if (tool("qpdf").isEmpty() || tool("pdftotext").isEmpty())
        GTEST_SKIP() << "qpdf or pdftotext missing";
    QProcess check;
    check.start(tool("qpdf"), {"--check", path});
    ASSERT_TRUE(check.waitForFinished(60000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
    QProcess text;
    text.start(tool("pdftotext"), {path, "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains("4507 4507 4507"));
}
