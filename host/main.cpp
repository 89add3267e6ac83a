// Stand-in for the plant system: loads the report module at run time, connects it with
// the settings of a configuration file and opens its reports from a menu.
//
//   desossa_host [--config FILE] [--modulo LIBRARY] [--abrir r13v7|r13v6|r20] [--modal]
//                [--captura FILE.png]

#include "host/JanelaHospedeiro.h"
#include "module/ProvaTela.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

QString bibliotecaPadrao()
{
    const QDir pasta(QCoreApplication::applicationDirPath());
    for (const QString &candidato : {pasta.filePath(QStringLiteral("librelatorios_desossa.so")),
                                     pasta.filePath(QStringLiteral("../module/librelatorios_desossa.so")),
                                     pasta.filePath(QStringLiteral("../lib/desossa-relatorios/librelatorios_desossa.so"))}) {
        if (QFileInfo::exists(candidato))
            return QFileInfo(candidato).canonicalFilePath();
    }
    return QStringLiteral("librelatorios_desossa.so");
}

} // namespace

int main(int argc, char **argv)
{
    // Qt would end with an abort on a display it cannot open: say why instead.
    std::unique_ptr<ProvaTela> prova;
    try {
        prova = ProvaTela::exige();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "desossa_host: %s\nEste programa abre janelas: defina DISPLAY (sessão gráfica), "
                             "ou rode com xvfb-run, ou com QT_QPA_PLATFORM=offscreen para testes.\n",
                     e.what());
        return 1;
    }
    // Every date the reports read becomes a local date-time; with TZ unset the C library
    // checks the zone file again on each conversion, which doubles the load of a month.
    if (!qEnvironmentVariableIsSet("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
    QApplication app(argc, argv);
    prova.reset();
    QApplication::setApplicationName(QStringLiteral("Sistema da Planta"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    QCommandLineParser opcoes;
    opcoes.setApplicationDescription(QStringLiteral("Programa hospedeiro de demonstração dos relatórios da desossa."));
    opcoes.addHelpOption();
    QCommandLineOption config(QStringLiteral("config"), QStringLiteral("Arquivo de configuração da conexão."),
                              QStringLiteral("arquivo"));
    QCommandLineOption modulo(QStringLiteral("modulo"), QStringLiteral("Biblioteca do módulo de relatórios."),
                              QStringLiteral("biblioteca"), bibliotecaPadrao());
    QCommandLineOption abrir(QStringLiteral("abrir"), QStringLiteral("Relatório aberto ao iniciar: r13v7, r13v6 ou r20."),
                             QStringLiteral("relatorio"));
    QCommandLineOption modal(QStringLiteral("modal"), QStringLiteral("Abre o relatório de --abrir modal."));
    QCommandLineOption captura(QStringLiteral("captura"),
                               QStringLiteral("Grava as janelas abertas em PNG (arquivo, arquivo-1, ...) e sai."),
                               QStringLiteral("arquivo"));
    opcoes.addOptions({config, modulo, abrir, modal, captura});
    opcoes.process(app);

    QString arquivoConfig = opcoes.value(config);
    if (arquivoConfig.isEmpty()) {
        // host.ini beside the program, else the demo configuration of the source tree
        const QDir pasta(QCoreApplication::applicationDirPath());
        arquivoConfig = pasta.filePath(QStringLiteral("host.ini"));
        if (!QFileInfo::exists(arquivoConfig))
            arquivoConfig = QDir::cleanPath(pasta.filePath(QStringLiteral(DESOSSA_SOURCE_DIR "/config/demo.ini")));
    }

    JanelaHospedeiro janela(opcoes.value(modulo), arquivoConfig);
    janela.setSemCaixas(opcoes.isSet(captura));
    janela.show();
    if (!janela.inicia())
        return 1;
    if (opcoes.isSet(abrir)) {
        const QString relatorio = opcoes.value(abrir);
        const bool ehModal = opcoes.isSet(modal);
        QTimer::singleShot(0, &janela, [&janela, relatorio, ehModal] { janela.abreRelatorio(relatorio, ehModal); });
    }
    if (opcoes.isSet(captura)) {
        const QString arquivo = opcoes.value(captura);
        QTimer::singleShot(800, &app, [arquivo] {
            int n = 0;
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (!w->isVisible())
                    continue;
                QString nome = arquivo;
                if (n++ > 0)
                    nome.replace(QStringLiteral(".png"), QStringLiteral("-%1.png").arg(n - 1));
                w->grab().save(nome);
            }
            QApplication::quit();
        });
    }
    const int resultado = app.exec();
    janela.finaliza();
    return resultado;
}
