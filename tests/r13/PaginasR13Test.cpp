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

#include <QDate>
#include <QFile>

#include <gtest/gtest.h>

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
    MemoryRowSource linhas{kCampos};
    MemoryRowSource legenda{kCamposLegenda};

    explicit Fixtura(int quantas = 70)
    {
        r13::MontaRelatorio(pp);
        r13::AjustaColunaCamara(pp, true);
        r13::AjustaColunasPesoHorario(pp, true, true);
        r13::AjustaObservacao(pp, QStringLiteral("Conferido pela qualidade.\nLotes 12 e 13 com etiqueta refeita."));
        r13::FiltrosCabecalho f;
        f.imprimeDataEmissao = true;
        f.familia = QStringLiteral("<Todas>");
        f.habilitacao = QStringLiteral("UE - União Europeia");
        f.filtraDataAbate = true;
        f.dataAbate = QDate(2026, 12, 1);
        f.dataAbateFinal = QDate(2026, 12, 2);
        r13::PreencheCabecalho(pp, f);
        pp.source = &linhas;
        r13::Legenda(pp).source = &legenda;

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

// The inspection number is wider than its cell: every digit stays in the page
// model (and so in the PDF's text), the renderers cut it at the cell's sides.
TEST(PaginasR13, SifDeQuatroDigitosInteiroComCorte)
{
    Fixtura fx(8);
    const PageModel m = fx.paginas();
    const auto sif = procura(m, "ppedtSif");
    ASSERT_EQ(sif.size(), 8u);
    for (const Achado &a : sif) {
        EXPECT_TRUE(a.texto == "4507" || a.texto == "3310") << a.texto.toStdString();
        EXPECT_TRUE(a.p->clipped);
        EXPECT_NEAR(a.p->box.width(), 6.08, 0.005);
        EXPECT_EQ(a.p->glyphCount, 4);
    }
    EXPECT_TRUE(dumpPageModel(m).contains(QStringLiteral("\"4507\" clip\n")));
}

// Every value cell of R13 at the widest value the demo data gives it: each
// prints whole, and only the inspection number passes its cell's sides.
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
    r13::PreencheCabecalho(fx.pp, f);
    fx.pp.get<Label>("ppLblOrdemProducao").caption = QStringLiteral("5001, 5002, 5003, 5004, 5005, 5006, 5007");
    const PageModel m = fx.paginas();

    struct Caso {
        const char *celula;
        const char *valor;
        bool corta;
    };
    const Caso casos[] = {
        {"ppTxtCamara", "9", false},
        {"ppTxtLote", "3", false},
        {"ppTxtSeq", "48", false},
        {"ppTxtBanda", "B", false},
        {"ppTxtSisbov", "105871537519737", false},
        {"ppedtPeso", "213,407", false},
        {"ppedtSif", "4507", true},
        {"ppedtHorario", "17:04:00", false},
        {"ppedtHabilitacao", "CHI-V", false},
        {"ppedtConformePara", "CHI, LIS, MI", false},
        {"ppDBText12", "5003 DESOSSA PONTA DE AGULHA 12/12 - Abate: 10/12/2026", false},
        {"ppDBText15", "12/12/2026", false},
        {"ppDBText16", "(3) DESOSSA 2 - CHARQUE", false},
        {"ppDBText6", "(3) DESOSSA 2 - CHARQUE", false},
        {"ppDBText21", "Serviço de Inspeção Federal - 4507 - Barra do Garças - MT", false},
        {"ppLbFamilia", "CORTES DA PONTA DE AGULHA", false},
        {"ppLbProcedencia", "UE - União Europeia", false},
        {"ppLblEntradaDesossaInicio", "01/12/2026 06:00:00", false},
        {"ppLblEntradaDesossaFinal", "31/12/2026 23:59:59", false},
        {"ppLblOrdemProducao", "5001, 5002, 5003, 5004, 5005, 5006, 5007", false},
        {"ppDBText18", "EUA - Estados Unidos", false},
        {"ppedtPesoTraseiro", "31.048,228", false},
        {"ppedtPesoDianteiro", "35.446,716", false},
        {"ppedtPesoAgulha", "12.676,623", false},
        {"ppedtPesoGeral", "79.171,567", false},
        {"ppedtPecaGeral", "1214", false},
        {"ppedtPesoGeralTotal", "79.171,567", false},
        {"ppedtSomaPesoOP", "213,407", false},
        {"ppSystemVariable3", "Página 1 de 1", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.celula);
        const auto achados = procura(m, QString::fromLatin1(c.celula));
        ASSERT_FALSE(achados.empty());
        EXPECT_EQ(achados[0].texto.toStdString(), c.valor);
        EXPECT_EQ(achados[0].p->clipped, c.corta);
    }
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
        r13::AjustaObservacao(fx.pp, texto.join(u'\n'));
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
