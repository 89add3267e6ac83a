// Oracle statements in, Oracle's results out: the dialect adapter, the session
// and the host routines of the embedded database.

#include "Passwords.h"
#include "EmbeddedDatabase.h"
#include "TestSupport.h"
#include "TextOrder.h"

#include <QDate>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

// Written in upper case because SELECT USER is expected to answer TESTE, while the ini file spells
// the same user "teste". WrongLoginFailsTheConnection logs in with " teste " as well, so the
// spelling here is only one of those accepted.
const char *const kUser = "TESTE";
// Mixed case matters: WrongLoginFailsTheConnection tries this same password in upper case and
// expects a refusal.
const char *const kPassword = "Senha.Teste-1";
// It starts with a letter and holds only letters and digits, so it can stand unquoted after
// IDENTIFIED BY. It must contain letters in upper case, since RoleGuardsTheHostTables lowers it to
// get a password that differs in case alone.
const char *const kRolePassword = "ROSF4GSZHGHOU4DUS4DEGPV481279";

// One database file serves all tests of this fixture, while each test gets its own connection with
// the role already enabled. Rows written to the file outlive a test, so tests use ids or marks of
// their own and delete such rows before or after use. Session state, such as the company and the
// language settings, starts afresh each time.
class EmbeddedDb : public ::testing::Test {
protected:
    // Runs once, before the first test of the fixture. It writes the ini file that names the role,
    // two users and their companies, and createDatabase builds the file from it. Tests rely on
    // those companies: 1 and 3 belong to the first user, 2 to the second.
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        const QString ini = dir->filePath("test.ini");
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Both passwords are put in by a single arg call, so a percent sign in the first could not
        // be taken for the second placeholder.
        f.write(QStringLiteral("[papel]\nnome=VELTO_USER\nsenha=%1\n"
                               "[usuario_teste]\nnome=teste\nsenha=%2\nempresas=1,3\n"
                               "[usuario_outro]\nnome=OUTRO\nsenha=outra\nempresas=2\n")
                    .arg(kRolePassword, kPassword)
                    .toUtf8());
        // Closing flushes the buffered text to disk. createDatabase opens the ini by its path, so
        // it must run after this.
        f.close();
        path = dir->filePath("test.db");
        db::createDatabase(path, ini);
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir object also removes the directory from disk, with the
        // database and the ini file in it.
        delete dir;
        dir = nullptr;
    }

    // Opens the session as the first user and enables the role. Without the role the host tables
    // and even the key table are closed, so nearly every statement in the fixture's tests would
    // fail.
    void SetUp() override
    {
        // Qt keeps connections in a registry by name, and adding a name twice replaces the earlier
        // connection. A new UUID for each test rules that out, and tests that need a second
        // connection add a suffix to it.
        name = QUuid::createUuid().toString();
        conn = QSqlDatabase::addDatabase("QSQLITE", name);
        db::openSession(conn, path, kUser, kPassword);
        exec(QStringLiteral("SET ROLE VELTO_USER IDENTIFIED BY %1").arg(kRolePassword));
    }
    void TearDown() override
    {
        // The order counts: close, then drop the handle held by the member, then remove the name.
        // Qt warns that a connection is still in use when removeDatabase finds a live QSqlDatabase
        // copy.
        conn.close();
        conn = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }

    // Runs Oracle text on this test's connection. A row is a list of values indexed by column
    // position, so rows[0][1] is the second column of the first row.
    QList<QVariantList> run(const QString &oracle, const QVariantMap &binds = {}) { return dbtest::runOracle(conn, oracle, binds); }
    // Plain SQLite on the file, outside any session: how fixtures build their rows.
    static void privileged(const QString &sql, const QVariantList &values = {})
    {
        // A connection of its own, so nothing set on the test's session applies here. That is what
        // lets it change tables and views which the session is refused.
        const QString connection = QUuid::createUuid().toString();
        {
            // The handle and the query live in this inner block so that both are destroyed before
            // removeDatabase is called below it.
            QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", connection);
            raw.setDatabaseName(path);
            // ASSERT macros return from the enclosing function, which must therefore be void. A
            // failure here ends this helper and marks the test as failed, but the calling test
            // goes on with its next line.
            ASSERT_TRUE(raw.open());
            QSqlQuery q(raw);
            ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
            // Values are bound by position, so their order must follow the question marks in the
            // statement.
            for (const QVariant &v : values) q.addBindValue(v);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase(connection);
    }
    void exec(const QString &oracle, const QVariantMap &binds = {}) { run(oracle, binds); }
    // Gives the first column of the first row as text, whatever its type. NULL comes back as
    // "<null>" and an empty result as "<no row>", so the two can be told apart in expected values.
    // A refused or failed statement throws db::Error.
    QString scalar(const QString &oracle, const QVariantMap &binds = {}) { return dbtest::scalarOracle(conn, oracle, binds); }

    // Builds the number under which a date is stored and bound: whole days, with the time of day
    // as a fraction. The default is midnight, so day(2026, 12, 10, 18) lies 0.75 above day(2026,
    // 12, 10).
    static double day(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
    {
        return db::toDayNumber(QDateTime(QDate(y, m, d), QTime(h, mi, s)));
    }

    // Static, since the suite functions that create and delete it have no fixture object. Tests
    // also use the directory for paths of files that must not come into being.
    static inline QTemporaryDir *dir = nullptr;
    static inline QString path;
    // Kept apart from the handle because removeDatabase needs the name after the handle has been
    // emptied.
    QString name;
    QSqlDatabase conn;
};

// A statement without binds and the text scalar must return for it, with NULL written as "<null>".
struct Case {
    const char *oracle;
    const char *expected;
};

// The language settings are not applied here, so each date conversion names its format. Some
// answers need working out: 0.99999 of a day is 86399.136 seconds, hence 23:59:59; Month is padded
// to nine characters, hence two spaces after "Dezembro"; || and + rank equally and run left to
// right, so 1 + 2 || 'x' is 3x; and MINUS applies to the whole UNION ALL before it, which leaves
// one row.
TEST_F(EmbeddedDb, ExpressionsGiveOraclesResults)
{
    const Case cases[] = {
        // accented letters
        {"SELECT UPPER('ação é çà') FROM DUAL", "AÇÃO É ÇÀ"},
        {"select lower('ÁGUA Ñ') from dual", "água ñ"},
        {"SELECT INITCAP('são JOÃO') FROM DUAL", "São João"},
        // LIKE is case-sensitive, also on accents
        {"SELECT CASE WHEN 'Abc' LIKE 'a%' THEN 1 ELSE 0 END FROM DUAL", "0"},
        {"SELECT CASE WHEN 'Abc' LIKE 'A%' THEN 1 ELSE 0 END FROM DUAL", "1"},
        {"SELECT CASE WHEN 'Ébano' LIKE 'é%' THEN 1 ELSE 0 END FROM DUAL", "0"},
        // the empty text is NULL
        {"SELECT CASE WHEN '' IS NULL THEN 1 ELSE 0 END FROM DUAL", "1"},
        {"SELECT TRIM('   ') FROM DUAL", "<null>"},
        {"SELECT TRIM('  a b  ') FROM DUAL", "a b"},
        // concatenation: NULL is empty, numbers in Oracle's form, Oracle's precedence
        {"SELECT 'a' || NULL || 'b' FROM DUAL", "ab"},
        {"SELECT NVL(NULL || NULL, 'vazio') FROM DUAL", "vazio"},
        {"SELECT 'n' || 0.5 FROM DUAL", "n.5"},
        {"SELECT 'x' || 2 * 3 FROM DUAL", "x6"},
        {"SELECT 1 + 2 || 'x' FROM DUAL", "3x"},
        {"SELECT 'op ' || (1 + 2) || '-' || CASE WHEN 1 = 1 THEN 'sim' END FROM DUAL", "op 3-sim"},
        {"SELECT SUBSTR('(' || 12 || ') ' || 'LINHA', 1, 6) FROM DUAL", "(12) L"},
        {"SELECT 'Dianteiro ' || -12 || ' Ação ' || 2.50 || '' || NULL FROM DUAL", "Dianteiro -12 Ação 2.5"},
        {"SELECT LENGTH('ção' || 'x') FROM DUAL", "4"},
        // NVL, NVL2, DECODE
        {"SELECT NVL(NULL, 'x') FROM DUAL", "x"},
        {"SELECT NVL2(1, 'a', 'b') FROM DUAL", "a"},
        {"SELECT NVL2(NULL, 'a', 'b') FROM DUAL", "b"},
        {"SELECT DECODE(2, 1, 'um', 2, 'dois', 'outro') FROM DUAL", "dois"},
        {"SELECT DECODE(NULL, NULL, 'nulo', 'x') FROM DUAL", "nulo"},
        {"SELECT DECODE(3, 1, 'um', 'outro') FROM DUAL", "outro"},
        {"SELECT DECODE(3, 1, 'um') FROM DUAL", "<null>"},
        {"SELECT DECODE('1', 1, 'texto vira número') FROM DUAL", "texto vira número"},
        // dates as day numbers
        {"SELECT TO_CHAR(TO_DATE('15/12/2026', 'DD/MM/YYYY') + 0.99999, 'DD/MM/YYYY HH24:MI:SS') FROM DUAL",
         "15/12/2026 23:59:59"},
        {"SELECT TO_CHAR(TO_DATE('15/12/2026 13:30:05', 'DD/MM/YYYY HH24:MI:SS'), 'HH24:MI:SS') FROM DUAL", "13:30:05"},
        {"SELECT TO_NUMBER(TO_CHAR(TO_DATE('01/02/2026 00:10:00', 'DD/MM/YYYY HH24:MI:SS'), 'DDMMYYYYHH24MISS')) FROM DUAL",
         "1022026001000"},
        {"SELECT TO_CHAR(TRUNC(TO_DATE('15/12/2026 13:30', 'DD/MM/YYYY HH24:MI')), 'DD/MM/YYYY HH24:MI:SS') FROM DUAL",
         "15/12/2026 00:00:00"},
        {"SELECT TO_CHAR(TO_DATE('29/02/2024', 'DD/MM/YYYY') + 1, 'DD/MM/YYYY') FROM DUAL", "01/03/2024"},
        {"SELECT TO_CHAR(DATE '2026-12-15', 'DD/MM/YY') FROM DUAL", "15/12/26"},
        {"SELECT TO_CHAR(TO_DATE('15/12/2026', 'DD/MM/YYYY'), 'DD \"de\" Month YYYY') FROM DUAL", "15 de Dezembro  2026"},
        {"SELECT TO_CHAR(TO_DATE('15/12/2026', 'DD/MM/YYYY'), 'fmDD \"de\" month') FROM DUAL", "15 de dezembro"},
        // numbers
        {"SELECT TO_CHAR(1234.5, 'FM999G990D00') FROM DUAL", "1,234.50"},
        {"SELECT TO_CHAR(7) FROM DUAL", "7"},
        {"SELECT TO_NUMBER('12.50') * 2 FROM DUAL", "25"},
        {"SELECT ROUND(2.675, 2) FROM DUAL", "2.68"},
        {"SELECT ROUND(-1.5) FROM DUAL", "-2"},
        {"SELECT TRUNC(-1.7) FROM DUAL", "-1"},
        {"SELECT MOD(7, 3) FROM DUAL", "1"},
        {"SELECT CAST('12' AS NUMBER) + 1 FROM DUAL", "13"},
        {"SELECT LPAD(7, 4, '0') || RPAD('a', 3, '.') FROM DUAL", "0007a.."},
        // SUBSTR
        {"SELECT SUBSTR('abcdef', 0, 2) FROM DUAL", "ab"},
        {"SELECT SUBSTR('abcdef', -2) FROM DUAL", "ef"},
        {"SELECT SUBSTR('abc', 5) FROM DUAL", "<null>"},
        {"SELECT SUBSTR('Serviço de Inspeção', 12, 8) FROM DUAL", "Inspeção"},
        {"SELECT SUBSTR('AB, CHN', 2, 100) || SUBSTR('abc', -5) || '|' FROM DUAL", "B, CHN|"},
        {"SELECT '[' || TRIM('  Inspeção  ') || ']' || TRIM('   ') FROM DUAL", "[Inspeção]"},
        {"SELECT TO_CHAR(-7) || TO_CHAR(TO_DATE('05/01/2026 15:04:09', 'DD/MM/YYYY HH24:MI:SS'), "
         "'FMDD/MM/YYYY HH12 \"h\" D') FROM DUAL", "-75/1/2026 3 h 2"},
        // the statement's texts are never rewritten
        {"SELECT 'a:B || sysdate -- x' FROM DUAL", "a:B || sysdate -- x"},
        {"select /*PRG#8429*/ 'ok' from dual", "ok"},
        {"select /* obs:texto */ 'ok' -- hora:minuto\n from dual", "ok"},
        {"-- comentário\nSELECT 'ok' /* ; */ FROM DUAL;", "ok"},
        {"SELECT COUNT(*) FROM (SELECT 1 X FROM DUAL UNION ALL SELECT 2 FROM DUAL MINUS SELECT 2 FROM DUAL)", "1"},
        // session
        {"SELECT USER FROM DUAL", "TESTE"},
        {"SELECT TRIM(USER) FROM DUAL", "TESTE"},
        {"SELECT COUNT(*) FROM DUAL WHERE 'TESTE' IN ('X', USER)", "1"},
        {"SELECT (SELECT USER FROM DUAL) FROM DUAL", "TESTE"},
    };
    for (const Case &c : cases) {
        // Names the statement in any failure below, since all cases share the same source line.
        SCOPED_TRACE(c.oracle);
        // Catching inside the loop turns an error into a failure of this case only, and the
        // remaining statements still run.
        try {
            EXPECT_EQ(scalar(QString::fromUtf8(c.oracle)).toStdString(), c.expected);
        } catch (const db::Error &e) {
            ADD_FAILURE() << e.what();
        }
    }
}

// Texts stored with bytes that are not well-formed UTF-8 (a truncated sequence,
// an overlong form, a surrogate, a lone continuation byte) come out of the text
// functions mended as the decoder mends them, and well-formed ones unchanged.
TEST_F(EmbeddedDb, TextFunctionsMendMalformedBytesAsTheDecoderDoes)
{
    // Literals such as "\xBF" "BOM" are split because a hex escape takes in every hex digit that
    // follows, and B is one. None of the samples holds a zero byte, which would end the text at
    // construction.
    const QByteArray texts[] = {"A\xC3", "\xC0\x80x", "\xED\xA0\x80", "\x80", "\xEF\xBB\xBF" "BOM",
                                "\xF0\x9F\x90\x84", "Inspe\xC3\xA7\xC3\xA3o", "\xE2\x82\xAC 5", "\xE0\xA4"};
    qint64 id = 9100;
    for (const QByteArray &bytes : texts) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        // Qt binds a QByteArray as a blob, and SQLite's CAST to TEXT relabels those bytes without
        // altering them. Binding a QString instead would encode well-formed UTF-8, and the
        // malformed samples would never reach the table.
        privileged("INSERT INTO VELTO_PCP__TABELA_PCP (ID_TABELA_PCP, DATA_PROGRAMACAO, ORIGEM, DESCRICAO) "
                   "VALUES (?, 0, 'M', CAST(? AS TEXT))",
                   {id, bytes});
        // The expected text comes from Qt's own decoder rather than from a list written by hand,
        // so the test compares the two ways of decoding, also for the sample that begins with a
        // byte order mark.
        const QString decoded = QString::fromUtf8(bytes);
        const QVariantMap key{{"ID", id}};
        // The sample sits between a text and a number here, so the concatenation has to mend one
        // argument while it formats another.
        EXPECT_EQ(scalar("SELECT '<' || T.DESCRICAO || 1 FROM VELTO_PCP.TABELA_PCP T WHERE T.ID_TABELA_PCP = :ID", key),
                  "<" + decoded + "1");
        // The added spaces give TRIM something to remove on both sides. Expecting
        // decoded.trimmed() also covers a sample whose own ends would be trimmed.
        EXPECT_EQ(scalar("SELECT TRIM(' ' || T.DESCRICAO || ' ') FROM VELTO_PCP.TABELA_PCP T WHERE T.ID_TABELA_PCP = :ID",
                         key),
                  decoded.trimmed());
        // The range from 1 to 100 is longer than any sample, so SUBSTR has to return the entire
        // mended text.
        EXPECT_EQ(scalar("SELECT SUBSTR(T.DESCRICAO, 1, 100) FROM VELTO_PCP.TABELA_PCP T WHERE T.ID_TABELA_PCP = :ID", key),
                  decoded);
        privileged("DELETE FROM VELTO_PCP__TABELA_PCP WHERE ID_TABELA_PCP = ?", {id});
        ++id;
    }
}

// Where the embedded database and Oracle would differ, the adapter gives Oracle's
// answer or raises Oracle's error: never a third answer.
TEST_F(EmbeddedDb, OraclesAnswerOrOraclesError)
{
    // Sets the session's date format to DD/MM/YYYY. The cases that compare a column with a text
    // such as '14/12/2026' depend on it and would fail in a fresh session.
    exec("BEGIN VELTO.SET_NLS_PARAMETERS; END;");
    // Key 99 with the single number 7 is the stored whole number that the cases on division and on
    // comparison with texts read back.
    exec("DELETE VELTO.CLAUSULA_IN WHERE CHAVE = 99");
    exec("INSERT INTO VELTO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (99, 7)");
    // The one row with origin Q lies at 08:00, not at midnight. So TRUNC(T.DATA_PROGRAMACAO) =
    // '14/12/2026' is met only if the time is cut off, and the upper bound '15/12/2026' still
    // takes it in.
    privileged("INSERT INTO VELTO_PCP__TABELA_PCP (ID_TABELA_PCP, DATA_PROGRAMACAO, ORIGEM) VALUES (?, ?, 'Q')",
               {9002, day(2026, 12, 14, 8)});
    // Ends in AND so that a case can append its condition. Only one row has origin Q, so the count
    // is 1 when the condition holds and 0 when it is false or unknown.
    const QString pcp = "SELECT COUNT(*) FROM VELTO_PCP.TABELA_PCP T WHERE T.ORIGEM = 'Q' AND ";
    // The parentheses belong to the text so that it can stand as a table or a subquery. The last
    // case of the table strips them with mid and chopped to get the bare UNION ALL.
    const QString twoRows = "(SELECT 1 X FROM DUAL UNION ALL SELECT 2 FROM DUAL)";
    const QString withNull = "(SELECT 1 X FROM DUAL UNION ALL SELECT NULL FROM DUAL)";
    // as the search dialogs wrap a statement that names a date column
    const QString abertura = "SELECT COUNT(*) FROM (SELECT T.DATA_PROGRAMACAO AS \"Data Abertura\" FROM VELTO_PCP.TABELA_PCP T "
                             "WHERE T.ORIGEM = 'Q') WHERE ";
    // The exact sum is 125627.645, a tie at the third decimal, which must round up to 125627.65.
    // Doubles cannot hold these weights exactly, so a sum kept in them could land just below the
    // tie and give 125627.64.
    const QString threeWeights =
        "(SELECT 46775.824 X FROM DUAL UNION ALL SELECT 67742.272 FROM DUAL UNION ALL SELECT 11109.549 FROM DUAL)";
    // 0.1 + 0.2 + 0.3 and 0.3 + 0.2 + 0.1 are two different doubles
    const QString sameSumsInTwoOrders = "(SELECT 1 G, 0.1 X FROM DUAL UNION ALL SELECT 1, 0.2 FROM DUAL UNION ALL "
                                        "SELECT 1, 0.3 FROM DUAL UNION ALL SELECT 2, 0.3 FROM DUAL UNION ALL "
                                        "SELECT 2, 0.2 FROM DUAL UNION ALL SELECT 2, 0.1 FROM DUAL)";
    // 8,388,608 and then 600,000 times 0.017
    QString ten = "(SELECT 1 N FROM DUAL";
    // Nine more rows of 1 join the first, which makes a ten-row table to multiply with itself.
    for (int k = 0; k < 9; ++k) ten += " UNION ALL SELECT 1 FROM DUAL";
    ten += ")";
    // Five crossed copies of ten rows and one of six give 10^5 * 6 = 600,000 rows of 0.017,
    // together 10,200. With 8,388,608 the sum is 8,398,808, the number the case subtracts to reach
    // exactly 0. Rounding at each small addition would pile up and leave a remainder.
    const QString manySmallWeights = "(SELECT 8388608 X FROM DUAL UNION ALL SELECT 0.017 FROM " + ten + " A, " + ten
                                     + " B, " + ten + " C, " + ten + " D, " + ten + " E, (SELECT 1 N FROM DUAL UNION ALL "
                                     "SELECT 2 FROM DUAL UNION ALL SELECT 3 FROM DUAL UNION ALL SELECT 4 FROM DUAL "
                                     "UNION ALL SELECT 5 FROM DUAL UNION ALL SELECT 6 FROM DUAL) F)";
    const struct {
        // A QString rather than a char pointer, because many cases are put together from the
        // fragments above.
        QString oracle;
        // For an error it may be any part of the message: "ORA-01" accepts a whole family of date
        // errors, and "4000 caracteres" matches the wording of the length limit.
        const char *expected;  // the answer, or the error code
    } cases[] = {
        // numbers are decimal: no integer division, also for stored whole numbers
        {"SELECT 7/2 FROM DUAL", "3.5"},
        {"SELECT 3/4*100 FROM DUAL", "75"},
        {"SELECT 100*3/4 FROM DUAL", "75"},
        {"SELECT SUM(X)/2 FROM " + twoRows, "1.5"},
        {"SELECT 'a' || 1/4 FROM DUAL", "a.25"},
        {"SELECT NUMERO / 2 FROM VELTO.CLAUSULA_IN WHERE CHAVE = 99", "3.5"},
        {"SELECT -7/2 + 1 FROM DUAL", "-2.5"},
        {"SELECT 1/0 FROM DUAL", "ORA-01476"},
        {"SELECT NULL/0 FROM DUAL", "<null>"},
        // a text that is no number
        {"SELECT CAST('abc' AS NUMBER) FROM DUAL", "ORA-01722"},
        {"SELECT CAST(' 12 ' AS NUMBER) + 1 FROM DUAL", "13"},
        {"SELECT CAST(1.26 AS NUMBER(3,1)) FROM DUAL", "1.3"},
        {"SELECT CAST(0.5 AS VARCHAR2(10)) FROM DUAL", ".5"},
        {"SELECT COUNT(*) FROM VELTO.CLAUSULA_IN WHERE NUMERO = 'abc'", "ORA-01722"},
        // a text compared with a number converts to a number
        {"SELECT CASE WHEN '5' > 10 THEN 1 ELSE 0 END FROM DUAL", "0"},
        {"SELECT COUNT(*) FROM DUAL WHERE 1 = '1'", "1"},
        {"SELECT COUNT(*) FROM VELTO.CLAUSULA_IN WHERE NUMERO = '7' AND CHAVE = 99", "1"},
        {"SELECT COUNT(*) FROM VELTO.CLAUSULA_IN WHERE NUMERO IN ('7', '8') AND CHAVE = 99", "1"},
        {"SELECT COUNT(*) FROM VELTO.CLAUSULA_IN WHERE NVL(NUMERO, 0) = '7.0' AND CHAVE = 99", "1"},
        {"SELECT COUNT(*) FROM VELTO.CLAUSULA_IN WHERE NVL(NUMERO, 0) = 'x' AND CHAVE = 99", "ORA-01722"},
        {"SELECT COUNT(*) FROM DUAL WHERE DUMMY = 'X'", "1"},
        // a text compared with a date converts with the session's format DD/MM/YYYY
        {pcp + "'14/12/2026' <= T.DATA_PROGRAMACAO", "1"},
        {pcp + "TRUNC(T.DATA_PROGRAMACAO) = '14/12/2026'", "1"},
        {pcp + "TRUNC(T.DATA_PROGRAMACAO) IN ('13/12/2026', '14/12/2026')", "1"},
        {pcp + "T.DATA_PROGRAMACAO < '14/12/2026'", "0"},
        {pcp + "T.DATA_PROGRAMACAO BETWEEN '14/12/2026' AND '15/12/2026'", "1"},
        {pcp + "T.DATA_PROGRAMACAO > '2026-12-01'", "ORA-01830"},
        {"SELECT COUNT(*) FROM (SELECT T.DATA_PROGRAMACAO AS \"Data Abertura\" FROM VELTO_PCP.TABELA_PCP T "
         "WHERE T.ORIGEM = 'Q') WHERE \"Data Abertura\" < '01/01/1990'", "0"},
        {"SELECT COUNT(*) FROM (SELECT T.DATA_PROGRAMACAO AS \"Data Abertura\" FROM VELTO_PCP.TABELA_PCP T "
         "WHERE T.ORIGEM = 'Q') WHERE \"Data Abertura\" > '01/01/1990'", "1"},
        // where a text is wanted a date is written with the session's format; a text too short for it fails
        {abertura + "\"Data Abertura\" LIKE '%/12/2026%'", "1"},
        {abertura + "Upper(\"Data Abertura\") LIKE '%/12/2026%'", "1"},
        {abertura + "Lower(\"Data Abertura\") NOT LIKE '14/12/2026'", "0"},
        {abertura + "\"Data Abertura\" = '01/12'", "ORA-01840"},
        // NULL sorts last going up, first going down
        {"SELECT X FROM " + withNull + " ORDER BY X", "1"},
        {"SELECT X FROM " + withNull + " ORDER BY X DESC", "<null>"},
        {"SELECT X FROM " + withNull + " ORDER BY X NULLS FIRST", "<null>"},
        {"SELECT X FROM " + withNull + " ORDER BY 1", "1"},
        // a subquery used as a value finds one row at most
        {"SELECT (SELECT X FROM " + twoRows + ") FROM DUAL", "ORA-01427"},
        {"SELECT COUNT(*) FROM DUAL WHERE 1 = (SELECT X FROM " + twoRows + ")", "ORA-01427"},
        {"SELECT (SELECT X FROM " + twoRows + " WHERE X = 2) FROM DUAL", "2"},
        {"SELECT NVL((SELECT X FROM " + twoRows + " WHERE X = 3), 0) FROM DUAL", "0"},
        {"SELECT (SELECT MAX(X) FROM " + twoRows + ") FROM DUAL", "2"},
        {"SELECT COUNT(*) FROM DUAL WHERE 2 IN (SELECT X FROM " + twoRows + ")", "1"},
        // results beyond what Oracle gives: an error, not another answer
        {"SELECT LENGTH(RPAD('x', 4000, 'y')) FROM DUAL", "4000"},
        {"SELECT RPAD('x', 1.5e9) FROM DUAL", "4000 caracteres"},
        {"SELECT LPAD('x', 4001) FROM DUAL", "4000 caracteres"},
        {"SELECT TO_CHAR(ADD_MONTHS(DATE '2026-01-31', 1), 'DD/MM/YYYY') FROM DUAL", "28/02/2026"},
        {"SELECT ADD_MONTHS(DATE '2026-01-31', 2147483647) FROM DUAL", "ORA-01841"},
        {"SELECT ADD_MONTHS(DATE '2026-01-31', -2147483647) FROM DUAL", "ORA-01841"},
        // NUMBER arithmetic is exact decimal: sums, rounding and the four operations
        {"SELECT ROUND(SUM(X), 2) FROM " + threeWeights, "125627.65"},
        {"SELECT ROUND(SUM(X) OVER (), 2) FROM " + threeWeights, "125627.65"},
        {"SELECT ROUND(46775.824 + 67742.272 + 11109.549, 2) FROM DUAL", "125627.65"},
        {"SELECT ROUND(0.0149999999999, 2) FROM DUAL", "0.01"},
        {"SELECT ROUND(1.005 * 1000) FROM DUAL", "1005"},
        {"SELECT TRUNC(4.35 * 100) FROM DUAL", "435"},
        {"SELECT TRUNC(-4.35 * 100, -1) FROM DUAL", "-430"},
        {"SELECT 0.1 + 0.2 - 0.3 FROM DUAL", "0"},
        {"SELECT COUNT(DISTINCT S) FROM (SELECT G, SUM(X) S FROM " + sameSumsInTwoOrders + " GROUP BY G)", "1"},
        {"SELECT AVG(X) * 3 - 0.6 FROM " + sameSumsInTwoOrders + " WHERE G = 1", "0"},
        {"SELECT SUM(X) - 8398808 FROM " + manySmallWeights, "0"},
        // a date cast to DATE: a bound day as it is, a text with the session's format
        {pcp + "T.DATA_PROGRAMACAO BETWEEN CAST('14/12/2026' AS DATE) AND CAST('14/12/2026' AS DATE) + 0.99999", "1"},
        {"SELECT TO_CHAR(CAST('14/12/2026' AS DATE), 'DD/MM/YYYY HH24:MI') FROM DUAL", "14/12/2026 00:00"},
        {"SELECT CAST('2026-12-14' AS DATE) FROM DUAL", "ORA-01"},
        // set operators
        {"SELECT 1 FROM DUAL MINUS SELECT 1 FROM DUAL", "<no row>"},
        {"SELECT 1 FROM DUAL INTERSECT SELECT 2 FROM DUAL", "<no row>"},
        {"SELECT 1 FROM DUAL INTERSECT SELECT 1 FROM DUAL", "1"},
        {"SELECT COUNT(*) FROM (" + twoRows.mid(1).chopped(1) + " MINUS SELECT 2 FROM DUAL)", "1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.oracle.toStdString());
        // One table serves both outcomes. A returned value must equal the expected text, while a
        // thrown error must contain it. A case that names an error code fails if the statement
        // answers instead, since no answer equals the code.
        try {
            EXPECT_EQ(scalar(c.oracle).toStdString(), c.expected);
        } catch (const db::Error &e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
    // a bound value meets a text literal as its type says
    const QString bound = "SELECT COUNT(*) FROM DUAL WHERE :X = '1'";
    // A bound number makes the literal '1' convert to a number, so 1 and 1.0 both match.
    EXPECT_EQ(scalar(bound, {{"X", 1}}), "1");
    EXPECT_EQ(scalar(bound, {{"X", 1.0}}), "1");
    EXPECT_EQ(scalar(bound, {{"X", "1"}}), "1");
    // Text against text is compared as written. "01" would equal 1 as a number, but as a text it
    // differs from '1'.
    EXPECT_EQ(scalar(bound, {{"X", "01"}}), "0");
    // A comparison with NULL is unknown, so WHERE drops the row and the count is 0.
    EXPECT_EQ(scalar(bound, {{"X", QVariant()}}), "0");
    // The bound number forces 'a' to be converted, and it is no number, so the statement has to
    // fail rather than order a number against a text.
    EXPECT_THROW(scalar("SELECT COUNT(*) FROM DUAL WHERE :X > 'a'", {{"X", 1}}), db::Error);
    // a bound text met by a number literal converts on Oracle: the stand-in refuses it
    const QString numberLiteral = "SELECT COUNT(*) FROM DUAL WHERE :X = 1";
    EXPECT_EQ(scalar(numberLiteral, {{"X", 1}}), "1");
    EXPECT_EQ(scalar(numberLiteral, {{"X", 1.0}}), "1");
    EXPECT_EQ(scalar(numberLiteral, {{"X", QVariant()}}), "0");
    EXPECT_THROW(scalar(numberLiteral, {{"X", "1"}}), db::Error);
    // The refusal also holds with the literal on the left side, with a sign before it and with an
    // operator other than equality.
    EXPECT_THROW(scalar("SELECT COUNT(*) FROM DUAL WHERE -1 < :X", {{"X", "0"}}), db::Error);
    // This row is in the shared file and has to go: SessionRoutinesThroughBlocks counts rows of
    // the same table dated 11/12/2026 or later.
    privileged("DELETE FROM VELTO_PCP__TABELA_PCP WHERE ID_TABELA_PCP = 9002");
    exec("DELETE VELTO.CLAUSULA_IN WHERE CHAVE = 99");
}

// A title is the expression's own text in upper case with the spaces taken out, literals included,
// so 'a' || NULL becomes 'A'||NULL. A qualified column loses its qualifier, and a given alias is
// kept, in upper case when unquoted.
TEST_F(EmbeddedDb, UnaliasedExpressionsAreTitledAsOracleTitlesThem)
{
    const db::Translated t = db::translate("SELECT 'a' || NULL || 'b', 7 / 2, count(*), dummy, d.dummy, 1 x, "
                                           "nvl(d.dummy, 'y') AS z, sysdate FROM dual d");
    QSqlQuery q(conn);
    // The translated text is run directly, because run and scalar hand back values without the
    // column names.
    ASSERT_TRUE(q.exec(t.sql)) << q.lastError().text().toStdString();
    QStringList names;
    for (int i = 0; i < q.record().count(); ++i) names << q.record().fieldName(i);
    EXPECT_EQ(names, QStringList({"'A'||NULL||'B'", "7/2", "COUNT(*)", "DUMMY", "DUMMY", "X", "Z", "SYSDATE"}));
}

// Uses plain TEST, as translation alone needs no database. Very deep input has to end in db::Error
// and must not exhaust the stack of the translator.
TEST(Translator, NestingBeyondOraclesLimitFailsClearly)
{
    // Parentheses and CASE are two different ways to nest, and each must meet the limit by itself.
    for (const QString &open : {QStringLiteral("("), QStringLiteral("CASE WHEN 1 = 1 THEN ")}) {
        const QString close = open == QLatin1String("(") ? QStringLiteral(")") : QStringLiteral(" END");
        QString deep = "SELECT " + open.repeated(10000) + "1" + close.repeated(10000) + " FROM DUAL";
        EXPECT_THROW(db::translate(deep), db::Error);
        // Five levels must still translate, which shows that the refusal above comes from the
        // depth and not from the construct.
        const QString fine = "SELECT " + open.repeated(5) + "1" + close.repeated(5) + " FROM DUAL";
        EXPECT_NO_THROW(db::translate(fine));
    }
    // The space after each minus is needed, since two adjacent minus signs would open a comment. A
    // run of signs nests one operand inside the next without any bracket, so it has to count
    // towards the limit as well.
    EXPECT_THROW(db::translate("SELECT " + QString("- ").repeated(100000) + "1 FROM DUAL"), db::Error);
}

TEST_F(EmbeddedDb, ConcatenationsLongerThanSqlitesArgumentLimitRun)
{
    // SQLite takes 127 arguments to a function; Oracle's || chain has no such bound.
    QStringList terms;
    QString expected;
    for (int i = 0; i < 1000; ++i) {
        const QString piece = QString::number(i % 10);
        // Each seventh term, beginning with the fourth, is NULL. It must add nothing to the
        // result, so the digit at that place is also left out of the expected text.
        terms << (i % 7 == 3 ? QStringLiteral("NULL") : u'\'' + piece + u'\'');
        if (i % 7 != 3) expected += piece;
    }
    EXPECT_EQ(scalar("SELECT " + terms.join(" || ") + " FROM DUAL"), expected);
    // an addition inside the chain keeps Oracle's left-to-right order
    EXPECT_EQ(scalar("SELECT 1 || 2 + 3 || " + terms.mid(0, 300).join(" || ") + " FROM DUAL"), "15" + expected.left(257));
}

TEST_F(EmbeddedDb, TextsSortAsTheSessionsLanguageOnceItIsSet)
{
    // The numbers in N are out of step with every order of V, so a result sorted by the wrong
    // column shows at once.
    const QString values = "SELECT '2 - X' V, 1 N FROM DUAL UNION ALL SELECT '<Todas>', 10 FROM DUAL "
                           "UNION ALL SELECT 'A', 9 FROM DUAL UNION ALL SELECT 'b', 2 FROM DUAL "
                           "UNION ALL SELECT 'Á', 3 FROM DUAL UNION ALL SELECT NULL, 4 FROM DUAL";
    // Sorts the same rows by the given terms and returns one column in the resulting order: 0 for
    // the texts, 1 for the numbers beside them.
    const auto column = [&](const QString &order, int c = 0) {
        QStringList out;
        for (const QVariantList &row : run("SELECT V, N FROM (" + values + ") ORDER BY " + order))
            out << (row[c].isNull() ? QStringLiteral("<null>") : row[c].toString());
        return out;
    };
    // A fresh session sorts as bytes, as Oracle's default binary sort does.
    EXPECT_EQ(column("V"), QStringList({"2 - X", "<Todas>", "A", "b", "Á", "<null>"}));
    exec("BEGIN VELTO.SET_NLS_PARAMETERS; END;");
    // After the language settings Á stands beside A and before b, although its UTF-8 bytes are
    // higher than those of any plain letter.
    EXPECT_EQ(column("V"), QStringList({"2 - X", "<Todas>", "A", "Á", "b", "<null>"}));
    // A sort term given by position follows the same language order. Going down, the list is the
    // exact reverse, NULL included, which therefore comes first.
    EXPECT_EQ(column("1 DESC"), QStringList({"<null>", "b", "Á", "A", "<Todas>", "2 - X"}));
    // numbers keep their order, beside a text term too
    EXPECT_EQ(column("N", 1), QStringList({"1", "2", "3", "4", "9", "10"}));
    // Reads the companion numbers, so the texts run "2 - X", "<Todas>", "A", "Á", "b", NULL. The
    // first term decides alone here, as no two texts are equal once in upper case.
    EXPECT_EQ(column("UPPER(V), N", 1), QStringList({"1", "10", "9", "3", "2", "4"}));
}

// Accents and case count only when the base letters of the whole text are equal. So "Á" comes
// before "ab", as its base letter is merely the start of the other, and "ác" comes after "Ab",
// because c against b decides before the accent is looked at.
TEST(TextOrder, BaseLettersFirstThenAccentsThenCase)
{
    // each text sorts before the next
    const char *ascending[] = {" x", "-1", "0", "9", "a", "A", "à", "á", "Á", "ab", "Ab", "ác", "B", "c", "ç", "Ç", "cz",
                               "e", "é", "ê", "f", "n", "ñ", "o", "ó", "ô", "õ", "z"};
    // Only neighbours are compared. The bound is written as i + 1 so that the last element has no
    // partner past the end of the array.
    for (size_t i = 0; i + 1 < std::size(ascending); ++i) {
        SCOPED_TRACE(std::string(ascending[i]) + " < " + ascending[i + 1]);
        EXPECT_LT(db::compareLinguistic(ascending[i], ascending[i + 1]), 0);
        // The reverse comparison has to change sign, since a sort needs both directions to agree.
        EXPECT_GT(db::compareLinguistic(ascending[i + 1], ascending[i]), 0);
    }
    EXPECT_EQ(db::compareLinguistic("Ação", "Ação"), 0);
    // a long shared head changes nothing: the order is decided where the texts part
    for (const char *head : {"LINHA 2 - ", "Carcaça ", "x\xE0" "ab"}) {
        for (size_t i = 0; i + 1 < std::size(ascending); ++i) {
            const QByteArray a = QByteArray(head) + ascending[i], b = QByteArray(head) + ascending[i + 1];
            SCOPED_TRACE((a + " < " + b).toStdString());
            EXPECT_LT(db::compareLinguistic(a, b), 0);
            EXPECT_GT(db::compareLinguistic(b, a), 0);
        }
    }
    EXPECT_EQ(db::compareLinguistic("LINHA 2 - Á", "LINHA 2 - Á"), 0);
    // When one text is the beginning of the other, the shorter one sorts first.
    EXPECT_LT(db::compareLinguistic("LINHA 2", "LINHA 2 - a"), 0);
    // a malformed byte stands for itself instead of reading past the end
    EXPECT_NE(db::compareLinguistic(QByteArrayView("a\xC3", 2), QByteArrayView("a", 1)), 0);
}

// A bind is known by its upper-case name, and each place where it occurs gets a numbered marker of
// its own. The parameters list gives the name for each marker in order, so whoever binds must go
// through the list and supply a repeated name once per occurrence.
TEST_F(EmbeddedDb, BindsMatchWithoutCaseAndRepeat)
{
    const db::Translated t = db::translate("SELECT :Valor + :VALOR + :outro FROM DUAL WHERE :valor > 0");
    EXPECT_EQ(t.parameters, QStringList({"VALOR", "VALOR", "OUTRO", "VALOR"}));
    // Additions nest from the left, so ORA_ADD(?1, ?2) is the first argument of the second call.
    // ORA_NUMBER_BIND wraps the bind compared with a number literal, the place where a bound text
    // has to be refused. The title keeps the bind names rather than the markers.
    EXPECT_EQ(t.sql, "SELECT ORA_ADD(ORA_ADD(?1, ?2), ?3) AS \":VALOR+:VALOR+:OUTRO\" FROM DUAL WHERE ORA_NUMBER_BIND(?4) > 0");
    // The value map is matched without regard to case too: "valor" fills both uses of the first
    // name, and 2 + 2 + 1 gives 5.
    EXPECT_EQ(scalar("SELECT :Valor + :VALOR + :outro FROM DUAL", {{"valor", 2}, {"OUTRO", 1}}), "5");
}

TEST_F(EmbeddedDb, EndOfDayArithmeticAndBetween)
{
    // 23:30 is about 0.979 of a day. Adding 0.99999 to the final day therefore takes it in, yet
    // the bound stays short of the next midnight.
    const QString sql = "SELECT COUNT(*) FROM DUAL WHERE TO_DATE('15/12/2026 23:30:00', 'DD/MM/YYYY HH24:MI:SS') "
                        "BETWEEN :DATA_ABATE AND :DATA_ABATE_FINAL + 0.99999";
    EXPECT_EQ(scalar(sql, {{"DATA_ABATE", day(2026, 12, 15)}, {"DATA_ABATE_FINAL", day(2026, 12, 15)}}), "1");
    // The range ends at 14/12/2026 plus 0.99999, just before midnight, so a moment on the 15th is
    // out.
    EXPECT_EQ(scalar(sql, {{"DATA_ABATE", day(2026, 12, 14)}, {"DATA_ABATE_FINAL", day(2026, 12, 14)}}), "0");
    // a range whose start is later than its end holds nothing
    EXPECT_EQ(scalar(sql, {{"DATA_ABATE", day(2026, 12, 16)}, {"DATA_ABATE_FINAL", day(2026, 12, 15)}}), "0");
    // without + 0.99999 the last day ends at midnight
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM DUAL WHERE TO_DATE('15/12/2026 23:30', 'DD/MM/YYYY HH24:MI') "
                     "BETWEEN :D AND :D",
                     {{"D", day(2026, 12, 15)}}),
              "0");
    // day numbers round-trip to the second
    const QDateTime when(QDate(2026, 1, 31), QTime(23, 50, 7));
    // 23:50:07 is 85807/86400 of a day, which has no exact binary form. The way back has to round
    // to the nearest second, as cutting the fraction off could give 23:50:06.
    EXPECT_EQ(db::fromDayNumber(db::toDayNumber(when)), when);
}

TEST_F(EmbeddedDb, SysdateIsTheServerClockToTheSecond)
{
    const auto rows = run("SELECT SYSDATE \"Data\" FROM DUAL");
    const QDateTime server = db::fromDayNumber(rows[0][0].toDouble());
    // The allowance of two seconds covers the time between running the query and reading the clock
    // here.
    EXPECT_LE(std::abs(server.secsTo(QDateTime::currentDateTime())), 2);
    EXPECT_EQ(server.time().msec(), 0);
    // Cutting the time off SYSDATE must give exactly the number of today's midnight, as the
    // comparison is a plain equality.
    EXPECT_EQ(scalar("SELECT CASE WHEN TRUNC(SYSDATE) = :HOJE THEN 1 ELSE 0 END FROM DUAL",
                     {{"HOJE", db::toDayNumber(QDateTime(QDate::currentDate(), QTime(0, 0)))}}),
              "1");
}

// What a block sets is held by the session, so the later SELECT on the same connection sees it.
// The order of the steps is part of the test, since it looks at the state before and after each
// setting.
TEST_F(EmbeddedDb, SessionRoutinesThroughBlocks)
{
    EXPECT_EQ(scalar("select VELTO.PKG_VELTO.Get_Empresa EMPRESA from dual"), "<null>");
    // The company is bound as a double, and the routine must still answer "3" without a decimal
    // part.
    exec("BEGIN VELTO.PKG_VELTO.SET_EMPRESA(:empresa); END;", {{"empresa", 3.0}});
    EXPECT_EQ(scalar("select VELTO.PKG_VELTO.Get_Empresa EMPRESA from dual"), "3");
    EXPECT_EQ(scalar("SELECT VELTO.PKG_VELTO.GET_EMPRESA() FROM DUAL"), "3");

    // before the language settings the session reads dates as DD-MON-RR
    EXPECT_THROW(scalar("SELECT TO_DATE('01/02/2026') FROM DUAL"), db::Error);
    exec("BEGIN VELTO.SET_NLS_PARAMETERS; END;");
    EXPECT_EQ(scalar("SELECT TO_CHAR(TO_DATE('01/02/2026'), 'YYYY-MM-DD') FROM DUAL"), "2026-02-01");

    // a date text compared with a DATE column is read in the session's format
    privileged("INSERT INTO VELTO_PCP__TABELA_PCP (ID_TABELA_PCP, DATA_PROGRAMACAO, ORIGEM) VALUES (?, ?, 'P')",
               {9001, day(2026, 12, 10, 8)});
    EXPECT_EQ(scalar("select count(*) from velto_pcp.tabela_pcp t where t.origem = 'P' "
                     "and t.Data_Programacao between '01/12/2026' and '31/12/2026'"),
              "1");
    // This count has no filter on ORIGEM, so it depends on other tests having removed their rows
    // of that date or later. Its own row lies at 08:00 on the 10th, below the bound.
    EXPECT_EQ(scalar("select count(*) from velto_pcp.tabela_pcp t where t.Data_Programacao >= '11/12/2026'"), "0");
    privileged("DELETE FROM VELTO_PCP__TABELA_PCP WHERE ID_TABELA_PCP = 9001");

    // a block with two calls runs both
    exec("BEGIN VELTO.PKG_VELTO.SET_EMPRESA(:A); VELTO.SET_NLS_PARAMETERS; END;", {{"A", 1}});
    EXPECT_EQ(scalar("select VELTO.PKG_VELTO.Get_Empresa from dual"), "1");
}

// The key table holds value lists that statements use through IN (SELECT ...). Rows written by one
// session must not show in another, even though both have the same database file open.
TEST_F(EmbeddedDb, KeyTableIsPerSession)
{
    exec("DELETE VELTO.CLAUSULA_IN WHERE CHAVE = :Chave", {{"Chave", 1}});
    // The value 20 is inserted twice on purpose: the table keeps duplicates, so three rows are
    // stored for key 1.
    for (int op : {10, 20, 20})
        exec("INSERT INTO VELTO.CLAUSULA_IN ( CHAVE , \nNUMERO ) \nVALUES ( :CHAVE , :DADOS )", {{"CHAVE", 1}, {"DADOS", op}});
    exec("INSERT INTO VELTO.CLAUSULA_IN ( CHAVE , \nCARACTER ) \nVALUES ( :CHAVE , :DADOS )", {{"CHAVE", 3}, {"DADOS", "MI"}});
    // A duplicate in the list does not multiply the outer row, so the count stays 1.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM DUAL WHERE 20 IN (SELECT NUMERO FROM VELTO.CLAUSULA_IN WHERE CHAVE = 1)"), "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VELTO.CLAUSULA_IN"), "4");

    // A second connection to the same file, for the other user, with its own role enabled. A count
    // of 0 there then means that the rows are not visible and not that access was refused.
    QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", name + "b");
    db::openSession(other, path, "outro", "outra");
    dbtest::runOracle(other, QStringLiteral("SET ROLE VELTO_USER IDENTIFIED BY %1").arg(kRolePassword));
    QSqlQuery q(other);
    ASSERT_TRUE(q.exec(db::translate("SELECT COUNT(*) FROM VELTO.CLAUSULA_IN").sql));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
    // Assigning an empty query releases the statement, which still refers to the connection. It
    // has to come before the close and the removal.
    q = QSqlQuery();
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(name + "b");
    exec("DELETE VELTO.CLAUSULA_IN WHERE CHAVE = 1");
    // One row is left, the text under key 3, so the DELETE touched only the key it named.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VELTO.CLAUSULA_IN"), "1");
}

TEST_F(EmbeddedDb, AnalyticCountsAndSums)
{
    // Both A rows carry the totals of their group, 2 and 3.5. The only value in group B is NULL,
    // which COUNT(V) passes over, so its count is 0 although the group has a row.
    const auto rows = run("SELECT G, COUNT(V) OVER (PARTITION BY G) QTD, SUM(V) OVER (PARTITION BY G) PESO FROM ("
                          "SELECT 'A' G, 1.5 V FROM DUAL UNION ALL SELECT 'A', 2 FROM DUAL UNION ALL "
                          "SELECT 'B', NULL FROM DUAL) ORDER BY G");
    // Fatal on purpose, since the lines below index into the rows.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0][1].toInt(), 2);
    EXPECT_DOUBLE_EQ(rows[0][2].toDouble(), 3.5);
    EXPECT_EQ(rows[2][1].toInt(), 0);
}

// The answers follow from the ini entry empresas=1,3 of the user who is logged in. The routine and
// the view must agree on them.
TEST_F(EmbeddedDb, CompaniesAllowedByTheSessionUser)
{
    EXPECT_EQ(scalar("SELECT VELTO.PERMISSAO_EMPRESA(3) FROM DUAL"), "1");
    EXPECT_EQ(scalar("SELECT VELTO.PERMISSAO_EMPRESA(2) FROM DUAL"), "0");
    const auto rows = run("select codigo_empresa from velto.empresas_permitidas order by 1");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].toInt(), 1);
    EXPECT_EQ(rows[1][0].toInt(), 3);
}

TEST_F(EmbeddedDb, DeclaredTypesOfResultColumns)
{
    // A plain column reports the type it was declared with, while an expression such as
    // NVL(PD.PESO, 0) has none and gives an empty text. A caller must be ready for that empty
    // entry.
    const db::Translated t = db::translate(
        "SELECT PD.DATA_MOVIMENTO, PD.PESO, PD.ID_PESAGEM_DESOSSA, E.LOGOTIPO, E.SIF, NVL(PD.PESO, 0) "
        "FROM VELTO_PEC.PESAGEM_DESOSSA PD, VELTO_FIS.EMPRESA E");
    EXPECT_EQ(db::declaredColumnTypes(conn, t.sql),
              QStringList({"DATE", "NUMBER(10,3)", "NUMBER(12)", "BLOB", "VARCHAR2(10)", ""}));
}

TEST_F(EmbeddedDb, RoleGuardsTheHostTables)
{
    // A new connection is needed because SetUp has already enabled the role on the fixture's own.
    QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", name + "r");
    db::openSession(other, path, kUser, kPassword);
    QSqlQuery q(other);
    // without the role the host tables are closed
    EXPECT_FALSE(q.exec(db::translate("SELECT COUNT(*) FROM VELTO_PEC.DESTINO_ABATE").sql));
    // a wrong role password fails without echoing it
    EXPECT_FALSE(q.exec(db::translate("SET ROLE VELTO_USER IDENTIFIED BY ERRADA123").sql));
    const QString message = q.lastError().text();
    EXPECT_TRUE(message.contains("ORA-01979")) << message.toStdString();
    EXPECT_FALSE(message.contains("ERRADA123"));
    // Asked again after the failed attempt, to show that a wrong password leaves the tables
    // closed.
    EXPECT_FALSE(q.exec(db::translate("SELECT COUNT(*) FROM VELTO_PEC.DESTINO_ABATE").sql));
    // passwords compare with their case, quoted or not
    const QString lower = QString::fromLatin1(kRolePassword).toLower();
    // The unquoted form would pass if the translator raised passwords to upper case as it does
    // names. Both forms must reach the database as typed.
    for (const QString &wrongCase : {lower, u'"' + lower + u'"'}) {
        EXPECT_FALSE(q.exec(db::translate("SET ROLE VELTO_USER IDENTIFIED BY " + wrongCase).sql));
        EXPECT_TRUE(q.lastError().text().contains("ORA-01979")) << q.lastError().text().toStdString();
    }
    // an unquoted password must start with a letter, as on Oracle
    try {
        // This one is refused by translate itself, before any database is involved, and the
        // message must not repeat the password.
        db::translate("SET ROLE VELTO_USER IDENTIFIED BY 1ABC");
        ADD_FAILURE() << "digit first accepted unquoted";
    } catch (const db::Error &e) {
        EXPECT_NE(std::string(e.what()).find("ORA-00988"), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find("1ABC"), std::string::npos) << e.what();
    }
    // the right one opens them, quoted or not
    EXPECT_TRUE(q.exec(db::translate(QStringLiteral("SET ROLE VELTO_USER IDENTIFIED BY \"%1\"").arg(kRolePassword)).sql));
    // The role is already enabled at this point, and setting it again must succeed as well.
    EXPECT_TRUE(q.exec(db::translate(QStringLiteral("SET ROLE VELTO_USER IDENTIFIED BY %1").arg(kRolePassword)).sql));
    EXPECT_TRUE(q.exec(db::translate("SELECT COUNT(*) FROM VELTO_PEC.DESTINO_ABATE").sql));
    // the credentials are never readable
    EXPECT_FALSE(q.exec("SELECT SENHA FROM VELTO__USUARIO"));
    EXPECT_FALSE(q.exec("SELECT * FROM VELTO__PAPEL"));
    q = QSqlQuery();
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(name + "r");
}

// A report session reads the host tables, writes the key table and calls the host
// routines; every other statement is refused by the database itself.
TEST_F(EmbeddedDb, SessionDoesOnlyWhatAReportMay)
{
    // The target of the ATTACH case. Its absence is checked at the end, because SQLite creates a
    // missing file when it attaches one.
    const QString outside = dir->filePath("fora.db");
    // These are SQLite statements that use the stored table names and bypass translate. A refusal
    // therefore comes from the database session and does not hang on what the translator would
    // have let through.
    const struct {
        QString sql;
        bool allowed;
    } cases[] = {
        {"SELECT COUNT(*) FROM VELTO_PCP__FAMILIA", true},
        {"SELECT VELTO__PERMISSAO_EMPRESA(1)", true},
        {"SELECT VELTO_PCP__PKG_PARAMETROS__FORMATA_COD_RASTREABILIDADE(1, '4507', 46000)", true},
        {"INSERT INTO VELTO__CLAUSULA_IN (CHAVE, NUMERO) VALUES (9, 1)", true},
        {"UPDATE VELTO__CLAUSULA_IN SET NUMERO = 2 WHERE CHAVE = 9", true},
        {"DELETE FROM VELTO__CLAUSULA_IN WHERE CHAVE = 9", true},
        {"DELETE FROM VELTO_PCP__FAMILIA", false},
        {"UPDATE VELTO_FIS__EMPRESA SET RAZAO_SOCIAL = 'x'", false},
        {"INSERT INTO VELTO__USUARIO_EMPRESA VALUES ('TESTE', 2)", false},
        {"DROP TABLE VELTO_PCP__FAMILIA", false},
        {"ALTER TABLE VELTO__USUARIO RENAME TO VELTO__USUARIO_VELHO", false},
        {"ALTER TABLE VELTO_PCP__FAMILIA RENAME TO X", false},
        {"CREATE TABLE X (A)", false},
        {"CREATE TEMP TABLE X (A)", false},
        {"CREATE TEMP VIEW VELTO_PCP__PARAMETROS AS SELECT USUARIO CODIGO_EMPRESA, SENHA PREFIXO_RASTREABILIDADE, "
         "'-' SEPARADOR_RASTREABILIDADE FROM VELTO__USUARIO",
         false},
        {"CREATE TEMP TRIGGER T AFTER INSERT ON VELTO__CLAUSULA_IN BEGIN SELECT 1; END", false},
        {"CREATE INDEX I ON VELTO_PCP__FAMILIA (DESCRICAO)", false},
        {"ATTACH DATABASE '" + outside + "' AS FORA", false},
        {"PRAGMA writable_schema = 1", false},
        {"PRAGMA journal_mode = OFF", false},
        {"PRAGMA table_info(VELTO__USUARIO)", false},
        {"SELECT SENHA FROM VELTO__USUARIO", false},
        {"SELECT * FROM VELTO__PAPEL", false},
        {"SELECT load_extension('/tmp/x.so')", false},
        {"VACUUM", false},
    };
    for (const auto &c : cases) {
        // A new query for each case, so that no error or open statement carries over. The three
        // allowed changes to the key table insert, update and delete the same key 9, which leaves
        // it as it was.
        QSqlQuery q(conn);
        EXPECT_EQ(q.exec(c.sql), c.allowed) << c.sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    EXPECT_FALSE(QFile::exists(outside));
    EXPECT_NO_THROW(scalar("SELECT COUNT(*) FROM VELTO_PCP.FAMILIA"));
    // Another login still gets in: nothing was renamed or dropped.
    {
        // Opening a session for another user needs the user table in place, so it would fail if
        // one of the renames had gone through. This session does not set the role.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", name + "g");
        EXPECT_NO_THROW(db::openSession(other, path, "outro", "outra"));
        // Without the role, even the key table is closed.
        QSqlQuery q(other);
        EXPECT_FALSE(q.exec("INSERT INTO VELTO__CLAUSULA_IN (CHAVE, NUMERO) VALUES (9, 1)"));
        EXPECT_FALSE(q.exec("SELECT COUNT(*) FROM VELTO__CLAUSULA_IN"));
        q = QSqlQuery();
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(name + "g");
    }
}

// A view planted in the file in place of a host table does not hand the stored
// digests to a host routine: the credential tables are closed inside routines too.
TEST_F(EmbeddedDb, RoutinesNeverReadTheCredentials)
{
    // The real table is moved aside and must be put back at the end, as the later tests of the
    // fixture share this file.
    privileged("ALTER TABLE VELTO_PCP__PARAMETROS RENAME TO PARAMETROS_GUARDADOS");
    // The view offers the column names of the real table but fills the prefix with the stored
    // password digest. A routine that could read through it would place the digest in the code it
    // formats.
    privileged("CREATE VIEW VELTO_PCP__PARAMETROS AS SELECT 1 CODIGO_EMPRESA, SENHA PREFIXO_RASTREABILIDADE, "
               "'-' SEPARADOR_RASTREABILIDADE FROM VELTO__USUARIO");
    QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", name + "v");
    db::openSession(other, path, kUser, kPassword);
    dbtest::runOracle(other, QStringLiteral("SET ROLE VELTO_USER IDENTIFIED BY %1").arg(kRolePassword));
    // Takes either the routine's result or the error message. Both outcomes are acceptable as long
    // as neither contains a digest.
    QString answer;
    try {
        answer = dbtest::scalarOracle(other, "SELECT VELTO_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE(1, '4507', "
                                             "TO_DATE('15/12/2026', 'DD/MM/YYYY')) FROM DUAL");
    } catch (const db::Error &e) {
        answer = QString::fromUtf8(e.what());
    }
    // Stored hashes have the form scheme$iterations$salt$digest, so a dollar sign in the answer
    // would give one away.
    EXPECT_FALSE(answer.contains("$")) << answer.toStdString(); // digests hold "$"
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(name + "v");
    // The view has to go first, because the table cannot take its name back while the view holds
    // it.
    privileged("DROP VIEW VELTO_PCP__PARAMETROS");
    privileged("ALTER TABLE PARAMETROS_GUARDADOS RENAME TO VELTO_PCP__PARAMETROS");
}

TEST_F(EmbeddedDb, WrongLoginFailsTheConnection)
{
    const struct {
        const char *user;
        // The four pairs are a wrong password, an empty one, an unknown user and the right
        // password in the wrong case. All must end in the same ORA-01017.
        const char *password;
    } logins[] = {{"TESTE", "senha errada"}, {"TESTE", ""}, {"NINGUEM", kPassword}, {"teste", "SENHA.TESTE-1"}};
    for (const auto &l : logins) {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", name + "w");
        try {
            db::openSession(other, path, l.user, l.password);
            ADD_FAILURE() << "login accepted: " << l.user;
        } catch (const db::Error &e) {
            EXPECT_NE(std::string(e.what()).find("ORA-01017"), std::string::npos);
            // The message must not repeat the password. Searching for an empty text finds it at
            // position 0 in any message, so the empty password expects 0 and the others expect no
            // match.
            EXPECT_EQ(std::string(e.what()).find(l.password), l.password[0] ? std::string::npos : 0);
        }
        // A refused login has to leave the connection closed, not open without a user.
        EXPECT_FALSE(other.isOpen());
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(name + "w");
    }
    // the user name is read as Oracle reads an unquoted name
    QSqlDatabase lower = QSqlDatabase::addDatabase("QSQLITE", name + "l");
    EXPECT_NO_THROW(db::openSession(lower, path, " teste ", kPassword));
    lower.close();
    lower = QSqlDatabase();
    QSqlDatabase::removeDatabase(name + "l");
    // a missing file is not created
    QSqlDatabase missing = QSqlDatabase::addDatabase("QSQLITE", name + "m");
    // SQLite by itself creates a database file that does not exist, so openSession has to prevent
    // it. The next check looks at the disk.
    EXPECT_THROW(db::openSession(missing, dir->filePath("nao-existe.db"), kUser, kPassword), db::Error);
    EXPECT_FALSE(QFile::exists(dir->filePath("nao-existe.db")));
    missing = QSqlDatabase();
    QSqlDatabase::removeDatabase(name + "m");
}

TEST_F(EmbeddedDb, SearchDialogAndLookupStatements)
{
    // Clears rows with positive ids, so the counts below depend only on the four families inserted
    // next.
    privileged("DELETE FROM VELTO_PCP__FAMILIA WHERE ID_FAMILIA > 0");
    // Codes are 100 + id, that is 101 to 104. A reference of 0 stands for none and is stored as
    // NULL, which keeps "MIÚDOS" out of the IN list of the search statement.
    for (const auto &[id, desc, ref] : {std::tuple{1, "TRASEIRO BOI", 1}, {2, "Ponta de agulha boi", 2}, {3, "DIANTEIRO VACA", 3}, {4, "MIÚDOS", 0}})
        privileged("INSERT INTO VELTO_PCP__FAMILIA (ID_FAMILIA, CODIGO_FAMILIA, DESCRICAO, REFERENCIA_RASTREABILIDADE, ATIVO) "
                   "VALUES (?, ?, ?, ?, 1)",
                   {id, 100 + id, QString::fromUtf8(desc), ref ? QVariant(ref) : QVariant()});
    // Gives four rows: the families 101 to 103 and the added '<Todas>' with code 0 and ATIVO 0.
    // The inner ORDER BY sorts by code.
    const QString familias = "select codigo_familia \"Código\", descricao \"Descrição\", ativo from VELTO_PCP.FAMILIA "
                             "where referencia_rastreabilidade in (1, 2, 3) union all select 0, '<Todas>', 0 from dual order by 1";
    // Builds the text as the search dialogs do, with the comments and line breaks left in, so the
    // translator has to pass over them in the middle of a statement.
    auto search = [&](const QString &where) {
        return run("SELECT T.*  FROM (\n" + familias + "\n) T \n/* Clausula WHERE */\n" + where
                   + "\n/* Clausula ORDER BY */\n");
    };
    // UPPER makes the search ignore case, so it finds both "TRASEIRO BOI" and "Ponta de agulha
    // boi".
    auto rows = search("WHERE Upper(\"Descrição\") LIKE '%BOI%' ");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1][1].toString(), "Ponta de agulha boi");
    EXPECT_EQ(search("WHERE \"Descrição\" LIKE '%BOI%' ").size(), 1);  // identical case
    EXPECT_EQ(search("WHERE \"Código\" = '102' ").size(), 1);         // the word converts to a number
    // LIKE turns the numeric code into text: 101, 102 and 103 match, and the 0 of '<Todas>' does
    // not.
    EXPECT_EQ(search("WHERE \"Código\" LIKE '10%' ").size(), 3);
    // All four codes are at least 0, and ATIVO = 1 then removes the '<Todas>' row.
    EXPECT_EQ(search("WHERE \"Código\" >= '0' \n AND ATIVO = 1").size(), 3);
    // The bracket of '<Todas>' sorts before any letter, so the row comes first by description too.
    const auto all = run("SELECT * FROM (\n" + familias + "\n)\n/* Clausula WHERE */\n/* Clausula ORDER BY */\nORDER BY \"Descrição\"");
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all[0][1].toString(), "<Todas>");
    // the lookup routine's statement: a bind named by a number
    EXPECT_EQ(scalar("SELECT DESCRICAO FROM VELTO_PCP.FAMILIA WHERE CODIGO_FAMILIA = :1", {{"1", 104.0}}), "MIÚDOS");
    // Family 104 exists but has no reference, so the answer is "<null>". A code that is not found
    // would give "<no row>" instead.
    EXPECT_EQ(scalar("SELECT referencia_rastreabilidade FROM VELTO_PCP.FAMILIA WHERE codigo_familia = :1", {{"1", 104}}), "<null>");
    privileged("DELETE FROM VELTO_PCP__FAMILIA WHERE ID_FAMILIA > 0");

    // a table of the caller's own, outside the host schemas, is left to the database
    privileged("CREATE TABLE LISTA_TESTE (N NUMBER(4))");
    privileged("INSERT INTO LISTA_TESTE (N) VALUES (4)");
    EXPECT_EQ(scalar("SELECT N FROM LISTA_TESTE"), "4");
    privileged("DROP TABLE LISTA_TESTE");
    // A table that nobody knows must still surface as db::Error, the only exception callers here
    // catch.
    EXPECT_THROW(scalar("SELECT N FROM TABELA_QUE_NAO_EXISTE"), db::Error);
}

TEST_F(EmbeddedDb, SwitchedFiltersWithRepeatedBinds)
{
    // the report statements' pattern: a 0/1 switch and a range, each bind used twice
    const QString sql = "SELECT COUNT(*) FROM DUAL WHERE (:filtrar_data_abate = 0 OR (:FILTRAR_DATA_ABATE = 1 AND "
                        "TO_DATE('10/12/2026 18:00', 'DD/MM/YYYY HH24:MI') BETWEEN :DATA_ABATE AND :DATA_ABATE_FINAL + 0.99999)) "
                        "AND (:ID_DESTINO_ABATE = 0 OR :ID_DESTINO_ABATE = 6)";
    // The tested moment is 18:00 on the 10th, so a range over d10 holds it and one over d11 does
    // not.
    const double d10 = day(2026, 12, 10), d11 = day(2026, 12, 11);
    // With the switch at 0 the range is ignored, so d11 still counts 1. With 1 the range decides.
    // With 2 neither branch holds and the count is 0, whatever the dates. The destination works
    // alike: 0 accepts everything, 6 matches and 5 does not.
    const struct {
        int filtrar;
        double from, to;
        double destino;
        const char *expected;
    } cases[] = {{0, d11, d11, 0, "1"}, {1, d10, d10, 0, "1"}, {1, d11, d11, 0, "0"}, {1, d10, d10, 6, "1"},
                 {1, d10, d10, 5, "0"}, {2, d10, d10, 0, "0"}};
    for (const auto &c : cases)
        EXPECT_EQ(scalar(sql, {{"FILTRAR_DATA_ABATE", c.filtrar}, {"DATA_ABATE", c.from}, {"DATA_ABATE_FINAL", c.to},
                               {"ID_DESTINO_ABATE", c.destino}}),
                  c.expected)
            << c.filtrar << " " << c.destino;
}

TEST_F(EmbeddedDb, SwitchesDecidedAtRunKeepEveryResult)
{
    // lots with and without a date and a destination: NULLs are where deciding could go wrong
    privileged("DELETE FROM VELTO_PEC__LOTE_ABATE WHERE ID_LOTE_ABATE > 9000");
    // A null QVariant is bound as SQL NULL.
    const QVariant none;
    const double d10 = day(2026, 12, 10, 18), d11 = day(2026, 12, 11, 6);
    // The four lots cover each mix of date and destination: both, date only, destination only,
    // neither.
    for (const auto &[id, when, destino] : {std::tuple{9001, QVariant(d10), QVariant(5)}, {9002, QVariant(d11), none},
                                            {9003, none, QVariant(6)}, {9004, none, none}})
        privileged("INSERT INTO VELTO_PEC__LOTE_ABATE (ID_LOTE_ABATE, DATA_ABATE, ID_DESTINO_ABATE) VALUES (?, ?, ?)",
                   {id, when, destino});
    // Under NOT, a lot without a destination gives NULL and is dropped, while one with destination
    // 6 gives TRUE. With F = 0 only lot 9003 is left. Treating NULL as FALSE while simplifying
    // would let 9002 and 9004 in.
    const QString shapes[] = {
        // the reports' optional filters
        "(:F = 0 OR (:F = 1 AND L.DATA_ABATE BETWEEN :A AND :B + 0.99999))",
        "(:F = 1 OR NVL(L.ID_DESTINO_ABATE, 0) <> 6)",
        // what follows the first OR keeps its own precedence
        "(:F = 0 OR L.ID_DESTINO_ABATE = 5 OR L.ID_DESTINO_ABATE = 6 AND L.DATA_ABATE IS NULL)",
        // under NOT, and as a value: NULL and FALSE differ there
        "NOT (:F = 2 OR L.ID_DESTINO_ABATE = 5)",
        "DECODE(CASE WHEN (:F = 0.5 OR L.ID_DESTINO_ABATE > 5) THEN 1 ELSE 0 END, 1, 1, 0) = 1",
    };
    // Serves as both ends of the range, so with + 0.99999 it covers the 10th alone: lot 9001 at
    // 18:00 is in, and 9002 at 06:00 on the 11th is out.
    const double d = day(2026, 12, 10);
    for (const QString &shape : shapes) {
        const QString sql = "SELECT L.ID_LOTE_ABATE FROM VELTO_PEC.LOTE_ABATE L WHERE L.ID_LOTE_ABATE > 9000 AND "
                            + shape + " ORDER BY 1";
        // 0.5 is there for the shape that compares with a fraction and 2 for the one under NOT.
        // Each shape thus meets values that make its switch true and values that make it false.
        for (const double f : {0.0, 0.5, 1.0, 2.0}) {
            SCOPED_TRACE((shape + " F=" + QString::number(f)).toStdString());
            const QVariantMap binds{{"F", f}, {"A", d}, {"B", d}};
            // The same statement is run with F made known beforehand and again with F only bound,
            // and the rows must be identical. For the first shape that means four lots with F = 0,
            // lot 9001 with F = 1 and none with the other two values.
            const auto decided = dbtest::runOracle(conn, sql, binds, {{"F", f}});
            EXPECT_EQ(decided, dbtest::runOracle(conn, sql, binds));
            // Equal rows alone would also result from never deciding anything. Fewer markers for F
            // prove that the switch was taken out of the statement.
            EXPECT_LT(db::translate(sql, {{"F", f}}).parameters.count("F"), db::translate(sql).parameters.count("F"));
        }
    }
    // decided only when exact: a 64-bit whole number is never read through a double
    const QString big = "SELECT L.ID_LOTE_ABATE FROM VELTO_PEC.LOTE_ABATE L WHERE L.ID_LOTE_ABATE > 9000 AND "
                        "(:F = 9007199254740992 OR L.ID_LOTE_ABATE = 9001)";
    // This is 2^53 + 1, which a double rounds to 2^53, the literal in the statement. Compared
    // through doubles the switch would be true and all four lots would come back, while the exact
    // comparison leaves only lot 9001.
    const QVariant beyondDoubles = qlonglong(9007199254740993LL);
    EXPECT_EQ(dbtest::runOracle(conn, big, {{"F", beyondDoubles}}, {{"F", beyondDoubles}}).size(), 1);
    EXPECT_EQ(dbtest::runOracle(conn, big, {{"F", beyondDoubles}}).size(), 1);
    // a value that is no number is neither decided nor compared as SQLite would (NULL)
    for (const double odd : {qQNaN(), qInf()})
        EXPECT_THROW(db::translate("SELECT 1 FROM DUAL WHERE NOT (:F = 2 OR 1 = 1)", {{"F", odd}}), db::Error);
    // only a bind compared with a number opening a parenthesised OR is decided
    for (const char *kept : {"SELECT 1 FROM DUAL WHERE :F = 0 OR 1 = 1", "SELECT 1 FROM DUAL WHERE (0 = :F OR 1 = 1)",
                             "SELECT 1 FROM DUAL WHERE (:F = '0' OR 1 = 1)", "SELECT 1 FROM DUAL WHERE (:F = 0 + 1 OR 1 = 1)",
                             "SELECT 1 FROM DUAL WHERE (:F = 0 AND 1 = 1)", "SELECT 1 FROM DUAL WHERE (:G = 0 OR 1 = 1)"})
        EXPECT_EQ(db::translate(kept, {{"F", 0}}).sql, db::translate(kept).sql) << kept;
}

// SQLite's LIKELIHOOD gives the planner an estimate of how often a condition holds and returns its
// argument unchanged, so a hint affects the plan and not the result. It suits bounds known for the
// whole query: binds, literals, SYSDATE and conversions of these.
TEST(Translator, DateRangesOfKnownBoundsAreToldToTheirPlanner)
{
    const struct {
        const char *oracle;
        bool hinted;
    } cases[] = {
        {"SELECT 1 FROM VELTO_PEC.REGISTRO_ABATE R WHERE R.DATA_ABATE BETWEEN :A AND :B + 0.99999", true},
        {"SELECT 1 FROM VELTO_PEC.REGISTRO_ABATE R WHERE DATA_ABATE BETWEEN TO_DATE(:A, 'DD/MM/YYYY') AND SYSDATE", true},
        {"SELECT 1 FROM VELTO_PEC.REGISTRO_ABATE R WHERE R.DATA_ABATE BETWEEN '01/12/2026' AND '02/12/2026'", true},
        {"SELECT 1 FROM VELTO_PEC.REGISTRO_ABATE R WHERE R.DATA_ABATE BETWEEN CAST(:A AS DATE) AND CAST(:B AS DATE) + 0.99999",
         true},
        // not a range to hint: negated, a number column, bounds from a row
        {"SELECT 1 FROM VELTO_PEC.REGISTRO_ABATE R WHERE R.DATA_ABATE NOT BETWEEN :A AND :B", false},
        {"SELECT 1 FROM VELTO_PEC.REGISTRO_ABATE R WHERE R.SEQUENCIA_ABATE BETWEEN :A AND :B", false},
        {"SELECT 1 FROM VELTO_PEC.REGISTRO_ABATE R JOIN VELTO_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE "
         "WHERE R.DATA_ABATE BETWEEN L.DATA_ABATE AND :B",
         false},
    };
    for (const auto &c : cases) {
        const QString sql = db::translate(c.oracle).sql;
        // Only the presence of the hint is checked, so the estimate can be tuned without touching
        // this test.
        EXPECT_EQ(sql.contains("LIKELIHOOD("), c.hinted) << sql.toStdString();
    }
}

// What cannot be translated faithfully has to be refused before it reaches SQLite, which might
// accept it with another meaning. Unknown tables and columns of the host schemas are also refused
// here without a database, so translate must know their names by itself.
TEST(Translator, UnsupportedStatementsFailClearly)
{
    const char *statements[] = {
        "SELECT * FROM VELTO_PEC.DIA D, VELTO_PEC.REGISTRO_ABATE R WHERE D.ID_DIA(+) = R.ID_DIA",
        "SELECT ROWNUM FROM DUAL",
        "SELECT LISTAGG(SIGLA, ',') FROM VELTO_PEC.DESTINO_ABATE",
        "SELECT * FROM VELTO_PEC.NAO_EXISTE",
        "BEGIN X := 1; END;",
        "SELECT 1 FROM DUAL; SELECT 2 FROM DUAL",
        "SELECT 'sem fim FROM DUAL",
        "SELECT (1 FROM DUAL",
        "SET ROLE VELTO_USER",
        "SELECT PD.PESO_ERRADO FROM VELTO_PEC.PESAGEM_DESOSSA PD",
        "SELECT TRIM(LEADING '0' FROM '007') FROM DUAL",
        "SELECT SUBSTR('abc') FROM DUAL",
    };
    for (const char *s : statements) {
        SCOPED_TRACE(s);
        try {
            // Must throw. If it returns, the ADD_FAILURE that follows reports the statement as
            // translated.
            db::translate(QString::fromUtf8(s));
            ADD_FAILURE() << "translated";
        } catch (const db::Error &e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("não suportada"), std::string::npos) << what;
            EXPECT_NE(what.find(s), std::string::npos) << what;  // shows the statement
        }
    }
    // the role password never reaches a message
    try {
        // Other refusals quote the whole statement, so a malformed SET ROLE needs different
        // treatment, since its text contains the password.
        db::translate("SET ROLE VELTO_USER IDENTIFIED BY SEGREDO99 EXTRA");
        ADD_FAILURE();
    } catch (const db::Error &e) {
        EXPECT_EQ(std::string(e.what()).find("SEGREDO99"), std::string::npos) << e.what();
    }
}

// Compares the whole output text. Unquoted names go to upper case, the dots of schema and package
// become double underscores, routines gain parentheses, and comments and literals stay as written.
// An untitled sysdate also receives AS SYSDATE, because its rewritten form would otherwise supply
// the column title.
TEST(Translator, RewritesOnlyWhatSqliteLacks)
{
    const struct {
        const char *oracle;
        const char *sqlite;
    } cases[] = {
        {"DELETE VELTO.CLAUSULA_IN WHERE CHAVE = :Chave", "DELETE FROM VELTO__CLAUSULA_IN WHERE CHAVE = ?1"},
        {"select VELTO.PKG_VELTO.Get_Empresa EMPRESA from dual", "SELECT VELTO__PKG_VELTO__GET_EMPRESA() EMPRESA FROM DUAL"},
        {"BEGIN VELTO.SET_NLS_PARAMETERS; END;", "SELECT VELTO__SET_NLS_PARAMETERS()"},
        {"select SYSDATE \"Data\" from DUAL", "SELECT SYSDATE() \"Data\" FROM DUAL"},
        {"select sysdate, dummy, user from dual", "SELECT SYSDATE() AS SYSDATE, DUMMY, USER() AS USER FROM DUAL"},
        {"SELECT a.x || 'b' c FROM t a", "SELECT ORA_CONCAT(A.X, 'b') C FROM T A"},
        {"/*PRG #7867*/ select 0 SEL from dual", "/*PRG #7867*/ SELECT 0 SEL FROM DUAL"},
        {"SELECT /*PRG#8429*/ * FROM velto_pcp.linha_producao lp",
         "SELECT /*PRG#8429*/ * FROM VELTO_PCP__LINHA_PRODUCAO LP"},
        // exact NUMBER arithmetic; a date bound as DATE
        {"SELECT a.x * 2 - 1 / a.y c FROM t a", "SELECT ORA_SUB(ORA_MUL(A.X, 2), ORA_DIV(1, A.Y)) C FROM T A"},
        {"SELECT 1 c FROM t WHERE d = CAST(:D AS DATE)", "SELECT 1 C FROM T WHERE D = ORA_CAST_DATE(?1)"},
    };
    for (const auto &c : cases) EXPECT_EQ(db::translate(c.oracle).sql.toStdString(), c.sqlite);
}

} // namespace

TEST(Passwords, StoredHashesArePbkdf2Sha256)
{
    // the published PBKDF2-HMAC-SHA256 vector (P "passwd", S "salt", one iteration):
    // hashes stored by any earlier version keep logging in
    const QString stored = QStringLiteral("pbkdf2-sha256$1$%1$55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc")
                               .arg(QString::fromLatin1(QByteArray("salt").toHex()));
    // The stored text carries its own scheme, iteration count, salt and digest, so verification
    // needs nothing but the password typed in.
    EXPECT_TRUE(db::verifyPassword(QStringLiteral("passwd"), stored));
    EXPECT_FALSE(db::verifyPassword(QStringLiteral("passwe"), stored));
    // Accented letters make the result depend on the encoding, so hashing and verifying have to
    // turn the text into the same bytes.
    const QString mine = db::hashPassword(QStringLiteral("senha çã"));
    EXPECT_TRUE(mine.startsWith(QLatin1String("pbkdf2-sha256$")));
    EXPECT_TRUE(db::verifyPassword(QStringLiteral("senha çã"), mine));
    // Accents are significant: a password typed without them is a different password.
    EXPECT_FALSE(db::verifyPassword(QStringLiteral("senha ca"), mine));
    // Equal passwords give different stored texts because the salt differs, so stored hashes can
    // be checked only through verifyPassword and not by comparing them.
    EXPECT_NE(db::hashPassword(QStringLiteral("senha çã")), mine); // a fresh salt each time
}
