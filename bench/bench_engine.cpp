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
#include <time.h>

#include <cstdio>

// Counts user and system time of all threads in this process. Only the difference between two
// readings is of use.
static double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// Linux gives ru_maxrss in kilobytes, hence the division. It is a high-water mark that never
// falls, so a size run after a larger one still shows the larger one's peak; list sizes in rising
// order.
static double peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

int main(int argc, char **argv)
{
    // Must come before the application object, whose constructor picks the platform plugin.
    // Offscreen needs no display, and a value already set in the environment is kept.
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
    // Lives until main returns and then deletes its directory, so without --out the PDFs last only
    // as long as the program.
    QTemporaryDir tmp;
    const QString dir = outDir.isEmpty() ? tmp.path() : outDir;
    QDir().mkpath(dir);

    std::printf("Wall-clock seconds, and CPU seconds of this process in brackets (the machine may be shared).\n");
    std::printf("%7s %6s %16s %16s %16s %8s %8s %8s %16s\n", "rows", "pages", "layout_s", "pdf_s", "total_s",
                "pages/s", "pdf_kb", "peak_mb", "qtpdf_s");
    for (int n : sizes) {
        // Built before the clock starts, but the detail rows are not made yet: the layout pulls
        // them one by one, so layout_s includes making them.
        auto fixture = bench::makeSyntheticReport(n);
        QElapsedTimer t;
        double c0 = cpuSeconds();
        t.start();
        engine::PageModel model = engine::layoutReport(fixture->report);
        const double layout = t.nsecsElapsed() / 1e9;
        const double layoutCpu = cpuSeconds() - c0;
        c0 = cpuSeconds();
        const QString pdf = dir + QStringLiteral("/Report-%1.pdf").arg(n);
        t.restart();
        const engine::ExportResult r = engine::exportPdf(model, pdf);
        const double pdfTime = t.nsecsElapsed() / 1e9;
        const double pdfCpu = cpuSeconds() - c0;
        if (!r.ok()) {
            std::fprintf(stderr, "PDF failed: %s\n", qPrintable(r.message));
        }
        // Read before the Qt writer runs, so this size's Qt export is not in the figure. Those of
        // earlier sizes can be.
        const double peak = peakMb();
        double qt = 0, qtCpu = 0;
        if (withQt) {
            c0 = cpuSeconds();
            t.restart();
            engine::exportPdfQt(model, dir + QStringLiteral("/Report-%1-qt.pdf").arg(n));
            qt = t.nsecsElapsed() / 1e9;
            qtCpu = cpuSeconds() - c0;
        }
        // The Qt writer is left out of the total, and so out of pages/s as well.
        const double total = layout + pdfTime;
        // Gives text such as "1.234 [1.200]". The returned strings live until the printf they are
        // passed to has finished, which keeps the c_str pointers valid.
        auto both = [](double wall, double cpu) {
            return QStringLiteral("%1 [%2]").arg(wall, 0, 'f', 3).arg(cpu, 0, 'f', 3).toStdString();
        };
        std::printf("%7d %6d %16s %16s %16s %8.0f %8.0f %8.1f %16s\n", n, model.pageCount(),
                    both(layout, layoutCpu).c_str(), both(pdfTime, pdfCpu).c_str(),
                    both(total, layoutCpu + pdfCpu).c_str(), model.pageCount() / total,
                    QFileInfo(pdf).size() / 1024.0, peak, both(qt, qtCpu).c_str());
        std::fflush(stdout);
        // Comes after the line is printed, so the image and the dump do not count in this size's
        // times.
        if (!outDir.isEmpty()) {
            engine::exportPng(model, 0, dir + QStringLiteral("/page-1-%1.png").arg(n), 150);
            QFile dump(dir + QStringLiteral("/dump-%1.txt").arg(n));
            if (dump.open(QIODevice::WriteOnly))
                dump.write(engine::dumpPageModel(model).toUtf8());
        }
    }
    return 0;
}
