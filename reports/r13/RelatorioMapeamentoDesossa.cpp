#include "RelatorioMapeamentoDesossa.h"

#include <QColor>
#include <QLocale>

using namespace engine;

namespace r13 {
namespace {

constexpr double kLarguraUtil = 197.3; // A4 less the margins
const QString kFormatoPeso = QStringLiteral("#,0.000;-#,0.000");
const QString kFormatoContagem = QStringLiteral("#,0;-#,0");
const QColor kCinzaClaro(0xEE, 0xEE, 0xEE);
const QColor kCinzaFaixa(0xEF, 0xEF, 0xEF);
const QColor kPrata(0xC0, 0xC0, 0xC0);

Label *label(ElementContainer &c, const QString &name, double l, double t, double w, double h,
             const QString &caption, const Font &font, Align align = Align::Left)
{
    auto *e = c.add<Label>(name, l, t, w, h);
    e->caption = caption;
    e->font = font;
    e->alignment = align;
    return e;
}

DataText *dbText(ElementContainer &c, const QString &name, double l, double t, double w, double h,
                 const QString &field, const Font &font, Align align = Align::Left,
                 const QString &format = QString())
{
    auto *e = c.add<DataText>(name, l, t, w, h);
    e->field = field;
    e->font = font;
    e->alignment = align;
    e->displayFormat = format;
    return e;
}

Shape *shape(ElementContainer &c, const QString &name, double l, double t, double w, double h,
             QColor fill = Qt::white, bool border = true)
{
    auto *e = c.add<Shape>(name, l, t, w, h);
    e->fill = fill;
    e->border = border;
    return e;
}

// A vertical rule; `edge` says which side of its box it runs along.
Line *regua(ElementContainer &c, const QString &name, double l, double t, double w, double h,
            double weight, LineEdge edge = LineEdge::Left)
{
    auto *e = c.add<Line>(name, l, t, w, h);
    e->setVertical(edge);
    e->weight = weight;
    return e;
}

Calc *calc(ElementContainer &c, const QString &name, double l, double t, double w, double h,
           CalcKind kind, const QString &field, Group *reset, const Font &font, Align align,
           const QString &format)
{
    auto *e = c.add<Calc>(name, l, t, w, h);
    e->calc = kind;
    e->field = field;
    e->resetGroup = reset;
    e->font = font;
    e->alignment = align;
    e->displayFormat = format;
    return e;
}

// Design left and width of the elements that the chamber option moves.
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

} // namespace

void MontaRelatorio(Report &pp, Versao versao)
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
    label(cab, "ppLabel5", 2.65, 19.58, 24.87, 3.44, "Linha Produção:", f8b, Align::Right);
    dbText(cab, "ppDBText6", 29.10, 19.58, 106.36, 3.44, "LINHA_PRODUCAO", f8);
    label(cab, "ppLabel50", 7.14, 23.81, 20.37, 3.44, "Familia:", f8b, Align::Right);
    label(cab, "ppLbFamilia", 29.10, 23.81, 106.36, 3.44, QString(), f8);
    label(cab, "ppLabel51", 11.43, 28.05, 16.09, 3.39, "Habilitação:", f8b, Align::Right);
    label(cab, "ppLbProcedencia", 29.10, 28.05, 106.36, 3.44, QString(), f8);
    label(cab, "ppLabel53", 5.82, 32.28, 21.70, 3.44, "Data do Abate:", f8b, Align::Right);
    label(cab, "ppLblDataAbate", 29.10, 32.28, 23.28, 3.43, QString(), f8);
    label(cab, "ppLabel18", 54.77, 32.28, 2.12, 3.17, "à", f8, Align::Right);
    label(cab, "ppLblDataAbateFinal", 60.59, 32.28, 39.42, 3.44, QString(), f8);
    label(cab, "ppLabel12", 4.23, 36.25, 23.28, 3.30, "Entrada Desossa:", f8b, Align::Right);
    label(cab, "ppLblEntradaDesossaInicio", 29.10, 36.25, 27.94, 3.43, QString(), f8);
    label(cab, "ppLabel6", 57.68, 36.25, 2.12, 3.26, "à", f8, Align::Right);
    label(cab, "ppLblEntradaDesossaFinal", 60.59, 36.25, 39.42, 3.44, QString(), f8);
    label(cab, "ppLabel17", 1.85, 40.48, 25.66, 3.70, "Ordem Produção:", f8b, Align::Right);
    label(cab, "ppLblOrdemProducao", 29.10, 40.48, 165.89, 3.44, QString(), f8);
    // Keeps its right edge at 184.41 and grows to the left with the text.
    auto *sif = dbText(cab, "ppDBText21", 84.41, 45.77, 100.0, 3.70, "SIF", makeFont(8, false, true), Align::Right);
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
    label(op, "ppLabel13", 1.59, 1.85, 5.08, 3.39, "OP:", f8b);
    dbText(op, "ppDBText12", 7.41, 1.85, 104.51, 3.44, "OP_DESCRICAO", f8b);
    label(op, "ppLabel21", 113.29, 1.85, 7.14, 3.44, "Data:", f8b);
    dbText(op, "ppDBText15", 121.50, 1.85, 14.82, 3.44, "DATA_ENTRADA", f8b, Align::Left, "dd/mm/yyyy");
    label(op, "ppLabel31", 137.63, 1.85, 8.47, 3.44, "Linha:", f8b);
    dbText(op, "ppDBText16", 147.16, 1.85, 48.42, 3.44, "LINHA_PRODUCAO_OP", f8b);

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
            label(op, c.titulo, c.tituloLeft, 10.05, c.tituloWidth, 3.70, c.textoTitulo, f9b, c.tituloAlign);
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
        label(b, lblTotal, lblLeft, 0.79, lblWidth, 3.70, textoTotal, f9b, Align::Right);
        calc(b, contagem, 24.34, 0.79, 16.14, 3.70, CalcKind::Count, "SEQUENCIA_ABATE", grupo, f9b, Align::Right,
             kFormatoContagem);
        label(b, lblPecas, pecasLeft, 0.79, 9.26, 3.70, "Peças", f9b);
        calc(b, soma, 74.88, 0.79, 20.90, somaHeight, CalcKind::Sum, "PESO", grupo, f9b, Align::Right, kFormatoPeso);
        label(b, lblKg, kgLeft, 0.79, 3.70, 3.70, "kg", f9b, Align::Right);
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
    label(rod, "ppLabel2", 0, 0.53, 25.82, 3.44, "LUMERA Software", f8);
    label(rod, "ppLabel4", 54.50, 0.53, 10.54, 3.44, "Usuário:", f8, Align::Right);
    dbText(rod, "ppDBText4", 65.88, 0.53, 46.04, 3.44, "USUARIO", f8);
    label(rod, "ppLabel3", 136.26, 0.53, 11.77, 3.44, "Emissão:", f8, Align::Right);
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
    label(sum, "ppLabel14", 6.88, 3.70, 16.67, 3.70, "Total Geral", f9, Align::Right);
    calc(sum, "ppDBCalc3", 23.28, 3.70, 17.20, 3.70, CalcKind::Count, "SEQUENCIA_ABATE", nullptr, f9, Align::Right,
         kFormatoContagem);
    label(sum, "ppLabel8", 42.33, 3.70, 9.26, 3.70, "Peças", f9);
    calc(sum, "ppedtSomaPesoGeral", 74.88, 3.70, 20.90, 3.97, CalcKind::Sum, "PESO", nullptr, f9, Align::Right,
         kFormatoPeso);
    label(sum, "pplblKgGeral", 96.57, 3.70, 3.70, 3.70, "kg", f9, Align::Right);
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
    dbText(ld, "ppDBText18", 1.06, 0.79, 80.70, 3.44, "DESCRICAO_DESTINO", f8);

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
        label(tit, "pplbl" + s, c.tituloLeft, 12.17, c.tituloWidth, 3.44, c.peso ? "Pesos (kg)" : "Peças", f8,
              c.peso ? Align::Center : Align::Right);
        shape(ld, "pprecedt" + s, c.detCaixaLeft, 0, c.detCaixaWidth, 5.03, QColor());
        auto *v = dbText(ld, "ppedt" + s, c.valorLeft, 0.79, c.valorWidth, 3.44, c.campo, f7, Align::Right, formato);
        v->blankWhenZero = c.zeroEmBranco;
        shape(ls, "pprecedt" + s + "Total", c.somaCaixaLeft, 0, c.somaCaixaWidth, 6.35, QColor());
        auto *t = calc(ls, "ppedt" + s + "Total", c.somaLeft, 1.59, c.somaWidth, 3.44, CalcKind::Sum, c.campo, nullptr,
                       f7, Align::Right, formato);
        t->blankWhenZero = c.zeroEmBranco;
    }
}

Report &Legenda(Report &pp)
{
    return pp.get<SubReport>("ppSubReport1").report();
}

void AjustaColunaCamara(Report &pp, bool exibeCamara)
{
    auto e = [&](const char *nome) -> Element & { return pp.get<Element>(QString::fromLatin1(nome)); };
    for (const char *nome : {"ppRetCamara", "ppLblCamara", "ppTxtCamara", "ppLnCamara"})
        e(nome).visible = exibeCamara;
    if (exibeCamara) {
        for (const Posicao &p : kPosicoesCamara) {
            Element &el = e(p.nome);
            el.left = p.left;
            el.width = p.width;
        }
        return;
    }
    // Each position follows from the ones already moved, in this order.
    Element &retCamara = e("ppRetCamara"), &retLote = e("ppRetLote"), &retSeq = e("ppRetSeq"),
            &retBanda = e("ppRetBanda"), &retSisbov = e("ppRetSisbov");
    retLote.left = retCamara.left;
    e("ppLblLote").left = e("ppLblCamara").left;
    retSeq.left = retLote.left + retLote.width;
    e("ppLblSeq").left = retLote.left + retLote.width;
    retBanda.left = retSeq.left + retSeq.width;
    e("ppLblBanda").left = retBanda.left + inchToMm(0.03);
    retSisbov.left = retBanda.left + retBanda.width;
    e("ppLblSisbov").left = retBanda.left + retBanda.width;
    retSisbov.width = retCamara.width + inchToMm(1.2709);
    e("ppLblSisbov").width = retCamara.width + inchToMm(1.2709);
    e("ppLnLote").left = e("ppLnCamara").left;
    e("ppTxtLote").left = e("ppLnCamara").left;
    e("ppLnSeq").left = retLote.left + retLote.width;
    e("ppTxtSeq").left = retLote.left + retLote.width;
    e("ppLnBanda").left = retSeq.left + retSeq.width;
    e("ppTxtBanda").left = retSeq.left + retSeq.width;
    e("ppLnSisbov").left = retBanda.left + retBanda.width;
    e("ppTxtSisbov").left = retBanda.left + retBanda.width;
    e("ppTxtSisbov").width = retCamara.width + inchToMm(1.1979);
}

namespace {

// Lefts (and widths where they change) in inches, as each layout sets them;
// a negative value hides the element.
struct LayoutColunas {
    double sifCaixa, sifTitulo, sifValor, reguaPesoSif;
    double horarioCaixa, horarioTexto, reguaSifHorario;
    double habCaixa, habTitulo, habValor, reguaHorarioHab;
    double reguaHabConforme;
    double confCaixa, confTitulo, confValor, confCaixaWidth, confValorWidth;
};
constexpr double kOculto = -1;
constexpr LayoutColunas kL1 = {3.8542, 3.8958, 3.9063, 3.8542, 4.1875, 4.2708, 4.1875, 5.0208, 5.0521,
                               5.0521, 5.0208, 5.75,   5.75,   6.0625, 5.8021, 2.0208, 1.9062};
constexpr LayoutColunas kL2 = {3.8542, 3.8958,  3.9063, 3.8542, kOculto, kOculto, 4.1875, 4.1862, 4.207,
                               4.207,  4.9061,  kOculto, 4.8945, 5.6765, 4.9466,  2.8763, 2.7722};
constexpr LayoutColunas kL3 = {2.9987, 3.0403,  3.0403, 3.3325, 3.332,  3.4257, 4.1666, 4.1653, 4.1861,
                               4.18618, 4.8956, kOculto, 4.8945, 5.6765, 4.9675, 2.8764, 2.7409};
constexpr LayoutColunas kL4 = {2.9987, 3.0403,  3.0403,  3.3325, kOculto, kOculto, 4.0623, 3.3307, 3.3515,
                               3.3515, kOculto, kOculto, 4.0598, 5.1757,  4.1015,  3.7109, 3.6172};

void posiciona(Report &pp, const char *nome, double leftInch)
{
    Element &e = pp.get<Element>(QString::fromLatin1(nome));
    e.visible = leftInch >= 0;
    if (e.visible)
        e.setLeftInch(leftInch);
}

} // namespace

void AjustaColunasPesoHorario(Report &pp, bool exibePeso, bool exibeHorario)
{
    const LayoutColunas &l = exibePeso ? (exibeHorario ? kL1 : kL2) : (exibeHorario ? kL3 : kL4);

    for (const char *nome : {"pprecPeso", "pplblPeso", "ppedtPeso", "ppedtSomaPesoOP", "ppedtSomaPesoData",
                             "ppedtSomaPesoGeral", "pplblKgOp", "pplblKgData", "pplblKgGeral"})
        pp.get<Element>(QString::fromLatin1(nome)).visible = exibePeso;
    pp.get<Element>("pplnaSisbovPeso").visible = true;

    posiciona(pp, "ppreclblSif", l.sifCaixa);
    posiciona(pp, "pplblSif", l.sifTitulo);
    posiciona(pp, "ppedtSif", l.sifValor);
    posiciona(pp, "pplnaPesoSif", l.reguaPesoSif);
    posiciona(pp, "pprecHorario", l.horarioCaixa);
    for (const char *nome : {"pplblHorario", "pplblDesossa", "ppedtHorario"})
        posiciona(pp, nome, l.horarioTexto);
    posiciona(pp, "pplnaSifHorario", l.reguaSifHorario);
    posiciona(pp, "ppreclblHabilitacao", l.habCaixa);
    posiciona(pp, "pplblHabilitacao", l.habTitulo);
    posiciona(pp, "ppedtHabilitacao", l.habValor);
    posiciona(pp, "pplnaHorarioHabilitacao", l.reguaHorarioHab);
    posiciona(pp, "pplnaHabilitacaoConformePara", l.reguaHabConforme);
    posiciona(pp, "ppreclblConformePara", l.confCaixa);
    posiciona(pp, "pplblConformePara", l.confTitulo);
    posiciona(pp, "ppedtConformePara", l.confValor);
    pp.get<Element>("ppreclblConformePara").setWidthInch(l.confCaixaWidth);
    pp.get<Element>("ppedtConformePara").setWidthInch(l.confValorWidth);

    // Legend: the weight columns follow the option; the piece columns fill their
    // group when the weight is hidden.
    Report &leg = Legenda(pp);
    for (const char *grupo : {"Traseiro", "Dianteiro", "Agulha", "Geral"}) {
        const QString g = QString::fromLatin1(grupo);
        for (const QString &nome : {"ppreclblPeso" + g, "pplblPeso" + g, "pprecedtPeso" + g, "ppedtPeso" + g,
                                    "pprecedtPeso" + g + "Total", "ppedtPeso" + g + "Total"})
            leg.get<Element>(nome).visible = exibePeso;
        const bool geral = g == "Geral";
        double caixaTitulo, caixaDetalhe, caixaSoma, texto;
        if (exibePeso) {
            caixaTitulo = g == "Dianteiro" ? 0.4792 : 0.4896;
            caixaDetalhe = g == "Traseiro" ? 0.4791 : 0.4896;
            caixaSoma = 0.4896;
            texto = 0.4271;
        } else {
            caixaTitulo = g == "Dianteiro" ? 1.12 : geral ? 1.126 : 1.1354;
            caixaDetalhe = caixaSoma = geral ? 1.126 : 1.1354;
            texto = geral ? 1.0531 : 1.0521;
        }
        leg.get<Element>("ppreclblPeca" + g).setWidthInch(caixaTitulo);
        leg.get<Element>("pprecedtPeca" + g).setWidthInch(caixaDetalhe);
        leg.get<Element>("pprecedtPeca" + g + "Total").setWidthInch(caixaSoma);
        for (const QString &nome : {"pplblPeca" + g, "ppedtPeca" + g, "ppedtPeca" + g + "Total"})
            leg.get<Element>(nome).setWidthInch(texto);
    }
}

void AjustaObservacao(Report &pp, const QString &observacao)
{
    pp.get<Region>("ppRegionObservacao").visible = !observacao.trimmed().isEmpty();
    pp.get<Memo>("ppMemoObservacao").text = observacao;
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

void PreencheCabecalho(Report &pp, const FiltrosCabecalho &f)
{
    pp.get<Element>("ppSystemVariable1").visible = f.imprimeDataEmissao;
    pp.get<Element>("ppLabel3").visible = f.imprimeDataEmissao;
    pp.get<Label>("ppLbFamilia").caption = f.familia;
    pp.get<Label>("ppLbProcedencia").caption = f.habilitacao;

    pp.get<Element>("ppLabel18").visible = f.filtraDataAbate;
    pp.get<Label>("ppLblDataAbate").caption =
        f.filtraDataAbate ? f.dataAbate.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    pp.get<Label>("ppLblDataAbateFinal").caption =
        f.filtraDataAbate ? f.dataAbateFinal.toString(QStringLiteral("dd/MM/yyyy")) : QString();

    pp.get<Element>("ppLabel6").visible = f.filtraDataDesossa;
    pp.get<Label>("ppLblEntradaDesossaInicio").caption = f.filtraDataDesossa ? TextoDataHora(f.desossaInicial) : QString();
    pp.get<Label>("ppLblEntradaDesossaFinal").caption = f.filtraDataDesossa ? TextoDataHora(f.desossaFinal) : QString();
}

} // namespace r13
