// desossa_bench: how fast and how lean the module is at plant scale. Each case
// runs in a process of its own, so that its CPU time and peak memory are its
// own (as /usr/bin/time -v counts them); the reference program runs in turn
// with ours on the same rows, and the figure to quote is the ratio of CPU
// seconds, since the machine may be shared.
//
//   desossa_bench [--linhas N] [--repete K] [--referencia DIR] [--config INI]
//                 [--banco ARQ] [--banco-grande ARQ] [--linha L] [--saida DIR]
//                 [--sem-r13] [--sem-grande]
//
// Cases: the synthetic report of the deboning map's shape (N rows, default
// 60,000) against `haru_straight N --merge-rules`; R13 v7 for the last whole
// day and the 30 days up to it on the benchmark-scale database (1,150 carcasses
// a day), and the 30 days of a large plant (3,000 a day), each month also to
// XLSX and CSV through desossa_relatorio; the recall trace of one animal, one box
// and a whole slaughter day on the first database. The databases are built once, outside
// the timing, when missing. Ends with a table of every figure, peak memory
// included.

#include "CasoR13.h"
#include "CasoRastreio.h"
#include "Layout.h"
#include "Render.h"
#include "SyntheticReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

// Handed on to the children, so the platform set at the start of main holds for them as well.
extern char **environ;

namespace {

using Figures = std::map<QString, double>;

// What a child reports, one "key value" a line.
void writeFigures(const QString &path, const Figures &f)
{
    // A file that cannot be opened raises no error here; the parent then finds no figures to show.
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream s(&out);
    for (const auto &[k, v] : f)
        s << k << ' ' << QString::number(v, 'g', 10) << '\n';
}

// Keeps only lines that split into exactly two parts, so the empty piece after the last newline is
// dropped. "rows 60000" becomes the key rows with 60000. A file that cannot be read gives an empty
// map.
Figures readFigures(const QString &path)
{
    Figures f;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return f;
    for (const QByteArray &line : in.readAll().split('\n')) {
        const QList<QByteArray> kv = line.split(' ');
        if (kv.size() == 2)
            f[QString::fromLatin1(kv[0])] = kv[1].toDouble();
    }
    return f;
}

// The outcome of one child: seconds for wall and cpu, megabytes for peakMb. With ok false the
// numbers may all be zero, as when the program did not start.
struct Run {
    bool ok = false;
    double wall = 0, cpu = 0, peakMb = 0;
    Figures figures;
};

// Runs a program and measures it as the kernel accounts for it.
Run measure(const QString &program, const QStringList &args, const QString &figuresFile = {})
{
    std::vector<QByteArray> storage;
    storage.push_back(QFile::encodeName(program));
    for (const QString &a : args)
        storage.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    // Pointers are taken only after storage has its last element, because growing the vector would
    // move what they refer to. storage has to outlive the spawn.
    for (QByteArray &b : storage)
        argv.push_back(b.data());
    // The argument array must end with a null pointer, as for exec.
    argv.push_back(nullptr);
    Run r;
    QElapsedTimer t;
    t.start();
    pid_t pid = 0;
    // Does not search PATH, so program must be a usable path. The null settings let the child
    // share this process's output streams.
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return r;
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this one child. getrusage with RUSAGE_CHILDREN would add up all the
    // children so far and mix the cases.
    if (wait4(pid, &status, 0, &usage) < 0)
        return r;
    // Counted from just before the spawn, so it includes the child's start-up and exit.
    r.wall = t.nsecsElapsed() / 1e9;
    // A child ended by a signal has no exit code and counts as failed, like one that returns
    // non-zero.
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // User plus system time, each given as whole seconds and microseconds.
    r.cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec
            + usage.ru_stime.tv_usec / 1e6;
    r.peakMb = usage.ru_maxrss / 1024.0;
    if (!figuresFile.isEmpty())
        r.figures = readFigures(figuresFile);
    return r;
}

// Takes a copy, so the caller's order is kept while this one is sorted. 3, 1, 2 give 2; 1, 2, 3, 4
// give 2.5; an empty list gives 0.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// ---------------------------------------------------------------- cases (child processes)

int caseSynthetic(int argc, char **argv)
{
    // --caso sintetico N PDF FIGURES
    QGuiApplication app(argc, argv);
    // Index 0 is the program, 1 is --caso and 2 the case name, so the case's own arguments start
    // at 3.
    const QStringList a = app.arguments();
    const int n = a.value(3).toInt();
    QElapsedTimer t;
    t.start();
    auto fixture = bench::makeSyntheticReport(n);
    // Time to build the definition only. The detail rows are made while the layout reads them and
    // so count in pdf_s.
    const double rows = t.nsecsElapsed() / 1e9;
    // Stays at -1 if no first page is ever reported.
    double firstPage = -1;
    engine::LayoutOptions options;
    options.progress = [&](int done) {
        if (done == 1)
            firstPage = t.nsecsElapsed() / 1e9 - rows;
        return true;
    };
    int pages = 0;
    const engine::ExportResult r = engine::exportReportPdf(fixture->report, a.value(4), options, &pages);
    // Returns before any figures are written, and the exit code tells the parent that the run
    // failed.
    if (!r.ok()) {
        std::fprintf(stderr, "PDF: %s\n", qPrintable(r.message));
        return 1;
    }
    // There is no query_s because this case runs no statements; the table shows a dash for it.
    // pdf_s covers layout and writing together, since the export does both.
    writeFigures(a.value(5), {{"rows", n},
                              {"pages", pages},
                              {"rows_s", rows},
                              {"first_page_s", firstPage},
                              {"pdf_s", t.nsecsElapsed() / 1e9 - rows},
                              {"pdf_kb", QFileInfo(a.value(4)).size() / 1024.0}});
    return 0;
}

// ---------------------------------------------------------------- parent

struct Row {
    QString name;
    Run run;
    QString note;
};

QString buildDir()
{
    // this program lives in <build>/bench
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).canonicalPath();
}

// Uses a binary that is already there without building again, so changed sources need the old one
// deleted. An empty result, for missing sources or a failed build, makes main leave the comparison
// out.
QString peerProgram(const QString &peersSource)
{
    const QString dir = buildDir() + QStringLiteral("/peers");
    const QString haru = dir + QStringLiteral("/haru_straight");
    if (QFileInfo::exists(haru))
        return haru;
    if (!QFileInfo::exists(peersSource + QStringLiteral("/CMakeLists.txt")))
        return {};
    std::printf("Construindo os programas de referência de %s (uma vez)...\n", qPrintable(peersSource));
    std::fflush(stdout);
    QProcess cmake;
    // Shows the tool's errors on the console while its ordinary output stays out of the way.
    cmake.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    cmake.start(QStringLiteral("cmake"), {"-S", peersSource, "-B", dir, "-DCMAKE_BUILD_TYPE=Release"});
    // -1 waits without limit; the default of 30 seconds could cut a build short.
    cmake.waitForFinished(-1);
    // The same QProcess object runs the build step, so the configure step must have finished
    // first.
    if (cmake.exitCode() == 0) {
        cmake.start(QStringLiteral("cmake"), {"--build", dir, "--target", "haru_straight"});
        cmake.waitForFinished(-1);
    }
    // The binary itself is the final test, whichever of the two steps went wrong.
    if (!QFileInfo::exists(haru)) {
        std::printf("Não foi possível construir haru_straight (precisa de libhpdf-dev e libcairo2-dev).\n");
        return {};
    }
    return haru;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Handled before the parent's application object exists, because each case creates its own and
    // Qt allows only one at a time. An unknown case ends with 2.
    if (argc > 2 && qstrcmp(argv[1], "--caso") == 0) {
        if (qstrcmp(argv[2], "sintetico") == 0)
            return caseSynthetic(argc, argv);
        if (qstrcmp(argv[2], "r13") == 0)
            return benchr13::caso(argc, argv);
        if (qstrcmp(argv[2], "rastreio") == 0)
            return benchrastreio::caso(argc, argv);
        return 2;
    }

    QCoreApplication app(argc, argv);
    int rows = 60000, repeats = 3;
    QString peers = QStringLiteral(DESOSSA_SOURCE_DIR "/../shared/bench-peers");
    QString config = QStringLiteral(DESOSSA_SOURCE_DIR "/config/demo.ini");
    // The default databases lie in the build directory, so later runs find them and skip
    // generating them.
    QString database = buildDir() + QStringLiteral("/bench/bench.db");
    QString largeDatabase = buildDir() + QStringLiteral("/bench/bench-grande.db");
    QString outDir;
    int line = 2;
    bool withR13 = true, withLarge = true;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        // An option with a value reads the next argument and steps over it. As the last argument
        // it gets an empty string, which toInt turns into 0; for --repete the max lifts that to 1,
        // so there is at least one run to take a median of.
        const QString next = i + 1 < args.size() ? args[i + 1] : QString();
        if (a == "--linhas")
            rows = next.toInt(), ++i;
        else if (a == "--repete")
            repeats = std::max(1, next.toInt()), ++i;
        else if (a == "--referencia")
            peers = next, ++i;
        else if (a == "--config")
            config = next, ++i;
        else if (a == "--banco")
            database = next, ++i;
        else if (a == "--linha")
            line = next.toInt(), ++i;
        else if (a == "--saida")
            outDir = next, ++i;
        else if (a == "--banco-grande")
            largeDatabase = next, ++i;
        else if (a == "--sem-r13")
            withR13 = false;
        else if (a == "--sem-grande")
            withLarge = false;
        else {
            std::fprintf(stderr, "opção desconhecida: %s\n", qPrintable(a));
            return 2;
        }
    }
    QTemporaryDir tmp;
    const QString dir = outDir.isEmpty() ? tmp.path() : outDir;
    QDir().mkpath(dir);
    // The parent starts its own executable again with --caso, so the cases need no second program.
    const QString self = QCoreApplication::applicationFilePath();
    // Shared by all the cases: each child truncates it, and measure reads it back before the next
    // child starts.
    const QString figures = dir + QStringLiteral("/figures.txt");
    std::vector<Row> table;

    // Synthetic rows to finished PDF, in turn with the reference program.
    const QString haru = peerProgram(peers);
    std::vector<double> ours, theirs, ratios;
    Run bestOurs, bestTheirs;
    for (int k = 0; k < repeats; ++k) {
        Run o = measure(self, {"--caso", "sintetico", QString::number(rows), dir + "/sintetico.pdf", figures},
                        figures);
        if (!o.ok) {
            std::fprintf(stderr, "o caso sintético falhou\n");
            return 1;
        }
        // Failed runs never get here, since the program stops at the first one.
        ours.push_back(o.cpu);
        // The run with the least CPU time is kept whole, for its wall time, peak memory and
        // figures.
        if (k == 0 || o.cpu < bestOurs.cpu)
            bestOurs = o;
        // Running the reference right after our own run lets both meet much the same load on the
        // machine, so the ratio of the pair depends less on it.
        if (!haru.isEmpty()) {
            Run h = measure(haru, {QString::number(rows), dir + "/haru.pdf", "--merge-rules"});
            if (h.ok) {
                theirs.push_back(h.cpu);
                ratios.push_back(o.cpu / h.cpu);
                // Tests for the first success, not the first round, because the reference may have
                // failed in round one.
                if (theirs.size() == 1 || h.cpu < bestTheirs.cpu)
                    bestTheirs = h;
            }
        }
        // The reference part is printed only while it has succeeded in every round so far, when
        // the sizes match.
        std::printf("sintético %d: nosso %.3f s CPU, %.1f MB%s\n", k + 1, o.cpu, o.peakMb,
                    theirs.size() == size_t(k + 1)
                        ? qPrintable(QStringLiteral("; haru_straight --merge-rules %1 s CPU, %2 MB")
                                         .arg(theirs.back(), 0, 'f', 3)
                                         .arg(bestTheirs.peakMb, 0, 'f', 1))
                        : "");
        std::fflush(stdout);
    }
    // Only the CPU time becomes the median. With runs of 1.2, 1.0 and 1.1 s the row shows 1.10,
    // next to the wall time and peak of the 1.0 s run.
    bestOurs.cpu = median(ours);
    table.push_back({QStringLiteral("sintético %1 linhas").arg(rows), bestOurs,
                     QStringLiteral("%1 páginas, %2 KB")
                         .arg(bestOurs.figures["pages"])
                         .arg(bestOurs.figures["pdf_kb"], 0, 'f', 0)});
    if (!theirs.empty()) {
        bestTheirs.cpu = median(theirs);
        table.push_back({QStringLiteral("haru_straight --merge-rules"), bestTheirs, QString()});
    }

    if (withR13) {
        // Built once, outside the timing; a period up to the generator's last day.
        auto ensureDatabase = [&](const QString &file, const char *days, const char *carcasses) {
            // An existing file is taken as it is, whatever days and carcasses it was made with.
            // After changing those numbers, delete the file to have them take effect.
            if (QFileInfo::exists(file))
                return true;
            std::printf("Gerando o banco (uma vez, fora da medida): %s\n", qPrintable(file));
            std::fflush(stdout);
            QProcess gen;
            gen.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            gen.start(buildDir() + QStringLiteral("/tools/desossa_demo_db"),
                      {"--config", config, "--banco", file, "--dias", days, "--carcacas", carcasses, "--substituir"});
            // Waits without limit, as generating at this scale may take longer than the default 30
            // seconds.
            gen.waitForFinished(-1);
            return QFileInfo::exists(file);
        };
        struct R13Case {
            QString name;
            QString database;
            QDate from, to;
            bool rowsToo; // also to XLSX and CSV
        };
        std::vector<R13Case> cases;
        if (ensureDatabase(database, "120", "1150")) {
            // The last whole day: the generator's last day is today's.
            const QDate dia = benchr13::periodos(database).ultimoDia.addDays(-1);
            // An unreadable or empty database gives an invalid date, and adding days to that
            // leaves it invalid, so this one test covers both.
            if (dia.isValid()) {
                cases.push_back({QStringLiteral("R13 um dia"), database, dia, dia, false});
                // Both ends count, so 29 days back makes 30 days: up to 30/06 it starts on 01/06.
                cases.push_back({QStringLiteral("R13 um mês"), database, dia.addDays(-29), dia, true});
                // The recall trace from the day before: its boxes are made the next day.
                for (const benchrastreio::Partida &p : benchrastreio::partidas(database, dia.addDays(-1))) {
                    // The kind and value fill two places, which puts the PDF and figures paths at
                    // 7 and 8, where the child reads them.
                    Run r = measure(self, QStringList{"--caso", "rastreio", config, database} + p.argumentos +
                                              QStringList{dir + "/rastreio.pdf", figures}, figures);
                    std::printf("%s: %s\n", qPrintable(p.nome), r.ok ? "ok" : "falhou");
                    std::fflush(stdout);
                    table.push_back({p.nome + QStringLiteral(" PDF"), r,
                                     QStringLiteral("--%1: %2 linhas, %3 páginas")
                                         .arg(p.argumentos.join(u' '))
                                         .arg(r.figures["rows"])
                                         .arg(r.figures["pages"])});
                }
            }
        }
        // With --sem-grande the second test is not reached, so the large database is not generated
        // either.
        if (withLarge && ensureDatabase(largeDatabase, "30", "3000")) {
            // Here the last day itself closes the month; the first database leaves its last day
            // out.
            const QDate dia = benchr13::periodos(largeDatabase).ultimoDia;
            if (dia.isValid())
                cases.push_back({QStringLiteral("R13 um mês, planta grande"), largeDatabase, dia.addDays(-29), dia, true});
        }
        if (cases.empty()) {
            std::fprintf(stderr, "banco de escala sem abates: %s\n", qPrintable(database));
            return 1;
        }
        const QString program = buildDir() + QStringLiteral("/tools/relatorio/desossa_relatorio");
        for (const R13Case &c : cases) {
            const QString period = c.from.toString("dd/MM") + QStringLiteral(" a ") + c.to.toString("dd/MM");
            // The order is fixed by the indexes the child reads, from the configuration at 3 to
            // the figures file at 9.
            Run r = measure(self,
                            {"--caso", "r13", config, c.database, QString::number(line),
                             c.from.toString("dd/MM/yyyy"), c.to.toString("dd/MM/yyyy"), dir + "/r13.pdf", figures},
                            figures);
            // A failed run is reported and still gets its row in the table; the cases after it go
            // on.
            std::printf("%s: %s\n", qPrintable(c.name), r.ok ? "ok" : "falhou");
            std::fflush(stdout);
            table.push_back({c.name + QStringLiteral(" PDF"), r,
                             QStringLiteral("linha %1, %2: %3 linhas, %4 páginas")
                                 .arg(line)
                                 .arg(period)
                                 .arg(r.figures["rows"])
                                 .arg(r.figures["pages"])});
            // Without the command line program built, the month has only its PDF row.
            if (!c.rowsToo || !QFileInfo::exists(program))
                continue;
            // The same rows as the command line writes them, on a copy of the
            // configuration that names this database.
            const QString ini = dir + QStringLiteral("/bench.ini");
            // QFile::copy refuses to overwrite, so a copy from an earlier case or a kept --saida
            // directory has to go first.
            QFile::remove(ini);
            QFile::copy(config, ini);
            {
                // The block matters: QSettings writes its changes out when it is destroyed, and
                // the program below must find the database's name already in the file.
                QSettings s(ini, QSettings::IniFormat);
                // Written as an absolute path, so it means the same file wherever the program
                // resolves it from.
                s.setValue(QStringLiteral("conexao/banco"), QFileInfo(c.database).absoluteFilePath());
            }
            for (const char *ext : {"xlsx", "csv"}) {
                // No figures file is passed, so these rows show only wall time, CPU and peak, with
                // dashes in the other columns.
                Run w = measure(program, {"r13v7", "--config", ini, "--linha", QString::number(line), "--abate",
                                          c.from.toString("dd/MM/yyyy") + u':' + c.to.toString("dd/MM/yyyy"),
                                          "--saida", dir + QStringLiteral("/r13.") + QLatin1String(ext)});
                std::printf("%s %s: %s\n", qPrintable(c.name), ext, w.ok ? "ok" : "falhou");
                std::fflush(stdout);
                table.push_back({c.name + u' ' + QString::fromLatin1(ext).toUpper(), w,
                                 QStringLiteral("linha %1, %2, desossa_relatorio").arg(line).arg(period)});
            }
        }
    }

    std::printf("\n%-34s %9s %9s %9s %10s %9s %9s  %s\n", "caso", "parede_s", "cpu_s", "pico_MB", "consulta_s",
                "pag1_s", "pdf_s", "");
    for (const Row &r : table) {
        // Gives a dash for a figure the run did not report, so that it cannot be taken for a
        // measured zero.
        auto f = [&](const char *k) {
            auto it = r.run.figures.find(QString::fromLatin1(k));
            return it == r.run.figures.end() ? QStringLiteral("-") : QString::number(it->second, 'f', 2);
        };
        std::printf("%-34s %9.2f %9.2f %9.1f %10s %9s %9s  %s\n", qPrintable(r.name), r.run.wall, r.run.cpu,
                    r.run.peakMb, qPrintable(f("query_s")), qPrintable(f("first_page_s")), qPrintable(f("pdf_s")),
                    qPrintable(r.note));
    }
    // The median of the ratios of the pairs, not the ratio of the two medians shown in the table,
    // so the two can differ slightly. Nothing is printed when the reference never ran.
    if (!ratios.empty())
        std::printf("\nCPU nosso / haru_straight --merge-rules (mediana de %zu pares): %.2f\n", ratios.size(),
                    median(ratios));
    std::printf("(pag1_s: da linha pronta à primeira página pronta; pdf_s: paginação e PDF; CPU e pico do "
                "processo inteiro)\n");
    return 0;
}
