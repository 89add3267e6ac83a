#pragma once
// One run of R20 (ExecucaoRelatorio.h) from a value of its filters, without widgets: the key lists of
// CLAUSULA_IN (keys 1 to 4, in this order of steps), the main rows, the entries of
// each OP section and the report definition with its events. The filter window
// and the command line fill a FiltrosR20 and call:
//
//     r20::ExecucaoR20 execucao;          // on the module's main connection
//     execucao.Prepara(filtros);          // steps 1 to 8; throws on a bad OP line
//     engine::PageModel paginas = engine::layoutReport(execucao.definicao());
//
// While the pages are laid out, the OP group's event re-runs both entries
// statements for every OP with the section's OP and production date.

#include "FiltrosR20.h"
#include "RelatorioR20.h"
#include "ReportDefinition.h"
#include "data/Query.h"
#include "reports/comum/ExecucaoRelatorio.h"
#include "reports/comum/FonteDataSet.h"
#include "reports/comum/FonteInstrucao.h"

#include <QElapsedTimer>
#include <QStringList>

namespace r20 {

// Key 1 from the typed OP lines: cleared, then every line that is not blank,
// converted to a whole number. A line that is not one stops with
// "'<line>' não é um valor inteiro válido."; the lines before it stay written.
void InsereOrdemProducao(const QStringList &linhas);

// True when the OP list counts as typed: its trimmed text is neither empty nor
// exactly "0".
bool TemOrdemDigitada(const QStringList &linhas);

// How many statements the entries sub-reports ran and how long they took.
struct EstatisticaEntradas {
    int consultas = 0;
    qint64 nanossegundos = 0;
};

class ExecucaoR20 : public relatorios::ExecucaoCom<FiltrosR20> {
public:
    ExecucaoR20();

    // Steps 1 to 8: keys 1 to 4, issue-date flag, main rows, entries of the
    // first OP. The filters are kept for the report's events.
    void Prepara(const FiltrosR20 &filtros) override;
    const FiltrosR20 &filtros() const override { return m_filtros; }

    engine::Report &definicao() override { return ppRelatorio; }
    // One table: the main rows, one per printed line.
    std::vector<relatorios::TabelaRelatorio> tabelas() override;
    QStringList argumentos() const override;
    QString nome() const override { return Nome(); }
    QString titulo() const override { return Titulo(); }
    std::unique_ptr<carimbo::SecaoSecundaria> secaoDoCarimbo() const override;
    static QString Nome() { return QStringLiteral("r20"); }
    static QString Titulo() { return QStringLiteral("R20 - Rastreabilidade - Sintese de Produção (Desossa)"); }
    void fecha() override { m_fonteRelatorio.fecha(); }

    engine::Report ppRelatorio;
    ElementosR20 elementos; // of ppRelatorio, resolved when it is built
    data::Query Q_Relatorio;
    // The report's rows, read forward from Q_Relatorio.
    relatorios::FonteInstrucao &linhas() { return m_fonteRelatorio; }
    data::Query Q_RelEntradas;
    data::Query Q_RelEntrTotalPorHabilit;

    // State of the last run, as the window keeps it.
    qint16 filtrarOrdemProducao = 0;
    qint16 filtrarDataProducao = 0;
    qint16 filtrarDataAbate = 0;
    qint16 filtrarTipoPeca = 0;
    qint16 filtrarDestino = 0;
    bool ImprimiDataEmissao = false;

    EstatisticaEntradas estatisticaEntradas;

    // Both entries statements for one OP section, as the OP group's event runs them.
    void AbreEntradas(double op, const QDate &dataProducao);
    // A statement of the caller's own with the entries the filters print (the
    // sub-report they choose), and it opened for one OP section as above: the
    // audit stamp reads them apart from the layout.
    void PreparaEntradasImpressas(data::Query &q) const;
    void AbreEntradas(data::Query &q, double op, const QDate &dataProducao) const;

private:
    void leDataEmissao();
    void InsereOrdensPeriodo();
    void InsereDestinos();
    void InsereTiposPeca();
    void InsereOrdensSemSaida();

    void ppRelatorioBeforePrint();
    void ppGroupHeaderBand3BeforeGenerate();
    void ppDetailBand2BeforePrint();

    FiltrosR20 m_filtros;
    relatorios::FonteInstrucao m_fonteRelatorio;
    relatorios::FonteDataSet m_fonteEntradas;
    relatorios::FonteDataSet m_fonteEntradasPorHabilitacao;
};

} // namespace r20
