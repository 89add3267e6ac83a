// desossa_relatorio: the module's reports to PDF, PNG, XLSX or CSV without a
// window (see Programa.h and --ajuda).

#include "Programa.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>

#include <cstdio>
#include <unistd.h>

namespace {

// Qt's own notices (no runtime folder, font hints) are not the user's business;
// the program says what went wrong itself.
void soErrosGraves(QtMsgType tipo, const QMessageLogContext &, const QString &texto)
{
    if (tipo == QtCriticalMsg || tipo == QtFatalMsg)
        std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DESOSSA_DEPURA"))
        qInstallMessageHandler(soErrosGraves);
    // Fonts and images need a GUI application, never a display: an inherited platform
    // (a dead display, a Wayland session) must not stop a nightly run.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Every date read becomes a local date-time; a named zone file is read once.
    if (!qEnvironmentVariableIsSet("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    return cli::Executa(app.arguments().mid(1), stderr, isatty(STDERR_FILENO) != 0);
}
