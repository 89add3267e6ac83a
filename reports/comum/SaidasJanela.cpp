#include "SaidasJanela.h"

#include "CarimboDaExecucao.h"
#include "ExecucaoRelatorio.h"
#include "search/C_PesquisaGlobal7Report.h"

#include <QScopeGuard>

#include <QWidget>
#include <stdexcept>

namespace comum {

std::function<void(QMessageBox::Icon, const QString &)> MensagemSobre(QWidget *janela)
{
    return [janela](QMessageBox::Icon icone, const QString &texto) {
        QMessageBox caixa(icone, janela->windowTitle(), texto, QMessageBox::Ok, janela);
        caixa.exec();
    };
}

std::optional<QStringList> PesquisaRelatorio(const QString &sql, bool multipla)
{
    if (!F_PesquisaGlobal7Report)
        throw std::runtime_error("A pesquisa não está disponível.");
    F_PesquisaGlobal7Report->parametrosPesquisa.Sql = sql;
    F_PesquisaGlobal7Report->parametrosPesquisa.utilizaMultiplasSelecao = multipla;
    return F_PesquisaGlobal7Report->Open();
}

void SaidasJanela::MostraRelatorio(relatorios::ExecucaoRelatorio &execucao, bool imprime)
{
    const auto fecha = qScopeGuard([&execucao] { execucao.fecha(); });
    // Before the pages are laid out: the stamp takes the rows as they pass.
    const carimbo::CarimboDaExecucao carimbo(execucao);
    if (imprime)
        Imprime(execucao.definicao());
    else
        Visualiza(execucao.definicao());
}

} // namespace comum
