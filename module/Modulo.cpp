#include "module/Modulo.h"

#include "data/Global_Library.h"
#include "data/Error.h"
#include "integration/DeDadosParaJSON.h"
#include "module/AbreRelatorio.h"
#include "module/ConfiguracaoConexao.h"
#include "module/FabricaRelatorios.h"

#include <QApplication>
#include <QLocale>
#include <memory>
#include <stdexcept>

QPointer<QWidget> F_RMapeamentoDesossaV6;
QPointer<QWidget> F_RMapeamentoDesossaV7;
QPointer<QWidget> F_RRastreabilidadeSinteseDesossaV7;

namespace {

struct EstadoModulo {
    std::unique_ptr<QApplication> aplicacaoPropria;
    QWidget *janelaDona = nullptr;
    bool finalizado = false;
};

EstadoModulo &estado()
{
    static EstadoModulo e;
    return e;
}

void exigeAtivo()
{
    if (estado().finalizado || !Global_Library)
        throw std::runtime_error("O módulo de relatórios já foi finalizado (LibExit).");
}

bool haTela()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
           || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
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
    static int argc = 1;
    static char nome[] = "relatorios_desossa";
    static char *argv[] = {nome, nullptr};
    estado().aplicacaoPropria = std::make_unique<QApplication>(argc, argv);
}

} // namespace

void CarregaModulo()
{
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
    if (!estado().finalizado)
        (void)estado().aplicacaoPropria.release();
}

bool ModuloFinalizado()
{
    return estado().finalizado;
}

QWidget *JanelaDona()
{
    exigeAtivo();
    EstadoModulo &e = estado();
    if (!e.janelaDona) {
        garanteAplicacao();
        e.janelaDona = new QWidget;
        e.janelaDona->setObjectName(QStringLiteral("JanelaDonaRelatorios"));
        CriaDialogosCompartilhados(e.janelaDona);
    }
    return e.janelaDona;
}

void ConectaBanco(const char *configuracao)
{
    exigeAtivo();
    JanelaDona();
    AbreConexaoPrincipal(ConfiguracaoConexao::le(configuracao));
}

void TrocaEmpresa(double empresa)
{
    exigeAtivo();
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
    LiberaDialogosCompartilhados();
    TGlobal_Library *global = Global_Library;
    Global_Library = nullptr;
    delete global;
    // Windows still open (non-modal reports) go with their owner: their code lives in
    // this library, so they must not outlive it.
    delete e.janelaDona;
    e.janelaDona = nullptr;
    e.aplicacaoPropria.reset();
    e.finalizado = true;
}
