/*
 * Prepares and drives a run of R20: it turns the filters into clause keys and parameters, opens
 * the main rows and supplies each OP section with its entries. The constructor ties statements,
 * row sources and report together once; Prepara then loads the data and must run before printing
 * or stamping. While printing, the report calls back into this object, which reopens the entries
 * for each OP. The clause keys are reached through free functions and outlive a single run, so
 * each one is emptied before it is filled.
 */
#include "ExecucaoR20.h"

#include "ArgumentosR20.h"
#include "EntradasCarimboR20.h"
#include "InstrucoesR20.h"
#include "RelatorioR20.h"
#include "TabelaR20.h"
#include "data/Global_Library.h"
#include "data/RotinasBanco.h"
#include "reports/comum/Logotipo.h"

#include <QElapsedTimer>
#include <stdexcept>

namespace r20 {

namespace {

// Date zero of the host system (30/12/1899), bound when there is no main row.
const QDate kDataZero(1899, 12, 30);

// Surrounding blanks are accepted, but "12a" or a number beyond 32 bits throws, with the line
// quoted as it was typed.
int paraInteiro(const QString &linha)
{
    bool ok = false;
    const int n = linha.trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' não é um valor inteiro válido.").arg(linha).toStdString());
    return n;
}

void defineTiposData(data::Query &q, std::initializer_list<const char *> colunas)
{
    for (const char *c : colunas)
        q.setFieldType(QString::fromLatin1(c), data::FieldType::DateTime);
}

} // namespace

// For a server day of 10 March, production runs from 10 to 10 March and slaughter from 9 to 9
// March; the other filters keep their defaults.
FiltrosR20 FiltrosIniciais(const QDate &diaServidor)
{
    FiltrosR20 f;
    f.dataInicio = f.dataFim = diaServidor;
    f.dataAbateInicio = f.dataAbateFim = diaServidor.addDays(-1);
    return f;
}

// The lines are judged as one text: blank lines or a lone "0" count as nothing typed, while "0"
// followed by "5" counts as typed and both numbers go into key 1.
bool TemOrdemDigitada(const QStringList &linhas)
{
    const QString texto = linhas.join(QLatin1Char('\n')).trimmed();
    return !texto.isEmpty() && texto != QLatin1String("0");
}

// Blank lines are skipped. A line that is not an integer throws out of Prepara, leaving in key 1
// the numbers inserted before it.
void InsereOrdemProducao(const QStringList &linhas)
{
    LimpaClausulaIn(1);
    for (const QString &linha : linhas)
        if (!linha.trimmed().isEmpty())
            InsereClausulaIn(1, QVariant(qint32(paraInteiro(linha))));
}

// The table points to this object's own row source, so it is usable only while the run exists.
std::vector<relatorios::TabelaRelatorio> ExecucaoR20::tabelas()
{
    return {{QStringLiteral("Relatorio"), &m_fonteRelatorio, ColunasR20()}};
}

// The section picks its statement from the current filters when it is created, so Prepara has to
// come first.
std::unique_ptr<carimbo::SecaoSecundaria> ExecucaoR20::secaoDoCarimbo() const
{
    return EntradasDoCarimbo(*this);
}

QStringList ExecucaoR20::argumentos() const
{
    return ArgumentosR20(m_filtros);
}

ExecucaoR20::ExecucaoR20()
    : Q_Relatorio(ConexaoPrincipal())
    , Q_RelEntradas(ConexaoPrincipal())
    , Q_RelEntrTotalPorHabilit(ConexaoPrincipal())
    , m_fonteRelatorio(Q_Relatorio)
    , m_fonteEntradas(Q_RelEntradas.dataSet())
    , m_fonteEntradasPorHabilitacao(Q_RelEntrTotalPorHabilit.dataSet())
{
    Q_Relatorio.setSql(InstrucaoRelatorio());
    Q_RelEntradas.setSql(InstrucaoRelEntradas());
    Q_RelEntrTotalPorHabilit.setSql(InstrucaoRelEntrTotalPorHabilit());
    // Columns that are expressions: the embedded database cannot tell they are dates.
    defineTiposData(Q_Relatorio, {"DATA_PRODUCAO"});
    defineTiposData(Q_RelEntradas, {"DATA_ABATE", "DATA_PRODUCAO"});
    defineTiposData(Q_RelEntrTotalPorHabilit, {"DATA_ABATE", "DATA_PRODUCAO"});

    // Has to precede the wiring below, which finds the sub-reports through these elements and the
    // group through the built definition.
    elementos = MontaRelatorio(ppRelatorio);
    ppRelatorio.source = &m_fonteRelatorio;
    SubRelEntradas(elementos).source = &m_fonteEntradas;
    SubRelEntrTotalPorHabilit(elementos).source = &m_fonteEntradasPorHabilitacao;
    // The handlers capture this, and the sources above are pointers to members, so the object must
    // stay at the same address after construction.
    ppRelatorio.beforePrint = [this] { ppRelatorioBeforePrint(); };
    ppRelatorio.group(QStringLiteral("ppGroup3"))->beforeGenerate = [this] { ppGroupHeaderBand3BeforeGenerate(); };
    SubRelEntradas(elementos).detail.beforePrint = [this] { ppDetailBand2BeforePrint(); };
}

// The order matters: the flags and keys set by the first steps are used by the later statements,
// and the entries need the first main row. Calling it again starts a new run on the same
// statements.
void ExecucaoR20::Prepara(const FiltrosR20 &filtros)
{
    m_filtros = filtros;
    filtrarDataProducao = filtros.filtrarDataProducao ? 1 : 0;
    filtrarDataAbate = filtros.filtrarDataAbate ? 1 : 0;

    // 1. Key 1, typed OPs.
    if (TemOrdemDigitada(filtros.ordensProducao)) {
        // Filled before the flag is set; the flag then makes InsereOrdensPeriodo keep the typed
        // list instead of replacing it.
        InsereOrdemProducao(filtros.ordensProducao);
        filtrarOrdemProducao = 1;
    } else {
        LimpaClausulaIn(1);
        filtrarOrdemProducao = 0;
    }
    // 2. Issue-date flag.
    leDataEmissao();
    // 3. Key 1, OPs of the period.
    InsereOrdensPeriodo();
    // 4. Key 3.
    InsereDestinos();
    // 5. Key 2.
    InsereTiposPeca();
    // 6. Key 4.
    if (filtros.opsSemSaida)
        InsereOrdensSemSaida();
    else
        LimpaClausulaIn(4); // no OPs of an earlier run
    // 7. Main rows.
    m_fonteRelatorio.fecha();
    data::Query &q = Q_Relatorio;
    // The dates are bound even when their filter is off; the 0 or 1 flags go to the statement
    // beside them.
    q.param(QStringLiteral("CODIGO_PRODUTO")).setFloat(filtros.produto);
    q.param(QStringLiteral("ID_LINHA_PRODUCAO")).setFloat(filtros.linha);
    q.param(QStringLiteral("filtrar_data_producao")).setInteger(filtrarDataProducao);
    q.param(QStringLiteral("data_inicial")).setDate(filtros.dataInicio);
    q.param(QStringLiteral("data_final")).setDate(filtros.dataFim);
    q.param(QStringLiteral("filtrar_data_abate")).setInteger(filtrarDataAbate);
    q.param(QStringLiteral("data_abate_inicial")).setDate(filtros.dataAbateInicio);
    q.param(QStringLiteral("data_abate_final")).setDate(filtros.dataAbateFim);
    q.param(QStringLiteral("filtrar_tipo_peca")).setInteger(filtrarTipoPeca);
    q.param(QStringLiteral("filtrar_destino")).setInteger(filtrarDestino);
    m_fonteRelatorio.abre();
    // 8. Entries of the first OP.
    estatisticaEntradas = {};
    // The first OP is opened here, ahead of printing. With no main row, OP 0 and kDataZero are
    // bound instead, so both entry statements are still opened.
    Q_RelEntradas.close();
    Q_RelEntrTotalPorHabilit.close();
    if (m_fonteRelatorio.vazia())
        AbreEntradas(0, kDataZero);
    else
        AbreEntradas(ppRelatorio.value(0, QStringLiteral("OP")).toDouble(),
                     ppRelatorio.value(0, QStringLiteral("DATA_PRODUCAO")).toDate());
}

// The flag stays off when the company has no row, or when the field is null or differs from 1.
void ExecucaoR20::leDataEmissao()
{
    ImprimiDataEmissao = false;
    data::Query q(ConexaoPrincipal());
    q.setSql(InstrucaoDataEmissao());
    q.param(QStringLiteral("CODIGO_EMPRESA")).setFloat(EmpresaAtual().toDouble());
    q.open();
    if (!q.isEmpty()) {
        const data::Field f = q.field(0);
        ImprimiDataEmissao = !f.isNull() && f.asFloat() == 1;
    }
}

// Fills key 1 with the OPs found for the line and the dates, unless typed OPs already hold it. If
// none is found, key 1 stays empty.
void ExecucaoR20::InsereOrdensPeriodo()
{
    if (filtrarOrdemProducao != 0)
        return;
    filtrarOrdemProducao = 1;
    data::Query q(ConexaoPrincipal());
    q.setSql(InstrucaoOrdensPeriodo());
    q.param(QStringLiteral("id_linha_producao")).setFloat(m_filtros.linha);
    q.param(QStringLiteral("filtrar_data_producao")).setInteger(filtrarDataProducao);
    q.param(QStringLiteral("data_producao_inicial")).setDate(m_filtros.dataInicio);
    q.param(QStringLiteral("data_producao_final")).setDate(m_filtros.dataFim);
    q.param(QStringLiteral("filtrar_data_abate")).setInteger(filtrarDataAbate);
    q.param(QStringLiteral("data_abate_inicial")).setDate(m_filtros.dataAbateInicio);
    q.param(QStringLiteral("data_abate_final")).setDate(m_filtros.dataAbateFim);
    q.open();
    LimpaClausulaIn(1);
    for (q.first(); !q.eof(); q.next())
        InsereClausulaIn(1, QVariant(q.field(0).asFloat()));
}

// The flag is raised only by a destination that is not blank, so a list of blank lines filters
// nothing. The text goes into key 3 as given, without trimming.
void ExecucaoR20::InsereDestinos()
{
    LimpaClausulaIn(3);
    filtrarDestino = 0;
    for (const QString &linha : m_filtros.destinos) {
        if (linha.trimmed().isEmpty())
            continue;
        InsereClausulaIn(3, QVariant(linha));
        filtrarDestino = 1;
    }
}

void ExecucaoR20::InsereTiposPeca()
{
    LimpaClausulaIn(2);
    filtrarTipoPeca = 0;
    // The numbers are the values key 2 receives: rear and front marked put 1 and 3 there and raise
    // the flag. With no piece marked, key 2 is empty and the flag is 0.
    const std::pair<bool, int> tipos[] = {{m_filtros.traseiro, 1}, {m_filtros.pontaAgulha, 2}, {m_filtros.dianteiro, 3}};
    for (const auto &[marcado, referencia] : tipos) {
        if (!marcado)
            continue;
        InsereClausulaIn(2, QVariant(qint32(referencia)));
        filtrarTipoPeca = 1;
    }
}

// Runs only when the filter asks for OPs without output; otherwise Prepara just empties key 4.
void ExecucaoR20::InsereOrdensSemSaida()
{
    data::Query q(ConexaoPrincipal());
    q.setSql(InstrucaoEntradasSemSaidas());
    q.param(QStringLiteral("CODIGO_PRODUTO")).setFloat(m_filtros.produto);
    q.param(QStringLiteral("ID_LINHA_PRODUCAO")).setFloat(m_filtros.linha);
    q.param(QStringLiteral("FILTRAR_DATA_ABATE")).setInteger(filtrarDataAbate);
    q.param(QStringLiteral("DATA_ABATE_INICIAL")).setDate(m_filtros.dataAbateInicio);
    q.param(QStringLiteral("DATA_ABATE_FINAL")).setDate(m_filtros.dataAbateFim);
    q.param(QStringLiteral("DATA_INICIAL")).setDate(m_filtros.dataInicio);
    q.param(QStringLiteral("DATA_FINAL")).setDate(m_filtros.dataFim);
    q.open();
    LimpaClausulaIn(4);
    for (q.first(); !q.eof(); q.next())
        InsereClausulaIn(4, QVariant(q.field(0).asFloat()));
}

// Opens both entry statements, whichever sub-report will print, so each call adds 2 to the query
// count; the count and the time start from zero in every Prepara.
void ExecucaoR20::AbreEntradas(double op, const QDate &dataProducao)
{
    QElapsedTimer relogio;
    relogio.start();
    for (data::Query *q : {&Q_RelEntradas, &Q_RelEntrTotalPorHabilit}) {
        AbreEntradas(*q, op, dataProducao);
        ++estatisticaEntradas.consultas;
    }
    estatisticaEntradas.nanossegundos += relogio.nsecsElapsed();
}

// Chooses by the flag that also selects the printed sub-report, so the stamp covers the same
// entries. It only sets the statement up; AbreEntradas binds and opens it.
void ExecucaoR20::PreparaEntradasImpressas(data::Query &q) const
{
    q.setSql(m_filtros.agruparPorHabilitacao ? InstrucaoRelEntrTotalPorHabilit() : InstrucaoRelEntradas());
    defineTiposData(q, {"DATA_ABATE", "DATA_PRODUCAO"});
}

// Works on the query it is given, so the report's statements and the stamp's own get identical
// parameters. It relies on the slaughter-date and destination flags computed by Prepara.
void ExecucaoR20::AbreEntradas(data::Query &q, double op, const QDate &dataProducao) const
{
    // Closed first because the same statement is reopened with new values for each OP.
    q.close();
    q.param(QStringLiteral("ID_LINHA_PRODUCAO")).setFloat(m_filtros.linha);
    q.param(QStringLiteral("AGRUPAR_HABILITACAO")).setFloat(m_filtros.agruparPorHabilitacao ? 1 : 0);
    q.param(QStringLiteral("FILTRAR_DATA_ABATE")).setInteger(filtrarDataAbate);
    q.param(QStringLiteral("DATA_ABATE_INICIAL")).setDate(m_filtros.dataAbateInicio);
    q.param(QStringLiteral("DATA_ABATE_FINAL")).setDate(m_filtros.dataAbateFim);
    q.param(QStringLiteral("FILTRAR_DESTINO")).setInteger(filtrarDestino);
    q.param(QStringLiteral("ID_TABELA_PCP")).setFloat(op);
    q.param(QStringLiteral("DATA_PRODUCAO")).setDate(dataProducao);
    q.param(QStringLiteral("CODIGO_PRODUTO")).setFloat(m_filtros.produto);
    q.open();
}

// Applies the filters of the last Prepara at print time, so the definition built in the
// constructor serves runs with different filters.
void ExecucaoR20::ppRelatorioBeforePrint()
{
    relatorios::CarregaLogotipoUmaVez(*elementos.logo);
    PreencheFiltros(elementos, m_filtros, ImprimiDataEmissao);
    EscolheSubRelatorio(elementos, m_filtros.agruparPorHabilitacao);
}

// Reads OP and production date from the current main row and loads their entries before the group
// header is generated; without this the section would show the entries of the OP opened before.
void ExecucaoR20::ppGroupHeaderBand3BeforeGenerate()
{
    AbreEntradas(ppRelatorio.value(QStringLiteral("OP")).toDouble(),
                 ppRelatorio.value(QStringLiteral("DATA_PRODUCAO")).toDate());
}

// Runs for each entry of the ungrouped sub-report, since the font adjustment depends on that row's
// own description.
void ExecucaoR20::ppDetailBand2BeforePrint()
{
    AjustaFonteDescricao(elementos, SubRelEntradas(elementos).value(QStringLiteral("DESCRICAO")).toString());
}

} // namespace r20
