// Times the report engine on a synthetic report of the deboning map's shape:
// layout, our PDF writer, and Qt's QPdfWriter drawing the same page model.
//
//   desossa_bench_engine [--out DIR] [--no-qt] [N ...]     (default N: 1000 10000 60000)
//
// With --out, keeps Report-N.pdf, Report-N-qt.pdf, page-1.png and the dump.

#include "Layout.h"
#include "Render.h"
#include "SyntheticReport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

static double peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QGuiApplication app(argc, argv);

    QList<int> sizes;
    QString outDir;
    bool withQt = true;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--out" && i + 1 < args.size())
            outDir = args[++i];
        else if (args[i] == "--no-qt")
            withQt = false;
        else
            sizes << args[i].toInt();
    }
    if (sizes.isEmpty())
        sizes = {1000, 10000, 60000};
    QTemporaryDir tmp;
    const QString dir = outDir.isEmpty() ? tmp.path() : outDir;
    QDir().mkpath(dir);

    std::printf("%8s %8s %10s %10s %10s %12s %10s %10s %10s\n", "rows", "pages", "layout_s", "pdf_s", "total_s",
                "pages_per_s", "pdf_kb", "peak_mb", "qtpdf_s");
    for (int n : sizes) {
        auto fixture = bench::makeSyntheticReport(n);
        QElapsedTimer t;
        t.start();
        engine::PageModel model = engine::layoutReport(fixture->report);
        const double layout = t.nsecsElapsed() / 1e9;
        const QString pdf = dir + QStringLiteral("/Report-%1.pdf").arg(n);
        t.restart();
        const engine::ExportResult r = engine::exportPdf(model, pdf);
        const double pdfTime = t.nsecsElapsed() / 1e9;
        if (!r.ok()) {
            std::fprintf(stderr, "PDF failed: %s\n", qPrintable(r.message));
        }
        const double peak = peakMb();
        double qt = 0;
        if (withQt) {
            t.restart();
            engine::exportPdfQt(model, dir + QStringLiteral("/Report-%1-qt.pdf").arg(n));
            qt = t.nsecsElapsed() / 1e9;
        }
        const double total = layout + pdfTime;
        std::printf("%8d %8d %10.3f %10.3f %10.3f %12.0f %10.0f %10.1f %10.3f\n", n, model.pageCount(), layout,
                    pdfTime, total, model.pageCount() / total, QFileInfo(pdf).size() / 1024.0, peak, qt);
        std::fflush(stdout);
        if (!outDir.isEmpty()) {
            engine::exportPng(model, 0, dir + QStringLiteral("/page-1-%1.png").arg(n), 150);
            QFile dump(dir + QStringLiteral("/dump-%1.txt").arg(n));
            if (dump.open(QIODevice::WriteOnly))
                dump.write(engine::dumpPageModel(model).toUtf8());
        }
    }
    return 0;
}
