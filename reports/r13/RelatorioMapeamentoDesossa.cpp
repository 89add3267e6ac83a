/*
 * Builds the layout of the report on quarters weighed into deboning, then adapts that built layout
 * to the options and filters chosen. Constant tables hold the name, place and size of the
 * elements; MontaRelatorio adds them band by band and ends by looking up the adjustable ones by
 * name, returning them in an ElementosR13. The other functions work through that struct, so
 * MontaRelatorio must have run first and its Report must still exist. They change places, widths,
 * visibility and texts but add nothing. An element renamed in a table must be renamed in the
 * lookups as well.
 */
#include "RelatorioMapeamentoDesossa.h"

#include "reports/comum/TabelaLayout.h"

#include <QColor>
#include <QLocale>

#include <array>

using namespace engine;
using namespace relatorios;

namespace r13 {
namespace {

constexpr double kLarguraUtil = 197.3; // A4 less the margins
// Recurring measures of the layout (mm).
constexpr double kAlturaTexto = 3.44;  // a line of 8-point text
constexpr double kAlturaTotal = 3.70;  // a line of the totals and titles
constexpr double kValorFiltro = 29.10; // left of the filter block's values
// Tops of the filter block's lines: line, family, qualification, slaughter,
// deboning, production orders.
constexpr double kTopoFiltro[] = {19.58, 23.81, 28.05, 32.28, 36.25, 40.48};
constexpr double kTopoFaixaOP = 1.85; // texts of the OP strip
constexpr double kTopoTotal = 0.79;   // texts of the OP and date totals
constexpr double kTopoRodape = 0.53;  // texts of the page footer

// Design left and width of the elements that the chamber option moves, in the
// order of ElementosR13::Camara.
struct Posicao {
    // The key by which resolveElementos finds the element, so it must equal the name used in
    // kFaixaOP, kDetalhe or kReguasDetalhe.
    const char *nome;
    double left, width;
};
// These repeat the figures of the design tables, so that showing the chamber again can restore
// them; a change of design has to be made in both places. Each box starts about 0.26 mm before its
// left neighbour ends (chamber 0 + 14.02 = 14.02, lot at 13.76), which leaves no gap between the
// frames.
constexpr Posicao kPosicoesCamara[] = {
    {"ppRetCamara", 0, 14.02},     {"ppLblCamara", 0.53, 12.70},  {"ppTxtCamara", 0.53, 12.70},
    {"ppLnCamara", 0, 0},          {"ppRetLote", 13.76, 9.53},    {"ppLblLote", 14.02, 8.47},
    {"ppTxtLote", 14.55, 7.94},    {"ppLnLote", 13.76, 0},        {"ppRetSeq", 23.02, 9.26},
    {"ppLblSeq", 23.55, 8.47},     {"ppTxtSeq", 24.08, 7.14},     {"ppLnSeq", 23.02, 0},
    {"ppRetBanda", 32.02, 11.11},  {"ppLblBanda", 32.54, 10.05},  {"ppTxtBanda", 32.54, 10.05},
    {"ppLnBanda", 32.02, 0},       {"ppRetSisbov", 42.86, 33.60}, {"ppLblSisbov", 43.39, 32.28},
    {"ppTxtSisbov", 43.92, 30.43}, {"ppLnSisbov", 42.86, 0},
};
// Catches a row added or lost, but not two rows swapped: the order still has to be checked by eye
// against the enum.
static_assert(std::size(kPosicoesCamara) == ElementosR13::QuantasCamara);

// Lefts (and widths where they change) in inches, as each layout of the weight
// and time columns sets them; a negative value hides the element.
struct LayoutColunas {
    // The four layouts below fill these fields by position, so a field added here needs its value
    // at the same place in all of them. The last two fields are widths and never mean hidden.
    double sifCaixa, sifTitulo, sifValor, reguaPesoSif;
    double horarioCaixa, horarioTexto, reguaSifHorario;
    double habCaixa, habTitulo, habValor, reguaHorarioHab;
    double reguaHabConforme;
    double confCaixa, confTitulo, confValor, confCaixaWidth, confValorWidth;
};
// Zero is a valid left, so the marker has to lie below it; AjustaColunasPesoHorario tests for
// leftInch >= 0.
constexpr double kOculto = -1;
constexpr LayoutColunas kComPesoComHorario = {3.8542, 3.8958, 3.9063, 3.8542, 4.1875, 4.2708,
                                              4.1875, 5.0208, 5.0521, 5.0521, 5.0208, 5.75,
                                              5.75,   6.0625, 5.8021, 2.0208, 1.9062};
// With the time column gone there is one boundary fewer, and the rules change places:
// pplnaSifHorario now parts SIF from the qualification, pplnaHorarioHabilitacao moves to 4.9061 to
// part the qualification from the last column, and pplnaHabilitacaoConformePara is left over and
// hidden.
constexpr LayoutColunas kComPesoSemHorario = {3.8542, 3.8958, 3.9063,  3.8542, kOculto, kOculto,
                                              4.1875, 4.1862, 4.207,   4.207,  4.9061,  kOculto,
                                              4.8945, 5.6765, 4.9466,  2.8763, 2.7722};
// Without the weight the SIF column moves into its place, at 2.9987 inches or 76.17 mm, right
// where pplnaSisbovPeso stands. The other rules each serve the next boundary: pplnaPesoSif, at
// 3.3325, now separates SIF from the time.
constexpr LayoutColunas kSemPesoComHorario = {2.9987,  3.0403, 3.0403,  3.3325, 3.332,  3.4257,
                                              4.1666,  4.1653, 4.1861,  4.18618, 4.8956, kOculto,
                                              4.8945,  5.6765, 4.9675,  2.8764, 2.7409};
// With both columns gone two movable rules are enough: pplnaPesoSif at 3.3325 before the
// qualification and pplnaSifHorario at 4.0623 after it. The last column takes up the room won,
// 3.7109 inches or 94.26 mm against 51.33 mm in the full layout.
constexpr LayoutColunas kSemPesoSemHorario = {2.9987, 3.0403,  3.0403,  3.3325, kOculto, kOculto,
                                              4.0623, 3.3307,  3.3515,  3.3515, kOculto, kOculto,
                                              4.0598, 5.1757,  4.1015,  3.7109, 3.6172};

// Which element each left of a layout places, in the order of ElementosR13::colunas.
struct ColunaPosicionada {
    // A pointer to member, so that one loop can read the same field from whichever of the four
    // layouts is in force.
    double LayoutColunas::*left;
    const char *nome;
};
// resolveElementos fills el.colunas from this table and AjustaColunasPesoHorario walks both with
// the same index, so each pointer always meets its own left. horarioTexto appears three times
// because the two title lines and the value of the time column share one left.
constexpr ColunaPosicionada kColunasPosicionadas[] = {
    {&LayoutColunas::sifCaixa, "ppreclblSif"},
    {&LayoutColunas::sifTitulo, "pplblSif"},
    {&LayoutColunas::sifValor, "ppedtSif"},
    {&LayoutColunas::reguaPesoSif, "pplnaPesoSif"},
    {&LayoutColunas::horarioCaixa, "pprecHorario"},
    {&LayoutColunas::horarioTexto, "pplblHorario"},
    {&LayoutColunas::horarioTexto, "pplblDesossa"},
    {&LayoutColunas::horarioTexto, "ppedtHorario"},
    {&LayoutColunas::reguaSifHorario, "pplnaSifHorario"},
    {&LayoutColunas::habCaixa, "ppreclblHabilitacao"},
    {&LayoutColunas::habTitulo, "pplblHabilitacao"},
    {&LayoutColunas::habValor, "ppedtHabilitacao"},
    {&LayoutColunas::reguaHorarioHab, "pplnaHorarioHabilitacao"},
    {&LayoutColunas::reguaHabConforme, "pplnaHabilitacaoConformePara"},
    {&LayoutColunas::confCaixa, "ppreclblConformePara"},
    {&LayoutColunas::confTitulo, "pplblConformePara"},
    {&LayoutColunas::confValor, "ppedtConformePara"},
};
// The array in ElementosR13 has a fixed size; a row added here without enlarging it stops the
// build instead of writing past its end.
static_assert(std::size(kColunasPosicionadas) == std::tuple_size_v<decltype(ElementosR13::colunas)>);

// What disappears with the weight: the column's title box, title and value, and the sums with
// their "kg" in the three totals. The piece counts stay. pplnaSisbovPeso is not listed because the
// column that moves up beside SISBOV still needs that rule.
constexpr const char *kElementosPeso[] = {"pprecPeso",          "pplblPeso",   "ppedtPeso",
                                          "ppedtSomaPesoOP",    "ppedtSomaPesoData",
                                          "ppedtSomaPesoGeral", "pplblKgOp",   "pplblKgData",
                                          "pplblKgGeral"};

// The legend's quarter groups, and the widths (inches) of their piece columns
// with the weight shown and hidden.
constexpr const char *kGruposLegenda[] = {"Traseiro", "Dianteiro", "Agulha", "Geral"};
// The first three widths go to the boxes of the title, the detail line and the sum line; texto is
// shared by the three texts inside those boxes.
struct LarguraPecas {
    double caixaTitulo, caixaDetalhe, caixaSoma, texto;
};
// One row per entry of kGruposLegenda, in that order. These match the design tables: 0.4896 inches
// is the 12.44 mm of ppreclblPecaTraseiro, and 0.4271 the 10.85 mm of its text.
constexpr LarguraPecas kPecasComPeso[] = {
    {0.4896, 0.4791, 0.4896, 0.4271},
    {0.4792, 0.4896, 0.4896, 0.4271},
    {0.4896, 0.4896, 0.4896, 0.4271},
    {0.4896, 0.4896, 0.4896, 0.4271},
};
// Here the piece column spans its whole group: 1.1354 inches is 28.84 mm, against the 28.57 mm of
// the group's title box. The lefts do not change, so the box simply grows over the place of the
// hidden weight column.
constexpr LarguraPecas kPecasSemPeso[] = {
    {1.1354, 1.1354, 1.1354, 1.0521},
    {1.12, 1.1354, 1.1354, 1.0521},
    {1.1354, 1.1354, 1.1354, 1.0521},
    {1.126, 1.126, 1.126, 1.0531},
};

// The tables take these whole, while the memos and system variables added by call take just the
// size, through makeFont(f8.pontos).
constexpr Fonte f7{7}, f8{8}, f8b{8, true}, f8i{8, false, true}, f9b{9, true}, f10b{10, true}, f11b{11, true},
    f14b{14, true};

// Page header: title, report code and the filter block (the frame and the logo
// come first, by call).
constexpr ElementoTabela kCabecalho[] = {
    rotulo("ppLabel1", 88.64, 11.64, 106.89, 5.82, "Mapeamento de Quartos Desossados", f14b, Align::Right),
    rotulo("ppLabel5", 2.65, kTopoFiltro[0], 24.87, kAlturaTexto, "Linha Produção:", f8b, Align::Right),
    texto("ppDBText6", kValorFiltro, kTopoFiltro[0], 106.36, kAlturaTexto, "LINHA_PRODUCAO", f8),
    rotulo("ppLabel50", 7.14, kTopoFiltro[1], 20.37, kAlturaTexto, "Familia:", f8b, Align::Right),
    rotulo("ppLbFamilia", kValorFiltro, kTopoFiltro[1], 106.36, kAlturaTexto, nullptr, f8),
    rotulo("ppLabel51", 11.43, kTopoFiltro[2], 16.09, 3.39, "Habilitação:", f8b, Align::Right),
    rotulo("ppLbProcedencia", kValorFiltro, kTopoFiltro[2], 106.36, kAlturaTexto, nullptr, f8),
    rotulo("ppLabel53", 5.82, kTopoFiltro[3], 21.70, kAlturaTexto, "Data do Abate:", f8b, Align::Right),
    rotulo("ppLblDataAbate", kValorFiltro, kTopoFiltro[3], 23.28, 3.43, nullptr, f8),
    rotulo("ppLabel18", 54.77, kTopoFiltro[3], 2.12, 3.17, "à", f8, Align::Right),
    rotulo("ppLblDataAbateFinal", 60.59, kTopoFiltro[3], 39.42, kAlturaTexto, nullptr, f8),
    rotulo("ppLabel12", 4.23, kTopoFiltro[4], 23.28, 3.30, "Entrada Desossa:", f8b, Align::Right),
    rotulo("ppLblEntradaDesossaInicio", kValorFiltro, kTopoFiltro[4], 27.94, 3.43, nullptr, f8),
    rotulo("ppLabel6", 57.68, kTopoFiltro[4], 2.12, 3.26, "à", f8, Align::Right),
    rotulo("ppLblEntradaDesossaFinal", 60.59, kTopoFiltro[4], 39.42, kAlturaTexto, nullptr, f8),
    rotulo("ppLabel17", 1.85, kTopoFiltro[5], 25.66, kAlturaTotal, "Ordem Produção:", f8b, Align::Right),
    rotulo("ppLblOrdemProducao", kValorFiltro, kTopoFiltro[5], 165.89, kAlturaTexto, nullptr, f8),
    // Keeps its right edge at 184.41 and grows to the left with the text.
    texto("ppDBText21", 84.41, 45.77, 100.0, kAlturaTotal, "SIF", f8i, Align::Right).com(AutoTamanho),
    forma("ppShape31", 186.53, 44.45, 10.58, 6.35, Cor::CinzaClaro, false),
    rotulo("ppLabel25", 188.12, 45.24, 7.11, 4.66, "R13", f11b, Align::Right),
};

// OP strip and the quarter table's column titles. Title boxes are frames
// only, so that a neighbour's title is never covered.
constexpr ElementoTabela kFaixaOP[] = {
    forma("ppShape22", 0, 0, kLarguraUtil, 7.39, Cor::CinzaFaixa, false),
    reguaVertical("ppLine7", 0, 0, 0, 7.15, 0.5),
    reguaVertical("ppLine8", 197.39, 0, 0, 7.15, 0.5),
    rotulo("ppLabel13", 1.59, kTopoFaixaOP, 5.08, 3.39, "OP:", f8b),
    texto("ppDBText12", 7.41, kTopoFaixaOP, 104.51, kAlturaTexto, "OP_DESCRICAO", f8b),
    rotulo("ppLabel21", 113.29, kTopoFaixaOP, 7.14, kAlturaTexto, "Data:", f8b),
    texto("ppDBText15", 121.50, kTopoFaixaOP, 14.82, kAlturaTexto, "DATA_ENTRADA", f8b, Align::Left, Formato::Data),
    rotulo("ppLabel31", 137.63, kTopoFaixaOP, 8.47, kAlturaTexto, "Linha:", f8b),
    texto("ppDBText16", 147.16, kTopoFaixaOP, 48.42, kAlturaTexto, "LINHA_PRODUCAO_OP", f8b),
    forma("ppRetCamara", 0, 7.14, 14.02, 9.53, Cor::Nenhuma),
    rotulo("ppLblCamara", 0.53, 10.05, 12.70, kAlturaTotal, "Câmara", f9b, Align::Right),
    forma("ppRetLote", 13.76, 7.14, 9.53, 9.53, Cor::Nenhuma),
    rotulo("ppLblLote", 14.02, 10.05, 8.47, kAlturaTotal, "Lote", f9b, Align::Right),
    forma("ppRetSeq", 23.02, 7.14, 9.26, 9.53, Cor::Nenhuma),
    rotulo("ppLblSeq", 23.55, 10.05, 8.47, kAlturaTotal, "Seq.", f9b, Align::Right),
    forma("ppRetBanda", 32.02, 7.14, 11.11, 9.53, Cor::Nenhuma),
    rotulo("ppLblBanda", 32.54, 10.05, 10.05, kAlturaTotal, "Banda", f9b, Align::Left),
    forma("ppRetSisbov", 42.86, 7.14, 33.60, 9.53, Cor::Nenhuma),
    rotulo("ppLblSisbov", 43.39, 10.05, 32.28, kAlturaTotal, "SISBOV", f9b, Align::Center),
    forma("pprecPeso", 76.20, 7.14, 21.96, 9.53, Cor::Nenhuma),
    rotulo("pplblPeso", 78.32, 10.05, 17.46, kAlturaTotal, "Peso (kg)", f9b, Align::Right),
    forma("ppreclblSif", 97.90, 7.14, 8.73, 9.53, Cor::Nenhuma),
    rotulo("pplblSif", 98.95, 10.05, 5.55, kAlturaTotal, "SIF", f9b, Align::Right),
    forma("pprecHorario", 106.36, 7.14, 21.43, 9.53, Cor::Nenhuma),
    forma("ppreclblHabilitacao", 127.53, 7.14, 18.79, 9.53, Cor::Nenhuma),
    rotulo("pplblHabilitacao", 128.32, 10.05, 17.20, kAlturaTotal, "Habilitação", f9b, Align::Right),
    forma("ppreclblConformePara", 146.05, 7.14, 51.33, 9.53, Cor::Nenhuma),
    rotulo("pplblConformePara", 153.99, 10.05, 35.45, kAlturaTotal, "Conforme Para", f9b, Align::Center),
    // The time title is two lines.
    rotulo("pplblHorario", 108.48, 7.94, 17.20, 3.81, "Horário da", f9b, Align::Center),
    rotulo("pplblDesossa", 108.48, 12.17, 17.20, 3.81, "Desossa", f9b, Align::Center),
};

// A quarter's values (the destinations' memo follows by call).
constexpr ElementoTabela kDetalhe[] = {
    texto("ppTxtCamara", 0.53, 0, 12.70, 3.17, "CAMARA", f8, Align::Right),
    texto("ppTxtLote", 14.55, 0, 7.94, 3.17, "LOTE", f8, Align::Right),
    texto("ppTxtSeq", 24.08, 0, 7.14, 3.17, "SEQUENCIA_ABATE", f8, Align::Right),
    texto("ppTxtBanda", 32.54, 0, 10.05, 3.17, "BANDA", f8, Align::Center),
    texto("ppTxtSisbov", 43.92, 0, 30.43, 3.17, "NUMERO_DIA", f8, Align::Center),
    texto("ppedtPeso", 78.32, 0, 17.46, 3.17, "PESO", f8, Align::Right, Formato::Peso),
    texto("ppedtSif", 99.22, 0, 6.08, 3.17, "CODIGO_SIF", f8, Align::Center),
    texto("ppedtHorario", 108.48, 0, 17.20, 3.17, "HORARIO_DESOSSA", f8, Align::Center),
    texto("ppedtHabilitacao", 128.32, 0, 17.20, 3.17, "DESTINO", f8, Align::Center),
};

// Vertical rules of the row, as tall as the row.
constexpr ElementoTabela regraDaLinha(const char *nome, double left, double width, LineEdge borda)
{
    // 3.17 mm is the design height of the detail band. The row grows when the destinations wrap,
    // and without EsticaComPai the rules would stop short and leave the lower lines of the row
    // open.
    return reguaVertical(nome, left, 0, width, 3.17, 0.5, borda).com(EsticaComPai | Reimprime);
}
// The first five are moved by the chamber option and the four from pplnaPesoSif on by the weight
// and time layouts. pplnaSisbovPeso and ppLine11, the table's right edge, keep their places in
// every layout.
constexpr ElementoTabela kReguasDetalhe[] = {
    regraDaLinha("ppLnCamara", 0, 0, LineEdge::Left),
    regraDaLinha("ppLnLote", 13.76, 0, LineEdge::Left),
    regraDaLinha("ppLnSeq", 23.02, 0, LineEdge::Left),
    regraDaLinha("ppLnBanda", 32.02, 0, LineEdge::Left),
    regraDaLinha("ppLnSisbov", 42.86, 0, LineEdge::Left),
    regraDaLinha("pplnaSisbovPeso", 76.20, 0.27, LineEdge::Right),
    regraDaLinha("pplnaPesoSif", 97.90, 0.26, LineEdge::Right),
    regraDaLinha("pplnaSifHorario", 106.36, 0.27, LineEdge::Right),
    regraDaLinha("pplnaHorarioHabilitacao", 127.53, 0.26, LineEdge::Right),
    regraDaLinha("pplnaHabilitacaoConformePara", 146.05, 0.26, LineEdge::Right),
    regraDaLinha("ppLine11", 197.12, 0, LineEdge::Left),
};

// Totals per OP and per date: the same rows, each with its own names and places.
struct TotalGrupo {
    // Filled by position in kTotalOP and kTotalData, so the order of these names matters. texto is
    // the wording of the label; the others are element names, of which the sum and the "kg" must
    // agree with kElementosPeso.
    const char *retangulo, *rotulo, *texto, *contagem, *pecas, *soma, *kg;
    double altura, rotuloLeft, rotuloWidth, pecasLeft, somaHeight, kgLeft;
};
// The places common to both totals are written here, and those that differ come from t. The sum
// ends at 74.88 + 20.90 = 95.78 mm, the same right edge as the weight in the detail line (78.32 +
// 17.46), so the figures stand in one column.
constexpr std::array<ElementoTabela, 6> totais(const TotalGrupo &t)
{
    return {
        forma(t.retangulo, 0, 0, kLarguraUtil, t.altura),
        rotulo(t.rotulo, t.rotuloLeft, kTopoTotal, t.rotuloWidth, kAlturaTotal, t.texto, f9b, Align::Right),
        conta(t.contagem, 24.34, kTopoTotal, 16.14, kAlturaTotal, "SEQUENCIA_ABATE", f9b, Align::Right,
              Formato::Contagem),
        rotulo(t.pecas, t.pecasLeft, kTopoTotal, 9.26, kAlturaTotal, "Peças", f9b),
        soma(t.soma, 74.88, kTopoTotal, 20.90, t.somaHeight, "PESO", f9b, Align::Right, Formato::Peso),
        rotulo(t.kg, t.kgLeft, kTopoTotal, 3.70, kAlturaTotal, "kg", f9b, Align::Right),
    };
}
// The label ends at 10.58 + 12.96 = 23.54 mm, and that of the date total at 8.20 + 15.35 = 23.55,
// so both stop just short of the count at 24.34 whatever their wording.
constexpr TotalGrupo kTotalOP = {"ppShape4", "ppLabel40", "Total OP", "ppDBCalc9", "ppLabel41", "ppedtSomaPesoOP",
                                 "pplblKgOp", 4.76, 10.58, 12.96, 41.80, 3.97, 96.57};
constexpr TotalGrupo kTotalData = {"ppShape1", "ppLabel27", "Total Data", "ppDBCalc6", "ppLabel29",
                                   "ppedtSomaPesoData", "pplblKgData", 5.29, 8.20, 15.35, 42.33, 3.70, 96.45};

// Page footer (the issue date and page number follow by call).
constexpr ElementoTabela kRodape[] = {
    traco("ppLine1", 0, 0, kLarguraUtil),
    rotulo("ppLabel2", 0, kTopoRodape, 25.82, kAlturaTexto, "LUMERA Software", f8),
    rotulo("ppLabel4", 54.50, kTopoRodape, 10.54, kAlturaTexto, "Usuário:", f8, Align::Right),
    texto("ppDBText4", 65.88, kTopoRodape, 46.04, kAlturaTexto, "USUARIO", f8),
    rotulo("ppLabel3", 136.26, kTopoRodape, 11.77, kAlturaTexto, "Emissão:", f8, Align::Right),
};

// Overall totals (the legend and the observation box follow by call).
constexpr ElementoTabela kTotalGeral[] = {
    forma("ppShape40", 0, 2.65, kLarguraUtil, 5.82),
    rotulo("ppLabel14", 6.88, 3.70, 16.67, kAlturaTotal, "Total Geral", f9b, Align::Right),
    conta("ppDBCalc3", 23.28, 3.70, 17.20, kAlturaTotal, "SEQUENCIA_ABATE", f9b, Align::Right, Formato::Contagem),
    rotulo("ppLabel8", 42.33, 3.70, 9.26, kAlturaTotal, "Peças", f9b),
    soma("ppedtSomaPesoGeral", 74.88, 3.70, 20.90, 3.97, "PESO", f9b, Align::Right, Formato::Peso),
    rotulo("pplblKgGeral", 96.57, 3.70, 3.70, kAlturaTotal, "kg", f9b, Align::Right),
};

// The observation box; children count from the region's top (17.46 in the band).
constexpr ElementoTabela kObservacao[] = {
    forma("ppShape6", 0, 21.38 - 17.46, kLarguraUtil, 19.30, Cor::Nenhuma, true).com(EsticaComPai),
    forma("ppShape3", 0, 21.48 - 17.46, kLarguraUtil, 5.29, Cor::Prata, false),
    rotulo("ppLabel7", 2.12, 21.81 - 17.46, 19.84, 4.23, "Observação", f10b),
};

// Legend: one line per qualification, counts and weights per quarter type, in
// eight numeric columns. The piece columns' widths here are those with the
// weight shown; the weight option sets them.
constexpr ElementoTabela kLegendaTitulo[] = {
    forma("ppShape10", 0, 0, 197.38, 5.29, Cor::Prata, true),
    rotulo("ppLabel43", 2.12, 0.79, 17.78, 4.23, "Legenda", f10b),
    forma("ppShape41", 0.27, 5.29, 83.96, 5.29, Cor::Prata, false),
    rotulo("ppLabel22", 1.59, 6.34, 80.96, 3.26, "Habilitação", f8),
    forma("ppShape2", 83.08, 5.29, 28.57, 5.28, Cor::Prata, true),
    rotulo("ppLabel20", 87.31, 6.35, 20.37, 3.70, "Traseiro", f9b, Align::Center),
    forma("ppShape11", 111.65, 5.29, 28.57, 5.28, Cor::Prata, true),
    rotulo("ppLabel23", 114.56, 6.08, 22.75, 4.23, "Dianteiro", f9b, Align::Center),
    forma("ppShape13", 140.23, 5.29, 28.57, 5.28, Cor::Prata, true),
    rotulo("ppLabel24", 141.29, 6.08, 26.46, 4.23, "Ponta de Agulha", f9b, Align::Center),
    forma("ppShape9", 168.81, 5.29, 28.57, 5.28, Cor::Prata, true),
    rotulo("ppLabel28", 170.13, 6.08, 26.19, 4.23, "Total Geral", f9b, Align::Center),
    reguaVertical("ppLine12", 0, 5.29, 0, 5.29, 0.75),
    traco("ppLine9", 0, 10.59, 83.19, 0),
    reguaVertical("ppLine13", 0, 10.58, 0, 6.09, 0.75),
    forma("ppreclblPecaTraseiro", 83.08, 10.58, 12.44, 6.35, Cor::Nenhuma),
    rotulo("pplblPecaTraseiro", 83.87, 12.17, 10.85, kAlturaTexto, "Peças", f8, Align::Right),
    forma("ppreclblPesoTraseiro", 95.25, 10.58, 16.67, 6.35, Cor::Nenhuma),
    rotulo("pplblPesoTraseiro", 96.57, 12.17, 14.02, kAlturaTexto, "Pesos (kg)", f8, Align::Center),
    forma("ppreclblPecaDianteiro", 111.65, 10.58, 12.17, 6.35, Cor::Nenhuma),
    rotulo("pplblPecaDianteiro", 112.45, 12.17, 10.85, kAlturaTexto, "Peças", f8, Align::Right),
    forma("ppreclblPesoDianteiro", 123.03, 10.58, 17.20, 6.35, Cor::Nenhuma),
    rotulo("pplblPesoDianteiro", 124.88, 12.17, 14.55, kAlturaTexto, "Pesos (kg)", f8, Align::Center),
    forma("ppreclblPecaAgulha", 139.96, 10.58, 12.44, 6.35, Cor::Nenhuma),
    rotulo("pplblPecaAgulha", 141.02, 12.17, 10.85, kAlturaTexto, "Peças", f8, Align::Right),
    forma("ppreclblPesoAgulha", 151.34, 10.58, 17.46, 6.35, Cor::Nenhuma),
    rotulo("pplblPesoAgulha", 153.46, 12.17, 14.82, kAlturaTexto, "Pesos (kg)", f8, Align::Center),
    forma("ppreclblPecaGeral", 168.81, 10.58, 12.44, 6.35, Cor::Nenhuma),
    rotulo("pplblPecaGeral", 169.60, 12.17, 10.85, kAlturaTexto, "Peças", f8, Align::Right),
    forma("ppreclblPesoGeral", 180.97, 10.58, 16.40, 6.35, Cor::Nenhuma),
    rotulo("pplblPesoGeral", 181.77, 12.17, 14.82, kAlturaTexto, "Pesos (kg)", f8, Align::Center),
};

// A qualification without quarters of some type prints blanks there instead of zeros, thanks to
// ZeroEmBranco; the two general columns go without it and show their value even when it is zero.
// The names follow the pattern that resolveElementos puts together, such as pprecedtPeca +
// Traseiro.
constexpr ElementoTabela kLegendaDetalhe[] = {
    forma("ppShape23", 0, 0, 83.08, 5.03),
    texto("ppDBText18", 1.06, 0.79, 80.70, kAlturaTexto, "DESCRICAO_DESTINO", f8),
    forma("pprecedtPecaTraseiro", 83.08, 0, 12.17, 5.03, Cor::Nenhuma),
    texto("ppedtPecaTraseiro", 83.87, 0.79, 10.85, kAlturaTexto, "QUANTIDADE_TRASEIRO",
          f7, Align::Right, Formato::Inteiro).com(ZeroEmBranco),
    forma("pprecedtPesoTraseiro", 94.72, 0, 17.20, 5.03, Cor::Nenhuma),
    texto("ppedtPesoTraseiro", 96.57, 0.79, 14.02, kAlturaTexto, "PESO_TRASEIRO",
          f7, Align::Right, Formato::Peso).com(ZeroEmBranco),
    forma("pprecedtPecaDianteiro", 111.65, 0, 12.44, 5.03, Cor::Nenhuma),
    texto("ppedtPecaDianteiro", 112.45, 0.79, 10.85, kAlturaTexto, "QUANTIDADE_DIANTEIRO",
          f7, Align::Right, Formato::Inteiro).com(ZeroEmBranco),
    forma("pprecedtPesoDianteiro", 123.83, 0, 16.67, 5.03, Cor::Nenhuma),
    texto("ppedtPesoDianteiro", 125.68, 0.79, 14.02, kAlturaTexto, "PESO_DIANTEIRO",
          f7, Align::Right, Formato::Peso).com(ZeroEmBranco),
    forma("pprecedtPecaAgulha", 140.23, 0, 12.44, 5.03, Cor::Nenhuma),
    texto("ppedtPecaAgulha", 141.02, 0.79, 10.85, kAlturaTexto, "QUANTIDADE_PA",
          f7, Align::Right, Formato::Inteiro).com(ZeroEmBranco),
    forma("pprecedtPesoAgulha", 152.40, 0, 16.67, 5.03, Cor::Nenhuma),
    texto("ppedtPesoAgulha", 153.99, 0.79, 14.02, kAlturaTexto, "PESO_PA",
          f7, Align::Right, Formato::Peso).com(ZeroEmBranco),
    forma("pprecedtPecaGeral", 168.81, 0, 12.44, 5.03, Cor::Nenhuma),
    texto("ppedtPecaGeral", 169.60, 0.79, 10.85, kAlturaTexto, "QUANTIDADE_CLASSIFICACAO",
          f7, Align::Right, Formato::Inteiro),
    forma("pprecedtPesoGeral", 181.24, 0, 16.14, 5.03, Cor::Nenhuma),
    texto("ppedtPesoGeral", 181.24, 0.79, 15.08, kAlturaTexto, "PESO_CLASSIFICACAO", f7, Align::Right, Formato::Peso),
};

// Sums the same eight fields that kLegendaDetalhe prints. Each name is that of the detail element
// plus "Total", and resolveElementos relies on that suffix to find the boxes and texts whose width
// or visibility changes.
constexpr ElementoTabela kLegendaResumo[] = {
    forma("ppShape5", 0, 0, 197.38, 6.35),
    forma("pprecedtPecaTraseiroTotal", 83.08, 0, 12.44, 6.35, Cor::Nenhuma),
    soma("ppedtPecaTraseiroTotal", 83.87, 1.59, 10.85, kAlturaTexto, "QUANTIDADE_TRASEIRO",
         f7, Align::Right, Formato::Inteiro).com(ZeroEmBranco),
    forma("pprecedtPesoTraseiroTotal", 95.25, 0, 16.67, 6.35, Cor::Nenhuma),
    soma("ppedtPesoTraseiroTotal", 96.57, 1.59, 14.02, kAlturaTexto, "PESO_TRASEIRO",
         f7, Align::Right, Formato::Peso).com(ZeroEmBranco),
    forma("pprecedtPecaDianteiroTotal", 111.65, 0, 12.44, 6.35, Cor::Nenhuma),
    soma("ppedtPecaDianteiroTotal", 112.45, 1.59, 10.85, kAlturaTexto, "QUANTIDADE_DIANTEIRO",
         f7, Align::Right, Formato::Inteiro).com(ZeroEmBranco),
    forma("pprecedtPesoDianteiroTotal", 123.83, 0, 16.67, 6.35, Cor::Nenhuma),
    soma("ppedtPesoDianteiroTotal", 124.35, 1.59, 15.35, kAlturaTexto, "PESO_DIANTEIRO",
         f7, Align::Right, Formato::Peso).com(ZeroEmBranco),
    forma("pprecedtPecaAgulhaTotal", 140.23, 0, 12.44, 6.35, Cor::Nenhuma),
    soma("ppedtPecaAgulhaTotal", 141.02, 1.59, 10.85, kAlturaTexto, "QUANTIDADE_PA",
         f7, Align::Right, Formato::Inteiro).com(ZeroEmBranco),
    forma("pprecedtPesoAgulhaTotal", 152.40, 0, 16.67, 6.35, Cor::Nenhuma),
    soma("ppedtPesoAgulhaTotal", 152.66, 1.59, 15.35, kAlturaTexto, "PESO_PA",
         f7, Align::Right, Formato::Peso).com(ZeroEmBranco),
    forma("pprecedtPecaGeralTotal", 168.81, 0, 12.44, 6.35, Cor::Nenhuma),
    soma("ppedtPecaGeralTotal", 169.60, 1.59, 10.85, kAlturaTexto, "QUANTIDADE_CLASSIFICACAO",
         f7, Align::Right, Formato::Inteiro),
    forma("pprecedtPesoGeralTotal", 180.97, 0, 16.40, 6.35, Cor::Nenhuma),
    soma("ppedtPesoGeralTotal", 181.24, 1.59, 15.08, kAlturaTexto, "PESO_CLASSIFICACAO",
         f7, Align::Right, Formato::Peso),
};

// Collects pointers to the elements that the options and filters touch, so that the later
// functions need no lookup by name. It has to run after the bands of both the main report and the
// legend are filled. The pointers refer to elements of pp and are good only while pp lives.
ElementosR13 resolveElementos(Report &pp, Versao versao)
{
    ElementosR13 el;
    // The index is that of the enum ElementosR13::Camara, which is how AjustaColunaCamara
    // addresses the elements afterwards.
    for (size_t i = 0; i < el.camara.size(); ++i)
        el.camara[i] = &pp.get<Element>(QString::fromLatin1(kPosicoesCamara[i].nome));
    el.peso = resolve<Element>(pp, kElementosPeso);
    el.reguaSisbovPeso = Ref<Element>(pp, QStringLiteral("pplnaSisbovPeso"));
    for (size_t i = 0; i < el.colunas.size(); ++i)
        el.colunas[i] = &pp.get<Element>(QString::fromLatin1(kColunasPosicionadas[i].nome));
    // These two are also in el.colunas for their left; they are kept apart here because the
    // layouts set their width as well.
    el.caixaConforme = Ref<Element>(pp, QStringLiteral("ppreclblConformePara"));
    el.valorConforme = Ref<Element>(pp, QStringLiteral("ppedtConformePara"));

    el.subLegenda = Ref<SubReport>(pp, QStringLiteral("ppSubReport1"));
    // The legend's elements belong to the subreport's own Report, so they are looked up there and
    // not in pp.
    const Report &leg = el.subLegenda->report();
    for (size_t g = 0; g < el.legenda.size(); ++g) {
        const QString n = QString::fromLatin1(kGruposLegenda[g]);
        ElementosR13::GrupoLegenda &grupo = el.legenda[g];
        // For the group Traseiro this gives ppreclblPesoTraseiro, pplblPesoTraseiro,
        // pprecedtPesoTraseiro, ppedtPesoTraseiro and the last two again with Total: everything
        // that is hidden along with the weight.
        const QString pesos[] = {"ppreclblPeso" + n, "pplblPeso" + n, "pprecedtPeso" + n, "ppedtPeso" + n,
                                 "pprecedtPeso" + n + "Total", "ppedtPeso" + n + "Total"};
        for (size_t i = 0; i < grupo.peso.size(); ++i)
            grupo.peso[i] = &leg.get<Element>(pesos[i]);
        grupo.caixaTituloPeca = &leg.get<Element>("ppreclblPeca" + n);
        grupo.caixaDetalhePeca = &leg.get<Element>("pprecedtPeca" + n);
        grupo.caixaSomaPeca = &leg.get<Element>("pprecedtPeca" + n + "Total");
        grupo.textosPeca = {&leg.get<Element>("pplblPeca" + n), &leg.get<Element>("ppedtPeca" + n),
                            &leg.get<Element>("ppedtPeca" + n + "Total")};
    }

    el.logo = Ref<Image>(pp, QStringLiteral("ppImage1"));
    el.familia = Ref<Label>(pp, QStringLiteral("ppLbFamilia"));
    el.habilitacao = Ref<Label>(pp, QStringLiteral("ppLbProcedencia"));
    el.dataAbate = Ref<Label>(pp, QStringLiteral("ppLblDataAbate"));
    el.dataAbateFinal = Ref<Label>(pp, QStringLiteral("ppLblDataAbateFinal"));
    el.aDataAbate = Ref<Label>(pp, QStringLiteral("ppLabel18"));
    el.desossaInicio = Ref<Label>(pp, QStringLiteral("ppLblEntradaDesossaInicio"));
    el.desossaFinal = Ref<Label>(pp, QStringLiteral("ppLblEntradaDesossaFinal"));
    el.aDesossa = Ref<Label>(pp, QStringLiteral("ppLabel6"));
    el.ordemProducao = Ref<Label>(pp, QStringLiteral("ppLblOrdemProducao"));
    el.emissao = Ref<Element>(pp, QStringLiteral("ppSystemVariable1"));
    el.rotuloEmissao = Ref<Element>(pp, QStringLiteral("ppLabel3"));
    // The observation box is built for version 7 alone, so for version 6 these two references stay
    // unset.
    if (versao == Versao::V7) {
        el.observacao = Ref<Region>(pp, QStringLiteral("ppRegionObservacao"));
        el.textoObservacao = Ref<Memo>(pp, QStringLiteral("ppMemoObservacao"));
    }
    return el;
}

} // namespace

// Fills an empty report in the order page, header, groups, detail, footers and summary, and
// returns the elements to adjust. The version changes three things: how the destinations' memo
// overflows, the height of the summary, and whether the observation box exists. Titles for the
// filters are created without text; PreencheCabecalho sets most of them later.
ElementosR13 MontaRelatorio(Report &pp, Versao versao)
{
    pp.page = PageSetup{};
    pp.page.documentName = QStringLiteral("Report");

    Band &cab = pp.pageHeader;
    // The bottom of the filter frame: 18.26 + 32.81 = 51.07.
    cab.height = 51.07;
    cab.canGrow = true;
    shape(cab, "ppShape30", 0, 18.26, kLarguraUtil, 32.81);
    auto *logo = cab.add<Image>("ppImage1", 0, 1.06, 48.95, 16.40);
    logo->stretch = true;
    logo->keepAspect = true;
    logo->center = true;
    monta(cab, kCabecalho);

    // Groups, outermost first. OP_DESCRICAO carries the slaughter date, so a new
    // date of the same OP starts a new OP block.
    Group *g2 = pp.addGroup("ppGroup2", "DATA_ENTRADA");
    Group *g1 = pp.addGroup("ppGroup1", "OP_DESCRICAO");
    Group *g3 = pp.addGroup("ppGroup3", "OP");
    Group *g5 = pp.addGroup("ppGroup5", "CODIGO_SIF");
    // All bands start at zero height, and just the header and footer of g3 and the footer of g2
    // get a height further down. g1 and g5 therefore print nothing themselves; they matter for
    // where the data breaks and, in the case of g5, for keeping its rows together.
    for (Group *g : {g2, g1, g3, g5}) {
        g->reprintHeader = true;
        g->header.height = 0;
        g->footer.height = 0;
    }
    g2->keepTogether = true;
    g5->keepTogether = true;
    g1->header.visible = false;

    // The strip's 7.14 mm plus the 9.53 mm of the column titles. Since the group reprints its
    // header, the OP line and the titles come back together on a continuation page.
    g3->header.height = 16.67;
    monta(g3->header, kFaixaOP);

    Band &det = pp.detail;
    det.height = 3.17;
    det.canGrow = true;
    monta(det, kDetalhe);
    // Destinations: a memo that wraps, drops empty lines and makes the row grow.
    auto *conforme = det.add<Memo>("ppedtConformePara", 147.37, 0.03, 48.42, 3.14);
    // STATUS is text of variable length, hence a memo and not a row of kDetalhe; it is the one
    // element here that can make the detail band higher than its 3.17 mm.
    conforme->field = "STATUS";
    conforme->font = makeFont(f8.pontos);
    conforme->alignment = Align::Center;
    conforme->wordWrap = true;
    conforme->stretch = true;
    conforme->keepEmptyLines = false;
    // Version 6 keeps the memo in one piece, while version 7 lets a long one be split.
    conforme->overflow = versao == Versao::V6 ? MemoOverflow::KeepWhole : MemoOverflow::Split;
    monta(det, kReguasDetalhe);

    g3->footer.height = kTotalOP.altura;
    // The group is handed over along with the count and the sum, as for the date total below. The
    // overall totals and the legend's sums are mounted without one, as they cover the whole data.
    monta(g3->footer, totais(kTotalOP), g3);
    g2->footer.height = kTotalData.altura;
    monta(g2->footer, totais(kTotalData), g2);

    Band &rod = pp.pageFooter;
    rod.height = 4.23;
    monta(rod, kRodape);
    auto *emissao = rod.add<SystemVariable>("ppSystemVariable1", 148.70, 0.53, 24.34, 3.44);
    emissao->variable = SystemVariableKind::PrintDateTime;
    emissao->displayFormat = "dd/mm/yyyy hh:nn";
    emissao->font = makeFont(f8.pontos);
    // "Página N de M" is wider than the design box: it runs to the band's right
    // edge instead of growing left over the issue date.
    auto *pagina = rod.add<SystemVariable>("ppSystemVariable3", 176.48, 0.53, kLarguraUtil - 176.48, 3.44);
    // The box starts at 176.48 and is 197.3 - 176.48 = 20.82 mm wide, clear of the issue date,
    // which ends at 148.70 + 24.34 = 173.04.
    pagina->variable = SystemVariableKind::PageNofM;
    pagina->font = makeFont(f8.pontos);
    pagina->alignment = Align::Right;

    Band &sum = pp.summary;
    // Version 6 ends with the legend (11.91 + 5.03 = 16.94). Version 7 needs room for the
    // observation region as well, which reaches to 17.46 + 23.55 = 41.01 in the design.
    sum.height = versao == Versao::V6 ? 16.93 : 46.83;
    sum.canGrow = true;
    monta(sum, kTotalGeral);
    auto *sub = sum.add<SubReport>("ppSubReport1", 0, 11.91, kLarguraUtil, 5.03);
    sub->keepTogether = true;

    if (versao == Versao::V7) {
        auto *obs = sum.add<Region>("ppRegionObservacao", 0, 17.46, kLarguraUtil, 23.55);
        obs->border = false;
        obs->stretch = true;
        // The legend has one line per qualification, so its height is known only when printing.
        // Tied to it, the region follows its real end; at a fixed 17.46 a longer legend would run
        // into it.
        obs->placedBelow = sub;
        monta(*obs, kObservacao);
        // The top counts from the region: 28.23 - 17.46 = 10.77, below the grey title strip, which
        // ends at 4.02 + 5.29 = 9.31.
        auto *memo = obs->add<Memo>("ppMemoObservacao", 1.87, 28.23 - 17.46, 193.46, 9.96);
        memo->font = makeFont(f8.pontos);
        memo->wordWrap = true;
        memo->keepEmptyLines = true;
        memo->stretch = true;
    }

    Report &leg = sub->report();
    // Taken over from the main report, so it must come after pp.page has been set; a later change
    // to pp.page has to be repeated here.
    leg.page = pp.page;
    leg.title.height = 16.67;
    monta(leg.title, kLegendaTitulo);
    leg.detail.height = 4.76;
    monta(leg.detail, kLegendaDetalhe);
    leg.summary.height = 6.35;
    monta(leg.summary, kLegendaResumo);
    // Last on purpose: the lookup by name needs the elements of the main report, the legend and,
    // in version 7, the observation region to be in place.
    return resolveElementos(pp, versao);
}

// The legend is a Report of its own with separate bands. The reference belongs to the subreport
// and lasts as long as the main report does.
Report &Legenda(const ElementosR13 &el)
{
    return el.subLegenda->report();
}

// Shows or hides the chamber column and places the four columns after it. When it is hidden, lot,
// sequence and side slide left with their widths unchanged, and SISBOV absorbs the room won, so
// the weight column and everything to its right need not move. It can be called again with either
// value on the same layout.
void AjustaColunaCamara(const ElementosR13 &el, bool exibeCamara)
{
    using C = ElementosR13;
    auto e = [&](C::Camara qual) -> Element & { return *el.camara[qual]; };
    for (C::Camara c : {C::RetCamara, C::LblCamara, C::TxtCamara, C::LnCamara})
        e(c).visible = exibeCamara;
    // An earlier call may have moved the columns, so showing the chamber restores every left and
    // width from the table and not just the visibility.
    if (exibeCamara) {
        for (size_t i = 0; i < el.camara.size(); ++i) {
            el.camara[i]->left = kPosicoesCamara[i].left;
            el.camara[i]->width = kPosicoesCamara[i].width;
        }
        return;
    }
    // Each position follows from the ones already moved, in this order.
    Element &retCamara = e(C::RetCamara), &retLote = e(C::RetLote), &retSeq = e(C::RetSeq),
            &retBanda = e(C::RetBanda), &retSisbov = e(C::RetSisbov);
    // With the design widths the boxes end up at lot 0, sequence 0 + 9.53 = 9.53, side 9.53 + 9.26
    // = 18.79 and SISBOV 18.79 + 11.11 = 29.90.
    retLote.left = retCamara.left;
    e(C::LblLote).left = e(C::LblCamara).left;
    retSeq.left = retLote.left + retLote.width;
    e(C::LblSeq).left = retLote.left + retLote.width;
    retBanda.left = retSeq.left + retSeq.width;
    e(C::LblBanda).left = retBanda.left + inchToMm(0.03);
    retSisbov.left = retBanda.left + retBanda.width;
    e(C::LblSisbov).left = retBanda.left + retBanda.width;
    // The hidden chamber box still has its width, and it is lent to SISBOV: 14.02 + 32.28 = 46.30
    // mm. From 29.90 that ends at 76.20, exactly where the weight column begins. Starting from the
    // chamber's width and not from SISBOV's own keeps a second call from widening it further.
    retSisbov.width = retCamara.width + inchToMm(1.2709);
    e(C::LblSisbov).width = retCamara.width + inchToMm(1.2709);
    // The rules and values of the detail line repeat the lefts of the title boxes above, so they
    // must come after the boxes have moved.
    e(C::LnLote).left = e(C::LnCamara).left;
    e(C::TxtLote).left = e(C::LnCamara).left;
    e(C::LnSeq).left = retLote.left + retLote.width;
    e(C::TxtSeq).left = retLote.left + retLote.width;
    e(C::LnBanda).left = retSeq.left + retSeq.width;
    e(C::TxtBanda).left = retSeq.left + retSeq.width;
    e(C::LnSisbov).left = retBanda.left + retBanda.width;
    e(C::TxtSisbov).left = retBanda.left + retBanda.width;
    // Slightly narrower than the box: 14.02 + 30.43 = 44.45 mm against 46.30.
    e(C::TxtSisbov).width = retCamara.width + inchToMm(1.1979);
}

// Applies one of the four fixed layouts to the columns right of SISBOV, then widens or narrows the
// legend to suit. The places are absolute and not derived from the current ones, so the order and
// number of calls do not matter. It touches no element that AjustaColunaCamara moves, and the two
// can run in either order.
void AjustaColunasPesoHorario(const ElementosR13 &el, bool exibePeso, bool exibeHorario)
{
    const LayoutColunas &l = exibePeso ? (exibeHorario ? kComPesoComHorario : kComPesoSemHorario)
                                       : (exibeHorario ? kSemPesoComHorario : kSemPesoSemHorario);

    for (Element *e : el.peso)
        e->visible = exibePeso;
    // This rule closes SISBOV on the right in every layout, whether the weight or the SIF column
    // comes next.
    el.reguaSisbovPeso->visible = true;

    for (size_t i = 0; i < el.colunas.size(); ++i) {
        Element &e = *el.colunas[i];
        const double leftInch = l.*kColunasPosicionadas[i].left;
        // A hidden element keeps its old left; that does no harm, because it gets a new one as
        // soon as a layout shows it again.
        e.visible = leftInch >= 0;
        if (e.visible)
            e.setLeftInch(leftInch);
    }
    // The last column has to change its width along with its left in order to end at the table's
    // right edge.
    el.caixaConforme->setWidthInch(l.confCaixaWidth);
    el.valorConforme->setWidthInch(l.confValorWidth);

    // Legend: the weight columns follow the option; the piece columns fill their
    // group when the weight is hidden.
    for (size_t g = 0; g < el.legenda.size(); ++g) {
        const ElementosR13::GrupoLegenda &grupo = el.legenda[g];
        // g counts the groups in the order of kGruposLegenda, which resolveElementos used too, so
        // row g of the widths belongs to the same quarter type as el.legenda[g].
        const LarguraPecas &w = exibePeso ? kPecasComPeso[g] : kPecasSemPeso[g];
        for (Element *e : grupo.peso)
            e->visible = exibePeso;
        grupo.caixaTituloPeca->setWidthInch(w.caixaTitulo);
        grupo.caixaDetalhePeca->setWidthInch(w.caixaDetalhe);
        grupo.caixaSomaPeca->setWidthInch(w.caixaSoma);
        for (Element *e : grupo.textosPeca)
            e->setWidthInch(w.texto);
    }
}

// For layouts built with Versao::V7, since only those set the two references used here. A text
// made up of blanks alone hides the whole region, frame and title included; otherwise it is
// printed as typed, with its spaces and line breaks.
void AjustaObservacao(const ElementosR13 &el, const QString &observacao)
{
    el.observacao->visible = !observacao.trimmed().isEmpty();
    el.textoObservacao->text = observacao;
}

// Writes a moment for the filter block, dropping the time when it says nothing: at midnight the
// date stands alone, while half past six adds 06:30:00 after it. An invalid value gives an empty
// text.
QString TextoDataHora(const QDateTime &valor)
{
    if (!valor.isValid())
        return QString();
    const QString data = valor.date().toString(QStringLiteral("dd/MM/yyyy"));
    if (valor.time() == QTime(0, 0))
        return data;
    return data + QLatin1Char(' ') + valor.time().toString(QStringLiteral("HH:mm:ss"));
}

// Writes the chosen filters into the header and decides whether the issue date is printed. The
// production-order caption is not set here and has to be filled through el.ordemProducao.
void PreencheCabecalho(const ElementosR13 &el, const FiltrosCabecalho &f)
{
    // Value and label are switched together, or "Emissão:" would stand alone in the footer.
    el.emissao->visible = f.imprimeDataEmissao;
    el.rotuloEmissao->visible = f.imprimeDataEmissao;
    el.familia->caption = f.familia;
    el.habilitacao->caption = f.habilitacao;

    // Without the filter the captions are emptied as well as the "à" between them hidden, so no
    // dates from an earlier filling remain. The fixed title of the line still prints.
    el.aDataAbate->visible = f.filtraDataAbate;
    el.dataAbate->caption = f.filtraDataAbate ? f.dataAbate.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    el.dataAbateFinal->caption = f.filtraDataAbate ? f.dataAbateFinal.toString(QStringLiteral("dd/MM/yyyy")) : QString();

    el.aDesossa->visible = f.filtraDataDesossa;
    // Unlike the slaughter dates, the deboning limits are moments, so they go through
    // TextoDataHora and may carry a time.
    el.desossaInicio->caption = f.filtraDataDesossa ? TextoDataHora(f.desossaInicial) : QString();
    el.desossaFinal->caption = f.filtraDataDesossa ? TextoDataHora(f.desossaFinal) : QString();
}

} // namespace r13
