// The pages of R13 on a fixed set of rows held in memory: the whole page model
// against a dump reviewed once (every engine change must leave it equal or
// change it on purpose), and the cells that must print their whole value.
//
// After a change meant to alter the pages, look at the difference and store
// the new dump with DESOSSA_GRAVA_PAGINAS=1.

#include "Layout.h"
#include "MemoryRowSource.h"
#include "PageModel.h"
#include "RelatorioMapeamentoDesossa.h"
#include "../engine/EngineTestUtil.h"

#include <QDate>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

const QStringList kCampos = {"DATA_ENTRADA", "OP_DESCRICAO", "OP",           "CODIGO_SIF",        "CAMARA",
                             "LOTE",         "SEQUENCIA_ABATE", "BANDA",     "NUMERO_DIA",        "PESO",
                             "HORARIO_DESOSSA", "DESTINO",   "STATUS",       "LINHA_PRODUCAO",    "LINHA_PRODUCAO_OP",
                             "SIF",          "USUARIO"};

const QStringList kCamposLegenda = {"DESCRICAO_DESTINO", "QUANTIDADE_TRASEIRO",  "PESO_TRASEIRO",
                                    "QUANTIDADE_DIANTEIRO", "PESO_DIANTEIRO",    "QUANTIDADE_PA",
                                    "PESO_PA",           "QUANTIDADE_CLASSIFICACAO", "PESO_CLASSIFICACAO"};

// The report over 70 rows of two days, two OPs a day, drawn by a fixed
// generator: a few rows with many destinations, two inspection numbers.
struct Fixtura {
    Report pp;
    r13::ElementosR13 el;
    MemoryRowSource linhas{kCampos};
    MemoryRowSource legenda{kCamposLegenda};

    explicit Fixtura(int quantas = 70)
    {
        el = r13::MontaRelatorio(pp);
        r13::AjustaColunaCamara(el, true);
        r13::AjustaColunasPesoHorario(el, true, true);
        r13::AjustaObservacao(el, QStringLiteral("Conferido pela qualidade.\nLotes 12 e 13 com etiqueta refeita."));
        r13::FiltrosCabecalho f;
        f.imprimeDataEmissao = true;
        f.familia = QStringLiteral("<Todas>");
        f.habilitacao = QStringLiteral("UE - União Europeia");
        f.filtraDataAbate = true;
        f.dataAbate = QDate(2026, 12, 1);
        f.dataAbateFinal = QDate(2026, 12, 2);
        r13::PreencheCabecalho(el, f);
        pp.source = &linhas;
        r13::Legenda(el).source = &legenda;

        quint32 semente = 20261215;
        auto sorteio = [&](int n) {
            semente = semente * 1664525u + 1013904223u;
            return int((semente >> 8) % quint32(n));
        };
        const QStringList destinos = {"UE", "CHL", "CHN", "RUS", "HKG", "EUA", "ARS", "SAU", "ISR", "EGY"};
        int seq = 100;
        for (int i = 0; i < quantas; ++i) {
            const int dia = i < quantas / 2 ? 1 : 2;
            const int op = dia * 10 + (i % (quantas / 2) < quantas / 4 ? 1 : 2);
            QStringList status;
            const int nDestinos = sorteio(10) == 0 ? 4 + sorteio(5) : 1 + sorteio(2);
            for (int d = 0; d < nDestinos; ++d)
                status << destinos[(i + d * 3) % destinos.size()];
            const int sif = op % 2 ? 4507 : 3310;
            linhas.addRow({QDate(2026, 12, dia), QStringLiteral("%1 - DESOSSA %2/12/2026").arg(op).arg(dia, 2, 10,
                                                                                                 QLatin1Char('0')),
                           op, sif, QStringLiteral("C%1").arg(1 + sorteio(12)), 1 + sorteio(30), ++seq,
                           sorteio(2) ? QStringLiteral("A") : QStringLiteral("B"),
                           QStringLiteral("105%1%2").arg(1000000000 + sorteio(999999999)).arg(sorteio(10)),
                           60.0 + sorteio(60000) / 1000.0,
                           QStringLiteral("%1:%2").arg(6 + i / 10, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10,
                                                                                                   QLatin1Char('0')),
                           QStringLiteral("UE"), status.join(QStringLiteral(" / ")),
                           QStringLiteral("1 - DESOSSA BOVINOS"), QStringLiteral("1 - DESOSSA BOVINOS"),
                           QStringLiteral("Serviço de Inspeção Federal - 4507"), QStringLiteral("DESOSSA")});
        }
        legenda.addRow({QStringLiteral("UE - União Europeia"), 30, 1820.5, 31, 1650.25, 9, 300.0, 70, 3770.75});
        legenda.addRow({QStringLiteral("LISTA GERAL"), 5, 301.0, 4, 210.0, 0, 0.0, 9, 511.0});
    }

    PageModel paginas()
    {
        LayoutOptions o;
        o.printDateTime = QDateTime(QDate(2026, 12, 15), QTime(7, 30));
        return layoutReport(pp, o);
    }
};

QString arquivoGuardado()
{
    return qEnvironmentVariable("DESOSSA_SOURCE_DIR") + QStringLiteral("/tests/r13/paginas/fixtura.txt");
}

TEST(PaginasR13, DumpDaFixturaIgualAoGuardado)
{
    Fixtura fx;
    const QString dump = dumpPageModel(fx.paginas());
    QFile arquivo(arquivoGuardado());
    if (qEnvironmentVariableIsSet("DESOSSA_GRAVA_PAGINAS")) {
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(dump.toUtf8());
        return;
    }
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << arquivoGuardado().toStdString();
    const QStringList guardado = QString::fromUtf8(arquivo.readAll()).split(u'\n');
    const QStringList agora = dump.split(u'\n');
    // The first line that differs says more than two texts of 2,000 lines.
    for (qsizetype i = 0; i < std::min(guardado.size(), agora.size()); ++i)
        ASSERT_EQ(agora[i].toStdString(), guardado[i].toStdString()) << "linha " << i + 1;
    EXPECT_EQ(agora.size(), guardado.size());
}

struct Achado {
    const Primitive *p;
    QString texto;
};

std::vector<Achado> procura(const PageModel &m, const QString &nome)
{
    std::vector<Achado> out;
    for (const Page &pg : m.pages)
        for (const Primitive &p : pg.items)
            if (m.elementName(p) == nome)
                out.push_back({&p, pg.textOf(p).toString()});
    return out;
}

// The inspection number is wider than its cell: it prints smaller, every
// digit inside the cell, on the row's baseline.
TEST(PaginasR13, SifDeQuatroDigitosMenorDentroDaCelula)
{
    Fixtura fx(8);
    const PageModel m = fx.paginas();
    const auto sif = procura(m, "ppedtSif");
    const auto seq = procura(m, "ppTxtSeq");
    ASSERT_EQ(sif.size(), 8u);
    ASSERT_EQ(seq.size(), 8u);
    for (size_t i = 0; i < sif.size(); ++i) {
        const Achado &a = sif[i];
        EXPECT_TRUE(a.texto == "4507" || a.texto == "3310") << a.texto.toStdString();
        EXPECT_FALSE(a.p->clipped);
        EXPECT_NEAR(a.p->box.width(), 6.08, 0.005);
        EXPECT_LT(a.p->fontSize, seq[i].p->fontSize);
        EXPECT_GE(a.p->fontSize, 5.0f);
        EXPECT_GE(a.p->originX, a.p->box.left() - 0.001);
        EXPECT_FLOAT_EQ(a.p->baseline, seq[i].p->baseline);
        EXPECT_EQ(a.p->glyphCount, 4);
    }
    EXPECT_FALSE(dumpPageModel(m).contains(QStringLiteral(" clip\n")));
}

// Every value cell of R13 at the widest value the demo data gives it: each
// prints whole inside its cell, the inspection number smaller.
TEST(PaginasR13, CelulasNoValorMaisLargoDaDemonstracao)
{
    Fixtura fx(0);
    fx.linhas.addRow({QDate(2026, 12, 12), QStringLiteral("5003 DESOSSA PONTA DE AGULHA 12/12 - Abate: 10/12/2026"), 5003,
                      4507, 9, 3, 48, QStringLiteral("B"), QStringLiteral("105871537519737"), 213.407,
                      QStringLiteral("17:04:00"), QStringLiteral("CHI-V"), QStringLiteral("CHI, LIS, MI"),
                      QStringLiteral("(3) DESOSSA 2 - CHARQUE"), QStringLiteral("(3) DESOSSA 2 - CHARQUE"),
                      QStringLiteral("Serviço de Inspeção Federal - 4507 - Barra do Garças - MT"),
                      QStringLiteral("DESOSSA")});
    fx.legenda.clear();
    fx.legenda.addRow({QStringLiteral("EUA - Estados Unidos"), 450, 31048.228, 445, 35446.716, 450, 12676.623,
                       1214, 79171.567});
    r13::FiltrosCabecalho f;
    f.familia = QStringLiteral("CORTES DA PONTA DE AGULHA");
    f.habilitacao = QStringLiteral("UE - União Europeia");
    f.filtraDataDesossa = true;
    f.desossaInicial = QDateTime(QDate(2026, 12, 1), QTime(6, 0, 0));
    f.desossaFinal = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59));
    r13::PreencheCabecalho(fx.el, f);
    fx.pp.get<Label>("ppLblOrdemProducao").caption = QStringLiteral("5001, 5002, 5003, 5004, 5005, 5006, 5007");
    const PageModel m = fx.paginas();

    struct Caso {
        const char *celula;
        const char *valor;
    };
    const Caso casos[] = {
        {"ppTxtCamara", "9"},
        {"ppTxtLote", "3"},
        {"ppTxtSeq", "48"},
        {"ppTxtBanda", "B"},
        {"ppTxtSisbov", "105871537519737"},
        {"ppedtPeso", "213,407"},
        {"ppedtSif", "4507"},
        {"ppedtHorario", "17:04:00"},
        {"ppedtHabilitacao", "CHI-V"},
        {"ppedtConformePara", "CHI, LIS, MI"},
        {"ppDBText12", "5003 DESOSSA PONTA DE AGULHA 12/12 - Abate: 10/12/2026"},
        {"ppDBText15", "12/12/2026"},
        {"ppDBText16", "(3) DESOSSA 2 - CHARQUE"},
        {"ppDBText6", "(3) DESOSSA 2 - CHARQUE"},
        {"ppDBText21", "Serviço de Inspeção Federal - 4507 - Barra do Garças - MT"},
        {"ppLbFamilia", "CORTES DA PONTA DE AGULHA"},
        {"ppLbProcedencia", "UE - União Europeia"},
        {"ppLblEntradaDesossaInicio", "01/12/2026 06:00:00"},
        {"ppLblEntradaDesossaFinal", "31/12/2026 23:59:59"},
        {"ppLblOrdemProducao", "5001, 5002, 5003, 5004, 5005, 5006, 5007"},
        {"ppDBText18", "EUA - Estados Unidos"},
        {"ppedtPesoTraseiro", "31.048,228"},
        {"ppedtPesoDianteiro", "35.446,716"},
        {"ppedtPesoAgulha", "12.676,623"},
        {"ppedtPesoGeral", "79.171,567"},
        {"ppedtPecaGeral", "1214"},
        {"ppedtPesoGeralTotal", "79.171,567"},
        {"ppedtSomaPesoOP", "213,407"},
        {"ppSystemVariable3", "Página 1 de 1"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.celula);
        const auto achados = procura(m, QString::fromLatin1(c.celula));
        ASSERT_FALSE(achados.empty());
        EXPECT_EQ(achados[0].texto.toStdString(), c.valor);
        const Primitive &p = *achados[0].p;
        EXPECT_FALSE(p.clipped);
        EXPECT_GE(p.originX, p.box.left() - 0.001);
    }
}

// Every value cell of R13 at the widest value a quarter of a large plant gives
// it (3,500 head a day for 78 days: 1,092,000 quarters, 76.5 million kg, half
// of each per quarter type): each prints whole inside its box, smaller where
// it must, never below the smallest size and never cut.
TEST(PaginasR13, ValoresDeUmTrimestreCabemInteirosNaCelula)
{
    struct Caso {
        const char *celula;
        double valor;
        const char *texto;
    };
    const Caso casos[] = {
        {"ppedtPeso", 999.999, "999,999"},
        {"ppDBCalc9", 1092000, "1.092.000"},
        {"ppDBCalc6", 1092000, "1.092.000"},
        {"ppDBCalc3", 1092000, "1.092.000"},
        {"ppedtSomaPesoOP", 76543210.987, "76.543.210,987"},
        {"ppedtSomaPesoData", 76543210.987, "76.543.210,987"},
        {"ppedtSomaPesoGeral", 76543210.987, "76.543.210,987"},
        {"ppedtPecaTraseiro", 546000, "546000"},
        {"ppedtPecaDianteiro", 546000, "546000"},
        {"ppedtPecaAgulha", 546000, "546000"},
        {"ppedtPecaGeral", 1092000, "1092000"},
        {"ppedtPesoTraseiro", 38271605.494, "38.271.605,494"},
        {"ppedtPesoDianteiro", 38271605.494, "38.271.605,494"},
        {"ppedtPesoAgulha", 38271605.494, "38.271.605,494"},
        {"ppedtPesoGeral", 76543210.987, "76.543.210,987"},
        {"ppedtPecaTraseiroTotal", 546000, "546000"},
        {"ppedtPecaDianteiroTotal", 546000, "546000"},
        {"ppedtPecaAgulhaTotal", 546000, "546000"},
        {"ppedtPecaGeralTotal", 1092000, "1092000"},
        {"ppedtPesoTraseiroTotal", 38271605.494, "38.271.605,494"},
        {"ppedtPesoDianteiroTotal", 38271605.494, "38.271.605,494"},
        {"ppedtPesoAgulhaTotal", 38271605.494, "38.271.605,494"},
        {"ppedtPesoGeralTotal", 76543210.987, "76.543.210,987"},
    };
    for (r13::Versao versao : {r13::Versao::V7, r13::Versao::V6}) {
        Report pp;
        const r13::ElementosR13 el = r13::MontaRelatorio(pp, versao);
        r13::AjustaColunasPesoHorario(el, true, true); // the narrowest piece columns
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.celula);
            const QString nome = QString::fromLatin1(c.celula);
            Element *celula = pp.find<Element>(nome);
            if (!celula)
                celula = &r13::Legenda(el).get<Element>(nome);
            enginetest::expectWholeInCell(*celula, c.valor, c.texto);
        }
    }
}

// From 8 to 130 rows, the summary and the group totals fall at every height
// of a page's foot: the summary's boxes print once, whole, and a total never
// opens a page's body: its group's last row comes along.
TEST(PaginasR13, ResumoETotaisNoPeDaPagina)
{
    int resumoAbrePagina = 0, totalComUmaLinha = 0;
    for (int n = 8; n <= 130; ++n) {
        SCOPED_TRACE(n);
        Fixtura fx(n);
        const PageModel m = fx.paginas();
        for (const char *caixa : {"ppShape40", "ppShape10", "ppShape5", "ppShape6", "ppShape3"})
            EXPECT_EQ(procura(m, QString::fromLatin1(caixa)).size(), 1u) << caixa;
        EXPECT_NEAR(procura(m, "ppShape40")[0].p->box.height(), 5.82, 0.001);
        for (int pagina = 0; pagina < m.pageCount(); ++pagina) {
            std::vector<double> linhas, totais;
            bool resumo = false;
            for (const Primitive &p : m.pages[size_t(pagina)].items) {
                const QString nome = m.elementName(p);
                if (nome == "ppTxtSeq")
                    linhas.push_back(p.box.top());
                else if (nome == "ppDBCalc9" || nome == "ppDBCalc6")
                    totais.push_back(p.box.top());
                resumo = resumo || nome == "ppShape40";
            }
            for (double t : totais) {
                const auto acima = std::count_if(linhas.begin(), linhas.end(), [&](double y) { return y < t; });
                EXPECT_GE(acima, 1) << "página " << pagina + 1;
                totalComUmaLinha += pagina > 0 && acima == 1;
            }
            resumoAbrePagina += resumo && linhas.empty();
        }
    }
    // the range does reach both cases
    EXPECT_GT(resumoAbrePagina, 0);
    EXPECT_GT(totalComUmaLinha, 0);
}

// The observation frame keeps its design height under a short memo and grows
// with a long one, down to the memo's last line.
TEST(PaginasR13, MolduraDaObservacaoSoCresceComOMemo)
{
    for (int linhas : {1, 3, 12}) {
        Fixtura fx(8);
        QStringList texto;
        for (int i = 1; i <= linhas; ++i)
            texto << QStringLiteral("Observação %1").arg(i);
        r13::AjustaObservacao(fx.el, texto.join(u'\n'));
        const PageModel m = fx.paginas();
        const auto moldura = procura(m, "ppShape6");
        const auto memo = procura(m, "ppMemoObservacao");
        ASSERT_EQ(moldura.size(), 1u);
        ASSERT_EQ(int(memo.size()), linhas);
        const double fimMemo = memo.back().p->box.bottom();
        SCOPED_TRACE(linhas);
        if (linhas < 12) {
            EXPECT_NEAR(moldura[0].p->box.height(), 19.30, 0.005);
        } else {
            EXPECT_GT(moldura[0].p->box.height(), 19.30);
            EXPECT_GE(moldura[0].p->box.bottom(), fimMemo - 0.005);
        }
        EXPECT_LE(fimMemo, moldura[0].p->box.bottom() + 0.005);
    }
}

} // namespace
