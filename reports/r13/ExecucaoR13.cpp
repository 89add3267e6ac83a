/*
 * Prepares and drives one run of the report. The constructor ties the queries, the row sources and
 * the report definition together. Prepara stores the filters, rebuilds the production-order key,
 * checks the period, resolves the family and opens the row query. The rest happens during layout,
 * when the report's events fill the header and columns and the summary opens the legend query.
 * Those events read m_filtros and the state Prepara left behind, so Prepara has to come before the
 * layout.
 */
#include "ExecucaoR13.h"

#include "ArgumentosR13.h"
#include "InstrucoesR13.h"
#include "ListaOrdensProducao.h"
#include "RelatorioMapeamentoDesossa.h"
#include "TabelaR13.h"
#include "data/Global_Library.h"
#include "data/RotinasBanco.h"
#include "reports/comum/Logotipo.h"

namespace r13 {

// A null result counts as "not found", which is what makes the window's exit handler refuse the
// code; an empty but non-null description is still accepted.
std::optional<QString> DescricaoFamilia(double codigo)
{
    const QVariant d = BuscaValor(QStringLiteral("VELTO_PCP.FAMILIA"), QStringLiteral("DESCRICAO"),
                                  QStringLiteral("CODIGO_FAMILIA"), QString(), codigo);
    if (d.isNull())
        return std::nullopt;
    return d.toString();
}

std::optional<QString> DescricaoHabilitacao(double codigo)
{
    const QVariant d = BuscaValor(QStringLiteral("VELTO_PEC.DESTINO_ABATE"), QStringLiteral("DESCRICAO"),
                                  QStringLiteral("ID_DESTINO_ABATE"), QString(), codigo);
    if (d.isNull())
        return std::nullopt;
    return d.toString();
}

// Q_Relatorio and Q_Legenda are declared before the sources built on them, and that order must
// stay. The events capture this, so the run has to stay at the same address while its report is in
// use.
ExecucaoR13::ExecucaoR13(Versao versao)
    : Q_Relatorio(ConexaoPrincipal())
    , Q_Legenda(ConexaoPrincipal())
    , m_versao(versao)
    , m_fonteRelatorio(Q_Relatorio)
    , m_fonteLegenda(Q_Legenda.dataSet())
{
    Q_Relatorio.setSql(versao == Versao::V6 ? InstrucaoRelatorioV6() : InstrucaoRelatorio());
    Q_Legenda.setSql(InstrucaoLegenda());
    // The elements must exist before Legenda(elementos) can find the legend's report and give it
    // its source.
    elementos = MontaRelatorio(ppRelatorio, versao);
    ppRelatorio.source = &m_fonteRelatorio;
    Legenda(elementos).source = &m_fonteLegenda;
    ppRelatorio.beforePrint = [this] { ppRelatorioBeforePrint(); };
    ppRelatorio.summary.beforePrint = [this] { ppSummaryBand1BeforePrint(); };
}

// The columns follow the filters of the last Prepara, and the row pointer refers to a member of
// this run. Before any Prepara the default filters decide.
std::vector<relatorios::TabelaRelatorio> ExecucaoR13::tabelas()
{
    return {{QStringLiteral("Relatorio"), &m_fonteRelatorio, ColunasR13(m_filtros)}};
}

QString ExecucaoR13::Nome(Versao versao)
{
    return versao == Versao::V7 ? QStringLiteral("r13v7") : QStringLiteral("r13v6");
}

QString ExecucaoR13::Titulo(Versao versao)
{
    return QStringLiteral("R13 - Mapeamento de Quartos Desossados (versão %1)").arg(versao == Versao::V7 ? 7 : 6);
}

// Describes the filters last given to Prepara, not what a window shows now.
QStringList ExecucaoR13::argumentos() const
{
    return ArgumentosR13(m_versao, m_filtros);
}

void ExecucaoR13::MontaFiltroOrdemProducao(const QStringList &linhas)
{
    // Key 1 is written line by line: a bad line stops with the lines before it
    // already written.
    LimpaClausulaIn(1);
    // Flag and caption are reset before the lines are read, so a list that stops on a bad line
    // leaves the filter off and the caption empty.
    filtrarOP = 0;
    listaOPFiltro.clear();
    const ListaOrdensProducao lista = LeListaOrdensProducao(
        linhas.join(QLatin1Char('\n')), [](qint32 op) { InsereClausulaIn(1, QVariant(op)); });
    // The filter turns on only if at least one number was read: lines "101", "" and "102" give 1,
    // while only blank lines give 0.
    filtrarOP = lista.numeros.isEmpty() ? 0 : 1;
    listaOPFiltro = lista.legenda;
}

// The order of steps matters: binding needs filtrarOP and referencia_rastreabilidade, and both are
// settled before bindRelatorio runs.
void ExecucaoR13::Prepara(const FiltrosR13 &filtros)
{
    m_filtros = filtros;
    MontaFiltroOrdemProducao(filtros.ordensProducao);

    // Equal bounds pass: 10:00:00 to 10:00:00 is accepted, 10:00:01 to 10:00:00 is refused. With
    // the filter off the bounds are not compared.
    if (filtros.filtraDataDesossa && filtros.desossaInicial > filtros.desossaFinal)
        throw ErroPeriodoDesossa();

    // Only the family's quarter type reaches the queries; a family without one
    // stops the run with the conversion message.
    if (filtros.familia != 0) {
        const QVariant referencia =
            BuscaValor(QStringLiteral("VELTO_PCP.FAMILIA"), QStringLiteral("referencia_rastreabilidade"),
                       QStringLiteral("codigo_familia"), QString(), filtros.familia);
        if (!referencia.isNull())
            referencia_rastreabilidade = ParaInteiro(referencia.toString());
    } else {
        referencia_rastreabilidade = 0;
    }

    AjustaColunaCamara(elementos, filtros.exibeCamara);
    // Results of the last run are closed before new parameters are bound. The legend is only
    // closed here; the summary event opens it again.
    m_fonteRelatorio.fecha();
    Q_Legenda.close();
    bindRelatorio();
    m_fonteRelatorio.abre();
    leDataEmissao();
}

// Passes each optional filter as a 0/1 parameter next to its values, so the SQL text stays the
// same whichever filters are on. The dates are bound even when their flag is 0.
void ExecucaoR13::bindRelatorio()
{
    const FiltrosR13 &f = m_filtros;
    data::Query &q = Q_Relatorio;
    q.param(QStringLiteral("ID_LINHA_PRODUCAO")).setFloat(f.linha);
    // ORDENACAO is bound for version 7 only, as version 6 runs a different statement.
    if (m_versao == Versao::V7)
        q.param(QStringLiteral("ORDENACAO")).setFloat(f.ordenacao);
    q.param(QStringLiteral("REFERENCIA_RASTREABILIDADE")).setInteger(referencia_rastreabilidade);
    q.param(QStringLiteral("ID_DESTINO_ABATE")).setFloat(f.habilitacao);
    q.param(QStringLiteral("IMPRIME_CARCACA_SEQUESTRO")).setFloat(f.camarasSequestro ? 1 : 0);
    q.param(QStringLiteral("filtrar_data_desossa")).setInteger(f.filtraDataDesossa ? 1 : 0);
    q.param(QStringLiteral("DATA_INICIAL")).setDateTime(f.desossaInicial);
    q.param(QStringLiteral("DATA_FINAL")).setDateTime(f.desossaFinal);
    q.param(QStringLiteral("filtrar_data_abate")).setInteger(f.filtraDataAbate ? 1 : 0);
    q.param(QStringLiteral("DATA_ABATE")).setDate(f.dataAbate);
    q.param(QStringLiteral("DATA_ABATE_FINAL")).setDate(f.dataAbateFinal);
    q.param(QStringLiteral("FILTRAROP")).setInteger(filtrarOP);
}

// Repeats the filters of bindRelatorio, except the ordering, so that the legend covers the same
// selection as the rows. A filter added to one belongs in the other too.
void ExecucaoR13::bindLegenda()
{
    const FiltrosR13 &f = m_filtros;
    data::Query &q = Q_Legenda;
    q.param(QStringLiteral("REFERENCIA_RASTREABILIDADE")).setFloat(referencia_rastreabilidade);
    q.param(QStringLiteral("id_linha_producao")).setFloat(f.linha);
    q.param(QStringLiteral("ID_DESTINO_ABATE")).setFloat(f.habilitacao);
    q.param(QStringLiteral("IMPRIME_CARCACA_SEQUESTRO")).setFloat(f.camarasSequestro ? 1 : 0);
    q.param(QStringLiteral("filtrar_data_desossa")).setFloat(f.filtraDataDesossa ? 1 : 0);
    q.param(QStringLiteral("DATA_INICIAL")).setDateTime(f.desossaInicial);
    q.param(QStringLiteral("DATA_FINAL")).setDateTime(f.desossaFinal);
    q.param(QStringLiteral("filtrar_data_abate")).setFloat(f.filtraDataAbate ? 1 : 0);
    q.param(QStringLiteral("DATA_ABATE")).setDate(f.dataAbate);
    q.param(QStringLiteral("DATA_ABATE_FINAL")).setDate(f.dataAbateFinal);
    q.param(QStringLiteral("FILTRAROP")).setFloat(filtrarOP);
}

void ExecucaoR13::leDataEmissao()
{
    // The chosen line's company decides; no line, no row or any value but 1: off.
    ImprimiDataEmissao = false;
    const QVariant empresa = BuscaValor(QStringLiteral("VELTO_PCP.LINHA_PRODUCAO"), QStringLiteral("CODIGO_EMPRESA"),
                                        QStringLiteral("ID_LINHA_PRODUCAO"), QString(), m_filtros.linha);
    data::Query q(ConexaoPrincipal());
    q.setSql(InstrucaoDataEmissao());
    // A line without a company is looked up as company 0.
    q.param(QStringLiteral("codigo_empresa")).setFloat(empresa.isNull() ? 0 : empresa.toString().toDouble());
    q.open();
    if (!q.isEmpty()) {
        // Only the first column of the first row counts: 1 turns the date on, while 0, 2 or null
        // leave it off.
        const data::Field f = q.field(0);
        ImprimiDataEmissao = !f.isNull() && f.asFloat() == 1;
    }
}

// Applies the run's filters to the definition just before printing, so one definition can serve
// several runs: captions and columns are set again each time.
void ExecucaoR13::ppRelatorioBeforePrint()
{
    relatorios::CarregaLogotipoUmaVez(*elementos.logo);
    elementos.ordemProducao->caption = listaOPFiltro;
    AjustaColunasPesoHorario(elementos, m_filtros.exibePeso, m_filtros.exibeHorario);
    if (m_versao == Versao::V7)
        AjustaObservacao(elementos, m_filtros.observacao);
    // The page header shows the same filters on every page: filled once.
    preencheCabecalho();
}

// Hands the header a plain value with only what it shows, so filling it needs no access to the
// run. The issue-date switch comes from leDataEmissao, the rest from the filters.
void ExecucaoR13::preencheCabecalho()
{
    const FiltrosR13 &f = m_filtros;
    FiltrosCabecalho c;
    c.imprimeDataEmissao = ImprimiDataEmissao;
    c.familia = f.descricaoFamilia;
    c.habilitacao = f.descricaoHabilitacao;
    c.filtraDataAbate = f.filtraDataAbate;
    c.dataAbate = f.dataAbate;
    c.dataAbateFinal = f.dataAbateFinal;
    c.filtraDataDesossa = f.filtraDataDesossa;
    c.desossaInicial = f.desossaInicial;
    c.desossaFinal = f.desossaFinal;
    PreencheCabecalho(elementos, c);
}

void ExecucaoR13::ppSummaryBand1BeforePrint()
{
    engine::SubReport &legenda = *elementos.subLegenda;
    // Without the option the legend is neither queried nor printed.
    if (!m_filtros.exibeLegenda) {
        legenda.visible = false;
        return;
    }
    // Closed first so that a second layout of the same report binds and reads the legend again.
    Q_Legenda.close();
    bindLegenda();
    Q_Legenda.open();
    // An empty legend is hidden; setting the flag both ways also brings the legend back after a
    // run that had it off.
    legenda.visible = !cdsLegenda().isEmpty();
}

} // namespace r13
