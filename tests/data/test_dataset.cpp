/*
 * Checks the data layer without opening a database: column types, cursor movement, field access,
 * in-memory edits, bind names, parameters, secret masking and the Windows-1252 conversion. The
 * DataSet tests start from tresLinhas, which returns a fresh set each time, so an edit in one test
 * cannot reach another. Where a Connection appears it stays closed, and running a query on it is
 * expected to throw.
 */
#include "data/CodePage.h"
#include "data/DataSet.h"
#include "data/Error.h"
#include "data/Query.h"

#include <gtest/gtest.h>

using namespace data;

// The cases sit on the edges where the storage type changes. With no scale, 2 digits still give
// Int8, 3 and 4 give Int16, 5 to 8 give Int32, 9 to 18 give Int64, and 22 falls back to Double. A
// scale above zero gives Double whatever the precision, while an explicit scale of 0 counts as
// none. Lower case and a blank after the comma must not matter.
TEST(MapeamentoDeTipos, RegrasDaColunaDeclarada)
{
    struct Caso {
        const char *declarado;
        FieldType esperado;
    } casos[] = {
        {"NUMBER(10,3)", FieldType::Double},
        {"NUMBER(38,38)", FieldType::Double},
        {"NUMBER(15,2)", FieldType::Double},
        {"NUMBER(1)", FieldType::Int8},
        {"NUMBER(2,0)", FieldType::Int8},
        {"NUMBER(3)", FieldType::Int16},
        {"NUMBER(4,0)", FieldType::Int16},
        {"NUMBER(5)", FieldType::Int32},
        {"NUMBER(8,0)", FieldType::Int32},
        {"NUMBER(9)", FieldType::Int64},
        {"NUMBER(18,0)", FieldType::Int64},
        {"NUMBER(22)", FieldType::Double},
        {"NUMBER", FieldType::Double},
        {"number(6, 0)", FieldType::Int32},
        {"DATE", FieldType::DateTime},
        {"TIMESTAMP(6)", FieldType::DateTime},
        {"VARCHAR2(60)", FieldType::Text},
        {"CHAR(1)", FieldType::Text},
        {"BLOB", FieldType::Blob},
        {"INTEGER", FieldType::Int64},
        {"", FieldType::Unknown},
    };
    // The declared text is printed on failure because all cases share this one line.
    for (const Caso &c : casos)
        EXPECT_EQ(fieldTypeFromDeclared(QString::fromLatin1(c.declarado)), c.esperado) << c.declarado;

    // Precision and scale as the Oracle driver reports them (expressions: 0 / -127).
    EXPECT_EQ(fieldTypeFromNumber(0, -127), FieldType::Double);
    // The same rules as for declared text, reached from numbers: 12 digits would be Int64, but the
    // scale of 4 makes it Double.
    EXPECT_EQ(fieldTypeFromNumber(12, 4), FieldType::Double);
    EXPECT_EQ(fieldTypeFromNumber(6, 0), FieldType::Int32);
}

namespace {

// The second row has a null text and a null date, the third a null weight, so the tests can reach
// nulls of three types. Column names mix upper and lower case on purpose for the lookups.
DataSet tresLinhas()
{
    DataSet ds;
    ds.setFields({{QStringLiteral("CODIGO"), FieldType::Int32},
                  {QStringLiteral("Descricao"), FieldType::Text},
                  {QStringLiteral("PESO"), FieldType::Double},
                  {QStringLiteral("DATA"), FieldType::DateTime}});
    ds.appendRow({1, QStringLiteral("um"), 1.5, QDateTime(QDate(2025, 3, 5), QTime(10, 0))});
    ds.appendRow({2, QVariant(), 2.0, QVariant()});
    ds.appendRow({3, QStringLiteral("três"), QVariant(), QDateTime(QDate(2025, 3, 6), QTime())});
    return ds;
}

} // namespace

TEST(DataSetNavegacao, PercorreComoOsLacosDosRelatorios)
{
    DataSet ds = tresLinhas();
    QList<int> lidos;
    // eof turns true only when next() finds no further row, so the last row is still read.
    for (ds.first(); !ds.eof(); ds.next())
        lidos.append(ds.fieldByName(QStringLiteral("codigo")).asInteger());
    EXPECT_EQ(lidos, (QList<int>{1, 2, 3}));
    EXPECT_EQ(ds.recNo(), 2); // stays on the last row

    ds.last();
    QList<int> volta;
    // The backward loop mirrors the forward one: being on row 0 is not yet bof, otherwise the
    // value 1 would be missing from the list.
    for (; !ds.bof(); ds.prior())
        volta.append(ds.field(0).asInteger());
    EXPECT_EQ(volta, (QList<int>{3, 2, 1}));

    DataSet vazio;
    vazio.setFields({{QStringLiteral("A"), FieldType::Text}});
    // An empty set is at both ends at once and has no current row, yet its fields can still be
    // looked up and read as null.
    vazio.first();
    EXPECT_TRUE(vazio.eof());
    EXPECT_TRUE(vazio.bof());
    EXPECT_EQ(vazio.recNo(), -1);
    EXPECT_TRUE(vazio.fieldByName(QStringLiteral("a")).isNull());
}

TEST(DataSetCampos, NulosLemZeroOuVazioENomesSemCaixa)
{
    DataSet ds = tresLinhas();
    // Rows count from zero, so this is the second row, the one with the nulls.
    ds.moveTo(1);
    EXPECT_TRUE(ds.fieldByName(QStringLiteral("DESCRICAO")).isNull());
    EXPECT_EQ(ds.fieldByName(QStringLiteral("descricao")).asString(), QString());
    EXPECT_FALSE(ds.fieldByName(QStringLiteral("data")).asDateTime().isValid());
    ds.moveTo(2);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("Peso")).asFloat(), 0.0);
    ds.first();
    // Text made from a number uses the decimal comma, whatever the locale of the machine: the
    // value 1.5 reads as "1,5".
    EXPECT_EQ(ds.fieldByName(QStringLiteral("PESO")).asString(), QStringLiteral("1,5"));
    EXPECT_EQ(ds.fieldByName(QStringLiteral("DATA")).asDate(), QDate(2025, 3, 5));

    // findField reports a missing name through an invalid result, while fieldByName throws and
    // puts the name in the message.
    EXPECT_FALSE(ds.findField(QStringLiteral("NAO_EXISTE")).isValid());
    try {
        ds.fieldByName(QStringLiteral("NAO_EXISTE"));
        FAIL() << "a missing field must raise";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("NAO_EXISTE")));
    }
}

TEST(DataSetEdicao, ColunaDeMarcacaoAcrescentadaEAlteradaEmMemoria)
{
    DataSet ds = tresLinhas();
    // The return value is the new column's index: four columns already occupy 0 to 3. The last
    // argument fills the rows that exist.
    const int sel = ds.addField({QStringLiteral("SEL"), FieldType::Int32}, 0);
    EXPECT_EQ(sel, 4);
    ds.moveTo(1);
    ds.fieldByName(QStringLiteral("sel")).setValue(QStringLiteral("1")); // converted to the field's type
    EXPECT_EQ(ds.value(1, sel).typeId(), QMetaType::Int);
    int marcados = 0;
    // Marks are 0 or 1, so their sum is the number of marked rows.
    for (ds.first(); !ds.eof(); ds.next())
        marcados += ds.fieldByName(QStringLiteral("SEL")).asInteger();
    EXPECT_EQ(marcados, 1);
    // earlier columns kept their values when the column was added
    EXPECT_EQ(ds.value(2, 1).toString(), QStringLiteral("três"));
    EXPECT_EQ(ds.value(0, 2).toDouble(), 1.5);
}

TEST(VariaveisDeLigacao, NomesForaDeTextosEComentarios)
{
    const QString sql = QStringLiteral(
        "SELECT ':NAO' A, TO_CHAR(D, 'HH24:MI:SS') /* :NAO2 */ FROM T -- :NAO3\n"
        " WHERE X = :Empresa AND Y BETWEEN :DATA_INI AND :data_ini + 0.99999 AND Z = :1");
    // Names come in order of first appearance and in their first spelling, so :data_ini adds
    // nothing after :DATA_INI. The colons inside the quoted text, the time format and both kinds
    // of comment are passed over, and a purely numeric name counts.
    EXPECT_EQ(bindVariableNames(sql), (QStringList{QStringLiteral("Empresa"), QStringLiteral("DATA_INI"), QStringLiteral("1")}));
}

TEST(ParametrosDaConsulta, NomesSemCaixaETiposDeclarados)
{
    Connection conexao;
    Query q(conexao);
    // A parameter can be set before the query has any SQL; asking for it creates it.
    q.param(QStringLiteral("Empresa")).setFloat(3);
    // Comparing addresses proves that both spellings reach one object, not two with equal values.
    EXPECT_EQ(&q.param(QStringLiteral("EMPRESA")), &q.param(QStringLiteral("empresa")));
    EXPECT_EQ(q.param(QStringLiteral("empresa")).type(), ParamType::Float);

    Parameter p(QStringLiteral("x"));
    p.setValue(QVariant(qint64(5)));
    // The type follows the last value assigned, so one parameter moves from integer to date to
    // text.
    EXPECT_EQ(p.type(), ParamType::Integer);
    p.setValue(QDate(2025, 1, 2));
    EXPECT_EQ(p.type(), ParamType::Date);
    p.setValue(QStringLiteral("abc"));
    EXPECT_EQ(p.type(), ParamType::Text);
    EXPECT_THROW(p.setValue(QVariant::fromValue(QStringList{})), DatabaseError);

    // Executing on a closed connection is an error, not a crash.
    q.setSql(QStringLiteral("SELECT 1 FROM DUAL"));
    EXPECT_THROW(q.open(), DatabaseError);
}

TEST(Segredos, SenhaDoPapelNuncaApareceEmMensagens)
{
    EXPECT_EQ(maskSecrets(QStringLiteral("SET ROLE VELTO_USER IDENTIFIED BY ABC123")),
              QStringLiteral("SET ROLE VELTO_USER IDENTIFIED BY ***"));
    // A quoted password is masked as a whole, blank included, while the text after it and the
    // original letter case survive.
    EXPECT_EQ(maskSecrets(QStringLiteral("set role x identified by \"Ab 1\"; fim")),
              QStringLiteral("set role x identified by ***; fim"));
    // Masking happens when the error is built, so both ways of reading it must be free of the
    // password.
    const DatabaseError e(QStringLiteral("falhou: SET ROLE VELTO_USER IDENTIFIED BY SEGREDO9"));
    EXPECT_FALSE(QString::fromUtf8(e.what()).contains(QStringLiteral("SEGREDO9")));
    EXPECT_FALSE(e.message().contains(QStringLiteral("SEGREDO9")));
}

TEST(PaginaDeCodigo, Windows1252IdaEVolta)
{
    const QString texto = QStringLiteral("Produção € – ação ÇÃÕ");
    const QByteArray bytes = toHostCodePage(texto);
    // Each character takes one byte in this code page, so byte positions equal character
    // positions: ç is at 5 and € at 9.
    EXPECT_EQ(bytes.at(5), char(0xE7)); // ç
    EXPECT_EQ(bytes.at(9), char(0x80)); // €
    EXPECT_EQ(fromHostCodePage(bytes), texto);
    // A character the code page lacks becomes a question mark, so that conversion cannot be
    // undone.
    EXPECT_EQ(toHostCodePage(QStringLiteral("日")), QByteArray("?"));
}
