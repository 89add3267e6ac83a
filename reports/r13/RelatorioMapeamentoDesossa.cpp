#include "RelatorioMapeamentoDesossa.h"

#include "reports/comum/Elementos.h"

#include <QColor>
#include <QLocale>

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
    const char *nome;
    double left, width;
};
constexpr Posicao kPosicoesCamara[] = {
    {"ppRetCamara", 0, 14.02},     {"ppLblCamara", 0.53, 12.70},  {"ppTxtCamara", 0.53, 12.70},
    {"ppLnCamara", 0, 0},          {"ppRetLote", 13.76, 9.53},    {"ppLblLote", 14.02, 8.47},
    {"ppTxtLote", 14.55, 7.94},    {"ppLnLote", 13.76, 0},        {"ppRetSeq", 23.02, 9.26},
    {"ppLblSeq", 23.55, 8.47},     {"ppTxtSeq", 24.08, 7.14},     {"ppLnSeq", 23.02, 0},
    {"ppRetBanda", 32.02, 11.11},  {"ppLblBanda", 32.54, 10.05},  {"ppTxtBanda", 32.54, 10.05},
    {"ppLnBanda", 32.02, 0},       {"ppRetSisbov", 42.86, 33.60}, {"ppLblSisbov", 43.39, 32.28},
    {"ppTxtSisbov", 43.92, 30.43}, {"ppLnSisbov", 42.86, 0},
};
static_assert(std::size(kPosicoesCamara) == ElementosR13::QuantasCamara);

// One column of the quarter table: title box and title in the OP header, value
// in the detail band.
struct Coluna {
    const char *caixa;
    double caixaLeft, caixaWidth;
    const char *titulo;
    const char *textoTitulo;
    double tituloLeft, tituloWidth;
    Align tituloAlign;
    const char *valor;
    const char *campo;
    double valorLeft, valorWidth;
    Align valorAlign;
};

// Lefts (and widths where they change) in inches, as each layout of the weight
// and time columns sets them; a negative value hides the element.
struct LayoutColunas {
    double sifCaixa, sifTitulo, sifValor, reguaPesoSif;
    double horarioCaixa, horarioTexto, reguaSifHorario;
    double habCaixa, habTitulo, habValor, reguaHorarioHab;
    double reguaHabConforme;
    double confCaixa, confTitulo, confValor, confCaixaWidth, confValorWidth;
};
constexpr double kOculto = -1;
constexpr LayoutColunas kComPesoComHorario = {3.8542, 3.8958, 3.9063, 3.8542, 4.1875, 4.2708,
                                              4.1875, 5.0208, 5.0521, 5.0521, 5.0208, 5.75,
                                              5.75,   6.0625, 5.8021, 2.0208, 1.9062};
constexpr LayoutColunas kComPesoSemHorario = {3.8542, 3.8958, 3.9063,  3.8542, kOculto, kOculto,
                                              4.1875, 4.1862, 4.207,   4.207,  4.9061,  kOculto,
                                              4.8945, 5.6765, 4.9466,  2.8763, 2.7722};
constexpr LayoutColunas kSemPesoComHorario = {2.9987,  3.0403, 3.0403,  3.3325, 3.332,  3.4257,
                                              4.1666,  4.1653, 4.1861,  4.18618, 4.8956, kOculto,
                                              4.8945,  5.6765, 4.9675,  2.8764, 2.7409};
constexpr LayoutColunas kSemPesoSemHorario = {2.9987, 3.0403,  3.0403,  3.3325, kOculto, kOculto,
                                              4.0623, 3.3307,  3.3515,  3.3515, kOculto, kOculto,
                                              4.0598, 5.1757,  4.1015,  3.7109, 3.6172};

// Which element each left of a layout places, in the order of ElementosR13::colunas.
struct ColunaPosicionada {
    double LayoutColunas::*left;
    const char *nome;
};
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
static_assert(std::size(kColunasPosicionadas) == std::tuple_size_v<decltype(ElementosR13::colunas)>);

constexpr const char *kElementosPeso[] = {"pprecPeso",          "pplblPeso",   "ppedtPeso",
                                          "ppedtSomaPesoOP",    "ppedtSomaPesoData",
                                          "ppedtSomaPesoGeral", "pplblKgOp",   "pplblKgData",
                                          "pplblKgGeral"};

// The legend's quarter groups, and the widths (inches) of their piece columns
// with the weight shown and hidden.
constexpr const char *kGruposLegenda[] = {"Traseiro", "Dianteiro", "Agulha", "Geral"};
struct LarguraPecas {
    double caixaTitulo, caixaDetalhe, caixaSoma, texto;
};
constexpr LarguraPecas kPecasComPeso[] = {
    {0.4896, 0.4791, 0.4896, 0.4271},
    {0.4792, 0.4896, 0.4896, 0.4271},
    {0.4896, 0.4896, 0.4896, 0.4271},
    {0.4896, 0.4896, 0.4896, 0.4271},
};
constexpr LarguraPecas kPecasSemPeso[] = {
    {1.1354, 1.1354, 1.1354, 1.0521},
    {1.12, 1.1354, 1.1354, 1.0521},
    {1.1354, 1.1354, 1.1354, 1.0521},
    {1.126, 1.126, 1.126, 1.0531},
};

ElementosR13 resolveElementos(Report &pp, Versao versao)
{
    ElementosR13 el;
    for (size_t i = 0; i < el.camara.size(); ++i)
        el.camara[i] = &pp.get<Element>(QString::fromLatin1(kPosicoesCamara[i].nome));
    el.peso = resolve<Element>(pp, kElementosPeso);
    el.reguaSisbovPeso = Ref<Element>(pp, QStringLiteral("pplnaSisbovPeso"));
    for (size_t i = 0; i < el.colunas.size(); ++i)
        el.colunas[i] = &pp.get<Element>(QString::fromLatin1(kColunasPosicionadas[i].nome));
    el.caixaConforme = Ref<Element>(pp, QStringLiteral("ppreclblConformePara"));
    el.valorConforme = Ref<Element>(pp, QStringLiteral("ppedtConformePara"));

    el.subLegenda = Ref<SubReport>(pp, QStringLiteral("ppSubReport1"));
    const Report &leg = el.subLegenda->report();
    for (size_t g = 0; g < el.legenda.size(); ++g) {
        const QString n = QString::fromLatin1(kGruposLegenda[g]);
        ElementosR13::GrupoLegenda &grupo = el.legenda[g];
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
    if (versao == Versao::V7) {
        el.observacao = Ref<Region>(pp, QStringLiteral("ppRegionObservacao"));
        el.textoObservacao = Ref<Memo>(pp, QStringLiteral("ppMemoObservacao"));
    }
    return el;
}

} // namespace

ElementosR13 MontaRelatorio(Report &pp, Versao versao)
{
    pp.page = PageSetup{};
    pp.page.documentName = QStringLiteral("Report");

    const Font f8 = makeFont(8), f8b = makeFont(8, true), f9b = makeFont(9, true);

    // Page header: logo, title, report code and the filter block.
    Band &cab = pp.pageHeader;
    cab.height = 51.07;
    cab.canGrow = true;
    shape(cab, "ppShape30", 0, 18.26, kLarguraUtil, 32.81);
    auto *logo = cab.add<Image>("ppImage1", 0, 1.06, 48.95, 16.40);
    logo->stretch = true;
    logo->keepAspect = true;
    logo->center = true;
    label(cab, "ppLabel1", 88.64, 11.64, 106.89, 5.82, "Mapeamento de Quartos Desossados", makeFont(14, true),
          Align::Right);
    label(cab, "ppLabel5", 2.65, kTopoFiltro[0], 24.87, kAlturaTexto, "Linha Produção:", f8b, Align::Right);
    dbText(cab, "ppDBText6", kValorFiltro, kTopoFiltro[0], 106.36, kAlturaTexto, "LINHA_PRODUCAO", f8);
    label(cab, "ppLabel50", 7.14, kTopoFiltro[1], 20.37, kAlturaTexto, "Familia:", f8b, Align::Right);
    label(cab, "ppLbFamilia", kValorFiltro, kTopoFiltro[1], 106.36, kAlturaTexto, QString(), f8);
    label(cab, "ppLabel51", 11.43, kTopoFiltro[2], 16.09, 3.39, "Habilitação:", f8b, Align::Right);
    label(cab, "ppLbProcedencia", kValorFiltro, kTopoFiltro[2], 106.36, kAlturaTexto, QString(), f8);
    label(cab, "ppLabel53", 5.82, kTopoFiltro[3], 21.70, kAlturaTexto, "Data do Abate:", f8b, Align::Right);
    label(cab, "ppLblDataAbate", kValorFiltro, kTopoFiltro[3], 23.28, 3.43, QString(), f8);
    label(cab, "ppLabel18", 54.77, kTopoFiltro[3], 2.12, 3.17, "à", f8, Align::Right);
    label(cab, "ppLblDataAbateFinal", 60.59, kTopoFiltro[3], 39.42, kAlturaTexto, QString(), f8);
    label(cab, "ppLabel12", 4.23, kTopoFiltro[4], 23.28, 3.30, "Entrada Desossa:", f8b, Align::Right);
    label(cab, "ppLblEntradaDesossaInicio", kValorFiltro, kTopoFiltro[4], 27.94, 3.43, QString(), f8);
    label(cab, "ppLabel6", 57.68, kTopoFiltro[4], 2.12, 3.26, "à", f8, Align::Right);
    label(cab, "ppLblEntradaDesossaFinal", 60.59, kTopoFiltro[4], 39.42, kAlturaTexto, QString(), f8);
    label(cab, "ppLabel17", 1.85, kTopoFiltro[5], 25.66, kAlturaTotal, "Ordem Produção:", f8b, Align::Right);
    label(cab, "ppLblOrdemProducao", kValorFiltro, kTopoFiltro[5], 165.89, kAlturaTexto, QString(), f8);
    // Keeps its right edge at 184.41 and grows to the left with the text.
    auto *sif =
        dbText(cab, "ppDBText21", 84.41, 45.77, 100.0, kAlturaTotal, "SIF", makeFont(8, false, true), Align::Right);
    sif->autoSize = true;
    shape(cab, "ppShape31", 186.53, 44.45, 10.58, 6.35, kCinzaClaro, false);
    label(cab, "ppLabel25", 188.12, 45.24, 7.11, 4.66, "R13", makeFont(11, true), Align::Right);

    // Groups, outermost first. OP_DESCRICAO carries the slaughter date, so a new
    // date of the same OP starts a new OP block.
    Group *g2 = pp.addGroup("ppGroup2", "DATA_ENTRADA");
    Group *g1 = pp.addGroup("ppGroup1", "OP_DESCRICAO");
    Group *g3 = pp.addGroup("ppGroup3", "OP");
    Group *g5 = pp.addGroup("ppGroup5", "CODIGO_SIF");
    for (Group *g : {g2, g1, g3, g5}) {
        g->reprintHeader = true;
        g->header.height = 0;
        g->footer.height = 0;
    }
    g2->keepTogether = true;
    g5->keepTogether = true;
    g1->header.visible = false;

    // OP strip and column titles.
    Band &op = g3->header;
    op.height = 16.67;
    shape(op, "ppShape22", 0, 0, kLarguraUtil, 7.39, kCinzaFaixa, false);
    regua(op, "ppLine7", 0, 0, 0, 7.15, 0.5);
    regua(op, "ppLine8", 197.39, 0, 0, 7.15, 0.5);
    label(op, "ppLabel13", 1.59, kTopoFaixaOP, 5.08, 3.39, "OP:", f8b);
    dbText(op, "ppDBText12", 7.41, kTopoFaixaOP, 104.51, kAlturaTexto, "OP_DESCRICAO", f8b);
    label(op, "ppLabel21", 113.29, kTopoFaixaOP, 7.14, kAlturaTexto, "Data:", f8b);
    dbText(op, "ppDBText15", 121.50, kTopoFaixaOP, 14.82, kAlturaTexto, "DATA_ENTRADA", f8b, Align::Left, "dd/mm/yyyy");
    label(op, "ppLabel31", 137.63, kTopoFaixaOP, 8.47, kAlturaTexto, "Linha:", f8b);
    dbText(op, "ppDBText16", 147.16, kTopoFaixaOP, 48.42, kAlturaTexto, "LINHA_PRODUCAO_OP", f8b);

    Band &det = pp.detail;
    det.height = 3.17;
    det.canGrow = true;

    static const Coluna colunas[] = {
        {"ppRetCamara", 0, 14.02, "ppLblCamara", "Câmara", 0.53, 12.70, Align::Right, "ppTxtCamara", "CAMARA", 0.53,
         12.70, Align::Right},
        {"ppRetLote", 13.76, 9.53, "ppLblLote", "Lote", 14.02, 8.47, Align::Right, "ppTxtLote", "LOTE", 14.55, 7.94,
         Align::Right},
        {"ppRetSeq", 23.02, 9.26, "ppLblSeq", "Seq.", 23.55, 8.47, Align::Right, "ppTxtSeq", "SEQUENCIA_ABATE", 24.08,
         7.14, Align::Right},
        {"ppRetBanda", 32.02, 11.11, "ppLblBanda", "Banda", 32.54, 10.05, Align::Left, "ppTxtBanda", "BANDA", 32.54,
         10.05, Align::Center},
        {"ppRetSisbov", 42.86, 33.60, "ppLblSisbov", "SISBOV", 43.39, 32.28, Align::Center, "ppTxtSisbov",
         "NUMERO_DIA", 43.92, 30.43, Align::Center},
        {"pprecPeso", 76.20, 21.96, "pplblPeso", "Peso (kg)", 78.32, 17.46, Align::Right, "ppedtPeso", "PESO", 78.32,
         17.46, Align::Right},
        {"ppreclblSif", 97.90, 8.73, "pplblSif", "SIF", 98.95, 5.55, Align::Right, "ppedtSif", "CODIGO_SIF", 99.22,
         6.08, Align::Center},
        {"pprecHorario", 106.36, 21.43, nullptr, nullptr, 108.48, 17.20, Align::Center, "ppedtHorario",
         "HORARIO_DESOSSA", 108.48, 17.20, Align::Center},
        {"ppreclblHabilitacao", 127.53, 18.79, "pplblHabilitacao", "Habilitação", 128.32, 17.20, Align::Right,
         "ppedtHabilitacao", "DESTINO", 128.32, 17.20, Align::Center},
        {"ppreclblConformePara", 146.05, 51.33, "pplblConformePara", "Conforme Para", 153.99, 35.45, Align::Center,
         nullptr, nullptr, 0, 0, Align::Center},
    };
    for (const Coluna &c : colunas) {
        // Title boxes are frames only, so that a neighbour's title is never covered.
        shape(op, c.caixa, c.caixaLeft, 7.14, c.caixaWidth, 9.53, QColor());
        if (c.titulo)
            label(op, c.titulo, c.tituloLeft, 10.05, c.tituloWidth, kAlturaTotal, c.textoTitulo, f9b, c.tituloAlign);
        if (c.valor) {
            auto *v = dbText(det, c.valor, c.valorLeft, 0, c.valorWidth, 3.17, c.campo, f8, c.valorAlign,
                             QString::fromLatin1(c.campo) == "PESO" ? kFormatoPeso : QString());
            (void)v;
        }
    }
    // The time title is two lines.
    label(op, "pplblHorario", 108.48, 7.94, 17.20, 3.81, "Horário da", f9b, Align::Center);
    label(op, "pplblDesossa", 108.48, 12.17, 17.20, 3.81, "Desossa", f9b, Align::Center);

    // Destinations: a memo that wraps, drops empty lines and makes the row grow.
    auto *conforme = det.add<Memo>("ppedtConformePara", 147.37, 0.03, 48.42, 3.14);
    conforme->field = "STATUS";
    conforme->font = f8;
    conforme->alignment = Align::Center;
    conforme->wordWrap = true;
    conforme->stretch = true;
    conforme->keepEmptyLines = false;
    conforme->overflow = versao == Versao::V6 ? MemoOverflow::KeepWhole : MemoOverflow::Split;

    // Vertical rules of the row, as tall as the row.
    auto regra = [&](const char *nome, double left, double width, LineEdge edge) {
        Line *l = regua(det, nome, left, 0, width, 3.17, 0.5, edge);
        l->stretchWithParent = true;
        l->reprintOnOverflow = true;
    };
    regra("ppLnCamara", 0, 0, LineEdge::Left);
    regra("ppLnLote", 13.76, 0, LineEdge::Left);
    regra("ppLnSeq", 23.02, 0, LineEdge::Left);
    regra("ppLnBanda", 32.02, 0, LineEdge::Left);
    regra("ppLnSisbov", 42.86, 0, LineEdge::Left);
    regra("pplnaSisbovPeso", 76.20, 0.27, LineEdge::Right);
    regra("pplnaPesoSif", 97.90, 0.26, LineEdge::Right);
    regra("pplnaSifHorario", 106.36, 0.27, LineEdge::Right);
    regra("pplnaHorarioHabilitacao", 127.53, 0.26, LineEdge::Right);
    regra("pplnaHabilitacaoConformePara", 146.05, 0.26, LineEdge::Right);
    regra("ppLine11", 197.12, 0, LineEdge::Left);

    // Totals per OP and per date.
    auto rodapeGrupo = [&](Band &b, double altura, const char *retangulo, const char *lblTotal, double lblLeft,
                           double lblWidth, const char *textoTotal, const char *contagem, Group *grupo,
                           const char *lblPecas, double pecasLeft, const char *soma, double somaHeight,
                           const char *lblKg, double kgLeft) {
        b.height = altura;
        shape(b, retangulo, 0, 0, kLarguraUtil, altura);
        label(b, lblTotal, lblLeft, kTopoTotal, lblWidth, kAlturaTotal, textoTotal, f9b, Align::Right);
        calc(b, contagem, 24.34, kTopoTotal, 16.14, kAlturaTotal, CalcKind::Count, "SEQUENCIA_ABATE", grupo, f9b, Align::Right,
             kFormatoContagem);
        label(b, lblPecas, pecasLeft, kTopoTotal, 9.26, kAlturaTotal, "Peças", f9b);
        calc(b, soma, 74.88, kTopoTotal, 20.90, somaHeight, CalcKind::Sum, "PESO", grupo, f9b, Align::Right, kFormatoPeso);
        label(b, lblKg, kgLeft, kTopoTotal, 3.70, kAlturaTotal, "kg", f9b, Align::Right);
    };
    rodapeGrupo(g3->footer, 4.76, "ppShape4", "ppLabel40", 10.58, 12.96, "Total OP", "ppDBCalc9", g3, "ppLabel41",
                41.80, "ppedtSomaPesoOP", 3.97, "pplblKgOp", 96.57);
    rodapeGrupo(g2->footer, 5.29, "ppShape1", "ppLabel27", 8.20, 15.35, "Total Data", "ppDBCalc6", g2, "ppLabel29",
                42.33, "ppedtSomaPesoData", 3.70, "pplblKgData", 96.45);

    // Page footer.
    Band &rod = pp.pageFooter;
    rod.height = 4.23;
    auto *linha = rod.add<Line>("ppLine1", 0, 0, kLarguraUtil, 0);
    linha->weight = 0.75;
    label(rod, "ppLabel2", 0, kTopoRodape, 25.82, kAlturaTexto, "LUMERA Software", f8);
    label(rod, "ppLabel4", 54.50, kTopoRodape, 10.54, kAlturaTexto, "Usuário:", f8, Align::Right);
    dbText(rod, "ppDBText4", 65.88, kTopoRodape, 46.04, kAlturaTexto, "USUARIO", f8);
    label(rod, "ppLabel3", 136.26, kTopoRodape, 11.77, kAlturaTexto, "Emissão:", f8, Align::Right);
    auto *emissao = rod.add<SystemVariable>("ppSystemVariable1", 148.70, 0.53, 24.34, 3.44);
    emissao->variable = SystemVariableKind::PrintDateTime;
    emissao->displayFormat = "dd/mm/yyyy hh:nn";
    emissao->font = f8;
    // "Página N de M" is wider than the design box: it runs to the band's right
    // edge instead of growing left over the issue date.
    auto *pagina = rod.add<SystemVariable>("ppSystemVariable3", 176.48, 0.53, kLarguraUtil - 176.48, 3.44);
    pagina->variable = SystemVariableKind::PageNofM;
    pagina->font = f8;
    pagina->alignment = Align::Right;

    // Summary: overall totals, legend, observation box.
    Band &sum = pp.summary;
    sum.height = versao == Versao::V6 ? 16.93 : 46.83;
    sum.canGrow = true;
    const Font f9 = makeFont(9, true);
    shape(sum, "ppShape40", 0, 2.65, kLarguraUtil, 5.82);
    label(sum, "ppLabel14", 6.88, 3.70, 16.67, kAlturaTotal, "Total Geral", f9, Align::Right);
    calc(sum, "ppDBCalc3", 23.28, 3.70, 17.20, kAlturaTotal, CalcKind::Count, "SEQUENCIA_ABATE", nullptr, f9, Align::Right,
         kFormatoContagem);
    label(sum, "ppLabel8", 42.33, 3.70, 9.26, kAlturaTotal, "Peças", f9);
    calc(sum, "ppedtSomaPesoGeral", 74.88, 3.70, 20.90, 3.97, CalcKind::Sum, "PESO", nullptr, f9, Align::Right,
         kFormatoPeso);
    label(sum, "pplblKgGeral", 96.57, 3.70, 3.70, kAlturaTotal, "kg", f9, Align::Right);
    auto *sub = sum.add<SubReport>("ppSubReport1", 0, 11.91, kLarguraUtil, 5.03);
    sub->keepTogether = true;

    if (versao == Versao::V7) {
        auto *obs = sum.add<Region>("ppRegionObservacao", 0, 17.46, kLarguraUtil, 23.55);
        obs->border = false;
        obs->stretch = true;
        obs->placedBelow = sub;
        // Children count from the region's top (17.46 in the band).
        auto *moldura = shape(*obs, "ppShape6", 0, 21.38 - 17.46, kLarguraUtil, 19.30, QColor(), true);
        moldura->stretchWithParent = true;
        shape(*obs, "ppShape3", 0, 21.48 - 17.46, kLarguraUtil, 5.29, kPrata, false);
        label(*obs, "ppLabel7", 2.12, 21.81 - 17.46, 19.84, 4.23, "Observação", makeFont(10, true));
        auto *memo = obs->add<Memo>("ppMemoObservacao", 1.87, 28.23 - 17.46, 193.46, 9.96);
        memo->font = f8;
        memo->wordWrap = true;
        memo->keepEmptyLines = true;
        memo->stretch = true;
    }

    // Legend: one line per qualification, counts and weights per quarter type.
    Report &leg = sub->report();
    leg.page = pp.page;
    Band &tit = leg.title;
    tit.height = 16.67;
    shape(tit, "ppShape10", 0, 0, 197.38, 5.29, kPrata, true);
    label(tit, "ppLabel43", 2.12, 0.79, 17.78, 4.23, "Legenda", makeFont(10, true));
    shape(tit, "ppShape41", 0.27, 5.29, 83.96, 5.29, kPrata, false);
    label(tit, "ppLabel22", 1.59, 6.34, 80.96, 3.26, "Habilitação", f8);
    struct Grupo {
        const char *caixa, *titulo, *texto;
        double caixaLeft, textoLeft, textoTop, textoWidth, textoHeight;
    };
    static const Grupo grupos[] = {
        {"ppShape2", "ppLabel20", "Traseiro", 83.08, 87.31, 6.35, 20.37, 3.70},
        {"ppShape11", "ppLabel23", "Dianteiro", 111.65, 114.56, 6.08, 22.75, 4.23},
        {"ppShape13", "ppLabel24", "Ponta de Agulha", 140.23, 141.29, 6.08, 26.46, 4.23},
        {"ppShape9", "ppLabel28", "Total Geral", 168.81, 170.13, 6.08, 26.19, 4.23},
    };
    for (const Grupo &g : grupos) {
        shape(tit, g.caixa, g.caixaLeft, 5.29, 28.57, 5.28, kPrata, true);
        label(tit, g.titulo, g.textoLeft, g.textoTop, g.textoWidth, g.textoHeight, g.texto, f9b, Align::Center);
    }
    regua(tit, "ppLine12", 0, 5.29, 0, 5.29, 0.75);
    auto *l9 = tit.add<Line>("ppLine9", 0, 10.59, 83.19, 0);
    l9->weight = 0.75;
    regua(tit, "ppLine13", 0, 10.58, 0, 6.09, 0.75);

    Band &ld = leg.detail;
    ld.height = 4.76;
    shape(ld, "ppShape23", 0, 0, 83.08, 5.03);
    dbText(ld, "ppDBText18", 1.06, 0.79, 80.70, kAlturaTexto, "DESCRICAO_DESTINO", f8);

    Band &ls = leg.summary;
    ls.height = 6.35;
    shape(ls, "ppShape5", 0, 0, 197.38, 6.35);

    // The eight numeric columns: title box and title, detail box and value,
    // summary box and sum. Widths of the piece columns are set by the weight
    // option; these are the widths with the weight shown.
    struct Celula {
        const char *sufixo;
        const char *campo;
        bool peso;
        double tituloCaixaLeft, tituloCaixaWidth, tituloLeft, tituloWidth;
        double detCaixaLeft, detCaixaWidth, valorLeft, valorWidth;
        double somaCaixaLeft, somaCaixaWidth, somaLeft, somaWidth;
        bool zeroEmBranco;
    };
    static const Celula celulas[] = {
        {"PecaTraseiro", "QUANTIDADE_TRASEIRO", false, 83.08, 12.44, 83.87, 10.85, 83.08, 12.17, 83.87, 10.85, 83.08,
         12.44, 83.87, 10.85, true},
        {"PesoTraseiro", "PESO_TRASEIRO", true, 95.25, 16.67, 96.57, 14.02, 94.72, 17.20, 96.57, 14.02, 95.25, 16.67,
         96.57, 14.02, true},
        {"PecaDianteiro", "QUANTIDADE_DIANTEIRO", false, 111.65, 12.17, 112.45, 10.85, 111.65, 12.44, 112.45, 10.85,
         111.65, 12.44, 112.45, 10.85, true},
        {"PesoDianteiro", "PESO_DIANTEIRO", true, 123.03, 17.20, 124.88, 14.55, 123.83, 16.67, 125.68, 14.02, 123.83,
         16.67, 124.35, 15.35, true},
        {"PecaAgulha", "QUANTIDADE_PA", false, 139.96, 12.44, 141.02, 10.85, 140.23, 12.44, 141.02, 10.85, 140.23,
         12.44, 141.02, 10.85, true},
        {"PesoAgulha", "PESO_PA", true, 151.34, 17.46, 153.46, 14.82, 152.40, 16.67, 153.99, 14.02, 152.40, 16.67,
         152.66, 15.35, true},
        {"PecaGeral", "QUANTIDADE_CLASSIFICACAO", false, 168.81, 12.44, 169.60, 10.85, 168.81, 12.44, 169.60, 10.85,
         168.81, 12.44, 169.60, 10.85, false},
        {"PesoGeral", "PESO_CLASSIFICACAO", true, 180.97, 16.40, 181.77, 14.82, 181.24, 16.14, 181.24, 15.08, 180.97,
         16.40, 181.24, 15.08, false},
    };
    const Font f7 = makeFont(7);
    for (const Celula &c : celulas) {
        const QString s = QString::fromLatin1(c.sufixo);
        const QString formato = c.peso ? kFormatoPeso : QStringLiteral("0");
        shape(tit, "ppreclbl" + s, c.tituloCaixaLeft, 10.58, c.tituloCaixaWidth, 6.35, QColor());
        label(tit, "pplbl" + s, c.tituloLeft, 12.17, c.tituloWidth, kAlturaTexto, c.peso ? "Pesos (kg)" : "Peças", f8,
              c.peso ? Align::Center : Align::Right);
        shape(ld, "pprecedt" + s, c.detCaixaLeft, 0, c.detCaixaWidth, 5.03, QColor());
        auto *v = dbText(ld, "ppedt" + s, c.valorLeft, 0.79, c.valorWidth, kAlturaTexto, c.campo, f7, Align::Right, formato);
        v->blankWhenZero = c.zeroEmBranco;
        shape(ls, "pprecedt" + s + "Total", c.somaCaixaLeft, 0, c.somaCaixaWidth, 6.35, QColor());
        auto *t = calc(ls, "ppedt" + s + "Total", c.somaLeft, 1.59, c.somaWidth, kAlturaTexto, CalcKind::Sum, c.campo, nullptr,
                       f7, Align::Right, formato);
        t->blankWhenZero = c.zeroEmBranco;
    }
    return resolveElementos(pp, versao);
}

Report &Legenda(const ElementosR13 &el)
{
    return el.subLegenda->report();
}

void AjustaColunaCamara(const ElementosR13 &el, bool exibeCamara)
{
    using C = ElementosR13;
    auto e = [&](C::Camara qual) -> Element & { return *el.camara[qual]; };
    for (C::Camara c : {C::RetCamara, C::LblCamara, C::TxtCamara, C::LnCamara})
        e(c).visible = exibeCamara;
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
    retLote.left = retCamara.left;
    e(C::LblLote).left = e(C::LblCamara).left;
    retSeq.left = retLote.left + retLote.width;
    e(C::LblSeq).left = retLote.left + retLote.width;
    retBanda.left = retSeq.left + retSeq.width;
    e(C::LblBanda).left = retBanda.left + inchToMm(0.03);
    retSisbov.left = retBanda.left + retBanda.width;
    e(C::LblSisbov).left = retBanda.left + retBanda.width;
    retSisbov.width = retCamara.width + inchToMm(1.2709);
    e(C::LblSisbov).width = retCamara.width + inchToMm(1.2709);
    e(C::LnLote).left = e(C::LnCamara).left;
    e(C::TxtLote).left = e(C::LnCamara).left;
    e(C::LnSeq).left = retLote.left + retLote.width;
    e(C::TxtSeq).left = retLote.left + retLote.width;
    e(C::LnBanda).left = retSeq.left + retSeq.width;
    e(C::TxtBanda).left = retSeq.left + retSeq.width;
    e(C::LnSisbov).left = retBanda.left + retBanda.width;
    e(C::TxtSisbov).left = retBanda.left + retBanda.width;
    e(C::TxtSisbov).width = retCamara.width + inchToMm(1.1979);
}

void AjustaColunasPesoHorario(const ElementosR13 &el, bool exibePeso, bool exibeHorario)
{
    const LayoutColunas &l = exibePeso ? (exibeHorario ? kComPesoComHorario : kComPesoSemHorario)
                                       : (exibeHorario ? kSemPesoComHorario : kSemPesoSemHorario);

    for (Element *e : el.peso)
        e->visible = exibePeso;
    el.reguaSisbovPeso->visible = true;

    for (size_t i = 0; i < el.colunas.size(); ++i) {
        Element &e = *el.colunas[i];
        const double leftInch = l.*kColunasPosicionadas[i].left;
        e.visible = leftInch >= 0;
        if (e.visible)
            e.setLeftInch(leftInch);
    }
    el.caixaConforme->setWidthInch(l.confCaixaWidth);
    el.valorConforme->setWidthInch(l.confValorWidth);

    // Legend: the weight columns follow the option; the piece columns fill their
    // group when the weight is hidden.
    for (size_t g = 0; g < el.legenda.size(); ++g) {
        const ElementosR13::GrupoLegenda &grupo = el.legenda[g];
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

void AjustaObservacao(const ElementosR13 &el, const QString &observacao)
{
    el.observacao->visible = !observacao.trimmed().isEmpty();
    el.textoObservacao->text = observacao;
}

QString TextoDataHora(const QDateTime &valor)
{
    if (!valor.isValid())
        return QString();
    const QString data = valor.date().toString(QStringLiteral("dd/MM/yyyy"));
    if (valor.time() == QTime(0, 0))
        return data;
    return data + QLatin1Char(' ') + valor.time().toString(QStringLiteral("HH:mm:ss"));
}

void PreencheCabecalho(const ElementosR13 &el, const FiltrosCabecalho &f)
{
    el.emissao->visible = f.imprimeDataEmissao;
    el.rotuloEmissao->visible = f.imprimeDataEmissao;
    el.familia->caption = f.familia;
    el.habilitacao->caption = f.habilitacao;

    el.aDataAbate->visible = f.filtraDataAbate;
    el.dataAbate->caption = f.filtraDataAbate ? f.dataAbate.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    el.dataAbateFinal->caption = f.filtraDataAbate ? f.dataAbateFinal.toString(QStringLiteral("dd/MM/yyyy")) : QString();

    el.aDesossa->visible = f.filtraDataDesossa;
    el.desossaInicio->caption = f.filtraDataDesossa ? TextoDataHora(f.desossaInicial) : QString();
    el.desossaFinal->caption = f.filtraDataDesossa ? TextoDataHora(f.desossaFinal) : QString();
}

} // namespace r13
