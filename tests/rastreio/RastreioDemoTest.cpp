// Forward and backward agree on the demo database: for every box made on a demo
// day, the box's trace holds each of its animals and each animal's trace holds the box.

#include "ExecucaoRastreio.h"
#include "data/Global_Library.h"
#include "data/Query.h"
#include "db/DemoData.h"

#include <QHash>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rastreio;

namespace {

// The rows of a run's main table: field `campo` of each, as text.
QStringList coluna(ExecucaoRastreio &e, const char *campo)
{
    // The main table comes first in tabelas(). Rewinding lets the same run be read again for
    // another column.
    engine::RowSource &linhas = *e.tabelas().front().linhas;
    linhas.rewind();
    const int i = linhas.fieldIndex(QLatin1String(campo));
    QStringList r;
    // fetch turns false past the last row. Each value is copied out as text before its row is
    // released, so the list outlives the run.
    for (int n = 0; linhas.fetch(n); ++n) {
        r << linhas.value(n, i).toString();
        linhas.release(n);
    }
    return r;
}

TEST(RastreioNaDemo, CadaCaixaDeUmDiaEOsSeusAnimaisSeEncontramNosDoisSentidos)
{
    const QString config = qEnvironmentVariable("DESOSSA_SOURCE_DIR") + "/config/demo.ini";
    QTemporaryDir pasta;
    const QString banco = pasta.filePath("demo.db");
    db::DemoScale escala;
    escala.days = 2;
    escala.carcassesPerDay = 12;
    // A fixed last day keeps the test independent of today's date.
    escala.lastDay = QDate(2026, 12, 15);
    db::generateDemoDatabase(banco, config, escala);

    qputenv("DESOSSA_CONFIG", config.toLocal8Bit());
    QSettings ini(config, QSettings::IniFormat);
    Global_Library = new TGlobal_Library;
    // ExecucaoRastreio is given no connection, so this global one must be open before the first
    // Prepara.
    data::Connection &c = Global_Library->DBXConnection;
    c.setDatabase(banco);
    c.setUserName(ini.value("conexao/usuario").toString());
    c.setPassword(ini.value("conexao/senha").toString());
    c.setParam(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1"));
    c.open();

    // Every box of the last day (its orders mix two slaughter days).
    data::Query caixas(c);
    caixas.setSql(QStringLiteral("select L.ID_LOTE_ENTRADA from VELTO_PCP.LOTE_ENTRADA L "
                                 "where L.ID_TABELA_PCP is not null and L.DATA_PRODUCAO = CAST(:DIA AS DATE)"));
    caixas.param(QStringLiteral("DIA")).setDate(escala.lastDay);
    caixas.open();
    // With few or no boxes the loops below would pass having checked next to nothing, so the test
    // stops here unless there are at least 21.
    ASSERT_GT(caixas.recordCount(), 20);

    // One query serves all the animals: it gets a new ID, is opened, read and closed again for
    // each.
    data::Query registro(c);
    registro.setSql(QStringLiteral("select R.DATA_ABATE, R.SEQUENCIA_ABATE, R.CODIGO_EMPRESA "
                                   "from VELTO_PEC.REGISTRO_ABATE R where R.ID_REGISTRO_ABATE = :ID"));
    QHash<QString, QSet<QString>> caixasDoAnimal; // forward traces, once per animal
    QHash<QString, QSet<QString>> animaisDaCaixa;  // backward traces of the day's boxes
    int animais = 0;
    for (caixas.first(); !caixas.eof(); caixas.next()) {
        const QString caixa = caixas.field(0).asString();
        FiltrosRastreio f;
        f.partida = Partida::LoteSaida;
        f.loteSaida = caixas.field(0).asFloat();
        ExecucaoRastreio atras;
        atras.Prepara(f);
        // Both columns come from the same rows in the same order, so index i means the same
        // weighing in the two lists.
        const QStringList registros = coluna(atras, "ID_REGISTRO_ABATE");
        const QStringList rastreados = coluna(atras, "ID_RECEPCAO_ITEM_RASTREADO");
        atras.fecha();
        ASSERT_FALSE(registros.isEmpty()) << "box " << caixa.toStdString();
        for (int i = 0; i < registros.size(); ++i) {
            // Text that is empty or "0" converts to 0: the row has no slaughter record, and the
            // traced item must identify the animal.
            const bool recebido = registros[i].toDouble() == 0;
            if (recebido && rastreados[i].toDouble() == 0)
                continue; // a weighing without origin: nothing to trace forward
            // The ids come from two tables and may coincide. The prefix keeps them apart: record 7
            // is "7", traced item 7 is "T7".
            const QString animal = recebido ? QStringLiteral("T") + rastreados[i] : registros[i];
            // An animal turns up in many boxes; its forward trace runs at the first one and is
            // looked up afterwards.
            if (!caixasDoAnimal.contains(animal)) {
                FiltrosRastreio g;
                if (recebido) {
                    // A traced reception is reached by its DIA.
                    data::Query dia(c);
                    dia.setSql(QStringLiteral("select RR.DIA from VELTO_PCP.RECEPCAO_ITEM_RASTREADO RR "
                                              "where RR.ID_RECEPCAO_ITEM_RASTREADO = :ID"));
                    dia.param(QStringLiteral("ID")).setFloat(rastreados[i].toDouble());
                    dia.open();
                    g.partida = Partida::Identificacao;
                    g.identificacao = dia.field(0).asString();
                } else {
                    registro.param(QStringLiteral("ID")).setFloat(registros[i].toDouble());
                    registro.open();
                    g.partida = Partida::Sequencia;
                    g.dataAbate = registro.field(0).asDate();
                    g.sequencia = registro.field(1).asInteger();
                    // The same date and sequence may exist in more than one company, so the
                    // company is needed to reach this very record.
                    g.empresa = registro.field(2).asInteger();
                    registro.close();
                }
                ExecucaoRastreio adiante;
                adiante.Prepara(g);
                // LOTE holds the same id, as text, that names the box in the outer loop, which is
                // what lets the two directions be compared.
                const QStringList lotes = coluna(adiante, "LOTE");
                caixasDoAnimal.insert(animal, QSet<QString>(lotes.cbegin(), lotes.cend()));
                adiante.fecha();
                ++animais;
            }
            animaisDaCaixa[caixa].insert(animal);
            EXPECT_TRUE(caixasDoAnimal.value(animal).contains(caixa))
                << "animal " << animal.toStdString() << " does not reach box " << caixa.toStdString();
        }
    }
    // Counts distinct animals, since the counter moves only when a forward trace is run.
    EXPECT_GT(animais, 10);
    // The other way: every box of the day an animal reaches holds that animal.
    for (auto a = caixasDoAnimal.cbegin(); a != caixasDoAnimal.cend(); ++a) {
        for (const QString &caixa : a.value()) {
            // An animal's forward trace may reach boxes outside the chosen day. Those have no
            // backward trace here to compare with, so they are passed over.
            if (animaisDaCaixa.contains(caixa)) {
                EXPECT_TRUE(animaisDaCaixa.value(caixa).contains(a.key()))
                    << "box " << caixa.toStdString() << " does not list animal " << a.key().toStdString();
            }
        }
    }
    delete Global_Library;
    // The pointer is global to the program, so it is cleared to keep later code from reaching the
    // deleted object.
    Global_Library = nullptr;
}

} // namespace
