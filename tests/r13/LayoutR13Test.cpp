// Column layouts of the R13 report definition: the chamber option and the four
// weight/time layouts, checked against the positions of the layout tables.

#include "RelatorioMapeamentoDesossa.h"
#include "reports/comum/TabelaLayout.h"
#include "Layout.h"
#include "MemoryRowSource.h"
#include "PageModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <tuple>

using namespace engine;

namespace {

// Builds the R13 report definition in memory, changes it through the production layout calls and
// compares the result with tables of expected millimetres. MontaRelatorio fills a Report and
// returns handles to its elements; the adjusting calls write through those handles, and the checks
// then read the same elements back from the Report by name. Each check therefore sees what earlier
// calls in its test left behind, so the order of calls is part of what is tested. Later tests lay
// out in-memory rows to compare the page breaks of two versions, resolve wrong names on purpose,
// and build elements from a small constexpr table.
struct Esperado {
    const char *nome;
    double left;  // mm; negative: hidden
    double width; // mm; 0: not checked
};

// Looks up each listed element by name and compares it with its row. The trace joins the case and
// the element name, so a failure inside a long table tells which entry broke.
void confere(Report &pp, const std::vector<Esperado> &lista, const char *caso)
{
    for (const Esperado &e : lista) {
        const Element &el = pp.get<Element>(QString::fromLatin1(e.nome));
        SCOPED_TRACE(std::string(caso) + " " + e.nome);
        // A hidden element's position has no effect on the print, so a negative left ends the
        // check here and the width of that row is ignored.
        if (e.left < 0) {
            EXPECT_FALSE(el.visible);
            continue;
        }
        EXPECT_TRUE(el.visible);
        // The tables carry two decimals, which can be off by up to 0.005 from the real position;
        // 0.006 accepts that rounding and little more.
        EXPECT_NEAR(el.left, e.left, 0.006);
        if (e.width > 0) {
            EXPECT_NEAR(el.width, e.width, 0.006);
        }
    }
}

// Neighbouring boxes overlap slightly so that their borders coincide: the chamber box ends at 0 +
// 14.02 = 14.02 while the lot box starts at 13.76. Rows with width 0, such as the vertical lines,
// are checked for visibility and left only.
const std::vector<Esperado> kCamaraVisivel = {
    {"ppRetCamara", 0, 14.02},     {"ppLblCamara", 0.53, 12.70},  {"ppTxtCamara", 0.53, 12.70},
    {"ppLnCamara", 0, 0},          {"ppRetLote", 13.76, 9.53},    {"ppLblLote", 14.02, 8.47},
    {"ppTxtLote", 14.55, 7.94},    {"ppLnLote", 13.76, 0},        {"ppRetSeq", 23.02, 9.26},
    {"ppLblSeq", 23.55, 8.47},     {"ppTxtSeq", 24.08, 7.14},     {"ppLnSeq", 23.02, 0},
    {"ppRetBanda", 32.02, 11.11},  {"ppLblBanda", 32.54, 10.05},  {"ppTxtBanda", 32.54, 10.05},
    {"ppLnBanda", 32.02, 0},       {"ppRetSisbov", 42.86, 33.60}, {"ppLblSisbov", 43.39, 32.28},
    {"ppTxtSisbov", 43.92, 30.43}, {"ppLnSisbov", 42.86, 0},      {"pprecPeso", 76.20, 21.96},
};

const std::vector<Esperado> kCamaraOculta = {
    {"ppRetCamara", -1, 0},       {"ppLblCamara", -1, 0},       {"ppTxtCamara", -1, 0},
    {"ppLnCamara", -1, 0},        {"ppRetLote", 0, 9.53},       {"ppLblLote", 0.53, 8.47},
    {"ppRetSeq", 9.53, 9.26},     {"ppLblSeq", 9.53, 8.47},     {"ppRetBanda", 18.79, 11.11},
    {"ppLblBanda", 19.55, 10.05}, {"ppRetSisbov", 29.90, 46.30}, {"ppLblSisbov", 29.90, 46.30},
    {"ppLnLote", 0, 0},           {"ppTxtLote", 0, 7.94},       {"ppLnSeq", 9.53, 0},
    {"ppTxtSeq", 9.53, 7.14},     {"ppLnBanda", 18.79, 0},      {"ppTxtBanda", 18.79, 10.05},
    {"ppLnSisbov", 29.90, 0},     {"ppTxtSisbov", 29.90, 44.45}, {"pprecPeso", 76.20, 21.96},
};

TEST(LayoutR13, ColunaCamaraDesligadaEReligada)
{
    Report pp;
    const r13::ElementosR13 el = r13::MontaRelatorio(pp);
    // Checked before any adjustment, so a wrong design position is reported as such and not blamed
    // on the hide and show steps that follow.
    confere(pp, kCamaraVisivel, "design");
    r13::AjustaColunaCamara(el, false);
    confere(pp, kCamaraOculta, "sem camara");
    // The SISBOV column ends where the weight column starts.
    EXPECT_NEAR(pp.get<Element>("ppRetSisbov").right(), 76.20, 0.006);
    // Hiding twice computes from the packed positions: still the same result.
    r13::AjustaColunaCamara(el, true);
    // Showing the column again must bring back the design figures exactly, including the SISBOV
    // width and the small box overlaps that packing removed.
    confere(pp, kCamaraVisivel, "religada");
}

// One combination of the two options with the positions it must produce; the name only labels
// failures.
struct CasoLayout {
    const char *nome;
    bool peso, horario;
    std::vector<Esperado> esperado;
};

TEST(LayoutR13, QuatroLayoutsDePesoEHorario)
{
    // In all four layouts the last box ends at the same right edge: 146.05 + 51.33 = 197.38 in L1,
    // 124.32 + 73.06 in L2 and L3, 103.12 + 94.26 in L4. Whatever a hidden column frees goes to
    // that box, so a change to one column's width has to be balanced there.
    const std::vector<CasoLayout> casos = {
        {"L1", true, true,
         {{"ppreclblSif", 97.90, 8.73}, {"pplblSif", 98.95, 5.55}, {"ppedtSif", 99.22, 6.08},
          {"pplnaPesoSif", 97.90, 0}, {"pprecHorario", 106.36, 21.43}, {"pplblHorario", 108.48, 17.20},
          {"pplblDesossa", 108.48, 17.20}, {"ppedtHorario", 108.48, 17.20}, {"pplnaSifHorario", 106.36, 0},
          {"ppreclblHabilitacao", 127.53, 18.79}, {"pplblHabilitacao", 128.32, 17.20},
          {"ppedtHabilitacao", 128.32, 17.20}, {"pplnaHorarioHabilitacao", 127.53, 0},
          {"pplnaHabilitacaoConformePara", 146.05, 0}, {"ppreclblConformePara", 146.05, 51.33},
          {"pplblConformePara", 153.99, 35.45}, {"ppedtConformePara", 147.37, 48.42}, {"pprecPeso", 76.20, 0},
          {"ppedtSomaPesoOP", 74.88, 0}, {"pplblKgData", 96.45, 0}, {"pplnaSisbovPeso", 76.20, 0}}},
        {"L2", true, false,
         {{"ppreclblSif", 97.90, 0}, {"pplblSif", 98.95, 0}, {"ppedtSif", 99.22, 0}, {"pplnaPesoSif", 97.90, 0},
          {"pprecHorario", -1, 0}, {"pplblHorario", -1, 0}, {"pplblDesossa", -1, 0}, {"ppedtHorario", -1, 0},
          {"pplnaSifHorario", 106.36, 0}, {"ppreclblHabilitacao", 106.33, 18.79}, {"pplblHabilitacao", 106.86, 17.20},
          {"ppedtHabilitacao", 106.86, 17.20}, {"pplnaHorarioHabilitacao", 124.61, 0},
          {"pplnaHabilitacaoConformePara", -1, 0}, {"ppreclblConformePara", 124.32, 73.06},
          {"pplblConformePara", 144.18, 35.45}, {"ppedtConformePara", 125.64, 70.41}, {"pprecPeso", 76.20, 0},
          {"ppedtSomaPesoGeral", 74.88, 0}}},
        {"L3", false, true,
         {{"ppreclblSif", 76.17, 8.73}, {"pplblSif", 77.22, 5.55}, {"ppedtSif", 77.22, 6.08},
          {"pplnaPesoSif", 84.65, 0}, {"pprecHorario", 84.63, 21.43}, {"pplblHorario", 87.01, 17.20},
          {"pplblDesossa", 87.01, 0}, {"ppedtHorario", 87.01, 0}, {"pplnaSifHorario", 105.83, 0},
          {"ppreclblHabilitacao", 105.80, 0}, {"pplblHabilitacao", 106.33, 0}, {"ppedtHabilitacao", 106.33, 0},
          {"pplnaHorarioHabilitacao", 124.35, 0}, {"pplnaHabilitacaoConformePara", -1, 0},
          {"ppreclblConformePara", 124.32, 73.06}, {"pplblConformePara", 144.18, 0},
          {"ppedtConformePara", 126.17, 69.62}, {"pprecPeso", -1, 0}, {"pplblPeso", -1, 0}, {"ppedtPeso", -1, 0},
          {"ppedtSomaPesoOP", -1, 0}, {"ppedtSomaPesoData", -1, 0}, {"ppedtSomaPesoGeral", -1, 0},
          {"pplblKgOp", -1, 0}, {"pplblKgData", -1, 0}, {"pplblKgGeral", -1, 0}, {"pplnaSisbovPeso", 76.20, 0}}},
        {"L4", false, false,
         {{"ppreclblSif", 76.17, 0}, {"pplblSif", 77.22, 0}, {"ppedtSif", 77.22, 0}, {"pplnaPesoSif", 84.65, 0},
          {"pprecHorario", -1, 0}, {"ppedtHorario", -1, 0}, {"pplnaSifHorario", 103.18, 0},
          {"ppreclblHabilitacao", 84.60, 18.79}, {"pplblHabilitacao", 85.13, 17.20}, {"ppedtHabilitacao", 85.13, 0},
          {"pplnaHorarioHabilitacao", -1, 0}, {"pplnaHabilitacaoConformePara", -1, 0},
          {"ppreclblConformePara", 103.12, 94.26}, {"pplblConformePara", 131.46, 35.45},
          {"ppedtConformePara", 104.18, 91.88}, {"pprecPeso", -1, 0}, {"pplblKgGeral", -1, 0}}},
    };
    // A single report serves every combination on purpose; building a new one per case would hide
    // an element that a layout forgets to show again or move back.
    Report pp;
    const r13::ElementosR13 el = r13::MontaRelatorio(pp);
    // Every layout from every other one: nothing of the previous layout leaks.
    for (const CasoLayout &antes : casos) {
        // The two loops give 4 x 4 = 16 transitions, including each layout applied on top of
        // itself. The trace carries only the target's name, so the previous layout has to be found
        // from the loop order.
        for (const CasoLayout &c : casos) {
            r13::AjustaColunasPesoHorario(el, antes.peso, antes.horario);
            r13::AjustaColunasPesoHorario(el, c.peso, c.horario);
            confere(pp, c.esperado, c.nome);
        }
    }
}

TEST(LayoutR13, LegendaLargurasPeloPeso)
{
    Report pp;
    const r13::ElementosR13 el = r13::MontaRelatorio(pp);
    // Taken by reference and before the adjustments: the legend is a report of its own, yet the
    // call on the main handles must reach its elements as well.
    Report &leg = r13::Legenda(el);
    // Without weights the piece column fills its whole block: 83.08 + 28.84 = 111.92, just past
    // the next block's start at 111.65.
    r13::AjustaColunasPesoHorario(el, false, true);
    confere(leg,
            {{"ppreclblPecaTraseiro", 83.08, 28.84}, {"pprecedtPecaTraseiro", 83.08, 28.84},
             {"pprecedtPecaTraseiroTotal", 83.08, 28.84}, {"pplblPecaTraseiro", 83.87, 26.72},
             {"ppedtPecaTraseiro", 83.87, 26.72}, {"ppedtPecaTraseiroTotal", 83.87, 26.72},
             {"ppreclblPecaDianteiro", 111.65, 28.45}, {"pprecedtPecaDianteiro", 111.65, 28.84},
             {"ppreclblPecaAgulha", 139.96, 28.84}, {"ppedtPecaAgulha", 141.02, 26.72},
             {"ppreclblPecaGeral", 168.81, 28.60}, {"pprecedtPecaGeral", 168.81, 28.60},
             {"pprecedtPecaGeralTotal", 168.81, 28.60}, {"pplblPecaGeral", 169.60, 26.75},
             {"ppedtPecaGeral", 169.60, 26.75}, {"ppedtPecaGeralTotal", 169.60, 26.75},
             {"ppreclblPesoTraseiro", -1, 0}, {"pplblPesoDianteiro", -1, 0}, {"ppedtPesoAgulha", -1, 0},
             {"ppedtPesoGeralTotal", -1, 0}, {"pprecedtPesoGeral", -1, 0}},
            "sem peso");
    // Run after the weightless case, so the weight elements must come back from hidden. The block
    // is now shared and still ends at the same place: pieces from 83.08 to 95.52, weights from
    // 95.25 to 95.25 + 16.67 = 111.92.
    r13::AjustaColunasPesoHorario(el, true, true);
    confere(leg,
            {{"ppreclblPecaTraseiro", 83.08, 12.44}, {"pprecedtPecaTraseiro", 83.08, 12.17},
             {"ppreclblPecaDianteiro", 111.65, 12.17}, {"pprecedtPecaDianteiro", 111.65, 12.44},
             {"pprecedtPecaAgulhaTotal", 140.23, 12.44}, {"ppedtPecaGeral", 169.60, 10.85},
             {"pplblPecaDianteiro", 112.45, 10.85}, {"ppreclblPesoTraseiro", 95.25, 16.67},
             {"ppedtPesoDianteiroTotal", 124.35, 15.35}, {"ppedtPesoGeral", 181.24, 15.08}},
            "com peso");
}

TEST(LayoutR13, CabecalhoDataHoraSemMeiaNoite)
{
    // Only an exact 00:00:00 drops the time; one second later the full time is printed, as the
    // next case shows.
    EXPECT_EQ(r13::TextoDataHora(QDateTime(QDate(2026, 2, 1), QTime(0, 0))), "01/02/2026");
    EXPECT_EQ(r13::TextoDataHora(QDateTime(QDate(2026, 2, 1), QTime(0, 0, 1))), "01/02/2026 00:00:01");
    EXPECT_EQ(r13::TextoDataHora(QDateTime(QDate(2026, 1, 31), QTime(23, 50))), "31/01/2026 23:50:00");
}

TEST(LayoutR13, FiltrosDoCabecalho)
{
    Report pp;
    const r13::ElementosR13 el = r13::MontaRelatorio(pp);
    r13::FiltrosCabecalho f;
    f.familia = "<Todas>";
    f.habilitacao = "UE - União Europeia";
    f.filtraDataAbate = true;
    f.dataAbate = QDate(2026, 1, 5);
    f.dataAbateFinal = QDate(2026, 1, 6);
    // The start date is filled in although its filter is off: the flag, not the presence of a
    // date, must decide whether the header prints it.
    f.filtraDataDesossa = false;
    f.desossaInicial = QDateTime(QDate(2026, 1, 7), QTime(0, 0));
    r13::PreencheCabecalho(el, f);
    EXPECT_EQ(pp.get<Label>("ppLbFamilia").caption, "<Todas>");
    EXPECT_EQ(pp.get<Label>("ppLbProcedencia").caption, "UE - União Europeia");
    EXPECT_EQ(pp.get<Label>("ppLblDataAbate").caption, "05/01/2026");
    EXPECT_EQ(pp.get<Label>("ppLblDataAbateFinal").caption, "06/01/2026");
    EXPECT_TRUE(pp.get<Label>("ppLabel18").visible);
    EXPECT_FALSE(pp.get<Label>("ppLabel6").visible);
    EXPECT_EQ(pp.get<Label>("ppLblEntradaDesossaInicio").caption, "");
    EXPECT_FALSE(pp.get<Element>("ppSystemVariable1").visible);
    EXPECT_FALSE(pp.get<Element>("ppLabel3").visible);

    // The slaughter dates stay set in the same structure, and the captions still hold the first
    // call's text, so the second call has to blank them actively rather than leave them alone.
    f.filtraDataAbate = false;
    f.filtraDataDesossa = true;
    f.desossaFinal = QDateTime(QDate(2026, 1, 7), QTime(18, 30, 5));
    f.imprimeDataEmissao = true;
    r13::PreencheCabecalho(el, f);
    EXPECT_EQ(pp.get<Label>("ppLblDataAbate").caption, "");
    EXPECT_FALSE(pp.get<Label>("ppLabel18").visible);
    EXPECT_TRUE(pp.get<Label>("ppLabel6").visible);
    // This start is midnight, so it prints as a bare date, while the end keeps its time.
    EXPECT_EQ(pp.get<Label>("ppLblEntradaDesossaInicio").caption, "07/01/2026");
    EXPECT_EQ(pp.get<Label>("ppLblEntradaDesossaFinal").caption, "07/01/2026 18:30:05");
    EXPECT_TRUE(pp.get<Element>("ppSystemVariable1").visible);
}

TEST(LayoutR13, ObservacaoEmBrancoNaoImprime)
{
    Report pp;
    const r13::ElementosR13 el = r13::MontaRelatorio(pp);
    // Spaces and line breaks alone count as blank, so the region is hidden instead of leaving an
    // empty box.
    r13::AjustaObservacao(el, "  \n\r\n ");
    EXPECT_FALSE(pp.get<Element>("ppRegionObservacao").visible);
    // The region hidden by the previous call must reappear, and the empty line in the middle of
    // the text must survive unchanged.
    r13::AjustaObservacao(el, "Linha 1\n\nLinha 3");
    EXPECT_TRUE(pp.get<Element>("ppRegionObservacao").visible);
    EXPECT_EQ(pp.get<Memo>("ppMemoObservacao").text, "Linha 1\n\nLinha 3");
}

} // namespace

namespace {

// Rows of one OP whose destinations wrap over several lines each.
engine::MemoryRowSource linhasComDestinoLongo(int quantas)
{
    // The values in addRow are positional and must follow this column order.
    engine::MemoryRowSource fonte({"DATA_ENTRADA", "OP_DESCRICAO", "OP", "CODIGO_SIF", "SEQUENCIA_ABATE", "PESO",
                                   "STATUS"});
    const QString longo = QStringLiteral("UNIÃO EUROPEIA, CHILE, HILTON, LISTA TRACES, CHINA, RÚSSIA, "
                                         "ARÁBIA SAUDITA, EGITO, ISRAEL, HONG KONG, CINGAPURA, MERCADO INTERNO");
    // All rows share the date and the OP, so they form one group and only the sequence changes,
    // from 1 to quantas. Equal destination texts make every row equally tall, which the line
    // counting below depends on.
    for (int i = 0; i < quantas; ++i)
        fonte.addRow({QDate(2026, 3, 10), "5000 OP - Abate: 09/03/2026", 5000, "1234", i + 1, 100.0, longo});
    return fonte;
}

// The destinations lines of each page, by row top: a row whose memo is split
// leaves fewer lines on a page than a whole row has.
std::vector<int> linhasDeDestinoPorPagina(const PageModel &modelo)
{
    std::vector<int> r;
    // A page without destination lines still adds a 0, so the index in the result is the page's
    // index.
    for (const Page &p : modelo.pages) {
        int n = 0;
        // Adds 1 for each text primitive drawn by the destinations memo; other primitives of that
        // element, and those of other elements, add nothing.
        for (const Primitive &item : p.items)
            n += modelo.elementName(item) == "ppedtConformePara" && item.kind == PrimitiveKind::Text;
        r.push_back(n);
    }
    return r;
}

} // namespace

TEST(LayoutR13, VersaoSeisSemObservacaoEDestinosInteirosNaPagina)
{
    Report v6, v7;
    r13::MontaRelatorio(v6, r13::Versao::V6);
    r13::MontaRelatorio(v7, r13::Versao::V7);
    EXPECT_EQ(v6.find<Element>("ppRegionObservacao"), nullptr);
    EXPECT_EQ(v6.find<Element>("ppMemoObservacao"), nullptr);
    // The observation region accounts for the difference between the two summary heights, 46.83 -
    // 16.93 = 29.90 mm.
    EXPECT_NEAR(v6.summary.height, 16.93, 0.001);
    EXPECT_NE(v7.find<Element>("ppRegionObservacao"), nullptr);
    EXPECT_NEAR(v7.summary.height, 46.83, 0.001);

    // Version 7 splits a row's destinations at the page's end; version 6 moves
    // the row whole to the next page.
    MemoryRowSource fonte6 = linhasComDestinoLongo(120), fonte7 = linhasComDestinoLongo(120);
    // The reports hold only pointers to the sources, which therefore must outlive the layout
    // calls.
    v6.source = &fonte6;
    v7.source = &fonte7;
    for (Report *pp : {&v6, &v7}) {
        // With the sub-report switched off, the pages and the line counts come from the main rows
        // alone.
        pp->get<SubReport>("ppSubReport1").visible = false;
    }
    const PageModel m6 = layoutReport(v6), m7 = layoutReport(v7);
    const std::vector<int> p6 = linhasDeDestinoPorPagina(m6), p7 = linhasDeDestinoPorPagina(m7);
    // A single page has no page end to cross, and the comparison would then say nothing about
    // splitting.
    ASSERT_GE(p6.size(), 2u);
    // Lines of one row's destinations, from a report of one row.
    MemoryRowSource uma = linhasComDestinoLongo(1);
    v6.source = &uma;
    const int porLinha = linhasDeDestinoPorPagina(layoutReport(v6)).at(0);
    // With one line per row every count would be divisible by porLinha, and a split could not be
    // seen.
    ASSERT_GE(porLinha, 2);
    int total6 = 0, total7 = 0;
    bool partida7 = false;
    for (int n : p6) {
        // Whole rows give multiples of porLinha: at 3 lines a row, 12 lines are four rows, while
        // 13 mean that one was cut.
        EXPECT_EQ(n % porLinha, 0) << "a row of version 6 split across pages";
        total6 += n;
    }
    for (int n : p7) {
        // One page with a remainder is enough. Not every split shows, since a page may begin with
        // 1 leftover line and end with 2 of another row, which again adds up to 3.
        partida7 = partida7 || n % porLinha != 0;
        total7 += n;
    }
    EXPECT_TRUE(partida7) << "the fixture no longer reaches a page's end mid-row";
    // Moving or splitting rows must neither lose nor repeat lines, so both versions have to print
    // the same total.
    EXPECT_EQ(total6, porLinha * 120);
    EXPECT_EQ(total7, porLinha * 120);
}

// The handles are resolved while the definition is built: a name that is not
// there, or an element of another type, fails at once and names the element.
TEST(LayoutR13, ReferenciaErradaFalhaAoMontar)
{
    Report pp;
    const r13::ElementosR13 v7 = r13::MontaRelatorio(pp, r13::Versao::V7);
    // Compares addresses: the handle refers to the element inside the report, not to a copy, which
    // is why changes made through it show up in lookups by name.
    EXPECT_EQ(&*v7.ordemProducao, &pp.get<Label>("ppLblOrdemProducao"));
    EXPECT_TRUE(v7.observacao);
    Report v6pp;
    // Version 6 has no observation region, so this handle is empty and code shared by both
    // versions must test it before use.
    EXPECT_FALSE(r13::MontaRelatorio(v6pp, r13::Versao::V6).observacao);

    // Returns the message of the expected exception. When nothing is thrown it returns a text
    // without the element's name, so the searches below fail; an exception of another type passes
    // through and fails the test.
    const auto mensagem = [](const std::function<void()> &f) -> std::string {
        try {
            f();
        } catch (const std::invalid_argument &e) {
            return e.what();
        }
        return "sem erro";
    };
    EXPECT_NE(mensagem([&] { relatorios::Ref<Label>(pp, "ppLblOrdemProducau"); }).find("ppLblOrdemProducau"),
              std::string::npos);
    // The name exists here but belongs to a Label, so it is the type check that must refuse it.
    EXPECT_NE(mensagem([&] { relatorios::Ref<Memo>(pp, "ppLblOrdemProducao"); }).find("ppLblOrdemProducao"),
              std::string::npos);
    // Resolving a list must report the entry that failed. The two names differ by one letter and
    // the first does not contain the second, so a message naming the wrong entry would not pass.
    EXPECT_NE(mensagem([&] { relatorios::resolve<Element>(pp, {"ppImage1", "ppImagem1"}); }).find("ppImagem1"),
              std::string::npos);
}

// The shared loop builds each row as the element its kind names, in the
// table's order, with every column and flag of the row carried over.
TEST(TabelaLayout, CadaLinhaViraOElementoDoSeuTipo)
{
    using namespace relatorios;
    static constexpr Fonte f{9, true, true};
    static constexpr ElementoTabela tabela[] = {
        rotulo("r", 1.5, 2.5, 3.5, 4.5, "Título", f, Align::Right),
        rotuloAuto("ra", 1, 2, 3, nullptr, f),
        texto("t", 1, 2, 3, 4, "PESO", f, Align::Center, Formato::Peso).com(ZeroEmBranco | Reimprime),
        memo("m", 1, 2, 3, 4, "DESCRICAO", f),
        soma("s", 1, 2, 3, 4, "PESO", f, Align::Right, Formato::Contagem),
        conta("c", 1, 2, 3, 4, "SEQ", f, Align::Right, Formato::Inteiro),
        forma("f", 0, 0, 10, 5, Cor::Nenhuma, false),
        traco("l", 0, 1, 10, 0, 1.5),
        reguaVertical("v", 7, 0, 0.25, 3, 0.5, LineEdge::Right).com(EsticaComPai),
    };
    Report pp;
    // The group goes to monta along with the table, because the calculated elements take from it
    // the point where they reset.
    Group *g = pp.addGroup("g", "OP");
    monta(pp.detail, tabela, g);

    const auto &els = pp.detail.elements();
    // Has to stop the test on a mismatch: the loop runs to els.size() and indexes the table with
    // it, so extra elements would read past the table's end.
    ASSERT_EQ(els.size(), std::size(tabela));
    for (size_t i = 0; i < els.size(); ++i)
        EXPECT_EQ(els[i]->name(), QString::fromUtf8(tabela[i].nome)) << i;

    const auto &r = pp.get<Label>("r");
    // Exact comparison of doubles is intended, as the values are carried over without arithmetic.
    EXPECT_EQ(std::tuple(r.left, r.top, r.width, r.height), std::tuple(1.5, 2.5, 3.5, 4.5));
    EXPECT_EQ(r.caption, QStringLiteral("Título"));
    EXPECT_EQ(std::tuple(r.font.pointSize, r.font.bold, r.font.italic), std::tuple(9.0, true, true));
    EXPECT_EQ(r.alignment, Align::Right);
    EXPECT_FALSE(r.autoSize);
    const auto &ra = pp.get<Label>("ra");
    EXPECT_TRUE(ra.autoSize);
    // A null text in the table must give a null caption rather than fail; the width stays 0
    // because this row has none and sizes itself.
    EXPECT_TRUE(ra.caption.isNull());
    EXPECT_EQ(ra.width, 0);

    const auto &t = pp.get<DataText>("t");
    EXPECT_EQ(t.field, QStringLiteral("PESO"));
    EXPECT_EQ(t.displayFormat, kFormatoPeso);
    EXPECT_TRUE(t.blankWhenZero);
    EXPECT_TRUE(t.reprintOnOverflow);
    // The row sets two flags; the third must stay off, which shows that the flags are read one by
    // one.
    EXPECT_FALSE(t.stretchWithParent);
    const auto &m = pp.get<Memo>("m");
    // Wrapping and stretching come with the memo kind itself, since the row asks for neither.
    EXPECT_TRUE(m.wordWrap && m.stretch);

    const auto &s = pp.get<Calc>("s");
    EXPECT_EQ(s.calc, CalcKind::Sum);
    EXPECT_EQ(s.resetGroup, g);
    EXPECT_EQ(s.displayFormat, kFormatoContagem);
    EXPECT_FALSE(s.blankWhenZero);
    const auto &c = pp.get<Calc>("c");
    EXPECT_EQ(c.calc, CalcKind::Count);
    EXPECT_EQ(c.displayFormat, QStringLiteral("0"));

    const auto &fo = pp.get<Shape>("f");
    // The row without a colour yields an invalid QColor, meaning no fill, and its last argument
    // turns the border off.
    EXPECT_FALSE(fo.fill.isValid());
    EXPECT_FALSE(fo.border);
    const auto &l = pp.get<Line>("l");
    EXPECT_EQ(l.orientation, LineOrientation::Horizontal);
    EXPECT_EQ(l.weight, 1.5);
    const auto &v = pp.get<Line>("v");
    // The rule's thickness is the fifth argument, 0.5, and not the 0.25 before it.
    EXPECT_EQ(v.orientation, LineOrientation::Vertical);
    EXPECT_EQ(v.edge, LineEdge::Right);
    EXPECT_EQ(v.weight, 0.5);
    EXPECT_TRUE(v.stretchWithParent);
    EXPECT_FALSE(v.reprintOnOverflow);
}
