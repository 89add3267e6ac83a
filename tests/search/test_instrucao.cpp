// The text of the search statements, line by line, and the predicate rules.
#include "search/InstrucaoPesquisa.h"

#include <gtest/gtest.h>

using namespace pesquisa;

namespace {

// One row of the predicate table, in UTF-8. The expected text includes the trailing space that
// Predicado leaves after the literal.
struct CasoPredicado {
    const char *operador;
    const char *valor;
    const char *esperado;
};

// Covers the nine operators, then the quoting. "  O'Brien " is trimmed to O'Brien, its apostrophe
// is doubled and the wildcards go inside the quotes, giving '%O''Brien%'. A value of two
// apostrophes becomes four, plus the enclosing pair. Blank input still yields a complete literal.
const CasoPredicado casosPredicado[] = {
    {"Contendo", "boi", "LIKE '%boi%' "},
    {"Iniciado", "boi", "LIKE 'boi%' "},
    {"Finalizado", "boi", "LIKE '%boi' "},
    {"=", "boi", "= 'boi' "},
    {"<", "5", "< '5' "},
    {"<=", "5", "<= '5' "},
    {">", "5", "> '5' "},
    {">=", "5", ">= '5' "},
    {"<>", "5", "<> '5' "},
    // trimmed, then quoted; an apostrophe stays inside the one literal
    {"Contendo", "  O'Brien ", "LIKE '%O''Brien%' "},
    {"=", "'; DROP TABLE x; --", "= '''; DROP TABLE x; --' "},
    {"Iniciado", "''", "LIKE '''''%' "},
    {"Contendo", "", "LIKE '%%' "},
    {"=", "   ", "= '' "},
};

} // namespace

// EXPECT_EQ lets the loop go on after a mismatch, and the streamed operator and value tell which
// row failed.
TEST(Predicado, TabelaDeOperadoresComAspas)
{
    for (const auto &caso : casosPredicado)
        EXPECT_EQ(Predicado(QString::fromUtf8(caso.operador), QString::fromUtf8(caso.valor)),
                  QString::fromUtf8(caso.esperado))
            << caso.operador << " / " << caso.valor;
}

// The operator is not quoted like the value, so anything outside the list must throw. Even LIKE is
// refused: callers pass the list's own words, such as Contendo, and Predicado turns them into
// LIKE.
TEST(Predicado, OperadorForaDaListaNaoEntraNaInstrucao)
{
    EXPECT_THROW(Predicado(QStringLiteral("= 1 OR 1 ="), QStringLiteral("x")), std::invalid_argument);
    EXPECT_THROW(Predicado(QStringLiteral("LIKE"), QStringLiteral("x")), std::invalid_argument);
    EXPECT_EQ(Operadores().size(), 9);
}

// The case rule acts on both sides: the column is wrapped in Upper or Lower, and the value is
// folded before quoting, accents included, so açougue becomes AÇOUGUE. Identico leaves both as
// they are.
TEST(LinhaWhere, RegrasDeCaixa)
{
    EXPECT_EQ(LinhaWhere(QStringLiteral("Descrição"), RegraCaixa::Maiusculas, QStringLiteral("Contendo"),
                         QStringLiteral("açougue")),
              QStringLiteral("WHERE Upper(\"Descrição\") LIKE '%AÇOUGUE%' "));
    EXPECT_EQ(LinhaWhere(QStringLiteral("NOME"), RegraCaixa::Minusculas, QStringLiteral("Iniciado"),
                         QStringLiteral("ÉDSON")),
              QStringLiteral("WHERE Lower(\"NOME\") LIKE 'édson%' "));
    EXPECT_EQ(LinhaWhere(QStringLiteral("NOME"), RegraCaixa::Identico, QStringLiteral("="),
                         QStringLiteral("Édson")),
              QStringLiteral("WHERE \"NOME\" = 'Édson' "));
    // a double quote in a column name stays inside the identifier
    EXPECT_EQ(LinhaWhere(QStringLiteral("A\"B"), RegraCaixa::Identico, QStringLiteral("="), QStringLiteral("1")),
              QStringLiteral("WHERE \"A\"\"B\" = '1' "));
}

// A new statement has five lines, the inner query counting as one even with a newline in it. Each
// Troca call puts its line right below its own marker or replaces the one already there, so two
// searches and two orderings end at seven lines, not nine.
TEST(InstrucaoPesquisa, GlobalCarregaPesquisaEOrdena)
{
    const QString sql = QStringLiteral("SELECT CODIGO, DESCRICAO\nFROM PRODUTO");
    auto instrucao = InstrucaoPesquisa::Global(sql);
    EXPECT_EQ(instrucao.linhas(), (QStringList{"SELECT * FROM (", sql, ")", "/* Clausula WHERE */",
                                               "/* Clausula ORDER BY */"}));

    instrucao.TrocaWhere(QStringLiteral("WHERE A = '1' "));
    instrucao.TrocaOrderBy(QStringLiteral("DESCRICAO"));
    // a second search replaces the first and keeps the order
    instrucao.TrocaWhere(QStringLiteral("WHERE B = '2' "));
    // a second title click replaces the first
    instrucao.TrocaOrderBy(QStringLiteral("CODIGO"));
    EXPECT_EQ(instrucao.linhas(),
              (QStringList{"SELECT * FROM (", sql, ")", "/* Clausula WHERE */", "WHERE B = '2' ",
                           "/* Clausula ORDER BY */", "ORDER BY \"CODIGO\""}));
    EXPECT_EQ(instrucao.texto(), instrucao.linhas().join('\n'));
}

// The initial order field is trimmed and quoted like a column picked later.
TEST(InstrucaoPesquisa, CampoDeOrdemInicial)
{
    EXPECT_EQ(InstrucaoPesquisa::Global(QStringLiteral("S"), QStringLiteral("  Descrição ")).linhas().last(),
              QStringLiteral("ORDER BY \"Descrição\""));
    // A blank field adds no ORDER BY, leaving just the five lines of the skeleton.
    EXPECT_EQ(InstrucaoPesquisa::Global(QStringLiteral("S"), QStringLiteral("   ")).linhas().size(), 5);
}

// AdicionaLinha appends at the very end, below the ORDER BY marker. That marker is only an SQL
// comment, so with no order set the AND still continues the WHERE clause above it.
TEST(InstrucaoPesquisa, RelatorioComCondicaoDeAtivo)
{
    auto instrucao = InstrucaoPesquisa::Relatorio(QStringLiteral("SELECT 1 A FROM DUAL"));
    instrucao.TrocaWhere(QStringLiteral("WHERE Upper(\"A\") LIKE '%%' "));
    instrucao.AdicionaLinha(QStringLiteral(" AND ATIVO = 1 "));
    EXPECT_EQ(instrucao.linhas(),
              (QStringList{"SELECT T.*  FROM (", "SELECT 1 A FROM DUAL", ") T ", "/* Clausula WHERE */",
                           "WHERE Upper(\"A\") LIKE '%%' ", "/* Clausula ORDER BY */",
                           " AND ATIVO = 1 "}));
}

// One marked situation gives a condition on 1 or 0, with the column name in upper case. Both
// marked means no restriction, hence an empty string and no line to add.
TEST(LinhaAtivo, SituacoesMarcadas)
{
    EXPECT_EQ(LinhaAtivo(QStringLiteral("ATIVO"), true, false), QStringLiteral(" AND ATIVO = 1 "));
    EXPECT_EQ(LinhaAtivo(QStringLiteral("fl_ativo"), false, true), QStringLiteral(" AND FL_ATIVO = 0 "));
    EXPECT_EQ(LinhaAtivo(QStringLiteral("ATIVO"), true, true), QString());
    // The name goes into the condition unquoted, so only a plain identifier is accepted: spaces,
    // quotes, dashes, a leading digit and an empty name all throw.
    for (const char *nome : {"ATIVO = 1 OR 1", "\"ATIVO\"", "", "1ATIVO", "ATIVO--"})
        EXPECT_THROW(LinhaAtivo(QString::fromUtf8(nome), true, false), std::invalid_argument) << nome;
}

// The searched word itself contains both marker texts. Replacing the order and then the search
// must still find the real marker lines; matching on text inside a line could put ORDER BY below
// the WHERE line or leave the old search behind.
TEST(InstrucaoPesquisa, MarcadorDentroDaPalavraNaoConfundeAsLinhas)
{
    auto instrucao = InstrucaoPesquisa::Global(QStringLiteral("SELECT 1 A FROM DUAL"));
    const QString palavra = QStringLiteral("/* Clausula WHERE */ /* Clausula ORDER BY */");
    instrucao.TrocaWhere(LinhaWhere(QStringLiteral("A"), RegraCaixa::Identico, QStringLiteral("="), palavra));
    instrucao.TrocaOrderBy(QStringLiteral("A"));
    instrucao.TrocaWhere(QStringLiteral("WHERE \"A\" = '1' "));
    EXPECT_EQ(instrucao.linhas(),
              (QStringList{"SELECT * FROM (", "SELECT 1 A FROM DUAL", ")", "/* Clausula WHERE */",
                           "WHERE \"A\" = '1' ", "/* Clausula ORDER BY */", "ORDER BY \"A\""}));
}
