// The global data module and the database routines on a small embedded database.

#include "BancoDeTeste.h"

#include "data/Global_Library.h"
#include "data/DonoGlobalLibrary.h"
#include "data/Query.h"
#include "data/RotinasBanco.h"

#include <QSqlDriver>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

using data::DatabaseError;
using data::FieldType;

namespace {

// Each test gets a new database and a new global module, with the connection configured but still
// closed. Tests open it themselves, so they can first change a parameter, a password or an
// environment variable.
class BancoTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before the module, so the configuration variables it sets are in place before any
        // connection opens.
        banco = std::make_unique<BancoDeTeste>();
        // The companies cover the logo cases: 1 has a readable bitmap, 2 has null and 3 has bytes
        // that are no image.
        banco->executa({QStringLiteral("INSERT INTO VELTO_FIS__EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO) VALUES (1, 'Empresa Um', ?)")},
                       {BancoDeTeste::bitmap()});
        banco->executa({QStringLiteral("INSERT INTO VELTO_FIS__EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO) VALUES (2, 'Empresa Dois', NULL)")});
        banco->executa({QStringLiteral("INSERT INTO VELTO_FIS__EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO) VALUES (3, 'Empresa Tres', ?)")},
                       {QByteArray("isto nao e um bitmap")});
        // Codes 10, 20 and 30 differ where the tests look: 20 has no description and 30 is
        // inactive (the last column). Counts of 3, 9 and 2 expected further down come from these
        // rows.
        banco->executa({
            QStringLiteral("INSERT INTO VELTO_PCP__FAMILIA VALUES (1, 10, 'TRASEIRO SERROTE', 1, 1)"),
            QStringLiteral("INSERT INTO VELTO_PCP__FAMILIA VALUES (2, 20, NULL, 3, 1)"),
            QStringLiteral("INSERT INTO VELTO_PCP__FAMILIA VALUES (3, 30, 'DIANTEIRO', 3, 0)"),
        });
        CriaGlobalLibrary();
        conexao().setDatabase(banco->arquivo);
        conexao().setUserName(BancoDeTeste::kUsuario);
        conexao().setPassword(BancoDeTeste::kSenha);
        conexao().setParam(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1"));
        // Records each command the connection reports, in order. The callback holds this fixture,
        // which outlives the module released in TearDown.
        conexao().trace = [this](const QString &comando) { comandos.append(comando); };
    }
    void TearDown() override
    {
        // The module and its connections go first; resetting banco then deletes the folder that
        // holds their file.
        LiberaGlobalLibrary();
        banco.reset();
    }

    data::Connection &conexao() { return Global_Library->DBXConnection; }

    std::unique_ptr<BancoDeTeste> banco;
    QStringList comandos;
};

} // namespace

TEST_F(BancoTeste, PreparacaoDaSessaoTemTresComandosEmOrdem)
{
    // The lower-case name must replace the value 1 given in SetUp rather than add a second
    // parameter; company 2 at the end proves it.
    conexao().setParam(QStringLiteral("default company"), QStringLiteral("2"));
    conexao().open();
    // The whole list is compared, so an extra, missing or reordered command fails. The role
    // password appears masked and the company as a bind name, not as its value.
    EXPECT_EQ(comandos, (QStringList{
                            QStringLiteral("SET ROLE VELTO_USER IDENTIFIED BY ***"),
                            QStringLiteral("BEGIN VELTO.SET_NLS_PARAMETERS; END;"),
                            QStringLiteral("BEGIN VELTO.PKG_VELTO.SET_EMPRESA(:empresa); END;"),
                        }));
    EXPECT_FALSE(comandos.join(QString()).contains(BancoDeTeste::kSenhaPapel));
    EXPECT_EQ(EmpresaAtual(), QVariant(2));
}

TEST_F(BancoTeste, EmpresaPadraoVaziaOuNaoNumericaDaZero)
{
    struct Caso {
        QString texto;
        int empresa;
    } casos[] = {{QString(), 0}, {QStringLiteral("abc"), 0}, {QStringLiteral("3"), 3}};
    // One connection is opened and closed three times, and each opening must read the parameter
    // again. The list is cleared so that the count of 3 belongs to the current opening.
    for (const Caso &c : casos) {
        conexao().setParam(QStringLiteral("DEFAULT COMPANY"), c.texto);
        comandos.clear();
        conexao().open();
        // An unusable company does not skip the third command; the session is set to 0 instead.
        EXPECT_EQ(comandos.size(), 3) << c.texto.toStdString();
        EXPECT_EQ(EmpresaAtual().toInt(), c.empresa) << c.texto.toStdString();
        EXPECT_EQ(EmpresaAtual().typeId(), QMetaType::Int);
        conexao().close();
    }
}

TEST_F(BancoTeste, SenhaDoPapelErradaFalhaComAMensagemDoBanco)
{
    // The environment variable takes precedence over the role password in the ini file, which is
    // correct here.
    qputenv("DESOSSA_ROLE_PASSWORD", "OUTRASENHA9");
    try {
        conexao().open();
        FAIL() << "the connection must fail";
    } catch (const DatabaseError &e) {
        // The embedded database answers with Oracle's own error number for a wrong role password.
        EXPECT_TRUE(e.message().contains(QStringLiteral("ORA-01979"))) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral("OUTRASENHA9")));
    }
    // The variable belongs to the process and would spoil later openings.
    qunsetenv("DESOSSA_ROLE_PASSWORD");
    // A login that succeeded but could not take its role must not stay open half prepared.
    EXPECT_FALSE(conexao().isOpen());
    EXPECT_EQ(comandos.size(), 1) << "nothing runs after the failed step";
}

TEST_F(BancoTeste, SenhaDoPapelComSimbolosERecusadaAntesDoBanco)
{
    // The role password becomes part of the command text, so one with symbols has to be turned
    // away before a command is built. The empty trace separates this from the wrong password
    // above, which still gets as far as SET ROLE.
    qputenv("DESOSSA_ROLE_PASSWORD", "X; DROP TABLE T");
    EXPECT_THROW(conexao().open(), DatabaseError);
    qunsetenv("DESOSSA_ROLE_PASSWORD");
    EXPECT_TRUE(comandos.isEmpty());
    EXPECT_FALSE(conexao().isOpen());
}

TEST_F(BancoTeste, SenhaDoUsuarioErradaFalha)
{
    conexao().setPassword(QStringLiteral("errada"));
    EXPECT_THROW(conexao().open(), DatabaseError);
    EXPECT_FALSE(conexao().isOpen());
    // The login itself fails, so the session commands are not reached.
    EXPECT_TRUE(comandos.isEmpty());
}

TEST_F(BancoTeste, SetEmpresaEReconexaoVoltaAEmpresaPadrao)
{
    conexao().open();
    // SetEmpresa changes the running session only. The parameter keeps its 1, and since opening
    // applies the parameter, a reconnection drops company 3 and returns to 1.
    Global_Library->SetEmpresa(3);
    EXPECT_EQ(EmpresaAtual().toInt(), 3);
    EXPECT_EQ(conexao().param(QStringLiteral("DEFAULT COMPANY")), QStringLiteral("1"));
    conexao().close();
    conexao().open();
    EXPECT_EQ(EmpresaAtual().toInt(), 1);
}

TEST_F(BancoTeste, BuscaValorNuloVersusTextoVazio)
{
    conexao().open();
    const QString tabela = QStringLiteral("VELTO_PCP.FAMILIA");
    EXPECT_EQ(BuscaValor(tabela, QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO_FAMILIA"), QString(), 10),
              QVariant(QStringLiteral("TRASEIRO SERROTE")));
    // Row 20 exists but its description is null, which comes back as an empty text that is not
    // null. Code 99 has no row and gives a null value; callers can tell the two apart only by
    // isNull().
    const QVariant vazio = BuscaValor(tabela, QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO_FAMILIA"), QString(), 20);
    EXPECT_FALSE(vazio.isNull());
    EXPECT_EQ(vazio.toString(), QString());
    EXPECT_TRUE(BuscaValor(tabela, QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO_FAMILIA"), QString(), 99).isNull());
    // The extra condition narrows the row; numbers come back as text.
    EXPECT_TRUE(BuscaValor(tabela, QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO_FAMILIA"),
                           QStringLiteral("ATIVO = 1"), 30).isNull());
    EXPECT_EQ(BuscaValor(tabela, QStringLiteral("REFERENCIA_RASTREABILIDADE"), QStringLiteral("CODIGO_FAMILIA"),
                         QString(), 30), QVariant(QStringLiteral("3")));
    // A typed key is bound, never part of the statement.
    EXPECT_TRUE(BuscaValor(tabela, QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO"), QString(),
                           QStringLiteral("X' OR '1'='1")).isNull());
    // A table name cannot be bound like a key, so anything beyond a plain name must throw instead
    // of reaching the database.
    EXPECT_THROW(BuscaValor(QStringLiteral("VELTO_PCP.FAMILIA; DELETE X"), QStringLiteral("DESCRICAO"),
                            QStringLiteral("CODIGO_FAMILIA"), QString(), 10), DatabaseError);
}

TEST_F(BancoTeste, CarregaLogotipoNuncaFalha)
{
    // Every case without a usable logo gives an empty optional and no exception, starting with a
    // connection that is not open.
    EXPECT_FALSE(CarregaLogotipo().has_value()) << "closed connection";
    conexao().open();
    const std::optional<QImage> logo = CarregaLogotipo();
    // A fatal check, because the next line reads the image inside the optional.
    ASSERT_TRUE(logo.has_value());
    EXPECT_EQ(logo->size(), QSize(8, 4));
    // The logo follows the session's current company, so switching it selects the next case.
    Global_Library->SetEmpresa(2);
    EXPECT_FALSE(CarregaLogotipo().has_value()) << "null logo";
    Global_Library->SetEmpresa(3);
    EXPECT_FALSE(CarregaLogotipo().has_value()) << "corrupt logo";
    // Company 99 is among those the ini file allows the user, but the table has no row for it.
    Global_Library->SetEmpresa(99);
    EXPECT_FALSE(CarregaLogotipo().has_value()) << "no company row";
}

TEST_F(BancoTeste, ClausulaInGravaCadaTipoNaSuaColuna)
{
    conexao().open();
    // Rows are grouped by this first argument, the key; the row under key 8 is there to show that
    // work on key 7 leaves it alone.
    LimpaClausulaIn(7);
    InsereClausulaIn(7, 12);
    InsereClausulaIn(7, 2.5);
    InsereClausulaIn(7, QVariant::fromValue<short>(3));
    InsereClausulaIn(7, QVariant::fromValue<uchar>(4));
    InsereClausulaIn(7, QDate(2025, 3, 5));
    InsereClausulaIn(7, QStringLiteral("EXP"));
    InsereClausulaIn(8, 1);
    // The refused value must leave nothing behind: the six accepted inserts account for all 6 rows
    // counted below.
    EXPECT_THROW(InsereClausulaIn(7, QVariant(qint64(5))), DatabaseError);

    data::Query q(conexao());
    q.setSql(QStringLiteral("SELECT NUMERO, DATA, CARACTER FROM VELTO.CLAUSULA_IN WHERE CHAVE = :c ORDER BY NUMERO, DATA, CARACTER"));
    // Set as "C" although the statement says :c, since parameter names ignore case.
    q.param(QStringLiteral("C")).setInteger(7);
    q.open();
    ASSERT_EQ(q.recordCount(), 6);
    QStringList linhas;
    // Joining the three columns shows at once that each value filled one column and left the other
    // two null: 2.5 gives "2,5||" and the text gives "||EXP".
    for (; !q.eof(); q.next())
        linhas << QStringLiteral("%1|%2|%3").arg(q.field(0).asString(),
                                                 q.field(1).asDate().toString(QStringLiteral("dd/MM/yyyy")),
                                                 q.field(2).asString());
    // NULL sorts last, as on Oracle
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("2,5||"), QStringLiteral("3||"), QStringLiteral("4||"),
                                   QStringLiteral("12||"), QStringLiteral("|05/03/2025|"), QStringLiteral("||EXP")}));
    EXPECT_EQ(q.fieldByName(QStringLiteral("DATA")).type(), FieldType::DateTime);

    LimpaClausulaIn(7);
    // Opening again runs the statement anew with the parameter still set to 7, so the deletion is
    // seen.
    q.open();
    EXPECT_EQ(q.recordCount(), 0);
    q.param(QStringLiteral("c")).setInteger(8);
    q.open();
    EXPECT_EQ(q.recordCount(), 1) << "clearing one key leaves the others";
}

TEST_F(BancoTeste, DataHoraDoServidorGuardaAHora)
{
    conexao().open();
    // Two seconds of slack on each side absorb a server time cut to whole seconds. A result
    // without its time of day would be midnight and normally fall below this limit.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-2);
    const QDateTime servidor = DataHoraServidor();
    EXPECT_GE(servidor, antes);
    EXPECT_LE(servidor, QDateTime::currentDateTime().addSecs(2));
}

TEST_F(BancoTeste, TiposDasColunasEParametrosDeData)
{
    conexao().open();
    data::Query q(conexao());
    q.sql() << QStringLiteral("SELECT F.CODIGO_FAMILIA, F.DESCRICAO, F.REFERENCIA_RASTREABILIDADE,")
            << QStringLiteral("       F.ID_FAMILIA * 1.5 FATOR, :DIA + 0.5 MEIO_DIA")
            << QStringLiteral("  FROM VELTO_PCP.FAMILIA F WHERE F.ATIVO = :Ativo ORDER BY F.CODIGO_FAMILIA");
    q.param(QStringLiteral("ativo")).setInteger(1);
    q.param(QStringLiteral("dia")).setDate(QDate(2025, 3, 5));
    // A computed column has no declared type to read, so the date type is stated by hand, before
    // open() builds the fields. Adding 0.5 to a date means half a day, so 05/03/2025 becomes noon
    // of that day.
    q.setFieldType(QStringLiteral("meio_dia"), FieldType::DateTime);
    q.open();
    // Families 10 and 20 are active; 30 is filtered out.
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.fieldByName(QStringLiteral("CODIGO_FAMILIA")).type(), FieldType::Int32);
    EXPECT_EQ(q.fieldByName(QStringLiteral("DESCRICAO")).type(), FieldType::Text);
    EXPECT_EQ(q.fieldByName(QStringLiteral("REFERENCIA_RASTREABILIDADE")).type(), FieldType::Int8);
    EXPECT_EQ(q.fieldByName(QStringLiteral("FATOR")).type(), FieldType::Double);
    EXPECT_EQ(q.fieldByName(QStringLiteral("MEIO_DIA")).asDateTime(), QDateTime(QDate(2025, 3, 5), QTime(12, 0)));
    // The first row is family 10 with ID 1, and 1 * 1.5 = 1.5.
    EXPECT_EQ(q.fieldByName(QStringLiteral("FATOR")).asFloat(), 1.5);

    q.setSql(QStringLiteral("SELECT X FROM TABELA_QUE_NAO_EXISTE"));
    EXPECT_THROW(q.open(), DatabaseError);
}

TEST_F(BancoTeste, DriverAusenteTemMensagemClara)
{
    qputenv("DESOSSA_DB_DRIVER", "oracle");
    // The message can be checked only where the Oracle driver is absent; elsewhere this part is
    // skipped and the return to SQLite is still tested.
    const bool temOracle = QSqlDatabase::isDriverAvailable(QStringLiteral("QOCI"));
    if (!temOracle) {
        try {
            conexao().open();
            ADD_FAILURE() << "opened without a driver";
        } catch (const DatabaseError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("O driver de banco de dados QOCI não está instalado neste computador."));
        }
        EXPECT_FALSE(conexao().isOpen());
    }
    // Without the variable the same connection object must open on SQLite, so a failed attempt
    // leaves no lasting state.
    qunsetenv("DESOSSA_DB_DRIVER");
    conexao().open();
    EXPECT_TRUE(conexao().isSqlite());
}

TEST_F(BancoTeste, SegundaConexaoCopiaOsParametrosDaPrincipal)
{
    data::Connection &segunda = Global_Library->SQLconectionThreads;
    EXPECT_FALSE(segunda.isOpen());
    // The handler is called directly, so the copied settings can be examined without opening the
    // second connection.
    Global_Library->SQLconectionThreadsBeforeConnect(segunda);
    EXPECT_EQ(segunda.database(), banco->arquivo);
    EXPECT_EQ(segunda.userName(), BancoDeTeste::kUsuario);
    EXPECT_EQ(segunda.param(QStringLiteral("DEFAULT COMPANY")), QStringLiteral("1"));
    EXPECT_EQ(segunda.param(QStringLiteral("EnableBCD")), QStringLiteral("False"));
}

TEST_F(BancoTeste, TextoVazioLigadoEhNuloComoNoOracle)
{
    conexao().open();
    data::Query q(conexao());
    q.setSql(QStringLiteral("SELECT CASE WHEN :T IS NULL THEN 1 ELSE 0 END AS NULO FROM DUAL"));
    // Oracle treats an empty string as null, so an empty text must be bound as NULL here too. A
    // single blank, tried next, is a real value.
    q.param(QStringLiteral("T")).setText(QString());
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("NULO")).asInteger(), 1);
    q.param(QStringLiteral("T")).setText(QStringLiteral(" "));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("NULO")).asInteger(), 0);
}

namespace {

// A count over 3^20 joined rows: it runs for hours unless stopped.
QString instrucaoSemFim()
{
    // The table is joined to itself without a condition, each copy under its own alias F0 to F19.
    // With 3 rows that makes 3,486,784,401 combinations to count.
    QStringList tabelas;
    for (int i = 0; i < 20; ++i)
        tabelas << QStringLiteral("VELTO_PCP.FAMILIA F%1").arg(i);
    return QStringLiteral("SELECT COUNT(*) AS N FROM ") + tabelas.join(QStringLiteral(", "));
}

// The connection of `q`, after a stopped statement, answers the next one.
void serveAProxima(data::Query &q)
{
    // Reuses the interrupted query object as well as its connection, so both must have recovered.
    q.setSql(QStringLiteral("SELECT COUNT(*) AS N FROM VELTO_PCP.FAMILIA"));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("N")).asInteger(), 3);
}

} // namespace

// A statement that would run for hours stops when another thread interrupts the
// connection, fails as a database error, and the connection serves the next one.
// On a closed connection the interrupt does nothing.
TEST_F(BancoTeste, InterrupcaoParaAInstrucaoEmAndamento)
{
    conexao().interrupt();
    conexao().open();
    data::Query q(conexao());
    q.setSql(instrucaoSemFim());
    // Until the statement has begun an interrupt has nothing to stop: repeat it.
    std::atomic<bool> terminou{false};
    // The thread uses terminou by reference, so it has to be joined before this test ends; the
    // flag is atomic because two threads touch it.
    std::thread vigia([&] {
        while (!terminou) {
            conexao().interrupt();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    // A non-fatal check, so the test always goes on to stop and join the thread; destroying a
    // running std::thread would end the process.
    EXPECT_THROW(q.open(), DatabaseError);
    terminou = true;
    // Joining first makes sure that no late interrupt hits the statement that follows.
    vigia.join();

    serveAProxima(q);
    conexao().close();
    conexao().interrupt();
}

// Once a report has run, the page cache the connection filled is given back, and the
// next statement reads the database again as before. Closed, there is nothing to give.
TEST_F(BancoTeste, MemoriaDaConexaoDevolvidaDepoisDoRelatorio)
{
    conexao().releaseMemory();
    conexao().open();
    const QVariant handle = conexao().sqlDatabase().driver()->handle();
    // The driver wraps its sqlite3 pointer in a QVariant, so the data address is a pointer to that
    // pointer.
    sqlite3 *h = *static_cast<sqlite3 *const *>(handle.constData());
    const auto cacheUsado = [h] {
        int atual = 0, maximo = 0;
        // Reads the bytes now held by the page cache; the final 0 leaves SQLite's high-water mark
        // alone.
        sqlite3_db_status(h, SQLITE_DBSTATUS_CACHE_USED, &atual, &maximo, 0);
        return atual;
    };
    data::Query q(conexao());
    q.setSql(QStringLiteral("SELECT COUNT(*) AS N FROM VELTO_PCP.FAMILIA F1, VELTO_PCP.FAMILIA F2"));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("N")).asInteger(), 9);
    // The query is closed before measuring, because pages still used by a statement cannot be
    // given back.
    q.close();
    const int antes = cacheUsado();
    conexao().releaseMemory();
    // Strictly less: the call must really free something, not merely succeed.
    EXPECT_LT(cacheUsado(), antes);

    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("N")).asInteger(), 9);
    conexao().close();
    conexao().releaseMemory();
}

// A long statement calls the connection's tick while it runs, so a cancel seen there
// stops it through interrupt(): it fails as a database error, and the connection
// serves the next statement. With no tick set nothing is called.
TEST_F(BancoTeste, TickDaInstrucaoLongaPodeInterrompela)
{
    conexao().open();
    data::Query q(conexao());
    q.setSql(instrucaoSemFim());
    int ticks = 0;
    conexao().whileRunning = [&] {
        // Two ticks pass without effect, which shows that the statement continues after a tick;
        // the third asks it to stop.
        if (++ticks == 3)
            conexao().interrupt();
    };
    EXPECT_THROW(q.open(), DatabaseError);
    // Exactly 3 means that the statement ended without another tick after the interrupt.
    EXPECT_EQ(ticks, 3);

    // Removes the callback, which refers to the local counter, and the unchanged count below
    // proves that the next statement runs without it.
    conexao().whileRunning = nullptr;
    serveAProxima(q);
    EXPECT_EQ(ticks, 3);
}
