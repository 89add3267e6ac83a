// The R20 report definition laid out over rows held in memory: sections per OP,
// repeated qualification headings, the footer with and without signatures, the
// two entries sub-reports, and the report without rows.

#include "Layout.h"
#include "MemoryRowSource.h"
#include "RelatorioR20.h"
#include "../engine/EngineTestUtil.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The order has to match the values saida() passes to addRow, which carry no names: 15 columns, 15
// values. A column added here needs its value at the same position there.
const QStringList kCampos = {"OP", "DATA_PRODUCAO", "PRIORIDADE", "HABILITACAO", "DESTINO", "CODIGO_PRODUTO",
                             "DESCRICAO_PRODUTO", "CODIGO_RASTREABILIDADE", "QUANTIDADE", "VOLUME", "PESO",
                             "CONSERVACAO", "SIF", "PROCESSO", "NOME_USUARIO"};
// Shared by the two entries sources, entradas and porHabilitacao, so entrada() can fill either
// one. Its ten values follow this order.
const QStringList kCamposEntradas = {"DESCRICAO", "OP", "RASTREABILIDADE", "DATA_ABATE", "DATA_PRODUCAO",
                                     "CERTIFICADO_SANITARIO", "TOTAL", "PESO", "SIF", "HABILITACAO"};

// A complete report wired to in-memory rows. The report keeps pointers to the member sources and
// the hooks capture this, so an instance has to stay where it was built: a copy would go on
// reading the rows and filters of the first one.
struct Relatorio {
    Report pp;
    MemoryRowSource principal{kCampos};
    MemoryRowSource entradas{kCamposEntradas};
    MemoryRowSource porHabilitacao{kCamposEntradas};
    r20::FiltrosR20 filtros = r20::FiltrosIniciais(QDate(2026, 3, 10));
    // Collects the OP seen each time ppGroup3 is about to be generated, so a test can check how
    // often and in what order the per-OP lookup of entries would run.
    QList<double> opsConsultadas;
    r20::ElementosR20 el;

    // MontaRelatorio has to run first: it fills el, from which both sub-reports are then reached,
    // and creates the group looked up by name below.
    Relatorio()
    {
        el = r20::MontaRelatorio(pp);
        pp.source = &principal;
        r20::SubRelEntradas(el).source = &entradas;
        r20::SubRelEntrTotalPorHabilit(el).source = &porHabilitacao;
        // Filters are read when the layout starts, not when the fixture is built. A test may
        // therefore change filtros after construction, and again between two layouts of the same
        // report.
        pp.beforePrint = [this] {
            r20::PreencheFiltros(el, filtros, true);
            r20::EscolheSubRelatorio(el, filtros.agruparPorHabilitacao);
        };
        pp.group("ppGroup3")->beforeGenerate = [this] { opsConsultadas << pp.value("OP").toDouble(); };
        // Runs per detail row because the font size depends on that row's description. TRASEIRO,
        // with 8 characters, stays at 8 points; PONTA DE AGULHA, with 15, drops to 6 and may wrap
        // into two printed lines.
        r20::SubRelEntradas(el).detail.beforePrint = [this] {
            r20::AjustaFonteDescricao(el, r20::SubRelEntradas(el).value("DESCRICAO").toString());
        };
    }
    // Adds one output row; dia is a day of March 2026. Rows print in the order added, so a test
    // sets the group breaks by the order of its calls. The defaults give each row 10 pieces, 1
    // volume and a weight of 20, from which the expected totals follow.
    void saida(int op, int dia, int prioridade, const char *habilitacao, const char *destino, int produto,
               double quantidade = 10, double volume = 1, double peso = 20)
    {
        principal.addRow({op, QDate(2026, 3, dia), prioridade, habilitacao, destino, produto,
                          QStringLiteral("PRODUTO %1").arg(produto), "BR1234-090326", quantidade, volume, peso,
                          "RESFRIADO", "Serviço de Inspeção Federal - SIF 1234", "Rastreabilidade", "TESTE"});
    }
    // Adds one entries row to the chosen source. Its OP is fixed at 1 even when the report prints
    // OP 100, as the fixture does not tie entries to the current OP; tests should not read that
    // column as a link.
    void entrada(MemoryRowSource &s, const char *descricao, int total, double peso, const char *habilitacao = "UE")
    {
        s.addRow({descricao, 1, "BR1234-090326", QDate(2026, 3, 9), QDate(2026, 3, 10), "CSN 1", total, peso, "1234",
                  habilitacao});
    }
};

// One printed text with its position. The strings are copies, so a result outlives the temporary
// PageModel that several tests pass straight to textos(). Positions are in millimetres and tamanho
// in points.
struct Texto {
    int pagina;
    QString elemento, texto;
    QRectF caixa;
    float tamanho;
};

// Flattens the pages in order, keeping the order of items within each page and dropping primitives
// that are not text. The list comparisons in the tests rely on that order.
std::vector<Texto> textos(const PageModel &m)
{
    std::vector<Texto> out;
    for (int p = 0; p < m.pageCount(); ++p)
        for (const Primitive &i : m.pages[size_t(p)].items)
            if (i.kind == PrimitiveKind::Text)
                out.push_back({p, m.elementName(i), m.pages[size_t(p)].textOf(i).toString(), i.box, i.fontSize});
    return out;
}

// Texts printed by one element, in layout order; a negative pagina means the whole report. A memo
// yields one entry per printed line, and an element that printed nothing yields an empty list.
QStringList doElemento(const std::vector<Texto> &t, const QString &elemento, int pagina = -1)
{
    QStringList out;
    for (const Texto &x : t)
        if (x.elemento == elemento && (pagina < 0 || x.pagina == pagina))
            out << x.texto;
    return out;
}

// Zero-based page of the first match, or -1 when the text was not printed, which fails a
// comparison with any real page.
int paginaDe(const std::vector<Texto> &t, const QString &elemento, const QString &texto)
{
    for (const Texto &x : t)
        if (x.elemento == elemento && x.texto == texto)
            return x.pagina;
    return -1;
}

} // namespace

// Three OPs of one row each. Sharing the same qualification and destination, they can be split
// into pages by nothing but the change of OP.
TEST(LayoutR20, CadaOpComecaEmNovaPaginaEConsultaSuasEntradas)
{
    Relatorio r;
    r.saida(100, 10, 0, "MI", "MERCADO INTERNO", 2001);
    r.saida(200, 10, 0, "MI", "MERCADO INTERNO", 3001);
    // Zero quantity, volume and weight: the OP still gets its own page and prints zero totals
    // instead of being skipped.
    r.saida(300, 10, 0, "MI", "MERCADO INTERNO", 2001, 0, 0, 0);
    r.entrada(r.entradas, "TRASEIRO", 3, 300);
    const PageModel m = layoutReport(r.pp);
    const auto t = textos(m);
    ASSERT_EQ(m.pageCount(), 3);
    EXPECT_EQ(paginaDe(t, "ppDBText11", "100"), 0);
    EXPECT_EQ(paginaDe(t, "ppDBText11", "200"), 1);
    EXPECT_EQ(paginaDe(t, "ppDBText11", "300"), 2);
    EXPECT_EQ(r.opsConsultadas, QList<double>({100, 200, 300}));
    // Every page has its header and footer; the OP totals restart per OP.
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(doElemento(t, "ppLabel25", p), QStringList({"R20"}));
        // The loop counts pages from 0 while the printed number starts at 1.
        EXPECT_EQ(doElemento(t, "ppSystemVariable2", p), QStringList({QString::number(p + 1)}));
    }
    // The weight total, with a decimal comma and three places. If it carried over from one OP to
    // the next, the second value would be 40,000.
    EXPECT_EQ(doElemento(t, "ppDBCalc10"), QStringList({"20,000", "20,000", "0,000"}));
    EXPECT_EQ(doElemento(t, "ppDBCalc8"), QStringList({"10", "10", "0"}));
}

// The rows form three runs, MI, União Europeia and MI again. The second MI run must open its own
// heading and total instead of being merged with the first.
TEST(LayoutR20, HabilitacaoQueVoltaNaMesmaOpRepeteCabecalhoETotais)
{
    Relatorio r;
    r.saida(100, 10, 0, "MI", "MERCADO INTERNO", 2001, 5, 1, 10);
    r.saida(100, 10, 0, "MI", "MERCADO INTERNO", 2002, 6, 2, 11);
    r.saida(100, 10, 1, "União Europeia", "ITÁLIA", 2001, 7, 3, 12);
    r.saida(100, 11, 0, "MI", "MERCADO INTERNO", 2001, 8, 4, 13);
    const auto t = textos(layoutReport(r.pp));
    EXPECT_EQ(doElemento(t, "ppDBText4"), QStringList({"MI", "União Europeia", "MI"}));
    EXPECT_EQ(doElemento(t, "ppLabel3").size(), 3);
    // Pieces per run: 5 + 6 = 11, then 7, then 8. A merge by name would give 19 for MI. Volumes
    // and weights below follow the same split: 1 + 2 = 3 and 10 + 11 = 21 for the first run.
    EXPECT_EQ(doElemento(t, "ppDBCalc3"), QStringList({"11", "7", "8"}));
    EXPECT_EQ(doElemento(t, "ppDBCalc1"), QStringList({"3", "3", "4"}));
    EXPECT_EQ(doElemento(t, "ppDBCalc2"), QStringList({"21,000", "12,000", "13,000"}));
    // The OP total spans the three runs: 21 + 12 + 13 = 46.
    EXPECT_EQ(doElemento(t, "ppDBCalc10"), QStringList({"46,000"}));
    // Column titles once per OP, under the entries.
    EXPECT_EQ(doElemento(t, "ppLabel19"), QStringList({"Rastreabilidade"}));
}

// Lays out the same row with and without signatures and compares where the rest of the footer
// lands. Hiding the signatures must remove their text without pulling the remaining lines up or
// down.
TEST(LayoutR20, AssinaturasOcultasMantemAAlturaDoRodape)
{
    std::map<bool, std::vector<Texto>> porCaso;
    for (bool assinaturas : {true, false}) {
        Relatorio r;
        r.filtros.assinaturas = assinaturas;
        r.saida(100, 10, 0, "MI", "MERCADO INTERNO", 2001);
        porCaso[assinaturas] = textos(layoutReport(r.pp));
    }
    EXPECT_EQ(doElemento(porCaso[true], "ppLabelAssinatura1"), QStringList({"Inspetor da Rastreabilidade"}));
    EXPECT_EQ(doElemento(porCaso[true], "ppLabelAssinatura2"), QStringList({"Supervisor da Rastreabilidade"}));
    EXPECT_TRUE(doElemento(porCaso[false], "ppLabelAssinatura1").isEmpty());
    EXPECT_TRUE(doElemento(porCaso[false], "ppLabelAssinatura2").isEmpty());
    // Top of the first match, or -1 when the element did not print. The check for a positive value
    // below is needed because two missing elements would otherwise compare equal at -1.
    auto topo = [](const std::vector<Texto> &t, const char *elemento) {
        for (const Texto &x : t)
            if (x.elemento == QLatin1String(elemento))
                return x.caixa.top();
        return -1.0;
    };
    for (const char *e : {"ppLabel21", "ppNomeUsuario", "ppSystemVariable2", "ppLabelEmissao"}) {
        SCOPED_TRACE(e);
        EXPECT_GT(topo(porCaso[true], e), 0);
        EXPECT_DOUBLE_EQ(topo(porCaso[true], e), topo(porCaso[false], e));
    }
    // The footer sits at the bottom margin: 297 - 12.7 - 24.08 + 19.82.
    EXPECT_NEAR(topo(porCaso[false], "ppLabel21"), 297 - 12.7 - 24.08 + 19.82, 0.01);
}

// Both sources hold rows in both runs, so a sub-report that stays absent was switched off by the
// filter and not merely empty.
TEST(LayoutR20, SoUmSubRelatorioDeEntradasPorVez)
{
    for (bool agrupar : {false, true}) {
        SCOPED_TRACE(agrupar ? "agrupado" : "simples");
        Relatorio r;
        r.filtros.agruparPorHabilitacao = agrupar;
        r.saida(100, 10, 0, "MI", "MERCADO INTERNO", 2001);
        r.entrada(r.entradas, "PONTA DE AGULHA", 2, 50);
        r.entrada(r.entradas, "TRASEIRO", 3, 300);
        r.entrada(r.porHabilitacao, "TRASEIRO", 3, 300, "UE");
        r.entrada(r.porHabilitacao, "TRASEIRO", 1, 100, "CHI");
        r.entrada(r.porHabilitacao, "TRASEIRO MATURADO", 2, 200, "UE");
        const auto t = textos(layoutReport(r.pp));
        EXPECT_EQ(doElemento(t, "ppLabel12").size(), agrupar ? 0 : 1);
        EXPECT_EQ(doElemento(t, "ppLabel45").size(), agrupar ? 1 : 0);
        if (agrupar) {
            // The qualification prints on each row, in row order, while totals break on the
            // description: TRASEIRO adds UE and CHI, 3 + 1 = 4 pieces and 300 + 100 = 400, and
            // TRASEIRO MATURADO stands alone with 2 and 200.
            EXPECT_EQ(doElemento(t, "ppDBText45"), QStringList({"UE", "CHI", "UE"}));
            EXPECT_EQ(doElemento(t, "ppDBCalc4"), QStringList({"4", "2"}));
            EXPECT_EQ(doElemento(t, "ppDBCalc5"), QStringList({"400,000", "200,000"}));
            EXPECT_EQ(doElemento(t, "ppLabel27"), QStringList({"TOTAL GERAL"}));
            EXPECT_EQ(doElemento(t, "ppDBCalc6"), QStringList({"6"}));
            EXPECT_EQ(doElemento(t, "ppDBCalc7"), QStringList({"600,000"}));
        } else {
            // The plain list has a single total over its two rows: 2 + 3 = 5 pieces and 50 + 300 =
            // 350.
            EXPECT_EQ(doElemento(t, "ppDBCalc11"), QStringList({"5"}));
            EXPECT_EQ(doElemento(t, "ppDBCalc12"), QStringList({"350,000"}));
            EXPECT_TRUE(doElemento(t, "ppLabel27").isEmpty());
            // Descriptions longer than 10 characters print at 6 points.
            for (const Texto &x : t)
                if (x.elemento == QLatin1String("ppDBMemoDescricaoMP"))
                    EXPECT_EQ(x.tamanho, x.texto.startsWith("PONTA") || x.texto.startsWith("AGULHA") ? 6.f : 8.f)
                        << x.texto.toStdString();
        }
        // The column titles of the outputs come right under the entries.
        double fimEntradas = 0, titulos = 0;
        // Takes the bottom of the last total of whichever sub-report is active and the top of the
        // output titles. Both start at 0, so titles that never printed fail the first comparison
        // below.
        for (const Texto &x : t) {
            if (x.elemento == QLatin1String(agrupar ? "ppDBCalc7" : "ppDBCalc12"))
                fimEntradas = x.caixa.bottom();
            if (x.elemento == QLatin1String("ppLabel1"))
                titulos = x.caixa.top();
        }
        EXPECT_GT(titulos, fimEntradas);
        // Less than 10 mm may separate them. A switched-off sub-report that still kept its height
        // could open a wider gap.
        EXPECT_LT(titulos - fimEntradas, 10);
    }
}

// One report is laid out three times with different filters. The header must be rebuilt on each
// pass, with nothing left over from the previous one.
TEST(LayoutR20, CabecalhoMostraOsFiltros)
{
    Relatorio r;
    r.filtros.textoLinha = "1 - DESOSSA A";
    // The initial filters for 10 March place the slaughter range on the day before, 9 March, so
    // switching this flag on is enough to print it.
    r.filtros.filtrarDataAbate = true;
    // The empty entry is dropped and the padded one trimmed before joining, which gives "101,
    // 205".
    r.filtros.ordensProducao = {"101", "", " 205 "};
    r.filtros.destinos = {"UE"};
    r.filtros.pontaAgulha = false;
    r.filtros.produto = 2001;
    r.filtros.textoProduto = "2001";
    r.filtros.descricaoProduto = "PICANHA";
    r.saida(100, 10, 0, "MI", "MERCADO INTERNO", 2001);
    const auto t = textos(layoutReport(r.pp));
    EXPECT_EQ(doElemento(t, "ppLabel20"), QStringList({"Linha de Produção: 1 - DESOSSA A"}));
    EXPECT_EQ(doElemento(t, "ppLabel24"),
              QStringList({"Data Produção: 10/03/2026 A 10/03/2026   Data Abate: 09/03/2026 A 09/03/2026"}));
    EXPECT_EQ(doElemento(t, "ppLabel16"), QStringList({"Ordem Produção: 101, 205"}));
    EXPECT_EQ(doElemento(t, "pplbldestino"), QStringList({"Destino: UE"}));
    EXPECT_EQ(doElemento(t, "pplblTipoPeca"), QStringList({"Tipo Peça:  Traseiro /  Dianteiro"}));
    EXPECT_EQ(doElemento(t, "ppLblProduto"), QStringList({"Produto: 2001 - PICANHA"}));
    EXPECT_TRUE(doElemento(t, "ppLabel22").isEmpty()); // no observation box

    // Starts again from the initial values so that the orders, destinations and product set above
    // do not leak into the second layout.
    r.filtros = r20::FiltrosIniciais(QDate(2026, 3, 10));
    // With the production range off, the three spaces that separate the two ranges remain in front
    // of the slaughter range, and the expected text includes them.
    r.filtros.filtrarDataProducao = false;
    r.filtros.filtrarDataAbate = true;
    // With no piece type chosen the label prints alone, with its trailing space; there is no "all"
    // text as for orders, destinations and products.
    r.filtros.traseiro = r.filtros.pontaAgulha = r.filtros.dianteiro = false;
    // The blank middle line produces no text primitive, so two entries are expected from three
    // lines.
    r.filtros.observacao = "Primeira linha.\n\nTerceira linha.";
    const auto t2 = textos(layoutReport(r.pp));
    EXPECT_EQ(doElemento(t2, "ppLabel24"), QStringList({"   Data Abate: 09/03/2026 A 09/03/2026"}));
    EXPECT_EQ(doElemento(t2, "ppLabel16"), QStringList({"Ordem Produção: <Todas>"}));
    EXPECT_EQ(doElemento(t2, "pplbldestino"), QStringList({"Destino: <Todos>"}));
    EXPECT_EQ(doElemento(t2, "pplblTipoPeca"), QStringList({"Tipo Peça: "}));
    EXPECT_EQ(doElemento(t2, "ppLblProduto"), QStringList({"Produto: <Todos>"}));
    EXPECT_EQ(doElemento(t2, "ppLabel22"), QStringList({"Observação"}));
    EXPECT_EQ(doElemento(t2, "ppMemoObservacao"), QStringList({"Primeira linha.", "Terceira linha."}));

    // An observation made of spaces and line breaks counts as empty, and the whole box with its
    // title goes away.
    r.filtros.observacao = "   \n  ";
    EXPECT_TRUE(doElemento(textos(layoutReport(r.pp)), "ppLabel22").isEmpty());
}

// OP 100 has more rows than one page holds and must flow onto a second, while OP 200 still starts
// on a page of its own: three pages in total.
TEST(LayoutR20, OpLongaContinuaNaPaginaSeguinte)
{
    Relatorio r;
    // Products 2000 to 2069 identify the first and last row by page. At the default weight of 20
    // the OP totals 70 x 20 = 1400, printed as 1.400,000 beside the last rows on the second page.
    for (int i = 0; i < 70; ++i)
        r.saida(100, 10, 0, "MI", "MERCADO INTERNO", 2000 + i);
    r.saida(200, 10, 0, "MI", "MERCADO INTERNO", 3001);
    // Twelve entries, half with the long description, take up room above the output rows on the
    // first page.
    for (int i = 0; i < 12; ++i)
        r.entrada(r.entradas, i % 2 ? "TRASEIRO" : "PONTA DE AGULHA", i + 1, 10.0 * (i + 1));
    const PageModel m = layoutReport(r.pp);
    const auto t = textos(m);
    ASSERT_EQ(m.pageCount(), 3);
    EXPECT_EQ(paginaDe(t, "ppDBText25", "2000"), 0);
    EXPECT_EQ(paginaDe(t, "ppDBText25", "2069"), 1);
    EXPECT_EQ(paginaDe(t, "ppDBCalc10", "1.400,000"), 1);
    EXPECT_EQ(paginaDe(t, "ppDBText25", "3001"), 2);
    EXPECT_EQ(doElemento(t, "ppLabel25", 1), QStringList({"R20"}));
    EXPECT_EQ(doElemento(t, "ppSystemVariableEmissao", 1).size(), 1);
    // The column titles open the OP; its continuation goes on with the rows.
    EXPECT_EQ(doElemento(t, "ppLabel19", 1), QStringList());
}

// An empty source still yields one page, so the model is never without pages, but not even the
// header labels print and the OP hook does not fire.
TEST(LayoutR20, SemLinhasUmaPaginaEmBranco)
{
    Relatorio r;
    const PageModel m = layoutReport(r.pp);
    ASSERT_EQ(m.pageCount(), 1);
    EXPECT_TRUE(textos(m).empty());
    EXPECT_TRUE(r.opsConsultadas.isEmpty());
}

// Every value cell of R20 at the widest value it plausibly holds: a row of an
// OP at 99,999 boxes and 999,999.999 kg, the totals at a quarter of a large
// plant (1,092,000 pieces, 76.5 million kg). Each prints whole inside its box,
// smaller where it must, never below the smallest size and never cut.
TEST(LayoutR20, ValoresDeUmTrimestreCabemInteirosNaCelula)
{
    // No rows and no layout are needed here: each cell of the definition is tested directly with a
    // given value.
    Report pp;
    const r20::ElementosR20 el = r20::MontaRelatorio(pp);
    // The report is part of the case because elements are looked up by name in the report that
    // owns them, and the entries cells belong to the sub-reports.
    struct Caso {
        Report *relatorio;
        const char *celula;
        double valor;
        const char *texto;
    };
    Report *entradas = &r20::SubRelEntradas(el), *porHabilitacao = &r20::SubRelEntrTotalPorHabilit(el);
    // Counts are expected with thousand separators and no decimals, weights with three places
    // after a comma, so the weight cells carry the longest texts.
    const Caso casos[] = {
        {&pp, "ppDBText5", 99999, "99.999"},
        {&pp, "ppDBText8", 99999, "99.999"},
        {&pp, "ppDBText9", 999999.999, "999.999,999"},
        {&pp, "ppDBCalc3", 1092000, "1.092.000"},
        {&pp, "ppDBCalc1", 1092000, "1.092.000"},
        {&pp, "ppDBCalc2", 76543210.987, "76.543.210,987"},
        {&pp, "ppDBCalc8", 1092000, "1.092.000"},
        {&pp, "ppDBCalc9", 1092000, "1.092.000"},
        {&pp, "ppDBCalc10", 76543210.987, "76.543.210,987"},
        {entradas, "ppDBText14", 99999, "99.999"},
        {entradas, "ppDBText18", 999999.999, "999.999,999"},
        {entradas, "ppDBCalc11", 1092000, "1.092.000"},
        {entradas, "ppDBCalc12", 76543210.987, "76.543.210,987"},
        {porHabilitacao, "ppDBText43", 99999, "99.999"},
        {porHabilitacao, "ppDBText44", 999999.999, "999.999,999"},
        {porHabilitacao, "ppDBCalc4", 1092000, "1.092.000"},
        {porHabilitacao, "ppDBCalc5", 76543210.987, "76.543.210,987"},
        {porHabilitacao, "ppDBCalc6", 1092000, "1.092.000"},
        {porHabilitacao, "ppDBCalc7", 76543210.987, "76.543.210,987"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.celula);
        enginetest::expectWholeInCell(c.relatorio->get<Element>(QString::fromLatin1(c.celula)), c.valor, c.texto);
    }
}

// The footer's page number, right-aligned on the design's right edge, keeps
// at least a space from its label "Pag.:" up to page 999, and a longer number
// prints smaller rather than over the label.
TEST(LayoutR20, NumeroDaPaginaNaoEncostaNoRotulo)
{
    Relatorio r;
    r.saida(100, 10, 0, "MI", "MERCADO INTERNO", 2001);
    PageModel m = layoutReport(r.pp);
    ASSERT_EQ(m.pageCount(), 1);
    // Not const, because fillPageNumber receives the page along with the primitive it fills.
    Page &pagina = m.pages[0];
    // The label is kept as a pointer into the page and measured before the loop that modifies the
    // page; the number is copied, to serve as a fresh template.
    const Primitive *rotulo = nullptr;
    Primitive numero;
    for (const Primitive &p : pagina.items) {
        if (m.elementName(p) == "ppLabel23")
            rotulo = &p;
        else if (m.elementName(p) == "ppSystemVariable2")
            numero = p;
    }
    ASSERT_TRUE(rotulo);
    ASSERT_EQ(pagina.textOf(*rotulo).toString(), "Pag.:");
    auto &shaper = TextShaper::instance();
    // Width in millimetres: em widths times the size in points times millimetres per point, the
    // same unit as originX.
    auto largura = [&](const Primitive &p, QStringView s) { return shaper.widthEm(p.face, s) * p.fontSize * kMmPerPoint; };
    const double fimRotulo = rotulo->originX + largura(*rotulo, u"Pag.:");
    const double espaco = largura(*rotulo, u" ");
    const double margem = r.pp.page.marginLeft;
    // 999 and 1000 sit on either side of the limit: up to three digits must stay at 9 points, four
    // or more must shrink.
    for (int n : {1, 9, 25, 99, 100, 999, 1000, 12345}) {
        SCOPED_TRACE(n);
        // Each pass starts from the untouched copy. Reusing p would carry a reduced size into the
        // next number.
        Primitive p = numero;
        fillPageNumber(pagina, p, SystemVariableKind::PageNumber, n, 0);
        EXPECT_EQ(pagina.textOf(p).toString(), QString::number(n));
        EXPECT_GE(p.originX, fimRotulo + espaco - 0.001);
        // The right edge stays fixed whatever the digit count or size, so a longer number grows
        // towards the label.
        EXPECT_NEAR(p.originX + largura(p, pagina.textOf(p)), margem + 180.97, 0.001);
        EXPECT_FALSE(p.clipped);
        if (n < 1000)
            EXPECT_EQ(p.fontSize, 9.0f);
        else
            EXPECT_LT(p.fontSize, 9.0f);
    }
}
