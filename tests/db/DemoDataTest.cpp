// The demo database: deterministic, every branch of the report statements finds
// rows in it, and the host routines answer on its data.

#include "DemoData.h"
#include "EmbeddedDatabase.h"
#include "TestSupport.h"

#include <QFile>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

// Pins the newest day of the generated data, so expected texts such as the 151226 ending of the
// traceability codes (15 December 2026) stay the same on whatever day the tests run.
const QDate kLastDay(2026, 12, 15);

// The database is generated once for the suite, while each test opens its own session on that one
// file. Changes a test commits therefore outlive it and would reach the tests that follow, which
// is why those that insert rows delete them again.
class DemoDatabase : public ::testing::Test {
protected:
    // The assertion on the configuration file returns from here before anything is generated, so a
    // wrong DESOSSA_SOURCE_DIR is reported with the path that was tried.
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        config = QString::fromUtf8(qgetenv("DESOSSA_SOURCE_DIR")) + "/config/demo.ini";
        ASSERT_TRUE(QFile::exists(config)) << config.toStdString();
        path = dir->filePath("demo.db");
        db::DemoScale scale;
        scale.lastDay = kLastDay;
        db::generateDemoDatabase(path, config, scale);
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes the directory from disk, with demo.db and any
        // second database a test put beside it.
        delete dir;
        dir = nullptr;
    }
    void SetUp() override
    {
        // Qt keeps connections in a process-wide registry by name, and adding a name twice
        // replaces the earlier connection. A fresh UUID prevents that, and tests derive the names
        // of their extra connections from it by adding a suffix.
        name = QUuid::createUuid().toString();
        conn = QSqlDatabase::addDatabase("QSQLITE", name);
        QSettings s(config, QSettings::IniFormat);
        db::openSession(conn, path, s.value("conexao/usuario").toString(), s.value("conexao/senha").toString());
        dbtest::runOracle(conn, QStringLiteral("SET ROLE VELTO_USER IDENTIFIED BY \"%1\"").arg(s.value("papel/senha").toString()));
        // Company 1 becomes the session's current company; the logo query relies on it when it
        // filters by GET_EMPRESA.
        dbtest::runOracle(conn, "BEGIN VELTO.SET_NLS_PARAMETERS; VELTO.PKG_VELTO.SET_EMPRESA(:E); END;", {{"E", 1}});
    }
    void TearDown() override
    {
        conn.close();
        // The handle must let go of the connection before removeDatabase, otherwise Qt warns that
        // the connection is still in use.
        conn = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    QString scalar(const QString &sql, const QVariantMap &binds = {}) { return dbtest::scalarOracle(conn, sql, binds); }

    static inline QTemporaryDir *dir = nullptr;
    static inline QString config, path;
    QString name;
    QSqlDatabase conn;
};

TEST_F(DemoDatabase, EveryReportBranchFindsRows)
{
    const auto coverage = db::branchCoverage(conn);
    // Without a minimum size, an empty coverage list would let the loop below pass without
    // checking anything.
    ASSERT_GE(coverage.size(), 30);
    for (const auto &[branch, rows] : coverage) EXPECT_GT(rows, 0) << branch.toStdString();
}

TEST_F(DemoDatabase, SameSeedSameDatabase)
{
    const QString again = dir->filePath("again.db");
    db::DemoScale scale;
    scale.lastDay = kLastDay;
    db::generateDemoDatabase(again, config, scale);
    // Equal row counts alone would miss differing values, so the fingerprint below also compares
    // weights, dates and the pairing of slaughter record with BANDA. Its sums are rounded so that
    // tiny floating-point differences cannot change the text.
    EXPECT_EQ(db::tableRowCounts(again), db::tableRowCounts(path));
    const QString fingerprint =
        "SELECT COUNT(*) || '/' || TO_CHAR(ROUND(SUM(PESO), 3)) || '/' || TO_CHAR(ROUND(SUM(DATA_MOVIMENTO), 6)) "
        "|| '/' || TO_CHAR(SUM(NVL(ID_REGISTRO_ABATE, 0) * BANDA)) FROM VELTO_PEC.PESAGEM_DESOSSA";
    const QString mine = scalar(fingerprint);
    QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", name + "2");
    QSettings s(config, QSettings::IniFormat);
    db::openSession(other, again, s.value("conexao/usuario").toString(), s.value("conexao/senha").toString());
    dbtest::runOracle(other, QStringLiteral("SET ROLE VELTO_USER IDENTIFIED BY \"%1\"").arg(s.value("papel/senha").toString()));
    EXPECT_EQ(dbtest::scalarOracle(other, fingerprint), mine);
    other.close();
    // The same order as in TearDown: close, drop the handle, then remove the name.
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(name + "2");
    // an existing file is never overwritten
    EXPECT_THROW(db::generateDemoDatabase(again, config, scale), db::Error);
}

TEST_F(DemoDatabase, CompanyLogoIsAWindowsBitmap)
{
    const auto rows = dbtest::runOracle(conn, "SELECT LOGOTIPO FROM VELTO_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = VELTO.PKG_VELTO.GET_EMPRESA");
    ASSERT_EQ(rows.size(), 1);
    const QByteArray bmp = rows[0][0].toByteArray();
    // A bitmap file header takes 14 bytes and the common info header 40, so a file with pixels is
    // longer than 54. Stopping here also keeps the byte reads below within the array.
    ASSERT_GT(bmp.size(), 54);
    EXPECT_TRUE(bmp.startsWith("BM"));
    // The header stores the file size from offset 2, lowest byte first: bytes 36 04 00 in hex give
    // 54 + 4 * 256 = 1078. Only three of its four bytes are read, enough for files below 16 MiB.
    // The uchar casts keep bytes of 128 and above from being sign-extended.
    EXPECT_EQ(quint32(uchar(bmp[2])) | quint32(uchar(bmp[3])) << 8 | quint32(uchar(bmp[4])) << 16, quint32(bmp.size()));
    EXPECT_EQ(scalar("SELECT NVL2(LOGOTIPO, 1, 0) FROM VELTO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 2"), "0");
}

TEST_F(DemoDatabase, HostRoutinesAnswerOnTheData)
{
    // The day number carries a time, 10:00, so the count compared below has to truncate both sides
    // to the day.
    const double day = db::toDayNumber(QDateTime(kLastDay, QTime(10, 0)));
    // traceability codes: company 1 has a prefix, company 2 the default form
    EXPECT_EQ(scalar("SELECT VELTO_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE(1, '4507', :D) FROM DUAL", {{"D", day}}),
              "BR4507-151226");
    EXPECT_EQ(scalar("SELECT VELTO_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE(2, '2280', :D) FROM DUAL", {{"D", day}}),
              "2280-151226");
    // The last six digits are split off as the date and the prefix is added: 4507151226 becomes
    // BR4507-151226. Text without that form, such as LIVRE-1, comes back unchanged.
    EXPECT_EQ(scalar("SELECT VELTO_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE(1, '4507151226') FROM DUAL"),
              "BR4507-151226");
    EXPECT_EQ(scalar("SELECT VELTO_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE(1, 'LIVRE-1') FROM DUAL"), "LIVRE-1");
    EXPECT_EQ(scalar("SELECT VELTO_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE(1, NULL, :D) FROM DUAL", {{"D", day}}),
              "<null>");

    // slaughtered with traceability: the ear-tagged carcasses of the line's company that day
    EXPECT_EQ(scalar("SELECT VELTO_PEC.PKG_ORDEM_COMPRA_GADO.TOTAL_ABATIDO_RASTREADO(:L, :D) FROM DUAL", {{"L", 2}, {"D", day}}),
              scalar("SELECT COUNT(*) FROM VELTO_PEC.REGISTRO_ABATE WHERE CODIGO_EMPRESA = 1 AND NUMERO_BRINCO IS NOT NULL "
                     "AND TRUNC(DATA_ABATE) = TRUNC(:D)", {{"D", day}}));
    const QString total = "SELECT VELTO_PEC.PKG_ORDEM_COMPRA_GADO.TOTAL_ABATIDO_RASTREADO(2, :D) FROM DUAL";
    const int before = scalar(total, {{"D", day}}).toInt();
    // Rules out that the equality above held merely because both counts were zero.
    EXPECT_GT(before, 0);
    // the answer follows changes made by other connections (a session may not write there)
    {
        // This connection is opened directly through Qt, not through openSession, so its
        // statements are plain SQLite and name the tables in their stored form, with a double
        // underscore between schema and table.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", name + "o");
        other.setDatabaseName(path);
        ASSERT_TRUE(other.open());
        QSqlQuery q(other);
        q.prepare("INSERT INTO VELTO_PEC__REGISTRO_ABATE (ID_REGISTRO_ABATE, CODIGO_EMPRESA, DATA_ABATE, NUMERO_BRINCO) "
                  "VALUES (999999, 1, ?, 'X1')");
        q.addBindValue(day);
        EXPECT_TRUE(q.exec());
        EXPECT_EQ(scalar(total, {{"D", day}}).toInt(), before + 1);
        EXPECT_TRUE(q.exec("DELETE FROM VELTO_PEC__REGISTRO_ABATE WHERE ID_REGISTRO_ABATE = 999999"));
        // The query holds on to the connection too, so it is reset before the close. The handle
        // itself ends with the block, which is why removeDatabase stands after the brace.
        q = QSqlQuery();
        other.close();
    }
    QSqlDatabase::removeDatabase(name + "o");
    EXPECT_EQ(scalar(total, {{"D", day}}).toInt(), before);

    // destinations: "AB" gives only what both sides conform to
    const QString record = scalar("SELECT MIN(ID_REGISTRO_ABATE) FROM VELTO_PEC.REGISTRO_ABATE "
                                  "WHERE PROCEDENCIA_FINAL = 1 AND PROCEDENCIA_FINAL_B = 6");
    // MIN over no rows yields null, which the helper returns as the text <null>; the checks below
    // need a real carcass whose two sides differ in origin.
    ASSERT_NE(record, "<null>");
    const QString concat = "SELECT VELTO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO(:R, :S, NULL) FROM DUAL";
    EXPECT_EQ(scalar(concat, {{"R", record}, {"S", "A"}}), "UE, LIS, MI");
    EXPECT_EQ(scalar(concat, {{"R", record}, {"S", "B"}}), "MI");
    EXPECT_EQ(scalar(concat, {{"R", record}, {"S", "AB"}}), "MI");
    EXPECT_THROW(scalar(concat, {{"R", record}, {"S", "C"}}), db::Error);
    // answers kept for the carcass follow a change by another connection: a
    // destination without priority comes first, equal priorities go by code
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", name + "d");
        other.setDatabaseName(path);
        ASSERT_TRUE(other.open());
        QSqlQuery q(other);
        // AA copies the priority of MI, so the two tie and the SIGLA decides: AA comes before MI
        // although its id is 902. ZZ has no priority and leads the list.
        EXPECT_TRUE(q.exec("INSERT INTO VELTO_PEC__DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, DESCRICAO, PRIORIDADE) "
                           "VALUES (901, 'ZZ', 'SEM PRIORIDADE', NULL), (902, 'AA', 'EMPATE', "
                           "(SELECT PRIORIDADE FROM VELTO_PEC__DESTINO_ABATE WHERE SIGLA = 'MI'))"))
            << q.lastError().text().toStdString();
        // ZZ is linked to both sides but AA only to B, so the combined answer for AB keeps ZZ and
        // drops AA. The three placeholders all take the same carcass.
        q.prepare("INSERT INTO VELTO_PEC__REGISTRO_ABATE_DESTINO (ID_REGISTRO_ABATE, BANDA, ID_DESTINO_ABATE) "
                  "VALUES (?, 'A', 901), (?, 'B', 901), (?, 'B', 902)");
        for (int i = 0; i < 3; ++i) q.addBindValue(record);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        EXPECT_EQ(scalar(concat, {{"R", record}, {"S", "A"}}), "ZZ, UE, LIS, MI");
        EXPECT_EQ(scalar(concat, {{"R", record}, {"S", "B"}}), "ZZ, AA, MI");
        EXPECT_EQ(scalar(concat, {{"R", record}, {"S", "AB"}}), "ZZ, MI");
        // Links go before the destinations they point to, and the checks after the block confirm
        // that the original answers return.
        EXPECT_TRUE(q.exec("DELETE FROM VELTO_PEC__REGISTRO_ABATE_DESTINO WHERE ID_DESTINO_ABATE > 900"));
        EXPECT_TRUE(q.exec("DELETE FROM VELTO_PEC__DESTINO_ABATE WHERE ID_DESTINO_ABATE > 900"));
        q = QSqlQuery();
        other.close();
    }
    QSqlDatabase::removeDatabase(name + "d");
    EXPECT_EQ(scalar(concat, {{"R", record}, {"S", "B"}}), "MI");
    // a destination whose key is not a whole number still joins as SQL compares it
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", name + "f");
        other.setDatabaseName(path);
        ASSERT_TRUE(other.open());
        QSqlQuery q(other);
        // A key cut to a whole number would become 903 and no longer match the link row, and MEIO
        // would be missing from the list.
        EXPECT_TRUE(q.exec("INSERT INTO VELTO_PEC__DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, DESCRICAO, PRIORIDADE) "
                           "VALUES (903.5, 'MEIO', 'CHAVE FRACIONÁRIA', NULL)"))
            << q.lastError().text().toStdString();
        q.prepare("INSERT INTO VELTO_PEC__REGISTRO_ABATE_DESTINO (ID_REGISTRO_ABATE, BANDA, ID_DESTINO_ABATE) "
                  "VALUES (?, 'A', 903.5)");
        q.addBindValue(record);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        EXPECT_EQ(scalar(concat, {{"R", record}, {"S", "A"}}), "MEIO, UE, LIS, MI");
        EXPECT_TRUE(q.exec("DELETE FROM VELTO_PEC__REGISTRO_ABATE_DESTINO WHERE ID_DESTINO_ABATE > 900"));
        EXPECT_TRUE(q.exec("DELETE FROM VELTO_PEC__DESTINO_ABATE WHERE ID_DESTINO_ABATE > 900"));
        q = QSqlQuery();
        other.close();
    }
    QSqlDatabase::removeDatabase(name + "f");
    EXPECT_EQ(scalar(concat, {{"R", record}, {"S", "A"}}), "UE, LIS, MI");
    // without a slaughter record the entry lot's qualification stands for the quarter
    const QString lot = scalar("SELECT MIN(ID_LOTE_ENTRADA) FROM VELTO_PCP.LOTE_ENTRADA WHERE PROCEDENCIA = 5");
    EXPECT_EQ(scalar("SELECT VELTO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO(NULL, 'AB', :L) FROM DUAL", {{"L", lot}}), "LIS");
}

} // namespace
