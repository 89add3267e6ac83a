#include "module/Modulo.h"

#include "data/Global_Library.h"
#include "data/DonoGlobalLibrary.h"
#include "integration/DeDadosParaJSON.h"
#include "module/AbreRelatorio.h"
#include "module/ConfiguracaoConexao.h"
#include "module/FabricaRelatorios.h"
#include "module/ProvaTela.h"
#include "module/TraducoesQt.h"
#include "TextShaper.h"

#include <QApplication>
#include <QLocale>
#include <QThread>
#include <dlfcn.h>
#include <memory>
#include <stdexcept>
#include <unistd.h>
#include <utility>

QPointer<QWidget> F_RMapeamentoDesossaV6;
QPointer<QWidget> F_RMapeamentoDesossaV7;
QPointer<QWidget> F_RRastreabilidadeSinteseDesossaV7;
QPointer<QWidget> F_RRastreio;

namespace {

struct EstadoModulo {
    QApplication *aplicacaoPropria = nullptr;
    QWidget *janelaDona = nullptr;
    bool finalizado = false;
    void *fixacao = nullptr; // this library's own reference, held until LibExit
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
// thread would find no database driver and could not touch a window. Before there is
// an application, the module would make its own on the calling thread, which only
// the process's main thread may own.
void exigeThreadDaAplicacao()
{
    const QCoreApplication *app = QCoreApplication::instance();
    const bool outra = app ? QThread::currentThread() != app->thread() : gettid() != getpid();
    if (outra)
        throw std::runtime_error("O módulo de relatórios só pode ser chamado pela thread principal do programa "
                                 "(a da interface gráfica).");
}

// While the module holds a connection, windows or an application of its own, their
// clean-up code lives in this library: a host that unloads it without LibExit must
// not leave them to run from unmapped memory at exit. The extra reference goes at
// LibExit, so a host that ends properly still unloads the library.
void fixaBiblioteca()
{
    EstadoModulo &e = estado();
    if (e.fixacao)
        return;
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&fixaBiblioteca), &info) && info.dli_fname)
        e.fixacao = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
}

void soltaBiblioteca()
{
    EstadoModulo &e = estado();
    if (void *fixacao = std::exchange(e.fixacao, nullptr))
        dlclose(fixacao);
}

void garanteAplicacao()
{
    if (QCoreApplication *app = QCoreApplication::instance()) {
        if (!qobject_cast<QApplication *>(app))
            throw std::runtime_error("O programa hospedeiro não tem interface gráfica para as janelas dos relatórios.");
        return;
    }
    // Qt ends the process when it cannot open a window; the host gets the reason instead.
    const std::unique_ptr<ProvaTela> prova = ProvaTela::exige();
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
    CriaGlobalLibrary();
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
        fixaBiblioteca();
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
    case Relatorio::Rastreio:
        janela = F_RRastreio = CriaF_RRastreio(dona);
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
    LiberaGlobalLibrary();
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
    soltaBiblioteca(); // the host's own reference keeps the code here until it returns
}
