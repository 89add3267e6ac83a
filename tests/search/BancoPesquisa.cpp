/*
 * Builds a throwaway SQLite file holding product and slaughter destination rows, opens the
 * application's connection on it, and drives modal search dialogs for the tests. Raw Qt
 * connections write the file, while the session under test goes through conexao, whose statements
 * are collected in executadas. quandoAberta must be called before the dialog is shown, because it
 * waits for the exibida signal; the action it runs can then read the grid through colunaDaGrade.
 */
#include "BancoPesquisa.h"

#include "data/Query.h"
#include "db/EmbeddedDatabase.h"

#include <QSettings>
#include <QSqlQuery>

#include <QAbstractItemModel>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

BancoPesquisa::BancoPesquisa()
{
    const QString arquivo = m_pasta.filePath(QStringLiteral("pesquisa.db"));
    const QString configuracao = qEnvironmentVariable("DESOSSA_SOURCE_DIR") + QStringLiteral("/config/demo.ini");
    // Comes first because the inserts into VELTO_PEC__DESTINO_ABATE below need that table to exist
    // already.
    db::createDatabase(arquivo, configuracao);
    {
        // The test's own table, written straight into the file.
        QSqlDatabase bruto = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("criaPesquisa"));
        bruto.setDatabaseName(arquivo);
        bruto.open();
        QSqlQuery q(bruto);
        q.exec(QStringLiteral("CREATE TABLE PRODUTO (CODIGO NUMBER(6), DESCRICAO VARCHAR2(60), "
                              "PRECO NUMBER(10,2), ATIVO NUMBER(1))"));
        // Each entry is pasted into VALUES (...) as it stands, so texts bring their own quotes and
        // double an inner apostrophe. The NULL description and the inactive rows 5 and 6 are there
        // for searches to meet.
        const char *linhas[] = {
            "1, 'Acém', 19.9, 1",
            "2, 'Açougue Central', 5, 1",
            "3, 'Contrafilé', 49.9, 1",
            "4, 'Corte O''Brien', 12, 1",
            "5, 'Picanha', 89.9, 0",
            "6, 'Fraldinha', 39.9, 0",
            "12, 'Maminha', 45, 1",
            "13, NULL, 1, 1",
        };
        for (const char *linha : linhas)
            q.exec(QStringLiteral("INSERT INTO PRODUTO VALUES (%1)").arg(QString::fromUtf8(linha)));
        // slaughter destinations of the host schema, two of them inactive
        const char *destinos[] = {
            "1, 'UE', 'União Europeia', 1",
            "2, 'CHN', 'China', 1",
            "3, 'MI', 'Mercado Interno', 1",
            "4, 'RUS', 'Rússia', 0",
            "5, 'HAL', 'Halal', 0",
            "6, 'CHL', 'Chile', 1",
        };
        for (const char *destino : destinos)
            q.exec(QStringLiteral("INSERT INTO VELTO_PEC__DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, DESCRICAO, ATIVO) "
                                  "VALUES (%1)")
                       .arg(QString::fromUtf8(destino)));
        bruto.close();
    }
    // Runs after the block so that bruto and q are gone; Qt warns about a connection still in use
    // if a copy outlives it.
    QSqlDatabase::removeDatabase(QStringLiteral("criaPesquisa"));

    QSettings demo(configuracao, QSettings::IniFormat);
    conexao.setDriverName(QStringLiteral("QSQLITE"));
    conexao.setDatabase(arquivo);
    conexao.setUserName(demo.value(QStringLiteral("usuario_desossa/nome")).toString());
    conexao.setPassword(demo.value(QStringLiteral("usuario_desossa/senha")).toString());
    // the session as the module prepares it: the role opens the host tables
    const QString senhaPapel = demo.value(QStringLiteral("papel/senha")).toString();
    // Set before open() so that it applies to this session. The password is captured by value
    // because the callback outlives this constructor's locals.
    conexao.afterConnect = [senhaPapel](data::Connection &c) {
        data::Query papel(c);
        papel.setSql(QStringLiteral("SET ROLE VELTO_USER IDENTIFIED BY \"") + senhaPapel + QLatin1Char('"'));
        papel.execute();
    };
    conexao.open();
    // Attached after open(), so executadas starts without the statements that opening the session
    // ran.
    conexao.trace = [this](const QString &sql) { executadas.append(sql); };
}

// Members are destroyed in reverse order, m_pasta and executadas before conexao. Closing here
// happens while the file and the list used by the trace still exist.
BancoPesquisa::~BancoPesquisa() { conexao.close(); }

// Straight into the file, as the fixture was built: a session may change no table.
void BancoPesquisa::executa(const QString &sql)
{
    {
        QSqlDatabase bruto = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("alteraPesquisa"));
        bruto.setDatabaseName(m_pasta.filePath(QStringLiteral("pesquisa.db")));
        bruto.open();
        QSqlQuery q(bruto);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        // Drops the statement so that nothing holds the connection when it is closed and removed.
        q = QSqlQuery();
        bruto.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("alteraPesquisa"));
}

bool BancoPesquisa::temSemanticaOracle()
{
    data::Query q(conexao);
    // Stock SQLite leaves 'ç' unchanged in UPPER and finds 'a' LIKE 'A' true, so both columns tell
    // the two behaviours apart. Only the first row is read, and PRODUTO must have one.
    q.setSql(QStringLiteral("SELECT UPPER('ç') U, CASE WHEN 'a' LIKE 'A' THEN 1 ELSE 0 END L FROM PRODUTO"));
    q.open();
    return q.field(0).asString() == QStringLiteral("Ç") && q.field(1).asInteger() == 0;
}

void quandoAberta(TCF_PesquisaBase7 &dialogo, std::function<void()> acao)
{
    auto ligacao = std::make_shared<QMetaObject::Connection>();
    // Shared by the callbacks and cleared on finished, so an action still queued when the dialog
    // closes does nothing.
    auto emUso = std::make_shared<bool>(true);
    QPointer<TCF_PesquisaBase7> guarda(&dialogo);
    *ligacao = QObject::connect(&dialogo, &TCF_PesquisaBase7::exibida, &dialogo, [ligacao, emUso, guarda, acao] {
        // Makes the hook fire once, even if the dialog is shown again.
        QObject::disconnect(*ligacao);
        if (!guarda || !guarda->isVisible())
            return; // closed by its first search
        // Queued so that acao starts from the event loop, after the code emitting exibida has
        // returned.
        QMetaObject::invokeMethod(
            guarda,
            [emUso, guarda, acao] {
                if (*emUso && guarda && guarda->isVisible())
                    acao();
            },
            Qt::QueuedConnection);
    });
    auto *vigia = new QTimer(&dialogo);
    vigia->setSingleShot(true);
    QObject::connect(vigia, &QTimer::timeout, &dialogo, [guarda] {
        if (guarda && guarda->isVisible()) {
            ADD_FAILURE() << "o diálogo ficou aberto";
            // Ends the modal loop, otherwise the test would hang instead of failing.
            guarda->reject();
        }
    });
    QObject::connect(&dialogo, &QDialog::finished, vigia, [vigia, emUso, ligacao] {
        *emUso = false;
        QObject::disconnect(*ligacao);
        vigia->deleteLater();
    });
    vigia->start(10000);
}

QStringList colunaDaGrade(TCF_PesquisaBase7 &dialogo, int colunaGrade)
{
    QStringList textos;
    QAbstractItemModel *modelo = dialogo.grade->model();
    for (int linha = 0; linha < modelo->rowCount(); ++linha)
        textos.append(modelo->index(linha, colunaGrade).data().toString());
    return textos;
}
