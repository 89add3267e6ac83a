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

} // namespace
