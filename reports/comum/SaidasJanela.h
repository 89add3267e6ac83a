#pragma once
// Where a report's filter window reaches outside itself: message boxes, the
// searches, the preview and the printer. Tests replace them so that nothing
// blocks on a modal dialog; each window sets the plant's own at construction.

#include <QMessageBox>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace engine {
class Report;
}
namespace relatorios {
class ExecucaoRelatorio;
}

namespace comum {

struct SaidasJanela {
    // A message box (warning, error or plain information) with an OK button.
    std::function<void(QMessageBox::Icon icone, const QString &texto)> Mensagem;
    // The report search (single selection) over a statement: the chosen row's
    // keys, or nothing when cancelled.
    std::function<std::optional<QStringList>(const QString &sql)> PesquisaRelatorio;
    // The multiple-selection search of the production orders.
    std::function<std::optional<QStringList>(const QString &sql)> PesquisaMultipla;
    // Shows the report on screen (the preview window) or sends it to the printer.
    std::function<void(engine::Report &report)> Visualiza;
    std::function<void(engine::Report &report)> Imprime;

    // The prepared run's report to the printer or the screen; its statements
    // end however that ends. A PDF file written from either carries the run's
    // stamp (CarimboDaExecucao.h).
    void MostraRelatorio(relatorios::ExecucaoRelatorio &execucao, bool imprime);
};

// A message box over `janela`, with its title.
std::function<void(QMessageBox::Icon, const QString &)> MensagemSobre(QWidget *janela);

// The report search over a statement. Every use says whether it selects one row
// or several: the search window is shared, and a choice left from another
// report must not carry over.
std::optional<QStringList> PesquisaRelatorio(const QString &sql, bool multipla);

} // namespace comum
