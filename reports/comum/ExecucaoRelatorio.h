#pragma once
// One run of a report, the same to every caller: the filter window, the command
// line, the module's launcher and the benchmark. The caller fills the report's
// filter value and hands it to Prepara, which does the key-table steps, binds
// and opens the statements and readies the definition with its events; the
// caller then lays the definition out (preview, printer, PDF, PNG) or reads the
// tables (spreadsheet, CSV) and calls fecha when done.
//
//     r13::ExecucaoR13 execucao(r13::Versao::V7);  // on the module's main connection
//     execucao.Prepara(filtros);                    // throws on bad filters or a database error
//     engine::PageModel paginas = engine::layoutReport(execucao.definicao());
//     execucao.fecha();

#include "ReportDefinition.h"
#include "TabelaRelatorio.h"
#include "reports/carimbo/DigestoLinhas.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace relatorios {

class ExecucaoRelatorio {
public:
    virtual ~ExecucaoRelatorio() = default;

    // The definition, ready for layout after Prepara: its events read the rows
    // and the filter value of the last run.
    virtual engine::Report &definicao() = 0;

    // The tables of rows of the last run, the main one first (one XLSX sheet
    // each; the CSV and the rows' digest take the first). Their sources are
    // read forward and belong to the run.
    virtual std::vector<TabelaRelatorio> tabelas() = 0;

    // The command-line options that give the last run's filter value again,
    // presets resolved (the stamp's record, verificar's rerun).
    virtual QStringList argumentos() const = 0;

    // The name the command line and the stamp know the report by ("r13v7") and
    // its title; a run without a name is not stamped in a window.
    virtual QString nome() const { return {}; }
    virtual QString titulo() const { return {}; }
    // The stamp's second section, for a report that prints rows beside its main
    // ones (R20's entries); made on the prepared run, which it must not outlive.
    virtual std::unique_ptr<carimbo::SecaoSecundaria> secaoDoCarimbo() const { return nullptr; }

    // Ends the statements Prepara opened and lets their rows go; the next
    // Prepara opens them again.
    virtual void fecha() = 0;

protected:
    ExecucaoRelatorio() = default;
    ExecucaoRelatorio(const ExecucaoRelatorio &) = delete;
    ExecucaoRelatorio &operator=(const ExecucaoRelatorio &) = delete;
};

// A run that takes the filter value of type `Filtros`.
template <class Filtros>
class ExecucaoCom : public ExecucaoRelatorio {
public:
    // Everything up to the open statements; the filters are kept for the
    // events and argumentos(). Errors are exceptions.
    virtual void Prepara(const Filtros &filtros) = 0;
    virtual const Filtros &filtros() const = 0;
};

} // namespace relatorios
