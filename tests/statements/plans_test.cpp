// The plans SQLite chooses for R13's statements on the embedded database. SQLite
// plans from the statistics ANALYZE keeps, not from the rows, so the catalogue
// with the statistics of a plant-sized database (estatisticas_planta.txt) is
// planned as that database is: a period filter that is switched on must be where
// the reading starts, never a whole table of weighings, carcasses or lots.

#include "InstrucoesR13.h"
#include "db/EmbeddedDatabase.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

class Plans : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString ini = dir.filePath("plano.ini");
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[papel]\nnome=VELTO_USER\nsenha=PAPEL0DO0TESTE0DE0PLANOS\n[usuario_teste]\nnome=PLANO\nsenha=Plano-1\nempresas=1\n");
        f.close();
        db::createDatabase(dir.filePath("plano.db"), ini);
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", name + "-estatisticas");
            raw.setDatabaseName(dir.filePath("plano.db"));
            ASSERT_TRUE(raw.open());
            QSqlQuery q(raw);
            ASSERT_TRUE(q.exec("ANALYZE"));  // creates the statistics table
            QFile stats(QStringLiteral(DESOSSA_SOURCE_PATH "/tests/statements/estatisticas_planta.txt"));
            ASSERT_TRUE(stats.open(QIODevice::ReadOnly | QIODevice::Text));
            ASSERT_TRUE(q.prepare("INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES (?, ?, ?)"));
            while (!stats.atEnd()) {
                const QString line = QString::fromUtf8(stats.readLine()).trimmed();
                if (line.isEmpty() || line.startsWith(u'#')) continue;
                const QStringList f = line.split(u'|');
                ASSERT_EQ(f.size(), 3) << line.toStdString();
                for (int i = 0; i < 3; ++i) q.bindValue(i, f[i]);
                ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            }
            raw.close();
        }
        QSqlDatabase::removeDatabase(name + "-estatisticas");
        conn = QSqlDatabase::addDatabase("QSQLITE", name);
        db::openSession(conn, dir.filePath("plano.db"), "PLANO", "Plano-1");
        QSqlQuery role(conn);
        ASSERT_TRUE(role.exec(db::translate("SET ROLE VELTO_USER IDENTIFIED BY \"PAPEL0DO0TESTE0DE0PLANOS\"").sql))
            << role.lastError().text().toStdString();
    }
    void TearDown() override
    {
        conn.close();
        conn = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }

    // The steps of the plan, one line each ("SEARCH R USING INDEX ...").
    QStringList plan(const QString &oracle, const db::KnownNumbers &known)
    {
        const db::Translated t = db::translate(oracle, known);
        QSqlQuery q(conn);
        if (!q.prepare("EXPLAIN QUERY PLAN " + t.sql)) {
            ADD_FAILURE() << q.lastError().text().toStdString();
            return {};
        }
        for (int i = 0; i < t.parameters.size(); ++i) q.bindValue(i, known.value(t.parameters[i], 0));
        if (!q.exec()) ADD_FAILURE() << q.lastError().text().toStdString();
        QStringList steps;
        while (q.next()) steps << q.value(3).toString();
        return steps;
    }

    QTemporaryDir dir;
    const QString name = QUuid::createUuid().toString();
    QSqlDatabase conn;
};

// The switches as the R13 run sets them: every optional filter off but the one named.
db::KnownNumbers filters(const char *on)
{
    db::KnownNumbers k{{"ID_LINHA_PRODUCAO", 2}, {"ORDENACAO", 0}, {"REFERENCIA_RASTREABILIDADE", 0},
                       {"ID_DESTINO_ABATE", 0}, {"IMPRIME_CARCACA_SEQUESTRO", 1}, {"FILTRAR_DATA_DESOSSA", 0},
                       {"FILTRAR_DATA_ABATE", 0}, {"FILTRAROP", 0}};
    k.insert(on, 1);
    return k;
}

TEST_F(Plans, R13StartsFromThePeriodChosen)
{
    const struct {
        const char *statement;
        QString text;
        const char *filter;
        const char *start;  // a step that must be in the plan: the period read through its index
        int times;          // once per branch that reads that table
    } cases[] = {
        {"Q_Relatorio", r13::InstrucaoRelatorio(), "FILTRAR_DATA_ABATE", "SEARCH R USING INDEX IX_R_\\w+ \\(.*DATA_ABATE>\\?", 2},
        {"Q_Relatorio", r13::InstrucaoRelatorio(), "FILTRAR_DATA_DESOSSA", "SEARCH PD USING INDEX IX_PD_MOVIMENTO", 4},
        {"Q_Relatorio v6", r13::InstrucaoRelatorioV6(), "FILTRAR_DATA_ABATE", "SEARCH R USING INDEX IX_R_\\w+ \\(.*DATA_ABATE>\\?", 2},
        {"Q_Legenda", r13::InstrucaoLegenda(), "FILTRAR_DATA_ABATE", "SEARCH R USING INDEX IX_R_\\w+ \\(.*DATA_ABATE>\\?", 2},
        {"Q_Legenda", r13::InstrucaoLegenda(), "FILTRAR_DATA_DESOSSA", "SEARCH PD USING INDEX IX_PD_MOVIMENTO", 4},
    };
    // tables that grow with production, and the lots' reception index, which a
    // lot without reception (nearly all) must never be looked up through
    static const QRegularExpression wholeTable(QStringLiteral("^SCAN (PD|R|LE|Q|C|L)\\b"));
    static const QRegularExpression nullLookup(QStringLiteral("^SEARCH LE USING INDEX IX_LE_RECEPCAO"));
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.statement) + " " + c.filter);
        const QStringList steps = plan(c.text, filters(c.filter));
        const QString shown = steps.join(u'\n');
        EXPECT_EQ(steps.filter(QRegularExpression(QString::fromLatin1(c.start))).size(), c.times) << shown.toStdString();
        EXPECT_TRUE(steps.filter(wholeTable).isEmpty()) << shown.toStdString();
        // only a received quarter's lot (branch D) is found through its reception
        EXPECT_LE(steps.filter(nullLookup).size(), 1) << shown.toStdString();
    }
}

} // namespace
