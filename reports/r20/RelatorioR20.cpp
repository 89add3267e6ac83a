/*
 * Lays out the whole report as constant tables of named elements in millimetres, which monta
 * copies into the bands, groups and regions of an engine report. MontaRelatorio runs first and
 * once: it sets the page, builds both entries sub-reports inside the OP header and returns
 * references found by element name. The remaining functions work only through those references, so
 * the same definition can serve several runs. PreencheFiltros and EscolheSubRelatorio adjust it to
 * the filters of a run, and AjustaFonteDescricao to the text of a single entries line. Element
 * names are plain strings that must agree between the tables and the lookups.
 */
#include "RelatorioR20.h"

#include "reports/comum/TabelaLayout.h"

#include <QColor>

using namespace engine;
using namespace relatorios;

namespace r20 {
namespace {

// Tied to the margins set in MontaRelatorio: 210 - 2 x 12.7 = 184.6. A change of margin or paper
// has to be made in both places.
constexpr double kLarguraUtil = 184.6;  // A4 less the 12.7 mm margins
// This is 0.61 mm more than the printable width, so elements drawn with it end slightly beyond the
// right margin.
constexpr double kLarguraDesenho = 185.21; // the design's full-width elements

// Text heights by font size.
constexpr double altura(double pontos)
{
    // The tests run from small to large and the first match wins, so a size between two steps
    // takes the height of the larger one: 10 points gives 4.66. Anything above 11, such as the 14
    // points of the process text, gets 5.82.
    if (pontos <= 7)
        return 3.17;
    if (pontos <= 8)
        return 3.44;
    if (pontos <= 9)
        return 3.97;
    if (pontos <= 11)
        return 4.66;
    return 5.82;
}

// The suffix follows the flags after the size: b sets the first, i the second, so f8i needs an
// explicit false before its true.
constexpr Fonte f7{7}, f7b{7, true}, f7bi{7, true, true}, f8{8}, f8b{8, true}, f8i{8, false, true},
    f8bi{8, true, true}, f9{9}, f9i{9, false, true}, f11b{11, true}, f14b{14, true};

// The six labels with a null caption are the filter block; PreencheFiltros writes their text on
// each run. They lie about 3.97 mm apart, exactly the height of a 9 point line, so a larger font
// would make neighbouring lines overlap.
constexpr ElementoTabela kCabecalho[] = {
    texto("ppDBText6", 53.45, 3.44, 131.23, altura(14), "PROCESSO", f14b, Align::Right),
    traco("ppLine4", 0, 18.79, kLarguraUtil),
    rotuloAuto("ppLabel20", 2.12, 19.32, altura(9), nullptr, f9i),
    rotuloAuto("ppLabel24", 7.41, 23.28, altura(9), nullptr, f9i),
    rotuloAuto("ppLabel16", 4.23, 27.25, altura(9), nullptr, f9i),
    rotuloAuto("pplbldestino", 16.93, 31.22, altura(9), nullptr, f9i),
    rotuloAuto("pplblTipoPeca", 13.76, 35.19, altura(9), nullptr, f9i),
    rotuloAuto("ppLblProduto", 16.93, 39.16, altura(9), nullptr, f9i),
    forma("ppShape31", 174.36, 37.04, 10.58, 6.35, Cor::CinzaClaro, false),
    rotulo("ppLabel25", 175.68, 37.84, 7.11, altura(11), "R20", f11b, Align::Right),
    traco("ppLine12", 0, 43.92, kLarguraDesenho),
    texto("ppDBText13", 0.27, 46.04, 183.36, altura(8), "SIF", f8i),
};

// The page number stays right-aligned on the design's right edge (180.97) in a
// box that holds three digits; the label ends a space before that box, so a
// number of two or three digits never touches it.
constexpr double kCaixaPagina = 5.30, kEspaco = 0.88, kCaixaRotulo = 7.94;
// 180.97 - 5.30 = 175.67, the left edge of the page number box. The label in kRotuloPagina is
// placed back from here, so changing the box width moves both.
constexpr double kInicioPagina = 180.97 - kCaixaPagina;

// The four signature elements are hidden by name when the filters ask for no signatures; only
// their visibility changes, and the footer keeps its height. The user name has width 0 because its
// box takes the size of the text.
constexpr ElementoTabela kRodape[] = {
    traco("ppLineAssinatura1", 0, 13.23, 56.89),
    rotulo("ppLabelAssinatura1", 10.05, 13.23, 36.78, altura(8), "Inspetor da Rastreabilidade", f8i,
           Align::Center),
    traco("ppLineAssinatura2", 125.41, 13.23, 56.89),
    rotulo("ppLabelAssinatura2", 134.14, 13.23, 39.16, altura(8), "Supervisor da Rastreabilidade", f8i,
           Align::Center),
    traco("ppLine6", 0, 19.32, kLarguraDesenho, 1.06),
    rotuloAuto("ppLabel21", 0, 19.82, altura(9), "LUMERA Software", f9),
    rotulo("ppNomeUsuario", 64.29, 19.84, 13.49, altura(9), "Usuario:", f9, Align::Right),
    texto("ppDBText10", 79.38, 19.84, 0, altura(9), "NOME_USUARIO", f9).com(AutoTamanho),
    rotuloAuto("ppLabelEmissao", 131.23, 19.84, altura(9), "Emissão:", f9),
};

// The label starts at 175.67 - 0.88 - 7.94 = 166.85 and ends at 174.79. The issue date starts at
// 144.99 and sizes itself, so it has 21.86 mm to grow before it reaches this label.
constexpr ElementoTabela kRotuloPagina[] = {
    rotulo("ppLabel23", kInicioPagina - kEspaco - kCaixaRotulo, 19.84, kCaixaRotulo, altura(9), "Pag.:", f9,
           Align::Right),
};

// Sub-report 1: the entries of the OP, one line per description, code,
// certificate, dates and inspection number.
constexpr ElementoTabela kEntradasTitulo[] = {
    forma("ppShape1", 0, 0, kLarguraDesenho, 8.73, Cor::CinzaFaixa, false),
    rotulo("ppLabel12", 0.27, 3.97, 33.87, altura(8), "Entradas", f8bi),
    rotuloAuto("ppLabel18", 44.70, 3.97, altura(8), "O.P.", f8bi),
    rotuloAuto("ppLabel7", 52.37, 3.97, altura(8), "Rastreabilidade", f8bi),
    rotuloAuto("ppLabel8", 79.09, 3.97, altura(8), "Certificado", f8bi),
    rotuloAuto("ppLabel9", 113.77, 3.97, altura(8), "Data Abate", f8bi),
    rotulo("ppLabel14", 130.96, 3.97, 17.20, altura(8), "Embalagem", f8bi),
    rotulo("ppLabel15", 148.95, 3.97, 9.26, altura(8), "Peças", f8bi, Align::Right),
    rotulo("ppLabel17", 159.01, 3.97, 16.40, altura(8), "Peso", f8bi, Align::Right),
    rotulo("ppLabel30", 177.01, 3.97, 8.20, altura(8), "SIF", f8bi, Align::Right),
};

// The last argument before the font is the column read from the entries rows, so a renamed column
// in the statement must be renamed here too. The description's 8 point font is only its starting
// value, as AjustaFonteDescricao changes it later.
constexpr ElementoTabela kEntradasDetalhe[] = {
    memo("ppDBMemoDescricaoMP", 0.27, 0.27, 36.77, altura(8), "DESCRICAO", f8b),
    texto("ppDBText19", 38.34, 0.27, 12.44, altura(8), "OP", f8, Align::Right).com(Reimprime),
    texto("ppDBText7", 52.37, 0.27, 25.66, altura(8), "RASTREABILIDADE", f8),
    memo("ppDBMemo1", 79.11, 0.27, 33.58, altura(8), "CERTIFICADO_SANITARIO", f8),
    texto("ppDBText1", 113.77, 0.27, 16.41, altura(8), "DATA_ABATE", f8, Align::Left, Formato::Data),
    texto("ppDBText17", 130.96, 0.27, 16.67, altura(8), "DATA_PRODUCAO", f8, Align::Left, Formato::Data),
    texto("ppDBText14", 148.95, 0.27, 9.26, altura(8), "TOTAL", f8, Align::Right, Formato::Contagem),
    texto("ppDBText18", 159.01, 0.27, 16.40, altura(8), "PESO", f8, Align::Right, Formato::Peso),
    texto("ppDBText15", 175.68, 0.27, 9.53, altura(8), "SIF", f8, Align::Right),
};

// The totals share the right edge of the columns they add up, not always the left one: for the
// weight, 157.68 + 17.73 and 159.01 + 16.40 both give 175.41. The extra width leaves room for
// longer totals.
constexpr ElementoTabela kEntradasResumo[] = {
    traco("ppLine1", 0, 0.53, kLarguraDesenho, 1.59),
    soma("ppDBCalc11", 148.95, 2.38, 9.26, altura(7), "TOTAL", f7b, Align::Right, Formato::Contagem),
    soma("ppDBCalc12", 157.68, 2.38, 17.73, altura(7), "PESO", f7b, Align::Right, Formato::Peso),
};

// Fills a sub-report that already has its page setup. It has no groups, so the summary adds up all
// the entries of the OP being printed.
void montaEntradas(Report &sub)
{
    sub.title.height = 8.73;
    monta(sub.title, kEntradasTitulo);
    sub.detail.height = 4.23;
    // The description and the certificate are memos that may wrap; a fixed band of 4.23 mm has
    // room for one line only.
    sub.detail.canGrow = true;
    monta(sub.detail, kEntradasDetalhe);
    sub.summary.height = 5.82;
    monta(sub.summary, kEntradasResumo);
}

// Sub-report 2: the entries by piece description and qualification, with a
// subtotal per description and a grand total.
constexpr ElementoTabela kHabilitacaoTitulo[] = {
    forma("ppShape3", 0, 0, kLarguraDesenho, 7.67, Cor::CinzaFaixa, false),
    rotulo("ppLabel45", 0.79, 3.17, 43.92, altura(8), "Entradas", f8bi),
    rotuloAuto("ppLabel47", 46.79, 3.17, altura(8), "Rastreabilidade", f8bi),
    rotuloAuto("ppLabel48", 76.96, 3.17, altura(8), "Habilitação", f8bi),
    rotuloAuto("ppLabel49", 100.51, 3.17, altura(8), "Data Abate", f8bi),
    rotulo("ppLabel50", 123.54, 3.17, 17.20, altura(8), "Embalagem", f8bi),
    rotulo("ppLabel51", 144.71, 3.17, 11.11, altura(8), "Peças", f8bi, Align::Right),
    rotulo("ppLabel52", 157.15, 3.17, 15.35, altura(8), "Peso", f8bi, Align::Right),
    rotulo("ppLabel29", 177.27, 3.17, 6.88, altura(8), "SIF", f8bi, Align::Right),
};

// The description is a self-sizing text here and not a memo, so a row stays one line high and the
// band has no need to grow.
constexpr ElementoTabela kHabilitacaoDetalhe[] = {
    texto("ppDBText38", 0.27, 0.27, 44.98, altura(8), "DESCRICAO", f8bi).com(AutoTamanho),
    texto("ppDBText40", 48.95, 0, 24.61, altura(8), "RASTREABILIDADE", f8),
    texto("ppDBText45", 77.25, 0.27, 17.20, altura(8), "HABILITACAO", f8),
    texto("ppDBText41", 101.07, 0.27, 16.67, altura(8), "DATA_ABATE", f8, Align::Left, Formato::Data),
    texto("ppDBText42", 124.08, 0.27, 16.67, altura(8), "DATA_PRODUCAO", f8, Align::Left, Formato::Data),
    texto("ppDBText43", 144.72, 0.27, 11.11, altura(8), "TOTAL", f8, Align::Right, Formato::Contagem),
    texto("ppDBText44", 158.21, 0.27, 15.35, altura(8), "PESO", f8, Align::Right, Formato::Peso),
    texto("ppDBText3", 175.42, 0.27, 8.73, altura(8), "SIF", f8, Align::Right),
};

constexpr ElementoTabela kHabilitacaoSubtotal[] = {
    traco("ppLine8", 0, 0, kLarguraDesenho, 1.59),
    soma("ppDBCalc4", 138.63, 0, 17.20, altura(7), "TOTAL", f7b, Align::Right, Formato::Contagem),
    soma("ppDBCalc5", 158.21, 0, 15.88, altura(7), "PESO", f7b, Align::Right, Formato::Peso),
};

constexpr ElementoTabela kHabilitacaoResumo[] = {
    traco("ppLine5", 0, 0, kLarguraDesenho, 1.59),
    rotuloAuto("ppLabel27", 0.79, 1.85, altura(8), "TOTAL GERAL", f8bi),
    soma("ppDBCalc6", 138.63, 2.12, 17.20, altura(8), "TOTAL", f8b, Align::Right, Formato::Contagem),
    soma("ppDBCalc7", 156.89, 2.12, 17.20, altura(8), "PESO", f8b, Align::Right, Formato::Peso),
    traco("ppLine7", 0, 5.57, kLarguraDesenho, 1.59),
};

// Same scheme as montaEntradas, plus one group for the subtotals. The footer table is mounted with
// the group so that its sums restart with it, while the summary is mounted without one and runs
// over all rows.
void montaEntradasPorHabilitacao(Report &sub)
{
    sub.title.height = 7.67;
    monta(sub.title, kHabilitacaoTitulo);
    sub.detail.height = 4.50;
    monta(sub.detail, kHabilitacaoDetalhe);

    // The group breaks whenever the description differs from the row before. The rows must
    // therefore arrive with equal descriptions together; A, B, A would give three subtotals
    // instead of two.
    Group *g2 = sub.addGroup("ppGroup2", "DESCRICAO");
    g2->keepTogether = true;
    g2->header.height = 0.27;
    g2->footer.height = 4.76;
    monta(g2->footer, kHabilitacaoSubtotal, g2);

    sub.summary.height = 7.41;
    monta(sub.summary, kHabilitacaoResumo);
}

// Column titles of the output rows, over the grey bar of ppRegion1; children
// count from the region's top.
constexpr double kTopoTitulos = 6.35;
// Subtracting kTopoTitulos turns a position in the band into one in the region: 10.85 - 6.35 =
// 4.50. The two-line title fits because its upper half starts at 1.32 and, being 3.17 high, ends
// at 4.49, just above the lower half.
constexpr ElementoTabela kTitulosSaidas[] = {
    forma("ppShape12", 0, 7.14 - kTopoTitulos, kLarguraDesenho, 7.67, Cor::CinzaFaixa, false).com(Reimprime),
    rotulo("ppLabel1", 2.65, 10.85 - kTopoTitulos, 9.26, altura(7), "Produto", f7bi),
    rotulo("ppLabel2", 12.70, 10.85 - kTopoTitulos, 46.83, altura(7), "Descrição", f7bi),
    rotulo("ppLabel26", 59.80, 7.67 - kTopoTitulos, 26.46, altura(7), "Código de", f7bi, Align::Center),
    rotulo("ppLabel19", 59.80, 10.85 - kTopoTitulos, 26.46, altura(7), "Rastreabilidade", f7bi, Align::Center),
    rotulo("ppLabel4", 86.78, 10.85 - kTopoTitulos, 7.14, altura(7), "Peças", f7bi),
    rotulo("ppLabel5", 94.72, 10.85 - kTopoTitulos, 13.76, altura(7), "Volume (cx)", f7bi),
    rotulo("ppLabel6", 109.01, 10.85 - kTopoTitulos, 14.55, altura(7), "Peso", f7bi, Align::Right),
    rotulo("ppLabel13", 123.83, 10.85 - kTopoTitulos, 14.02, altura(7), "O.P.", f7bi, Align::Right),
    rotulo("ppLabel10", 138.64, 10.58 - kTopoTitulos, 15.35, altura(7), "Conservação", f7bi),
    rotulo("ppLabel11", 156.37, 10.85 - kTopoTitulos, 15.35, altura(7), "Destino", f7bi),
};

constexpr ElementoTabela kHabilitacao[] = {
    texto("ppDBText4", 0, 0.79, 100.81, altura(7), "HABILITACAO", f7bi),
};

// One output row.
constexpr ElementoTabela kDetalhe[] = {
    texto("ppDBText25", 0.53, 0, 11.38, altura(7), "CODIGO_PRODUTO", f7, Align::Right),
    memo("ppDBMemoDescProduto", 12.70, 0, 46.83, altura(7), "DESCRICAO_PRODUTO", f7),
    texto("ppDBText12", 59.80, 0, 26.46, altura(7), "CODIGO_RASTREABILIDADE", f7, Align::Center),
    texto("ppDBText5", 86.78, 0, 7.14, altura(7), "QUANTIDADE", f7, Align::Right, Formato::Contagem),
    texto("ppDBText8", 94.72, 0, 13.76, altura(7), "VOLUME", f7, Align::Right, Formato::Contagem),
    texto("ppDBText9", 109.01, 0, 14.55, altura(7), "PESO", f7, Align::Right, Formato::Peso),
    texto("ppDBText11", 123.83, 0, 14.02, altura(7), "OP", f7, Align::Right),
    texto("ppDBText29", 138.64, 0, 17.46, altura(7), "CONSERVACAO", f7),
    memo("ppdbMemoDestino", 156.37, 0, 28.57, altura(7), "DESTINO", f7),
};

// Each sum ends where its column in kDetalhe ends, so the figures line up: for the volume, 91.28 +
// 17.20 = 94.72 + 13.76 = 108.48. Moving a detail column means moving its sums here and in
// kTotalOP.
constexpr ElementoTabela kTotalDestino[] = {
    forma("ppShape2", 0, 0, kLarguraUtil, 4.76, Cor::CinzaFaixa, false),
    rotuloAuto("ppLabel3", 5.03, 0.53, altura(7), "TOTAL DO DESTINO:", f7b),
    soma("ppDBCalc3", 76.73, 0.53, 17.20, altura(7), "QUANTIDADE", f7b, Align::Right, Formato::Contagem),
    soma("ppDBCalc1", 91.28, 0.53, 17.20, altura(7), "VOLUME", f7b, Align::Right, Formato::Contagem),
    soma("ppDBCalc2", 109.01, 0.53, 14.55, altura(7), "PESO", f7b, Align::Right, Formato::Peso),
};

// The weight box is wider than in the destination total, 17.20 against 14.55, and starts further
// left to keep the same right edge at 123.56.
constexpr ElementoTabela kTotalOP[] = {
    traco("ppLine9", 0, 0.27, kLarguraUtil),
    rotuloAuto("ppLabel28", 0.79, 0.79, altura(7), "TOTAL", f7b),
    soma("ppDBCalc8", 76.73, 0.79, 17.20, altura(7), "QUANTIDADE", f7b, Align::Right, Formato::Contagem),
    soma("ppDBCalc9", 91.28, 0.79, 17.20, altura(7), "VOLUME", f7b, Align::Right, Formato::Contagem),
    soma("ppDBCalc10", 106.36, 0.79, 17.20, altura(7), "PESO", f7b, Align::Right, Formato::Peso),
    traco("ppLine10", 0, 4.23, kLarguraUtil),
};

// The observation box; children count from the region's top.
constexpr double kTopoObs = 0.26;
constexpr ElementoTabela kObservacaoFaixa[] = {
    forma("ppShape4", 0, 4.29 - kTopoObs, kLarguraUtil, 4.76, Cor::CinzaFaixa, false),
    rotuloAuto("ppLabel22", 2.12, 5.28 - kTopoObs, altura(7), "Observação", f7b),
};

// The table supplies everything but the logo, which needs settings of its own. No picture is
// loaded here: the element is handed out through ElementosR20::logo. With stretch on and
// keepAspect off, the picture fills the 47.89 x 16.14 box whatever its proportions.
void montaCabecalho(Report &pp)
{
    Band &cab = pp.pageHeader;
    cab.height = 49.21;
    cab.canGrow = true;
    auto *logo = cab.add<Image>("ppImage1", 2.12, 2.12, 47.89, 16.14);
    logo->stretch = true;
    logo->keepAspect = false;
    logo->center = true;
    monta(cab, kCabecalho);
}

// The print date and the page number are system variables, which the tables do not hold, so they
// are added by hand and given the table's 9 point size. The date's element name is looked up again
// in MontaRelatorio, because it is shown or hidden together with its label.
void montaRodape(Report &pp)
{
    Band &rod = pp.pageFooter;
    rod.height = 24.08;
    monta(rod, kRodape);
    auto *emissao = rod.add<SystemVariable>("ppSystemVariableEmissao", 144.99, 19.84, 14.29, altura(9));
    emissao->variable = SystemVariableKind::PrintDate;
    emissao->displayFormat = kFormatoData;
    emissao->font = makeFont(f9.pontos);
    emissao->autoSize = true; // the date is wider than its design box
    monta(rod, kRotuloPagina);
    auto *pagina = rod.add<SystemVariable>("ppSystemVariable2", kInicioPagina, 19.84, kCaixaPagina, altura(9));
    pagina->variable = SystemVariableKind::PageNumber;
    pagina->font = makeFont(f9.pontos);
    pagina->alignment = Align::Right;
}

} // namespace

// Adds to what pp already holds without clearing it, so call it once for each report. The returned
// references point into pp, which must stay in place and outlive them.
ElementosR20 MontaRelatorio(Report &pp)
{
    // Set before anything else because the sub-reports take a copy of this page setup further
    // down; a later change to pp.page would not reach them.
    pp.page = PageSetup{};
    pp.page.marginLeft = pp.page.marginTop = pp.page.marginRight = pp.page.marginBottom = 12.7;
    pp.page.documentName = QStringLiteral("Report");

    montaCabecalho(pp);

    // Groups, outermost first. The production date and priority come between
    // the OP and the qualification in the rows' order, so a qualification may
    // come back within an OP: it then breaks again.
    Group *g1 = pp.addGroup("ppGroup1", "OP");
    // Two groups break on the same column because they do different work: the outer one starts the
    // page and carries the OP total in its footer, this one carries the entries and the column
    // titles in its header.
    Group *g3 = pp.addGroup("ppGroup3", "OP");
    Group *g4 = pp.addGroup("ppGroup4", "HABILITACAO");
    // As the innermost group it also closes when the qualification or the OP changes. A
    // destination that appears under two qualifications of one OP therefore gets two totals, not
    // one.
    Group *g5 = pp.addGroup("ppGroup5", "DESTINO");
    g1->newPage = true;
    g1->header.height = 0;
    g1->footer.height = 5.29;
    // The starting height covers the entries region, which ends at 6.09, and the titles region,
    // 6.35 + 8.73 = 15.08. The header must be able to grow, since the number of entries differs
    // from OP to OP.
    g3->header.height = 16.14;
    g3->header.canGrow = true;
    g3->footer.height = 0;
    g4->header.height = 4.50;
    g4->header.canGrow = true;
    g4->footer.height = 0;
    g5->header.height = 0;
    g5->footer.height = 4.76;

    // OP header: the entries sub-reports, then the column titles moved down by
    // as much as the entries grow.
    Band &opCab = g3->header;
    auto *subs = opCab.add<Region>("rgnSubReports", 0, 0.53, kLarguraDesenho, 5.56);
    subs->border = false;
    // The region stretches with its sub-report and may be split, so a long list of entries can run
    // on to the next page instead of having to fit on one.
    subs->stretch = true;
    subs->keepTogether = false;
    for (const char *nome : {"ppSubReport1", "ppSubRptRelEntrTotalPorHabilit"}) {
        // Both sub-reports take the same place on purpose, since EscolheSubRelatorio leaves only
        // one of them visible. The names must match the lookups that follow.
        auto *s = subs->add<SubReport>(QString::fromLatin1(nome), 0, 1.32, kLarguraDesenho, 3.97);
        s->keepTogether = false;
        s->report().page = pp.page;
    }
    montaEntradas(pp.get<SubReport>(QStringLiteral("ppSubReport1")).report());
    montaEntradasPorHabilitacao(pp.get<SubReport>(QStringLiteral("ppSubRptRelEntrTotalPorHabilit")).report());

    auto *titulos = opCab.add<Region>("ppRegion1", 0, kTopoTitulos, kLarguraUtil, 8.73);
    titulos->border = false;
    titulos->stretch = true;
    titulos->keepTogether = true;
    // The titles follow the bottom of the entries region: if that grows by 20 mm, they print at
    // 26.35 instead of 6.35. With a fixed position, the entries would run over them.
    titulos->placedBelow = subs;
    monta(*titulos, kTitulosSaidas);

    monta(g4->header, kHabilitacao);

    pp.detail.height = 4.23;
    pp.detail.canGrow = true;
    monta(pp.detail, kDetalhe);
    // Passing the group ties the sums to it, so the destination totals restart with ppGroup5 and
    // the OP totals with ppGroup1.
    monta(g5->footer, kTotalDestino, g5);
    monta(g1->footer, kTotalOP, g1);

    montaRodape(pp);

    // Observation box after the last section.
    Band &sum = pp.summary;
    // Exactly the region below it: 0.26 + 23.55 = 23.81.
    sum.height = 23.81;
    sum.canGrow = true;
    auto *obs = sum.add<Region>("ppRegionObservacao", 0, kTopoObs, kLarguraUtil, 23.55);
    obs->border = false;
    obs->stretch = true;
    // The white box goes in ahead of the grey bar, label and text that lie on it, as the
    // background shapes do in the tables above. It stretches with the region, so the frame still
    // encloses an observation that needs more lines.
    shape(*obs, "ppShape6", 0, 4.18 - kTopoObs, kLarguraUtil, 19.30, Qt::white, false)->stretchWithParent = true;
    monta(*obs, kObservacaoFaixa);
    // The design's 193.46 mm would run past the right margin; the memo wraps
    // within the printable width instead.
    auto *textoObs = obs->add<Memo>("ppMemoObservacao", 1.87, 11.03 - kTopoObs, kLarguraUtil - 1.87, altura(8));
    textoObs->font = makeFont(8);
    textoObs->wordWrap = true;
    textoObs->stretch = true;
    // The text is stored as typed, and this keeps the blank lines that separate its paragraphs.
    textoObs->keepEmptyLines = true;

    ElementosR20 el;
    el.logo = Ref<Image>(pp, QStringLiteral("ppImage1"));
    // The order of the four names does not matter, because PreencheFiltros gives all of them the
    // same visibility.
    el.assinaturas = resolve<Element>(
        pp, {"ppLineAssinatura1", "ppLineAssinatura2", "ppLabelAssinatura1", "ppLabelAssinatura2"});
    el.rotuloEmissao = Ref<Element>(pp, QStringLiteral("ppLabelEmissao"));
    el.emissao = Ref<Element>(pp, QStringLiteral("ppSystemVariableEmissao"));
    el.linha = Ref<Label>(pp, QStringLiteral("ppLabel20"));
    el.datas = Ref<Label>(pp, QStringLiteral("ppLabel24"));
    el.ordens = Ref<Label>(pp, QStringLiteral("ppLabel16"));
    el.destinos = Ref<Label>(pp, QStringLiteral("pplbldestino"));
    el.tiposPeca = Ref<Label>(pp, QStringLiteral("pplblTipoPeca"));
    el.produto = Ref<Label>(pp, QStringLiteral("ppLblProduto"));
    el.observacao = Ref<Region>(pp, QStringLiteral("ppRegionObservacao"));
    el.textoObservacao = Ref<Memo>(pp, QStringLiteral("ppMemoObservacao"));
    el.entradas = Ref<SubReport>(pp, QStringLiteral("ppSubReport1"));
    el.entradasPorHabilitacao = Ref<SubReport>(pp, QStringLiteral("ppSubRptRelEntrTotalPorHabilit"));
    // This memo belongs to the sub-report's own definition, so it is looked up there and not in
    // pp. It needs el.entradas, which must be resolved first.
    el.descricaoEntrada = Ref<Memo>(el.entradas->report(), QStringLiteral("ppDBMemoDescricaoMP"));
    return el;
}

// The reference leads into the report that el was built from and is valid only as long as that
// report.
Report &SubRelEntradas(const ElementosR20 &el)
{
    return el.entradas->report();
}

Report &SubRelEntrTotalPorHabilit(const ElementosR20 &el)
{
    return el.entradasPorHabilitacao->report();
}

// The lines " 12 ", "" and "15" give "12, 15". A list without any text gives an empty string,
// which PreencheFiltros takes as the sign to print the word for all.
QString TextoLista(const QStringList &linhas)
{
    QStringList itens;
    for (const QString &l : linhas)
        if (!l.trimmed().isEmpty())
            itens << l.trimmed();
    return itens.join(QStringLiteral(", "));
}

// Every caption and visibility handled here is written on each call, whichever way the filter
// goes, so nothing of an earlier run remains. The issue-date switch is a separate argument because
// it is not one of the filters.
void PreencheFiltros(const ElementosR20 &el, const FiltrosR20 &f, bool imprimeDataEmissao)
{
    for (Element *e : el.assinaturas)
        e->visible = f.assinaturas;
    el.rotuloEmissao->visible = imprimeDataEmissao;
    el.emissao->visible = imprimeDataEmissao;

    el.linha->caption = QStringLiteral("Linha de Produção: ") + f.textoLinha;

    auto data = [](const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
    // Stays empty when neither date filter is on, which leaves the line blank. The two periods are
    // tested independently and share this one line.
    QString datas;
    if (f.filtrarDataProducao)
        datas = QStringLiteral("Data Produção: ") + data(f.dataInicio) + QStringLiteral(" A ") + data(f.dataFim);
    // The blanks between the periods come from this literal, the trim having removed any at the
    // end of the first. With the slaughter period alone, the caption simply begins with those
    // three blanks.
    if (f.filtrarDataAbate)
        datas = datas.trimmed() + QStringLiteral("   Data Abate: ") + data(f.dataAbateInicio) + QStringLiteral(" A ")
                + data(f.dataAbateFim);
    el.datas->caption = datas;

    const QString ops = TextoLista(f.ordensProducao);
    el.ordens->caption =
        QStringLiteral("Ordem Produção: ") + (ops.isEmpty() ? QStringLiteral("<Todas>") : ops);
    const QString destinos = TextoLista(f.destinos);
    el.destinos->caption =
        QStringLiteral("Destino: ") + (destinos.isEmpty() ? QStringLiteral("<Todos>") : destinos);

    // With no piece type chosen only the heading prints, which matches the rule that none means no
    // piece filter.
    QString tipos = QStringLiteral("Tipo Peça: ");
    if (f.traseiro)
        tipos += QStringLiteral(" Traseiro / ");
    if (f.pontaAgulha)
        tipos += QStringLiteral(" Ponta de Agulha / ");
    if (f.dianteiro)
        tipos += QStringLiteral(" Dianteiro");
    el.tiposPeca->caption = tipos;

    // The numeric code only decides whether a product was chosen; what prints is the code as
    // typed, so no number formatting can alter it.
    el.produto->caption =
        QStringLiteral("Produto: ")
        + (f.produto != 0 ? f.textoProduto + QStringLiteral(" - ") + f.descricaoProduto : QStringLiteral("<Todos>"));

    // An observation made only of blanks hides the whole region, box and title included. The text
    // is assigned even then, so the memo never keeps that of an earlier run.
    el.observacao->visible = !f.observacao.trimmed().isEmpty();
    el.textoObservacao->text = f.observacao;
}

// Both flags are written from the one option, so exactly one sub-report is visible and a later run
// can switch back.
void EscolheSubRelatorio(const ElementosR20 &el, bool agruparPorHabilitacao)
{
    el.entradas->visible = !agruparPorHabilitacao;
    el.entradasPorHabilitacao->visible = agruparPorHabilitacao;
}

// Acts on the one memo that prints every entries line, so it has to run before each line with that
// line's description. Both sizes are assigned: 11 characters give 6 points, and a following line
// of 10 returns to 8. The length is the untrimmed one, so trailing blanks count.
void AjustaFonteDescricao(const ElementosR20 &el, const QString &descricao)
{
    el.descricaoEntrada->font.pointSize = descricao.size() > 10 ? 6 : 8;
}

} // namespace r20
