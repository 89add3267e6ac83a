/*
 * Covers the parts of the global module that work without a database: the daily log files, the
 * reading of the default company and the type check in front of InsereClausulaIn. The log tests
 * share a fixture that sends the module to a temporary folder and replaces its clock, which makes
 * file names and time stamps exact enough to compare byte by byte.
 */
#include "data/Error.h"
#include "data/Global_Library.h"
#include "data/RotinasBanco.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class SaveLogTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        modulo.pastaPrograma = pasta.path();
        // The clock reads the member at each call, so a test moves time simply by assigning agora.
        modulo.relogio = [this] { return agora; };
    }

    // Reads raw bytes, so the CR LF line ends stay visible. The marker text tells a file that was
    // not created from one that is empty.
    QByteArray conteudo(const QString &arquivo) const
    {
        QFile f(QDir(pasta.path()).filePath(QStringLiteral("LogPDV/") + arquivo));
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray("<ausente>");
        return f.readAll();
    }

    QTemporaryDir pasta;
    TGlobal_Library modulo;
    QDateTime agora{QDate(2025, 3, 5), QTime(14, 7, 9)};
};

} // namespace

TEST_F(SaveLogTeste, NomesDosArquivosDiarios)
{
    modulo.SaveLog(QStringLiteral("a"), QString());
    modulo.SaveLog(QStringLiteral("b"), QStringLiteral("Balanca"));
    // One day later the name changes from 250305 to 250306 and a new file starts; the first must
    // keep its single line.
    agora = agora.addDays(1);
    modulo.SaveLog(QStringLiteral("c"), QString());

    EXPECT_EQ(conteudo(QStringLiteral("Notificacoes_250305.txt")), QByteArray("05/03/2025 14:07:09 - a\r\n"));
    EXPECT_EQ(conteudo(QStringLiteral("Balanca250305.txt")), QByteArray("05/03/2025 14:07:09 - b\r\n"));
    EXPECT_EQ(conteudo(QStringLiteral("Notificacoes_250306.txt")), QByteArray("06/03/2025 14:07:09 - c\r\n"));
}

TEST_F(SaveLogTeste, FormasDaEntradaComMarcasSensiveisACaixa)
{
    // INICIO leaves out the time stamp, FIM also adds a blank line, and with both present INICIO
    // decides. In other letter case they are ordinary words. The í must arrive as the single byte
    // ED; its literal is split because a hex escape would swallow the following "da".
    struct Caso {
        QString mensagem;
        QByteArray gravado;
    } casos[] = {
        {QStringLiteral("INICIO da carga"), "INICIO da carga\r\n"},
        {QStringLiteral("FIM da carga"), "FIM da carga\r\n\r\n"},
        {QStringLiteral("INICIO e FIM"), "INICIO e FIM\r\n"},
        {QStringLiteral("Inicio e Fim"), "05/03/2025 14:07:09 - Inicio e Fim\r\n"},
        {QStringLiteral("Pesagem concluída"), "05/03/2025 14:07:09 - Pesagem conclu\xED" "da\r\n"},
    };
    // All cases go to one file, so the expected text grows with them and also proves that entries
    // are appended in order.
    QByteArray esperado;
    for (const Caso &c : casos) {
        modulo.SaveLog(c.mensagem, QStringLiteral("Teste"));
        esperado += c.gravado;
    }
    EXPECT_EQ(conteudo(QStringLiteral("Teste250305.txt")), esperado);
}

TEST_F(SaveLogTeste, PastaImpossivelNaoGravaNemAvisa)
{
    // LogPDV cannot be created where a file of that name already stands.
    QFile bloqueio(QDir(pasta.path()).filePath(QStringLiteral("LogPDV")));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    EXPECT_NO_THROW(modulo.SaveLog(QStringLiteral("x"), QString()));
}

TEST_F(SaveLogTeste, ArquivoQueNaoAbreEErroDeEntradaSaida)
{
    // A directory with the log's own name lets the LogPDV step succeed and makes only the opening
    // of the file fail, which must throw, unlike the folder failure above.
    ASSERT_TRUE(QDir(pasta.path()).mkpath(QStringLiteral("LogPDV/Notificacoes_250305.txt")));
    EXPECT_THROW(modulo.SaveLog(QStringLiteral("x"), QString()), ErroEntradaSaida);
}

TEST(EmpresaPadrao, TextoVazioOuNaoNumericoEZero)
{
    // Reading "1,5" as 1.5 needs a decimal comma locale. The default is set for the whole process
    // and remains after this test.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    struct Caso {
        const char *texto;
        double empresa;
    } casos[] = {{"", 0}, {"abc", 0}, {"12", 12}, {" 7 ", 7}, {"1,5", 1.5}, {"3x", 0}};
    // The whole text must be a number: "3x" gives 0, not 3, while blanks around the 7 are ignored.
    for (const Caso &c : casos)
        EXPECT_EQ(EmpresaDoTexto(QString::fromUtf8(c.texto)), c.empresa) << c.texto;
}

TEST(InsereClausulaInTipos, TiposRecusadosAntesDeQualquerComando)
{
    // No connection exists: a refused type must fail on its type, never reach the database.
    const QVariant recusados[] = {
        QVariant(),
        QVariant(qint64(5)),
        QVariant(quint64(5)),
        QVariant(true),
        QVariant::fromValue<signed char>(1),
        QVariant::fromValue<ushort>(1),
        QVariant(uint(1)),
        QVariant(QStringList{QStringLiteral("a")}),
        QVariant(QTime(1, 0)),
    };
    // The type decides, not the value: a qint64 holding 5 is refused although it would fit an int.
    // ADD_FAILURE lets the loop go on to the remaining types.
    for (const QVariant &v : recusados) {
        try {
            InsereClausulaIn(1, v);
            ADD_FAILURE() << "accepted " << v.typeName();
        } catch (const data::DatabaseError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Tipo de dado inválido!")) << (v.isValid() ? v.typeName() : "invalid");
        }
    }
}
