#include "RelatorioR20.h"

#include "reports/comum/Elementos.h"

#include <QColor>

using namespace engine;
using namespace relatorios;

namespace r20 {
namespace {

constexpr double kLarguraUtil = 184.6;  // A4 less the 12.7 mm margins
constexpr double kLarguraDesenho = 185.21; // the design's full-width elements

// Text heights by font size.
double altura(double pontos)
{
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

// Column titles of the output rows, over the grey bar of ppRegion1.
struct Titulo {
    const char *nome, *texto;
    double left, top, width;
    Align alinhamento;
};
constexpr Titulo kTitulosSaidas[] = {
    {"ppLabel1", "Produto", 2.65, 10.85, 9.26, Align::Left},
    {"ppLabel2", "Descrição", 12.70, 10.85, 46.83, Align::Left},
    {"ppLabel26", "Código de", 59.80, 7.67, 26.46, Align::Center},
    {"ppLabel19", "Rastreabilidade", 59.80, 10.85, 26.46, Align::Center},
    {"ppLabel4", "Peças", 86.78, 10.85, 7.14, Align::Left},
    {"ppLabel5", "Volume (cx)", 94.72, 10.85, 13.76, Align::Left},
    {"ppLabel6", "Peso", 109.01, 10.85, 14.55, Align::Right},
    {"ppLabel13", "O.P.", 123.83, 10.85, 14.02, Align::Right},
    {"ppLabel10", "Conservação", 138.64, 10.58, 15.35, Align::Left},
    {"ppLabel11", "Destino", 156.37, 10.85, 15.35, Align::Left},
};

// A title label of a sub-report: fixed width when given, else sized to its text.
void tituloSub(Band &b, const Titulo &t, const Font &f)
{
    if (t.width > 0)
        label(b, t.nome, t.left, t.top, t.width, altura(f.pointSize), t.texto, f, t.alinhamento);
    else
        labelAuto(b, t.nome, t.left, t.top, altura(f.pointSize), t.texto, f);
}

void montaCabecalho(Report &pp)
{
    Band &cab = pp.pageHeader;
    cab.height = 49.21;
    cab.canGrow = true;
    auto *logo = cab.add<Image>("ppImage1", 2.12, 2.12, 47.89, 16.14);
    logo->stretch = true;
    logo->keepAspect = false;
    logo->center = true;
    dbText(cab, "ppDBText6", 53.45, 3.44, 131.23, altura(14), "PROCESSO", makeFont(14, true), Align::Right);
    linha(cab, "ppLine4", 0, 18.79, kLarguraUtil);
    const Font f9i = makeFont(9, false, true);
    labelAuto(cab, "ppLabel20", 2.12, 19.32, altura(9), QString(), f9i);
    labelAuto(cab, "ppLabel24", 7.41, 23.28, altura(9), QString(), f9i);
    labelAuto(cab, "ppLabel16", 4.23, 27.25, altura(9), QString(), f9i);
    labelAuto(cab, "pplbldestino", 16.93, 31.22, altura(9), QString(), f9i);
    labelAuto(cab, "pplblTipoPeca", 13.76, 35.19, altura(9), QString(), f9i);
    labelAuto(cab, "ppLblProduto", 16.93, 39.16, altura(9), QString(), f9i);
    shape(cab, "ppShape31", 174.36, 37.04, 10.58, 6.35, kCinzaClaro, false);
    label(cab, "ppLabel25", 175.68, 37.84, 7.11, altura(11), "R20", makeFont(11, true), Align::Right);
    linha(cab, "ppLine12", 0, 43.92, kLarguraDesenho);
    dbText(cab, "ppDBText13", 0.27, 46.04, 183.36, altura(8), "SIF", makeFont(8, false, true));
}

void montaRodape(Report &pp)
{
    Band &rod = pp.pageFooter;
    rod.height = 24.08;
    const Font f8i = makeFont(8, false, true), f9 = makeFont(9);
    linha(rod, "ppLineAssinatura1", 0, 13.23, 56.89);
    label(rod, "ppLabelAssinatura1", 10.05, 13.23, 36.78, altura(8), "Inspetor da Rastreabilidade", f8i,
          Align::Center);
    linha(rod, "ppLineAssinatura2", 125.41, 13.23, 56.89);
    label(rod, "ppLabelAssinatura2", 134.14, 13.23, 39.16, altura(8), "Supervisor da Rastreabilidade", f8i,
          Align::Center);
    linha(rod, "ppLine6", 0, 19.32, kLarguraDesenho, 1.06);
    labelAuto(rod, "ppLabel21", 0, 19.82, altura(9), "LUMERA Software", f9);
    label(rod, "ppNomeUsuario", 64.29, 19.84, 13.49, altura(9), "Usuario:", f9, Align::Right);
    dbText(rod, "ppDBText10", 79.38, 19.84, 0, altura(9), "NOME_USUARIO", f9)->autoSize = true;
    labelAuto(rod, "ppLabelEmissao", 131.23, 19.84, altura(9), "Emissão:", f9);
    auto *emissao = rod.add<SystemVariable>("ppSystemVariableEmissao", 144.99, 19.84, 14.29, altura(9));
    emissao->variable = SystemVariableKind::PrintDate;
    emissao->displayFormat = kFormatoData;
    emissao->font = f9;
    emissao->autoSize = true; // the date is wider than its design box
    // The number stays right-aligned on the design's right edge (180.97) in a
    // box that holds three digits; the label ends a space before that box, so
    // a number of two or three digits never touches it.
    constexpr double kCaixaPagina = 5.30, kEspaco = 0.88, kCaixaRotulo = 7.94;
    constexpr double kInicioPagina = 180.97 - kCaixaPagina;
    label(rod, "ppLabel23", kInicioPagina - kEspaco - kCaixaRotulo, 19.84, kCaixaRotulo, altura(9), "Pag.:", f9,
          Align::Right);
    auto *pagina = rod.add<SystemVariable>("ppSystemVariable2", kInicioPagina, 19.84, kCaixaPagina, altura(9));
    pagina->variable = SystemVariableKind::PageNumber;
    pagina->font = f9;
    pagina->alignment = Align::Right;
}

// Sub-report 1: the entries of the OP, one line per description, code,
// certificate, dates and inspection number.
void montaEntradas(Report &sub)
{
    const Font f8 = makeFont(8), f8bi = makeFont(8, true, true), f7b = makeFont(7, true);
    Band &tit = sub.title;
    tit.height = 8.73;
    shape(tit, "ppShape1", 0, 0, kLarguraDesenho, 8.73, kCinzaFaixa, false);
    static const Titulo titulos[] = {
        {"ppLabel12", "Entradas", 0.27, 3.97, 33.87, Align::Left},
        {"ppLabel18", "O.P.", 44.70, 3.97, 0, Align::Left},
        {"ppLabel7", "Rastreabilidade", 52.37, 3.97, 0, Align::Left},
        {"ppLabel8", "Certificado", 79.09, 3.97, 0, Align::Left},
        {"ppLabel9", "Data Abate", 113.77, 3.97, 0, Align::Left},
        {"ppLabel14", "Embalagem", 130.96, 3.97, 17.20, Align::Left},
        {"ppLabel15", "Peças", 148.95, 3.97, 9.26, Align::Right},
        {"ppLabel17", "Peso", 159.01, 3.97, 16.40, Align::Right},
        {"ppLabel30", "SIF", 177.01, 3.97, 8.20, Align::Right},
    };
    for (const Titulo &t : titulos)
        tituloSub(tit, t, f8bi);

    Band &det = sub.detail;
    det.height = 4.23;
    det.canGrow = true;
    dbMemo(det, "ppDBMemoDescricaoMP", 0.27, 0.27, 36.77, altura(8), "DESCRICAO", makeFont(8, true));
    auto *op = dbText(det, "ppDBText19", 38.34, 0.27, 12.44, altura(8), "OP", f8, Align::Right);
    op->reprintOnOverflow = true;
    dbText(det, "ppDBText7", 52.37, 0.27, 25.66, altura(8), "RASTREABILIDADE", f8);
    dbMemo(det, "ppDBMemo1", 79.11, 0.27, 33.58, altura(8), "CERTIFICADO_SANITARIO", f8);
    dbText(det, "ppDBText1", 113.77, 0.27, 16.41, altura(8), "DATA_ABATE", f8, Align::Left, kFormatoData);
    dbText(det, "ppDBText17", 130.96, 0.27, 16.67, altura(8), "DATA_PRODUCAO", f8, Align::Left, kFormatoData);
    dbText(det, "ppDBText14", 148.95, 0.27, 9.26, altura(8), "TOTAL", f8, Align::Right, kFormatoContagem);
    dbText(det, "ppDBText18", 159.01, 0.27, 16.40, altura(8), "PESO", f8, Align::Right, kFormatoPeso);
    dbText(det, "ppDBText15", 175.68, 0.27, 9.53, altura(8), "SIF", f8, Align::Right);

    Band &sum = sub.summary;
    sum.height = 5.82;
    linha(sum, "ppLine1", 0, 0.53, kLarguraDesenho, 1.59);
    calc(sum, "ppDBCalc11", 148.95, 2.38, 9.26, altura(7), CalcKind::Sum, "TOTAL", nullptr, f7b, Align::Right,
         kFormatoContagem);
    calc(sum, "ppDBCalc12", 157.68, 2.38, 17.73, altura(7), CalcKind::Sum, "PESO", nullptr, f7b, Align::Right,
         kFormatoPeso);
}

// Sub-report 2: the entries by piece description and qualification, with a
// subtotal per description and a grand total.
void montaEntradasPorHabilitacao(Report &sub)
{
    const Font f8 = makeFont(8), f8bi = makeFont(8, true, true), f7b = makeFont(7, true),
               f8b = makeFont(8, true);
    Band &tit = sub.title;
    tit.height = 7.67;
    shape(tit, "ppShape3", 0, 0, kLarguraDesenho, 7.67, kCinzaFaixa, false);
    static const Titulo titulos[] = {
        {"ppLabel45", "Entradas", 0.79, 3.17, 43.92, Align::Left},
        {"ppLabel47", "Rastreabilidade", 46.79, 3.17, 0, Align::Left},
        {"ppLabel48", "Habilitação", 76.96, 3.17, 0, Align::Left},
        {"ppLabel49", "Data Abate", 100.51, 3.17, 0, Align::Left},
        {"ppLabel50", "Embalagem", 123.54, 3.17, 17.20, Align::Left},
        {"ppLabel51", "Peças", 144.71, 3.17, 11.11, Align::Right},
        {"ppLabel52", "Peso", 157.15, 3.17, 15.35, Align::Right},
        {"ppLabel29", "SIF", 177.27, 3.17, 6.88, Align::Right},
    };
    for (const Titulo &t : titulos)
        tituloSub(tit, t, f8bi);

    Band &det = sub.detail;
    det.height = 4.50;
    dbText(det, "ppDBText38", 0.27, 0.27, 44.98, altura(8), "DESCRICAO", f8bi)->autoSize = true;
    dbText(det, "ppDBText40", 48.95, 0, 24.61, altura(8), "RASTREABILIDADE", f8);
    dbText(det, "ppDBText45", 77.25, 0.27, 17.20, altura(8), "HABILITACAO", f8);
    dbText(det, "ppDBText41", 101.07, 0.27, 16.67, altura(8), "DATA_ABATE", f8, Align::Left, kFormatoData);
    dbText(det, "ppDBText42", 124.08, 0.27, 16.67, altura(8), "DATA_PRODUCAO", f8, Align::Left, kFormatoData);
    dbText(det, "ppDBText43", 144.72, 0.27, 11.11, altura(8), "TOTAL", f8, Align::Right, kFormatoContagem);
    dbText(det, "ppDBText44", 158.21, 0.27, 15.35, altura(8), "PESO", f8, Align::Right, kFormatoPeso);
    dbText(det, "ppDBText3", 175.42, 0.27, 8.73, altura(8), "SIF", f8, Align::Right);

    Group *g2 = sub.addGroup("ppGroup2", "DESCRICAO");
    g2->keepTogether = true;
    g2->header.height = 0.27;
    g2->footer.height = 4.76;
    linha(g2->footer, "ppLine8", 0, 0, kLarguraDesenho, 1.59);
    calc(g2->footer, "ppDBCalc4", 138.63, 0, 17.20, altura(7), CalcKind::Sum, "TOTAL", g2, f7b, Align::Right,
         kFormatoContagem);
    calc(g2->footer, "ppDBCalc5", 158.21, 0, 15.88, altura(7), CalcKind::Sum, "PESO", g2, f7b, Align::Right,
         kFormatoPeso);

    Band &sum = sub.summary;
    sum.height = 7.41;
    linha(sum, "ppLine5", 0, 0, kLarguraDesenho, 1.59);
    labelAuto(sum, "ppLabel27", 0.79, 1.85, altura(8), "TOTAL GERAL", f8bi);
    calc(sum, "ppDBCalc6", 138.63, 2.12, 17.20, altura(8), CalcKind::Sum, "TOTAL", nullptr, f8b, Align::Right,
         kFormatoContagem);
    calc(sum, "ppDBCalc7", 156.89, 2.12, 17.20, altura(8), CalcKind::Sum, "PESO", nullptr, f8b, Align::Right,
         kFormatoPeso);
    linha(sum, "ppLine7", 0, 5.57, kLarguraDesenho, 1.59);
}

} // namespace

ElementosR20 MontaRelatorio(Report &pp)
{
    pp.page = PageSetup{};
    pp.page.marginLeft = pp.page.marginTop = pp.page.marginRight = pp.page.marginBottom = 12.7;
    pp.page.documentName = QStringLiteral("Report");

    montaCabecalho(pp);

    // Groups, outermost first. The production date and priority come between
    // the OP and the qualification in the rows' order, so a qualification may
    // come back within an OP: it then breaks again.
    Group *g1 = pp.addGroup("ppGroup1", "OP");
    Group *g3 = pp.addGroup("ppGroup3", "OP");
    Group *g4 = pp.addGroup("ppGroup4", "HABILITACAO");
    Group *g5 = pp.addGroup("ppGroup5", "DESTINO");
    g1->newPage = true;
    g1->header.height = 0;
    g1->footer.height = 5.29;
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
    subs->stretch = true;
    subs->keepTogether = false;
    for (const char *nome : {"ppSubReport1", "ppSubRptRelEntrTotalPorHabilit"}) {
        auto *s = subs->add<SubReport>(QString::fromLatin1(nome), 0, 1.32, kLarguraDesenho, 3.97);
        s->keepTogether = false;
        s->report().page = pp.page;
    }
    montaEntradas(pp.get<SubReport>(QStringLiteral("ppSubReport1")).report());
    montaEntradasPorHabilitacao(pp.get<SubReport>(QStringLiteral("ppSubRptRelEntrTotalPorHabilit")).report());

    constexpr double kTopoTitulos = 6.35;
    auto *titulos = opCab.add<Region>("ppRegion1", 0, kTopoTitulos, kLarguraUtil, 8.73);
    titulos->border = false;
    titulos->stretch = true;
    titulos->keepTogether = true;
    titulos->placedBelow = subs;
    // Children count from the region's top.
    auto *barra = shape(*titulos, "ppShape12", 0, 7.14 - kTopoTitulos, kLarguraDesenho, 7.67, kCinzaFaixa, false);
    barra->reprintOnOverflow = true;
    const Font f7bi = makeFont(7, true, true);
    for (const Titulo &t : kTitulosSaidas)
        label(*titulos, t.nome, t.left, t.top - kTopoTitulos, t.width, altura(7), t.texto, f7bi, t.alinhamento);

    dbText(g4->header, "ppDBText4", 0, 0.79, 100.81, altura(7), "HABILITACAO", f7bi);

    // One output row.
    Band &det = pp.detail;
    det.height = 4.23;
    det.canGrow = true;
    const Font f7 = makeFont(7), f7b = makeFont(7, true);
    dbText(det, "ppDBText25", 0.53, 0, 11.38, altura(7), "CODIGO_PRODUTO", f7, Align::Right);
    dbMemo(det, "ppDBMemoDescProduto", 12.70, 0, 46.83, altura(7), "DESCRICAO_PRODUTO", f7);
    dbText(det, "ppDBText12", 59.80, 0, 26.46, altura(7), "CODIGO_RASTREABILIDADE", f7, Align::Center);
    dbText(det, "ppDBText5", 86.78, 0, 7.14, altura(7), "QUANTIDADE", f7, Align::Right, kFormatoContagem);
    dbText(det, "ppDBText8", 94.72, 0, 13.76, altura(7), "VOLUME", f7, Align::Right, kFormatoContagem);
    dbText(det, "ppDBText9", 109.01, 0, 14.55, altura(7), "PESO", f7, Align::Right, kFormatoPeso);
    dbText(det, "ppDBText11", 123.83, 0, 14.02, altura(7), "OP", f7, Align::Right);
    dbText(det, "ppDBText29", 138.64, 0, 17.46, altura(7), "CONSERVACAO", f7);
    dbMemo(det, "ppdbMemoDestino", 156.37, 0, 28.57, altura(7), "DESTINO", f7);

    // Destination totals.
    Band &dest = g5->footer;
    shape(dest, "ppShape2", 0, 0, kLarguraUtil, 4.76, kCinzaFaixa, false);
    labelAuto(dest, "ppLabel3", 5.03, 0.53, altura(7), "TOTAL DO DESTINO:", f7b);
    calc(dest, "ppDBCalc3", 76.73, 0.53, 17.20, altura(7), CalcKind::Sum, "QUANTIDADE", g5, f7b, Align::Right,
         kFormatoContagem);
    calc(dest, "ppDBCalc1", 91.28, 0.53, 17.20, altura(7), CalcKind::Sum, "VOLUME", g5, f7b, Align::Right,
         kFormatoContagem);
    calc(dest, "ppDBCalc2", 109.01, 0.53, 14.55, altura(7), CalcKind::Sum, "PESO", g5, f7b, Align::Right,
         kFormatoPeso);

    // OP totals.
    Band &tot = g1->footer;
    linha(tot, "ppLine9", 0, 0.27, kLarguraUtil);
    labelAuto(tot, "ppLabel28", 0.79, 0.79, altura(7), "TOTAL", f7b);
    calc(tot, "ppDBCalc8", 76.73, 0.79, 17.20, altura(7), CalcKind::Sum, "QUANTIDADE", g1, f7b, Align::Right,
         kFormatoContagem);
    calc(tot, "ppDBCalc9", 91.28, 0.79, 17.20, altura(7), CalcKind::Sum, "VOLUME", g1, f7b, Align::Right,
         kFormatoContagem);
    calc(tot, "ppDBCalc10", 106.36, 0.79, 17.20, altura(7), CalcKind::Sum, "PESO", g1, f7b, Align::Right,
         kFormatoPeso);
    linha(tot, "ppLine10", 0, 4.23, kLarguraUtil);

    montaRodape(pp);

    // Observation box after the last section.
    Band &sum = pp.summary;
    sum.height = 23.81;
    sum.canGrow = true;
    constexpr double kTopoObs = 0.26;
    auto *obs = sum.add<Region>("ppRegionObservacao", 0, kTopoObs, kLarguraUtil, 23.55);
    obs->border = false;
    obs->stretch = true;
    auto *fundo = shape(*obs, "ppShape6", 0, 4.18 - kTopoObs, kLarguraUtil, 19.30, Qt::white, false);
    fundo->stretchWithParent = true;
    shape(*obs, "ppShape4", 0, 4.29 - kTopoObs, kLarguraUtil, 4.76, kCinzaFaixa, false);
    labelAuto(*obs, "ppLabel22", 2.12, 5.28 - kTopoObs, altura(7), "Observação", f7b);
    // The design's 193.46 mm would run past the right margin; the memo wraps
    // within the printable width instead.
    auto *memo = obs->add<Memo>("ppMemoObservacao", 1.87, 11.03 - kTopoObs, kLarguraUtil - 1.87, altura(8));
    memo->font = makeFont(8);
    memo->wordWrap = true;
    memo->stretch = true;
    memo->keepEmptyLines = true;

    ElementosR20 el;
    el.logo = Ref<Image>(pp, QStringLiteral("ppImage1"));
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
    el.descricaoEntrada = Ref<Memo>(el.entradas->report(), QStringLiteral("ppDBMemoDescricaoMP"));
    return el;
}

Report &SubRelEntradas(const ElementosR20 &el)
{
    return el.entradas->report();
}

Report &SubRelEntrTotalPorHabilit(const ElementosR20 &el)
{
    return el.entradasPorHabilitacao->report();
}

QString TextoLista(const QStringList &linhas)
{
    QStringList itens;
    for (const QString &l : linhas)
        if (!l.trimmed().isEmpty())
            itens << l.trimmed();
    return itens.join(QStringLiteral(", "));
}

void PreencheFiltros(const ElementosR20 &el, const FiltrosR20 &f, bool imprimeDataEmissao)
{
    for (Element *e : el.assinaturas)
        e->visible = f.assinaturas;
    el.rotuloEmissao->visible = imprimeDataEmissao;
    el.emissao->visible = imprimeDataEmissao;

    el.linha->caption = QStringLiteral("Linha de Produção: ") + f.textoLinha;

    auto data = [](const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
    QString datas;
    if (f.filtrarDataProducao)
        datas = QStringLiteral("Data Produção: ") + data(f.dataInicio) + QStringLiteral(" A ") + data(f.dataFim);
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

    QString tipos = QStringLiteral("Tipo Peça: ");
    if (f.traseiro)
        tipos += QStringLiteral(" Traseiro / ");
    if (f.pontaAgulha)
        tipos += QStringLiteral(" Ponta de Agulha / ");
    if (f.dianteiro)
        tipos += QStringLiteral(" Dianteiro");
    el.tiposPeca->caption = tipos;

    el.produto->caption =
        QStringLiteral("Produto: ")
        + (f.produto != 0 ? f.textoProduto + QStringLiteral(" - ") + f.descricaoProduto : QStringLiteral("<Todos>"));

    el.observacao->visible = !f.observacao.trimmed().isEmpty();
    el.textoObservacao->text = f.observacao;
}

void EscolheSubRelatorio(const ElementosR20 &el, bool agruparPorHabilitacao)
{
    el.entradas->visible = !agruparPorHabilitacao;
    el.entradasPorHabilitacao->visible = agruparPorHabilitacao;
}

void AjustaFonteDescricao(const ElementosR20 &el, const QString &descricao)
{
    el.descricaoEntrada->font.pointSize = descricao.size() > 10 ? 6 : 8;
}

} // namespace r20
