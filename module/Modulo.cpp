#include "module/Modulo.h"

#include "data/Global_Library.h"
#include "data/Error.h"
#include "integration/DeDadosParaJSON.h"
#include "module/AbreRelatorio.h"
#include "module/ConfiguracaoConexao.h"
#include "module/FabricaRelatorios.h"
#include "module/TraducoesQt.h"
#include "TextShaper.h"

#include <QApplication>
#include <QLocale>
#include <QThread>
#include <dlfcn.h>
#include <stdexcept>

QPointer<QWidget> F_RMapeamentoDesossaV6;
QPointer<QWidget> F_RMapeamentoDesossaV7;
QPointer<QWidget> F_RRastreabilidadeSinteseDesossaV7;

namespace {

struct EstadoModulo {
    QApplication *aplicacaoPropria = nullptr;
    QWidget *janelaDona = nullptr;
    bool finalizado = false;
};

// Never destroyed by the exit handlers: a host that ends without LibExit must not
// see the module's application torn down after the Qt objects it needs are gone.
EstadoModulo &estado()
{
    static EstadoModulo *e = new EstadoModulo;
    return *e;
}

void exigeAtivo()
{
    if (estado().finalizado || !Global_Library)
        throw std::runtime_error("O módulo de relatórios já foi finalizado (LibExit): conecte de novo com DBSyncXE "
                                 "ou carregue a biblioteca outra vez.");
}

// Qt objects belong to the thread of the application object: a call from another
// thread would find no database driver and could not touch a window.
void exigeThreadDaAplicacao()
{
    if (QCoreApplication *app = QCoreApplication::instance(); app && QThread::currentThread() != app->thread())
        throw std::runtime_error("O módulo de relatórios só pode ser chamado pela thread principal do programa "
                                 "(a da interface gráfica).");
}

bool haTela()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
           || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Qt ends the whole process when its X display cannot be opened; the host must only
// see a failure. The display is tried first through the same library Qt uses.
void exigeTelaX()
{
    const QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
    const QByteArray tela = qgetenv("DISPLAY");
    if ((!plataforma.isEmpty() && !plataforma.startsWith("xcb")) || tela.isEmpty())
        return;
    void *xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!xcb)
        throw std::runtime_error("A biblioteca libxcb.so.1 não está instalada: não é possível abrir a tela "
                                 + data::Trecho(QString::fromLocal8Bit(tela)).toStdString() + ".");
    using Conecta = void *(*)(const char *, int *);
    using TemErro = int (*)(void *);
    using Desconecta = void (*)(void *);
    auto conecta = reinterpret_cast<Conecta>(dlsym(xcb, "xcb_connect"));
    auto temErro = reinterpret_cast<TemErro>(dlsym(xcb, "xcb_connection_has_error"));
    auto desconecta = reinterpret_cast<Desconecta>(dlsym(xcb, "xcb_disconnect"));
    bool abriu = false;
    if (conecta && temErro && desconecta) {
        void *conexao = conecta(tela.constData(), nullptr);
        abriu = conexao && temErro(conexao) == 0;
        if (conexao)
            desconecta(conexao);
    }
    dlclose(xcb);
    if (!abriu)
        throw std::runtime_error(QStringLiteral("Não foi possível abrir a tela \"%1\" (DISPLAY) para as janelas dos "
                                                "relatórios: o servidor gráfico não responde ou recusou a conexão.")
                                     .arg(data::Trecho(QString::fromLocal8Bit(tela)))
                                     .toStdString());
}

void garanteAplicacao()
{
    if (QCoreApplication *app = QCoreApplication::instance()) {
        if (!qobject_cast<QApplication *>(app))
            throw std::runtime_error("O programa hospedeiro não tem interface gráfica para as janelas dos relatórios.");
        return;
    }
    if (!haTela())
        throw std::runtime_error("Não há tela disponível para as janelas dos relatórios (DISPLAY não definido).");
    exigeTelaX();
    static int argc = 1;
    static char nome[] = "relatorios_desossa";
    static char *argv[] = {nome, nullptr};
    estado().aplicacaoPropria = new QApplication(argc, argv);
}

// A Qt library that only this module brought into the process (Qt SQL, for one)
// registers clean-up routines with the host's application object; it must stay
// loaded when the module is unloaded, or the host crashes when its application ends.
void fixaBibliotecasQt()
{
    for (const char *nome : {"libQt6Sql.so.6", "libQt6PrintSupport.so.6", "libQt6Widgets.so.6", "libQt6Gui.so.6",
                             "libQt6Core.so.6"})
        if (void *h = dlopen(nome, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE))
            dlclose(h);
}

} // namespace

void CarregaModulo()
{
    fixaBibliotecasQt();
    CriaMapasIntegracao();
    if (!Global_Library)
        Global_Library = new TGlobal_Library;
    // Dates read and shown day/month/four-digit year from load on.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    estado().finalizado = false;
}

void DescarregaModulo()
{
    LiberaMapasIntegracao();
    // Unloaded without LibExit: windows may still hang on the module's application,
    // so it is left to the process rather than torn down under them.
}

bool ModuloFinalizado()
{
    return estado().finalizado;
}

QWidget *JanelaDona()
{
    exigeAtivo();
    exigeThreadDaAplicacao();
    EstadoModulo &e = estado();
    if (!e.janelaDona) {
        garanteAplicacao();
        CarregaTraducoesQt();
        e.janelaDona = new QWidget;
        e.janelaDona->setObjectName(QStringLiteral("JanelaDonaRelatorios"));
        CriaDialogosCompartilhados(e.janelaDona);
    }
    return e.janelaDona;
}

void ConectaBanco(const char *configuracao)
{
    exigeThreadDaAplicacao();
    // After LibExit without unloading, a new DBSyncXE starts the module again.
    if (estado().finalizado)
        CarregaModulo();
    exigeAtivo();
    JanelaDona();
    AbreConexaoPrincipal(ConfiguracaoConexao::le(configuracao));
}

void TrocaEmpresa(double empresa)
{
    exigeAtivo();
    exigeThreadDaAplicacao();
    Global_Library->SetEmpresa(empresa);
}

void ExibeRelatorio(Relatorio relatorio, bool modal)
{
    exigeAtivo();
    QWidget *dona = JanelaDona();
    QWidget *janela = nullptr;
    switch (relatorio) {
    case Relatorio::MapeamentoV6:
        janela = F_RMapeamentoDesossaV6 = CriaF_RMapeamentoDesossaV6(dona);
        break;
    case Relatorio::MapeamentoV7:
        janela = F_RMapeamentoDesossaV7 = CriaF_RMapeamentoDesossaV7(dona);
        break;
    case Relatorio::RastreabilidadeSinteseV7:
        janela = F_RRastreabilidadeSinteseDesossaV7 = CriaF_RRastreabilidadeSinteseDesossaV7(dona);
        break;
    }
    AbreRelatorio(janela, modal);
}

void FinalizaModulo()
{
    EstadoModulo &e = estado();
    if (e.finalizado)
        return;
    exigeThreadDaAplicacao();
    LiberaDialogosCompartilhados();
    TGlobal_Library *global = Global_Library;
    Global_Library = nullptr;
    delete global;
    // Windows still open (non-modal reports) go with their owner: their code lives in
    // this library, so they must not outlive it.
    delete e.janelaDona;
    e.janelaDona = nullptr;
    LiberaTraducoesQt();
    // The fonts go while Qt's font caches are still there.
    engine::TextShaper::instance().releaseFonts();
    delete e.aplicacaoPropria;
    e.aplicacaoPropria = nullptr;
    e.finalizado = true;
}
