#pragma once
// One run of report R13 (ExecucaoRelatorio.h), free of widgets: it takes the
// filters as a value, rebuilds key 1 of CLAUSULA_IN, binds and opens the
// report's query, reads the issue-date switch and owns the report definition
// whose events fill the page header, the columns, the observation box and the
// legend from that value.

#include "FiltrosR13.h"
#include "reports/comum/ExecucaoRelatorio.h"
#include "RelatorioMapeamentoDesossa.h"
#include "reports/comum/FonteDataSet.h"
#include "reports/comum/FonteInstrucao.h"
#include "ReportDefinition.h"
#include "data/Query.h"

#include <optional>
#include <stdexcept>

namespace r13 {

// The deboning filter is on and its start is later than its end. The window
// shows the message in a plain box; key 1 already holds the typed OPs.
class ErroPeriodoDesossa : public std::runtime_error {
public:
    ErroPeriodoDesossa() : std::runtime_error("Data Final maior do que a data Inicial !") {}
};

// The description of a family or a qualification code; nothing when the code
// is not in the system.
std::optional<QString> DescricaoFamilia(double codigo);
std::optional<QString> DescricaoHabilitacao(double codigo);

class ExecucaoR13 : public relatorios::ExecucaoCom<FiltrosR13> {
public:
    // The queries run on the module's main connection, like the key table.
    explicit ExecucaoR13(Versao versao);

    Versao versao() const { return m_versao; }

    // Everything up to the open statement; the report is then ready to be
    // laid out, its rows read as the pages are. Errors are exceptions
    // (ErroPeriodoDesossa, conversion and database messages).
    void Prepara(const FiltrosR13 &filtros) override;
    const FiltrosR13 &filtros() const override { return m_filtros; }

    engine::Report &definicao() override { return ppRelatorio; }
    // One table: the report's rows.
    std::vector<relatorios::TabelaRelatorio> tabelas() override;
    QStringList argumentos() const override;
    QString nome() const override { return Nome(m_versao); }
    QString titulo() const override { return Titulo(m_versao); }
    void fecha() override { m_fonteRelatorio.fecha(); }
    // "r13v7", "R13 - Mapeamento de Quartos Desossados (versão 7)"
    static QString Nome(Versao versao);
    static QString Titulo(Versao versao);

    // Rebuilds key 1 of CLAUSULA_IN, filtrarOP and listaOPFiltro from the
    // lines of the OP memo.
    void MontaFiltroOrdemProducao(const QStringList &linhas);

    data::Query Q_Relatorio;
    data::Query Q_Legenda;
    // The report's rows, read forward from Q_Relatorio.
    relatorios::FonteInstrucao &linhas() { return m_fonteRelatorio; }
    data::DataSet &cdsLegenda() { return Q_Legenda.dataSet(); }
    engine::Report ppRelatorio;
    ElementosR13 elementos; // of ppRelatorio, resolved when it is built

    // State of the last run.
    bool ImprimiDataEmissao = false;
    qint32 referencia_rastreabilidade = 0;
    qint16 filtrarOP = 0;
    QString listaOPFiltro;

private:
    void bindRelatorio();
    void bindLegenda();
    void leDataEmissao();
    void ppRelatorioBeforePrint();
    void preencheCabecalho();
    void ppSummaryBand1BeforePrint();

    Versao m_versao;
    FiltrosR13 m_filtros;
    relatorios::FonteInstrucao m_fonteRelatorio;
    relatorios::FonteDataSet m_fonteLegenda;
};

} // namespace r13
