// The canonical lines of the stamp's row digest: anyone recomputes the digest
// from them, so every byte of the form is pinned here.

#include "DigestoLinhas.h"
#include "MemoryRowSource.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

using carimbo::TipoColuna;

struct Caso {
    const char *nome;
    QVariant valor;
    TipoColuna tipo;
    QByteArray esperado;
};

TEST(FormaCanonica, CadaTipoDeValor)
{
    const Caso casos[] = {
        {"nulo", QVariant(), TipoColuna::Texto, ""},
        {"texto vazio", QString(""), TipoColuna::Texto, ""},
        {"ascii", QStringLiteral("UE CHN 123"), TipoColuna::Texto, "UE CHN 123"},
        {"acentos", QString::fromUtf8("Câmara Açougue"), TipoColuna::Texto, "C\xc3\xa2mara A\xc3\xa7ougue"},
        {"escapes ascii", QStringLiteral("a\\b\tc\nd\re"), TipoColuna::Texto, "a\\\\b\\tc\\nd\\re"},
        {"escapes com acento", QString::fromUtf8("ç\t\\é\n"), TipoColuna::Texto, "\xc3\xa7\\t\\\\\xc3\xa9\\n"},
        {"inteiro", 5001.0, TipoColuna::Inteiro, "5001"},
        {"inteiro negativo", -7, TipoColuna::Inteiro, "-7"},
        {"inteiro que não é número", QStringLiteral("x\ty"), TipoColuna::Inteiro, "x\\ty"},
        {"peso", 50.5, TipoColuna::Peso, "50.500"},
        {"peso inteiro", -2.0, TipoColuna::Peso, "-2.000"},
        {"data", QDate(2026, 3, 10), TipoColuna::Data, "2026-03-10"},
        {"data de ano curto", QDate(987, 6, 5), TipoColuna::Data, "0987-06-05"},
        {"data de uma data-hora", QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), TipoColuna::Data, "2026-12-31"},
        {"data-hora", QDateTime(QDate(2026, 1, 2), QTime(8, 5, 9)), TipoColuna::DataHora, "2026-01-02T08:05:09"},
        {"data-hora de uma data", QDate(2026, 1, 2), TipoColuna::DataHora, "2026-01-02T00:00:00"},
    };
    for (const Caso &c : casos) {
        QByteArray linha("|");
        carimbo::AcrescentaCanonico(linha, c.valor, c.tipo);
        EXPECT_EQ(linha, "|" + c.esperado) << c.nome;
        EXPECT_EQ(carimbo::TextoCanonico(c.valor, c.tipo), QString::fromUtf8(c.esperado)) << c.nome;
    }
}

// Whole lines as the digest takes them: a long row followed by shorter ones
// leaves nothing of it behind, and the digest is that of the lines given.
TEST(FormaCanonica, LinhasDoDigesto)
{
    const std::vector<carimbo::ColunaTabela> colunas = {
        {"Data", "DATA_ENTRADA", TipoColuna::Data},
        {"OP", "OP", TipoColuna::Inteiro},
        {"Peso", "PESO", TipoColuna::Peso},
        {"Horário", "DATA_MOVIMENTO", TipoColuna::DataHora},
        {"Conforme Para", "STATUS", TipoColuna::Texto},
    };
    engine::MemoryRowSource f({"DATA_ENTRADA", "OP", "PESO", "DATA_MOVIMENTO", "STATUS"});
    f.addRow({QDate(2026, 3, 11), 5002.0, 1234567.125, QVariant(),
              QString::fromUtf8("Açougue \\ \"x\"\nfim, e um texto longo que a linha seguinte não tem")});
    f.addRow({QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    f.addRow({QDate(2026, 12, 31), -7.0, 0.001, QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), "<&>"});

    QByteArray todas;
    carimbo::FonteComDigesto d(f, colunas, [&](const QByteArray &l) { todas += l; });
    const QByteArray digesto = d.conclui();
    EXPECT_EQ(todas, QByteArray("DATA_ENTRADA\tOP\tPESO\tDATA_MOVIMENTO\tSTATUS\n"
                                "2026-03-11\t5002\t1234567.125\t\tA\xc3\xa7ougue \\\\ \"x\"\\nfim, e um texto longo "
                                "que a linha seguinte n\xc3\xa3o tem\n"
                                "\t\t\t\t\n"
                                "2026-12-31\t-7\t0.001\t2026-12-31T23:59:59\t<&>\n"));
    EXPECT_EQ(d.linhas(), 3);
    engine::Sha256 h;
    h.add(todas);
    EXPECT_EQ(digesto, h.hex());
}

} // namespace
