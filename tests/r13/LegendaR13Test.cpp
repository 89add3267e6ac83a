// The legend's statement against the two-pass form it was rewritten from: the
// same text with every weighing fed to the window totals (no per-branch grouping
// first). Same rows, in the same order, for every filter and for the quirks the
// plants see today (two qualifications sharing a description, a qualification
// with equal totals in two branches, the side-A destination and address the
// legend reads where the main query reads the weighed side, products without
// quarter type, records without slaughter sequence, no parameters row).

#include "CenarioR13.h"
#include "ConsultasR13.h"
#include "InstrucoesR13.h"
#include "data/RotinasBanco.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <functional>

using baser13::Banco;
using baser13::Filtros;

namespace {

// Undoes the rewrite: the per-branch GROUP BY goes, and the window sums of the
// groups' counts and weights become the window counts and sums of the weighings.
QString duasPassagens(QString sql)
{
    static const QRegularExpression agrupa(QStringLiteral("\\n GROUP BY DA\\.CLASSIFICACAO_RASTREABILIDADE, [^\\n]*"));
    static const QRegularExpression soma(QStringLiteral("SUM\\(((COUNT|SUM)\\([^()]*\\))\\) OVER"));
    auto conta = [&](const QRegularExpression &re) {
        int n = 0;
        for (auto it = re.globalMatch(sql); it.hasNext(); it.next())
            ++n;
        return n;
    };
    // Four branches, four window totals each.
    EXPECT_EQ(conta(agrupa), 4);
    EXPECT_EQ(conta(soma), 16);
    sql.remove(agrupa);
    sql.replace(soma, QStringLiteral("\\1 OVER"));
    return sql;
}

QStringList linhas(data::DataSet ds)
{
    QStringList r;
    for (int i = 0; i < ds.recordCount(); ++i) {
        QStringList c;
        for (int j = 0; j < ds.fieldCount(); ++j)
            c << ds.value(i, j).toString();
        r << c.join(u'|');
    }
    return r;
}

// Line 8 on top of the common fixture: OPs 8000, 8100 and 8200 of the hindquarter,
// plate and forequarter families.
void insereQuirks(Banco &b)
{
    const QDate d = baser13::diaBase(), abate = d.addDays(-1);
    const QVariant nulo;
    auto dt = [](const QDate &dia, int h, int m) { return Banco::dia(QDateTime(dia, QTime(h, m))); };
    b.insere("VELTO_PEC.DESTINO_ABATE", {{"ID_DESTINO_ABATE", 13}, {"SIGLA", "UE2"}, {"DESCRICAO", "União Europeia"},
                                         {"CLASSIFICACAO_RASTREABILIDADE", "1"}, {"TIPO_DESTINO", "E"},
                                         {"MERCADO_INTERNO", 0}, {"PRIORIDADE", 4}, {"ATIVO", 1}});
    b.insere("VELTO_PEC.DESTINO_ABATE", {{"ID_DESTINO_ABATE", 14}, {"SIGLA", nulo}, {"DESCRICAO", "Sem sigla"},
                                         {"CLASSIFICACAO_RASTREABILIDADE", "4"}, {"TIPO_DESTINO", "E"},
                                         {"MERCADO_INTERNO", 0}, {"PRIORIDADE", 5}, {"ATIVO", 1}});
    b.insere("VELTO_PCP.LINHA_PRODUCAO", {{"ID_LINHA_PRODUCAO", 8}, {"CODIGO_EMPRESA", 1}, {"DESCRICAO", "Desossa 8"},
                                          {"ATIVA", 1}, {"TIPO_PROCESSO", "D"}});
    for (int familia = 1; familia <= 3; ++familia) {
        const int op = 8000 + 100 * (familia - 1);
        b.insere("VELTO_PCP.TABELA_PCP", {{"ID_TABELA_PCP", op}, {"CODIGO_EMPRESA", 1}, {"ID_LINHA_PRODUCAO", 8},
                                          {"ID_FAMILIA", familia}, {"DESCRICAO", "OP linha 8"},
                                          {"DATA_ABERTURA", Banco::dia(d)}});
        b.insere("VELTO_PCP.ORDEM_PRODUCAO", {{"ID_ORDEM_PRODUCAO", op}, {"ID_TABELA_PCP", op}, {"DATA", Banco::dia(d)}});
    }
    // A slaughter record, its entry lot, the quartering row when banda > 0, and
    // the weighing at hh:00 of the day.
    struct Registro {
        int id;
        QVariant seq, endereco, enderecoB, procedencia, finalA, finalB;
        int banda; // of the quartering row; 0: not quartered
        int op;
        double peso;
        int hora;
        QDate abate;
    };
    const Registro registros[] = {
        {81, 81, 100, nulo, 13, nulo, nulo, 1, 8000, 30, 14, abate},      // shares the description of 10
        {82, 82, 100, nulo, nulo, 10, 11, 0, 8000, 31, 15, abate},        // side B to 11 when by side
        {83, nulo, 100, nulo, nulo, nulo, nulo, 0, 8100, 32, 14, abate},  // no slaughter sequence
        {84, 84, 100, nulo, 14, nulo, nulo, 1, 8200, 30, 14, abate},      // the same totals quartered
        {85, 85, 100, nulo, 14, nulo, nulo, 0, 8200, 30, 15, abate},      // ... and unquartered
        {86, 86, nulo, nulo, nulo, nulo, nulo, 2, 8000, 33, 16, d},       // only the quartering row's address
        {87, 87, 200, 100, nulo, 11, 10, 2, 8100, 34, 16, d},             // side A in a sequestration chamber
    };
    for (const Registro &r : registros) {
        b.insere("VELTO_PEC.REGISTRO_ABATE",
                 {{"ID_REGISTRO_ABATE", r.id}, {"CODIGO_EMPRESA", 1}, {"DATA_ABATE", Banco::dia(r.abate)},
                  {"SEQUENCIA_ABATE", r.seq}, {"ID_LOTE_ABATE", 1}, {"ID_CARCACA_PESAGEM", 1},
                  {"ID_ENDERECO_ALMOXARIFADO", r.endereco}, {"ID_ENDERECO_ALMOXARIFADO_B", r.enderecoB},
                  {"PROCEDENCIA_FINAL", r.finalA}, {"PROCEDENCIA_FINAL_B", r.finalB}});
        b.insere("VELTO_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", r.id}, {"CODIGO_EMPRESA", 1},
                                            {"DATA_ABATE", Banco::dia(r.abate)}, {"PROCEDENCIA", r.procedencia}});
        if (r.banda > 0)
            b.insere("VELTO_PCP.QUARTEIO", {{"ID_QUARTEIO", r.id}, {"ID_REGISTRO_ABATE", r.id},
                                            {"ID_LOTE_ENTRADA", r.id}, {"BANDA", r.banda}, {"FORMA_PESAGEM", "U"},
                                            {"ID_ENDERECO_ALMOXARIFADO", 100}});
        b.insere("VELTO_PEC.PESAGEM_DESOSSA",
                 {{"ID_PESAGEM_DESOSSA", r.id}, {"CODIGO_EMPRESA", 1}, {"ID_ORDEM_PRODUCAO", r.op},
                  {"ID_REGISTRO_ABATE", r.id}, {"ID_LOTE_ENTRADA", r.id}, {"BANDA", r.banda == 0 ? 2 : r.banda},
                  {"PESO", r.peso}, {"DATA_MOVIMENTO", dt(d, r.hora, 0)}});
    }
    // Received quarters to qualification 10: products without quarter type, of
    // type 1, 3 and 5; the type-5 one in a sequestration chamber.
    b.insere("VELTO_VEN.RECEPCAO_PRODUTO",
             {{"ID_RECEPCAO_PRODUTO", 8}, {"CODIGO_EMPRESA", 1}, {"ID_ENTIDADE", 1}, {"ID_DESTINO_ABATE", 10}});
    const struct {
        int id;
        QVariant tipo;
        int endereco;
        double peso;
    } recebidos[] = {{88, nulo, 100, 20}, {89, 1, 100, 21}, {90, 3, 300, 22}, {91, 5, 200, 23}};
    for (const auto &r : recebidos) {
        b.insere("VELTO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", r.id}, {"CODIGO_PRODUTO", r.id},
                                       {"DESCRICAO", "Recebido"}, {"TIPO_PECA", r.tipo}});
        b.insere("VELTO_VEN.ITEM_RECEPCAO_PRODUTO",
                 {{"ID_ITEM_RECEPCAO_PRODUTO", r.id}, {"ID_RECEPCAO_PRODUTO", 8}, {"ID_RECEPCAO_ITEM_RASTREADO", 1}});
        b.insere("VELTO_PCP.LOTE_ENTRADA",
                 {{"ID_LOTE_ENTRADA", r.id}, {"CODIGO_EMPRESA", 1}, {"DATA_ABATE", Banco::dia(r.id == 91 ? d : abate)},
                  {"ID_ENDERECO_ALMOXARIFADO", r.endereco}, {"ID_ITEM_RECEPCAO_PRODUTO", r.id},
                  {"SEQUENCIAL_PRODUTO", r.id}});
        b.insere("VELTO_PCP.QUARTEIO", {{"ID_QUARTEIO", r.id}, {"ID_LOTE_ENTRADA", r.id}, {"BANDA", 1},
                                        {"FORMA_PESAGEM", "U"}, {"ID_ENDERECO_ALMOXARIFADO", 100}});
        b.insere("VELTO_PEC.PESAGEM_DESOSSA",
                 {{"ID_PESAGEM_DESOSSA", r.id}, {"CODIGO_EMPRESA", 1}, {"ID_ORDEM_PRODUCAO", 8000},
                  {"ID_LOTE_ENTRADA", r.id}, {"PESO", r.peso}, {"DATA_MOVIMENTO", dt(d, 17, 0)}});
    }
}

class LegendaR13 : public baser13::ComCenario {
protected:
    static void SetUpTestSuite()
    {
        ComCenario::SetUpTestSuite();
        insereQuirks(*banco);
    }
};

TEST_F(LegendaR13, MesmasLinhasQueAsDuasPassagens)
{
    const QString ref = duasPassagens(r13::InstrucaoLegenda());
    const QDate d = baser13::diaBase();
    struct Caso {
        const char *nome;
        std::function<void(Filtros &)> filtro;
        std::function<void(Banco &)> antes, depois;
    };
    auto nada = [](Banco &) {};
    const Caso casos[] = {
        {"tudo", [](Filtros &) {}, nada, nada},
        {"traseiro", [](Filtros &f) { f.referencia = 1; }, nada, nada},
        {"ponta de agulha", [](Filtros &f) { f.referencia = 2; }, nada, nada},
        {"dianteiro", [](Filtros &f) { f.referencia = 3; }, nada, nada},
        {"habilitação 10", [](Filtros &f) { f.destino = 10; }, nada, nada},
        {"habilitação 11", [](Filtros &f) { f.destino = 11; }, nada, nada},
        {"sem sequestro", [](Filtros &f) { f.sequestro = 0; }, nada, nada},
        {"desossa 14h a 15h",
         [d](Filtros &f) {
             f.filtraDesossa = 1;
             f.desossaInicial = QDateTime(d, QTime(14, 0));
             f.desossaFinal = QDateTime(d, QTime(15, 0));
         },
         nada, nada},
        {"abate do dia",
         [d](Filtros &f) {
             f.filtraAbate = 1;
             f.abate = f.abateFinal = d;
         },
         nada, nada},
        {"abate da véspera",
         [d](Filtros &f) {
             f.filtraAbate = 1;
             f.abate = f.abateFinal = d.addDays(-1);
         },
         nada, nada},
        {"ordens 8100 e 2000", [](Filtros &f) { f.filtraOP = 1; },
         [](Banco &) {
             LimpaClausulaIn(1);
             InsereClausulaIn(1, QVariant(qint32(8100)));
             InsereClausulaIn(1, QVariant(qint32(2000)));
         },
         [](Banco &) { LimpaClausulaIn(1); }},
        {"chave fora de 0 e 1", [](Filtros &f) { f.sequestro = 2; }, nada, nada},
        {"destino por banda", [](Filtros &) {},
         [](Banco &b) { b.executa("UPDATE VELTO_PEC__PARAMETROS SET UTILIZA_DESCLASSIFICACAO_BANDA = 1"); },
         [](Banco &b) { b.executa("UPDATE VELTO_PEC__PARAMETROS SET UTILIZA_DESCLASSIFICACAO_BANDA = 0"); }},
        {"destino por banda, só a habilitação 10", [](Filtros &f) { f.destino = 10; },
         [](Banco &b) { b.executa("UPDATE VELTO_PEC__PARAMETROS SET UTILIZA_DESCLASSIFICACAO_BANDA = 1"); },
         [](Banco &b) { b.executa("UPDATE VELTO_PEC__PARAMETROS SET UTILIZA_DESCLASSIFICACAO_BANDA = 0"); }},
        {"sem parâmetros da empresa", [](Filtros &) {},
         [](Banco &b) { b.executa("UPDATE VELTO_PEC__PARAMETROS SET CODIGO_EMPRESA = 99"); },
         [](Banco &b) { b.executa("UPDATE VELTO_PEC__PARAMETROS SET CODIGO_EMPRESA = 1"); }},
    };
    int comLinhas = 0;
    for (const Caso &c : casos) {
        c.antes(*banco);
        for (int linha = 1; linha <= 8; ++linha) {
            Filtros f;
            f.linha = linha;
            c.filtro(f);
            const QStringList esperado = linhas(baser13::legenda(ref, f));
            EXPECT_EQ(linhas(baser13::legenda(r13::InstrucaoLegenda(), f)), esperado)
                << c.nome << ", linha " << linha;
            comLinhas += esperado.isEmpty() ? 0 : 1;
        }
        c.depois(*banco);
    }
    // Most cases reach the legend; a table of empty answers would prove nothing.
    EXPECT_GT(comLinhas, 60);
}

// The quirks the fixture of line 8 is there for, as the reference answers them.
TEST_F(LegendaR13, Linha8MostraAsPeculiaridades)
{
    Filtros f;
    f.linha = 8;
    const QStringList r = linhas(baser13::legenda(r13::InstrucaoLegenda(), f));
    // Columns: traseiro, dianteiro, PA (counts), their weights, total weight,
    // total count, classification, destination.
    EXPECT_EQ(r, QStringList({
                     // equal totals quartered (84) and unquartered (85): one row
                     "0|1|0|0|30|0|30|1|4| - Sem sigla",
                     // 87: the record's side-A destination, whatever the side weighed
                     "0|0|1|0|0|34|34|1|2|CH - Chile",
                     // unquartered 82 and 83; 83 has no slaughter sequence: weighed, not counted
                     "1|0|0|31|0|32|63|1|1|UE - União Europeia",
                     // quartered 81 (UE2) and 86 (UE) share the description: both rows carry both
                     "2|0|0|63|0|0|63|2|1|UE - União Europeia",
                     // received: types null and 1 as hindquarters, 3, and 5 only in the total
                     "2|1|0|41|22|0|86|4|1|UE - União Europeia",
                     "2|0|0|63|0|0|63|2|1|UE2 - União Europeia",
                 }))
        << r.join('\n').toStdString();
}

} // namespace
