// The readers verificar uses give back exactly the rows the writers put in.

#include "DigestoLinhas.h"
#include "LeituraXlsx.h"
#include "MemoryRowSource.h"
#include "Saida.h"
#include "TextoPng.h"
#include "LinhasCompactadas.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const std::vector<cli::ColunaTabela> kColunas = {
    {"Data", "DATA_ENTRADA", cli::TipoColuna::Data},
    {"OP", "OP", cli::TipoColuna::Inteiro},
    {"Peso", "PESO", cli::TipoColuna::Peso},
    {"Horário", "DATA_MOVIMENTO", cli::TipoColuna::DataHora},
    {"Conforme Para", "STATUS", cli::TipoColuna::Texto},
};

engine::MemoryRowSource fonte()
{
    engine::MemoryRowSource f({"DATA_ENTRADA", "OP", "PESO", "DATA_MOVIMENTO", "STATUS"});
    f.addRow({QDate(2026, 3, 10), 5001.0, 50.5, QDateTime(QDate(2026, 3, 10), QTime(8, 10, 59)), "UE\tCHN"});
    f.addRow({QDate(2026, 3, 11), 5002.0, 1234567.125, QVariant(), QString::fromUtf8("Açougue \\ \"x\"\nfim")});
    f.addRow({QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}); // a row of nulls keeps its place
    f.addRow({QDate(2026, 12, 31), -7.0, 0.001, QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), "<&>"});
    return f;
}

// The canonical lines the writer's rows give, header left out.
QList<QByteArray> linhasDaFonte()
{
    engine::MemoryRowSource f = fonte();
    QList<QByteArray> r;
    cli::FonteComDigesto d(f, kColunas, [&](const QByteArray &l) { r << l.chopped(1); });
    d.conclui();
    r.removeFirst();
    return r;
}

QList<QByteArray> linhasDaPlanilha(const QString &arquivo)
{
    cli::LeituraXlsx planilha(arquivo);
    QList<QByteArray> r;
    planilha.percorreLinhas([&](const std::vector<QVariant> &celulas) {
        QByteArray l;
        for (size_t c = 0; c < kColunas.size(); ++c) {
            if (c > 0)
                l += '\t';
            if (c < celulas.size())
                cli::AcrescentaCanonico(l, cli::ValorCelula(celulas[c], kColunas[c].tipo), kColunas[c].tipo);
        }
        r << l;
    });
    return r;
}

// Every type of cell, across sheets, as written and as another program saves it
// again (shared strings in place of inline ones).
TEST(LeituraXlsx, DevolveAsLinhasGravadas)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString destino = pasta.filePath("R.xlsx");
    {
        engine::MemoryRowSource f = fonte();
        cli::ArquivoSaida saida(destino);
        engine::DocumentMetadata m;
        m.fields = {{"relatorio", "r13v7"}, {"titulo", QString::fromUtf8("Mapeamento <versão> & \"7\"")}};
        ASSERT_EQ(cli::GravaXlsx({{"Relatorio", &f, kColunas}}, saida, [] {}, [&] { return m; }, 3), 4);
        saida.commit();
        EXPECT_EQ(cli::LeituraXlsx(destino).propriedades(), m.fields);
    }
    const QString regravada = pasta.filePath("regravada.xlsx");
    QProcess python;
    python.start("/usr/bin/python3", {"-c", "import sys, openpyxl\n"
                                            "openpyxl.load_workbook(sys.argv[1]).save(sys.argv[2])\n",
                                      destino, regravada});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();

    const QList<QByteArray> esperadas = linhasDaFonte();
    ASSERT_EQ(esperadas.size(), 4);
    for (const QString &arquivo : {destino, regravada})
        EXPECT_EQ(linhasDaPlanilha(arquivo), esperadas) << arquivo.toStdString();
}

TEST(LeituraXlsx, ArquivoQueNaoEPlanilhaEIlegivel)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const struct {
        const char *caso;
        QByteArray conteudo;
    } casos[] = {
        {"vazio", ""},
        {"texto", "relatorio=r13v7\n"},
        {"PDF", "%PDF-1.7\n%%EOF\n"},
    };
    for (const auto &c : casos) {
        const QString arquivo = pasta.filePath(QString::fromLatin1(c.caso) + ".xlsx");
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.conteudo);
        f.close();
        EXPECT_THROW(cli::LeituraXlsx{arquivo}, cli::ArquivoIlegivel) << c.caso;
    }
}

// The rows' chunk goes in after the image's own text and is read back apart from
// it; the image stays an image every reader opens.
TEST(TextoPng, LinhasNaPrimeiraPaginaLidasDeVolta)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString png = pasta.filePath("R-1.png");
    QImage imagem(40, 20, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QImageWriter escritor(png, "png");
    escritor.setText("relatorio", "r13v7");
    escritor.setText("titulo", QString::fromUtf8("Mapeamento de Quartos Desossados (versão 7), um texto longo"));
    ASSERT_TRUE(escritor.write(imagem));

    QByteArray linhas = "DATA\tPESO\n";
    for (int i = 0; i < 20000; ++i)
        linhas += QByteArray::number(i) + "\tAçougue " + QByteArray::number(i * 7) + "\n";
    {
        cli::LinhasCompactadas z(pasta.filePath("l.z"));
        z.acrescenta(linhas);
        z.conclui();
    }
    cli::AcrescentaTextoCompactadoPng(png, "linhas.tsv", pasta.filePath("l.z"));

    const cli::LeituraPng leitura(png);
    const std::vector<std::pair<QString, QString>> textos = {
        {"relatorio", "r13v7"}, {"titulo", QString::fromUtf8("Mapeamento de Quartos Desossados (versão 7), um texto longo")}};
    EXPECT_EQ(leitura.textos(), textos);
    EXPECT_EQ(leitura.anexo("linhas.tsv"), std::optional<QByteArray>(linhas));
    EXPECT_EQ(leitura.anexo("entradas.tsv"), std::nullopt);
    QImageReader outro(png);
    EXPECT_EQ(outro.read().size(), QSize(40, 20));

    // One flipped byte inside the rows' chunk: its checksum no longer holds.
    QFile f(png);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    const qsizetype i = bytes.indexOf("linhas.tsv") + 40;
    bytes[i] = char(bytes[i] ^ 1);
    f.seek(0);
    f.write(bytes);
    f.close();
    EXPECT_THROW(cli::LeituraPng{png}, cli::ArquivoIlegivel);
}

} // namespace
