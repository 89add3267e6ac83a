// The statements of R13 on a small fixture: the four branches of the main query
// with their columns, the legend's levels, the filters and switches, the order,
// and the window's lists and searches.

#include "CenarioR13.h"
#include "ConsultasR13.h"
#include "InstrucoesR13.h"
#include "data/Global_Library.h"
#include "data/Query.h"
#include "data/RotinasBanco.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <map>

using baser13::Banco;

namespace {

using baser13::Filtros;
using baser13::relatorio;

class InstrucoesR13 : public baser13::ComCenario {
protected:
    // Pairs the shared helper with R13's own legend statement, so a test passes the same Filtros
    // to relatorio and to legenda and can compare the two.
    static data::DataSet legenda(const Filtros &f) { return baser13::legenda(r13::InstrucaoLegenda(), f); }

    // A missing column records a non-fatal failure and yields a null QVariant. A test that expects
    // a null therefore still fails when the column itself is gone.
    static QVariant v(data::DataSet &ds, int row, const char *col)
    {
        const int c = ds.indexOf(QString::fromLatin1(col));
        EXPECT_GE(c, 0) << col;
        return c < 0 ? QVariant() : ds.value(row, c);
    }
    static QList<double> coluna(data::DataSet &ds, const char *col)
    {
        QList<double> r;
        for (int i = 0; i < ds.recordCount(); ++i)
            r << v(ds, i, col).toDouble();
        return r;
    }

};

TEST_F(InstrucoesR13, QuatroRamosComTodasAsColunas)
{
    data::DataSet ds = relatorio(Filtros{});
    QStringList colunas;
    for (const data::FieldDef &f : ds.fieldDefs())
        colunas << f.name.toUpper();
    // The list is compared in order, so moving a column in the select fails here too. Names were
    // put in upper case first, which leaves the case used by the driver out of the comparison.
    EXPECT_EQ(colunas, QStringList({"DATA_ENTRADA", "DESCRICAO", "OP", "OP_DESCRICAO", "LINHA_PRODUCAO_OP", "SIF",
                                    "REFERENCIA_RASTREABILIDADE", "DATA_ABATE", "SEQUENCIA_ABATE", "BANDA",
                                    "ID_ENDERECO_ALMOXARIFADO", "CAMARA", "DESCRICAO_CAMARA", "LOTE", "NUMERO_DIA",
                                    "PESO", "CLASSIFICACAO_RASTREABILIDADE", "DESTINO", "ID_LINHA_PRODUCAO",
                                    "LINHA_PRODUCAO", "TOTAL_ABATIDO", "USUARIO", "ID_LOTE_ENTRADA", "CODIGO_SIF",
                                    "STATUS", "HORARIO_DESOSSA", "DATA_MOVIMENTO", "CLASSIFICACAO_CHILE_A",
                                    "CLASSIFICACAO_CHILE_B", "ORDEM"}));

    // Branch C (order 0) first, then A and B by sequence, then D (its SIF 999
    // sorts after the company's 1234); C and D one row per side.
    ASSERT_EQ(ds.recordCount(), 6);
    // The same six weights add up to 70 + 70 + 50.5 + 60.25 + 80 + 80 = 410.75, the total that the
    // window's tests expect on the printed page.
    EXPECT_EQ(coluna(ds, "PESO"), QList<double>({70, 70, 50.5, 60.25, 80, 80}));
    const char *bandas[] = {"A", "B", "A", "B", "A", "B"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(v(ds, i, "BANDA").toString(), bandas[i]) << i;

    // Branch A: every column of a quartered weighing.
    const int a = 2;
    EXPECT_EQ(v(ds, a, "DATA_ENTRADA").toDateTime(), baser13::diaBase().startOfDay());
    EXPECT_EQ(v(ds, a, "DESCRICAO").toString(), "TRASEIRO");
    EXPECT_EQ(v(ds, a, "OP").toInt(), 1000);
    // The OP description carries the slaughter date, which is the day before diaBase (10/03/2026).
    // It must agree with DATA_ABATE, checked a few lines below.
    EXPECT_EQ(v(ds, a, "OP_DESCRICAO").toString(), "1000 OP linha 1 - Abate: 09/03/2026");
    EXPECT_EQ(v(ds, a, "LINHA_PRODUCAO_OP").toString(), "(1) Desossa 1");
    EXPECT_EQ(v(ds, a, "LINHA_PRODUCAO").toString(), "(1) Desossa 1");
    EXPECT_EQ(v(ds, a, "SIF").toString(), "Serviço de Inspeção Federal - 1234 - Campo Grande-MS");
    EXPECT_EQ(v(ds, a, "REFERENCIA_RASTREABILIDADE").toInt(), 1);
    EXPECT_EQ(v(ds, a, "DATA_ABATE").toDateTime(), baser13::diaBase().addDays(-1).startOfDay());
    EXPECT_EQ(v(ds, a, "SEQUENCIA_ABATE").toInt(), 11);
    EXPECT_EQ(v(ds, a, "ID_ENDERECO_ALMOXARIFADO").toInt(), 100);
    EXPECT_EQ(v(ds, a, "CAMARA").toInt(), 5);
    EXPECT_EQ(v(ds, a, "DESCRICAO_CAMARA").toString(), "5 - Resfriamento");
    EXPECT_EQ(v(ds, a, "LOTE").toInt(), 7);
    EXPECT_EQ(v(ds, a, "NUMERO_DIA").toString(), "105001234");
    EXPECT_EQ(v(ds, a, "CLASSIFICACAO_RASTREABILIDADE").toString(), "1");
    EXPECT_EQ(v(ds, a, "DESTINO").toString(), "UE");
    EXPECT_EQ(v(ds, a, "ID_LINHA_PRODUCAO").toInt(), 1);
    EXPECT_EQ(v(ds, a, "USUARIO").toString(), "TESTE");
    // Null for a quartered weighing, while the rows of branches C and D carry a receipt lot, 13
    // and 14.
    EXPECT_TRUE(v(ds, a, "ID_LOTE_ENTRADA").isNull());
    EXPECT_EQ(v(ds, a, "CODIGO_SIF").toString(), "1234");
    EXPECT_EQ(v(ds, a, "STATUS").toString(), "UE");
    EXPECT_EQ(v(ds, a, "HORARIO_DESOSSA").toString(), "08:00:00");
    // The same moment as HORARIO_DESOSSA: one column gives the time as text, the other the full
    // date and time.
    EXPECT_EQ(v(ds, a, "DATA_MOVIMENTO").toDateTime(), QDateTime(baser13::diaBase(), QTime(8, 0)));
    // With the default ordering ORDEM repeats the slaughter sequence, here 11. The test on
    // deboning time shows the other value it can take.
    EXPECT_EQ(v(ds, a, "ORDEM").toInt(), 11);

    // Branch B: the weighing's own side.
    EXPECT_EQ(v(ds, 3, "SEQUENCIA_ABATE").toInt(), 12);
    EXPECT_EQ(v(ds, 3, "BANDA").toString(), "B");
    EXPECT_EQ(v(ds, 3, "DESTINO").toString(), "UE");

    // Branch C: no slaughter record, the domestic-market qualification, the lot.
    for (int c : {0, 1}) {
        EXPECT_TRUE(v(ds, c, "SEQUENCIA_ABATE").isNull());
        EXPECT_TRUE(v(ds, c, "LOTE").isNull());
        EXPECT_TRUE(v(ds, c, "NUMERO_DIA").isNull());
        EXPECT_TRUE(v(ds, c, "CAMARA").isNull());
        EXPECT_EQ(v(ds, c, "DESTINO").toString(), "MI");
        EXPECT_EQ(v(ds, c, "ID_LOTE_ENTRADA").toInt(), 13);
        // The sequence is null but ORDEM is 0, and that puts these rows ahead of sequence 11
        // instead of leaving their place to the database's treatment of nulls.
        EXPECT_EQ(v(ds, c, "ORDEM").toInt(), 0);
        EXPECT_EQ(v(ds, c, "DESCRICAO").toString(), "TRASEIRO");
    }

    // Branch D: the traced item's data and the product's quarter type (4 -> 1).
    for (int d : {4, 5}) {
        EXPECT_EQ(v(ds, d, "DESCRICAO").toString(), "TRASEIRO");
        EXPECT_EQ(v(ds, d, "REFERENCIA_RASTREABILIDADE").toInt(), 1);
        EXPECT_EQ(v(ds, d, "SEQUENCIA_ABATE").toInt(), 33);
        EXPECT_EQ(v(ds, d, "LOTE").toInt(), 4);
        EXPECT_EQ(v(ds, d, "NUMERO_DIA").toString(), "D77");
        EXPECT_EQ(v(ds, d, "CODIGO_SIF").toString(), "999");
        EXPECT_EQ(v(ds, d, "DESTINO").toString(), "CH");
        EXPECT_EQ(v(ds, d, "ID_LOTE_ENTRADA").toInt(), 14);
    }
}

TEST_F(InstrucoesR13, TipoDeQuarto)
{
    // A product of TIPO_PECA 4 counts as hindquarter; nothing of line 1 is plate
    // or forequarter.
    const std::map<int, int> linhasPorTipo = {{0, 6}, {1, 6}, {2, 0}, {3, 0}};
    for (auto [tipo, linhas] : linhasPorTipo) {
        Filtros f;
        f.referencia = tipo;
        EXPECT_EQ(relatorio(f).recordCount(), linhas) << "tipo " << tipo;
    }
    // A family without quarter type passes only with type 0; its null
    // description sorts last, as on Oracle.
    Filtros f;
    f.linha = 7;
    data::DataSet ambos = relatorio(f);
    // The 71 kg row is the one without description: it is present with type 0, in last place, and
    // gone once type 1 is asked below.
    EXPECT_EQ(coluna(ambos, "PESO"), QList<double>({72, 71}));
    EXPECT_TRUE(v(ambos, 1, "DESCRICAO").isNull());
    f.referencia = 1;
    data::DataSet so = relatorio(f);
    EXPECT_EQ(coluna(so, "PESO"), QList<double>({72}));
}

// The dash between the qualification and the Chile part stays when nothing follows it, so the
// first row reads "UE-" and not "UE". The second row has a Chile part and reads "UE-C2".
TEST_F(InstrucoesR13, ChileSoNoLadoBDaUmTracoSozinho)
{
    Filtros f;
    f.linha = 3;
    data::DataSet ds = relatorio(f);
    ASSERT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(v(ds, 0, "DESTINO").toString(), "UE-");
    EXPECT_EQ(v(ds, 1, "DESTINO").toString(), "UE-C2");
}

TEST_F(InstrucoesR13, SequestroMantemQuartosSemCamara)
{
    Filtros f;
    f.linha = 4;
    f.sequestro = 1;
    data::DataSet todos = relatorio(f);
    EXPECT_EQ(coluna(todos, "SEQUENCIA_ABATE"), QList<double>({1, 2, 3}));
    f.sequestro = 0;
    data::DataSet fora = relatorio(f);
    EXPECT_EQ(coluna(fora, "SEQUENCIA_ABATE"), QList<double>({2, 3}));
    // f still has the switch at 0, so the legend has to count the same two quarters that the
    // report has just listed.
    data::DataSet leg = legenda(f);
    ASSERT_EQ(leg.recordCount(), 1);
    EXPECT_EQ(v(leg, 0, "QUANTIDADE_CLASSIFICACAO").toInt(), 2);
}

TEST_F(InstrucoesR13, FaixaDeAbateDeUmDiaVaiAte235959)
{
    const QDate abate = baser13::diaBase().addDays(-1);
    struct Caso {
        QDate inicio, fim;
        QList<double> pesos;
    } casos[] = {
        {abate, abate, {51}},
        {abate, baser13::diaBase(), {51, 52}},
        {baser13::diaBase(), baser13::diaBase(), {52}},
        {baser13::diaBase(), abate, {}},
    };
    for (const Caso &c : casos) {
        Filtros f;
        f.linha = 5;
        f.filtraAbate = 1;
        f.abate = c.inicio;
        f.abateFinal = c.fim;
        data::DataSet ds = relatorio(f);
        EXPECT_EQ(coluna(ds, "PESO"), c.pesos) << c.inicio.toString().toStdString();
    }
}

// The range 08:10 to 08:20 leaves out the 50.5 kg side, deboned at 08:00, and the two 80 kg rows.
// The three rows that remain keep their usual order.
TEST_F(InstrucoesR13, FaixaDeDesossaIncluiAsDuasPontas)
{
    Filtros f;
    f.filtraDesossa = 1;
    f.desossaInicial = QDateTime(baser13::diaBase(), QTime(8, 10));
    f.desossaFinal = QDateTime(baser13::diaBase(), QTime(8, 20));
    data::DataSet ds = relatorio(f);
    EXPECT_EQ(coluna(ds, "PESO"), QList<double>({70, 70, 60.25}));
}

TEST_F(InstrucoesR13, OrdemPeloHorarioDaDesossaLeDiaMesAno)
{
    Filtros f;
    f.linha = 6;
    data::DataSet porSequencia = relatorio(f);
    // By slaughter sequence the 61 kg row comes first; the switch to ordenacao 1 below turns the
    // pair round.
    EXPECT_EQ(coluna(porSequencia, "PESO"), QList<double>({61, 62}));
    f.ordenacao = 1;
    data::DataSet porHorario = relatorio(f);
    // 01/02 00:10 reads 1022026001000, before 31/01 23:50 (31012026235000).
    EXPECT_EQ(coluna(porHorario, "PESO"), QList<double>({62, 61}));
    // Read as a double because the value does not fit in 32 bits. The day's leading zero is lost
    // when the text becomes a number, so 01/02 has 13 digits and sorts before 31/01 with 14,
    // although it is the later date.
    EXPECT_EQ(v(porHorario, 0, "ORDEM").toDouble(), 1022026001000.0);
}

// The switches are compared with exactly 0 and 1 in the statements, so 2 or -1 satisfies neither
// side and the result is empty. Code that binds a switch must therefore pass 0 or 1, not just a
// nonzero value for "on".
TEST_F(InstrucoesR13, ChaveForaDeZeroOuUmExcluiTudo)
{
    const std::vector<std::function<void(Filtros &)>> casos = {
        [](Filtros &f) { f.sequestro = 2; },
        [](Filtros &f) { f.filtraDesossa = 2; },
        [](Filtros &f) { f.filtraAbate = 2; },
        [](Filtros &f) { f.filtraOP = 2; },
        [](Filtros &f) { f.sequestro = -1; },
    };
    for (size_t i = 0; i < casos.size(); ++i) {
        // A fresh Filtros per case, so that one bad switch at a time is responsible for the empty
        // result, in the report and in the legend alike.
        Filtros f;
        casos[i](f);
        EXPECT_EQ(relatorio(f).recordCount(), 0) << "caso " << i;
        EXPECT_EQ(legenda(f).recordCount(), 0) << "caso " << i;
    }
}

TEST_F(InstrucoesR13, FiltroDeOrdensPelaChave1)
{
    // The order list lives in a database table under key 1, not in the statement, so it has to be
    // emptied before use and again at the end; otherwise rows of another run would take part in
    // the filter.
    LimpaClausulaIn(1);
    InsereClausulaIn(1, QVariant(qint32(2000)));
    InsereClausulaIn(1, QVariant(qint32(2000)));
    Filtros f;
    f.linha = 2;
    f.filtraOP = 1;
    EXPECT_EQ(relatorio(f).recordCount(), 2);
    f.linha = 1;
    EXPECT_EQ(relatorio(f).recordCount(), 0);
    f.filtraOP = 0;
    EXPECT_EQ(relatorio(f).recordCount(), 6);
    LimpaClausulaIn(1);
}

TEST_F(InstrucoesR13, LegendaUmaLinhaPorRamo)
{
    // Quartered and unquartered weighings of one qualification: two rows, each
    // with its own branch's totals.
    Filtros f;
    f.linha = 2;
    data::DataSet dois = legenda(f);
    ASSERT_EQ(dois.recordCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(v(dois, i, "DESCRICAO_DESTINO").toString(), "UE - União Europeia");
        EXPECT_EQ(v(dois, i, "QUANTIDADE_TRASEIRO").toInt(), 1);
        EXPECT_EQ(v(dois, i, "QUANTIDADE_CLASSIFICACAO").toInt(), 1);
        EXPECT_EQ(v(dois, i, "QUANTIDADE_DIANTEIRO").toInt(), 0);
        EXPECT_EQ(v(dois, i, "PESO_PA").toDouble(), 0);
    }
    // Both rows have the same description, so their order is not fixed by it. Sorting the weights
    // lets the test accept either order.
    QList<double> pesos = {v(dois, 0, "PESO_CLASSIFICACAO").toDouble(), v(dois, 1, "PESO_CLASSIFICACAO").toDouble()};
    std::sort(pesos.begin(), pesos.end());
    EXPECT_EQ(pesos, QList<double>({100, 110}));

    // Line 1: the received quarters (two quartering rows) as hindquarters under
    // their receipt's qualification, the lot-weighed lot absent.
    f.linha = 1;
    data::DataSet um = legenda(f);
    QStringList columns;
    for (const data::FieldDef &d : um.fieldDefs())
        columns << d.name.toUpper();
    EXPECT_EQ(columns, QStringList({"QUANTIDADE_TRASEIRO", "QUANTIDADE_DIANTEIRO", "QUANTIDADE_PA", "PESO_TRASEIRO",
                                    "PESO_DIANTEIRO", "PESO_PA", "PESO_CLASSIFICACAO", "QUANTIDADE_CLASSIFICACAO",
                                    "CLASSIFICACAO_RASTREABILIDADE", "DESCRICAO_DESTINO"}));
    ASSERT_EQ(um.recordCount(), 3);
    EXPECT_EQ(v(um, 0, "DESCRICAO_DESTINO").toString(), "CH - Chile");
    EXPECT_EQ(v(um, 0, "QUANTIDADE_TRASEIRO").toInt(), 2);
    // Two received quarters of 80 kg each, 80 + 80 = 160, both counted as hindquarters.
    EXPECT_EQ(v(um, 0, "PESO_TRASEIRO").toDouble(), 160);
    EXPECT_EQ(v(um, 0, "QUANTIDADE_CLASSIFICACAO").toInt(), 2);
    EXPECT_EQ(v(um, 1, "DESCRICAO_DESTINO").toString(), "UE - União Europeia");
    EXPECT_EQ(v(um, 2, "DESCRICAO_DESTINO").toString(), "UE - União Europeia");

    // A family without quarter type never counts, whatever the type asked.
    f.linha = 7;
    data::DataSet sete = legenda(f);
    ASSERT_EQ(sete.recordCount(), 1);
    // The report with type 0 also shows the 71 kg row of this line, so here the legend's total is
    // smaller than the report's by design.
    EXPECT_EQ(v(sete, 0, "PESO_CLASSIFICACAO").toDouble(), 72);
}

// Runs the statements behind the window's line list, its family and qualification lookups and its
// OP search directly, without a window. Columns are read by the names or positions that the
// window's code would depend on, so a renamed alias fails here.
TEST_F(InstrucoesR13, ListasEPesquisasDaJanela)
{
    data::Query linhas(ConexaoPrincipal());
    linhas.setSql(r13::InstrucaoLinhaProducao());
    EXPECT_TRUE(linhas.text().startsWith("select /*PRG#8429*/ *"));
    linhas.open();
    ASSERT_EQ(linhas.recordCount(), 7);
    EXPECT_EQ(linhas.fieldByName("DESCRICAO").asString(), "Desossa 1");
    EXPECT_EQ(linhas.fieldByName("CAMPO_ORDEM").asInteger(), 1);
    EXPECT_EQ(linhas.fieldByName("CODIGO_EMPRESA").asInteger(), 1);

    data::Query familias(ConexaoPrincipal());
    familias.setSql(r13::InstrucaoFamilia());
    familias.open();
    QStringList f;
    for (familias.first(); !familias.eof(); familias.next())
        f << familias.field(0).asString() + " " + familias.fieldByName("Descrição").asString();
    // The "<Todas>" entry with code 0 comes first, ahead of the families in code order. Code 0 is
    // also what the window shows when no family is chosen.
    EXPECT_EQ(f, QStringList({"0 <Todas>", "101 Traseiro Especial", "102 Ponta de Agulha", "103 Dianteiro"}));

    data::Query hab(ConexaoPrincipal());
    hab.setSql(r13::InstrucaoPesquisaHabilitacao());
    hab.open();
    QStringList h;
    for (hab.first(); !hab.eof(); hab.next())
        h << hab.field(0).asString() + " " + hab.field(1).asString();
    // Sorted here, so the test fixes the contents of the list and not the order in which the
    // statement returns it.
    h.sort();
    EXPECT_EQ(h, QStringList({"0 < Todos >", "10 UE - União Europeia", "11 CH - Chile", "12 MI - Mercado Interno"}));

    // OP search: a day window covers the whole day; OP 6000 weighed in February.
    auto ops = [](const QDate &inicio, const QDate &fim) {
        data::Query q(ConexaoPrincipal());
        q.setSql(r13::InstrucaoPesquisaOrdemProducao(inicio, fim));
        q.open();
        QList<int> r;
        for (q.first(); !q.eof(); q.next())
            r << q.fieldByName("Ordem Produção").asInteger();
        EXPECT_EQ(q.field(0).asInteger(), 0); // SEL
        return r;
    };
    const QDate d = baser13::diaBase();
    // OP 6000 is missing on the base day, which shows that the window really restricts the search.
    EXPECT_EQ(ops(d, d), QList<int>({1000, 2000, 3000, 4000, 5000, 7000, 7100}));
    // OP 6000 is found from both sides of the month's turn: by the window of 1 February alone and
    // by the one that ends on 31 January.
    EXPECT_EQ(ops(QDate(2026, 2, 1), QDate(2026, 2, 1)), QList<int>({6000}));
    EXPECT_EQ(ops(QDate(2026, 1, 30), QDate(2026, 1, 31)), QList<int>({6000}));
}

// The OP search lists only the production orders of the companies the user may use
// (the fixture's user may use company 1 only).
TEST_F(InstrucoesR13, PesquisaDeOPSoDasEmpresasPermitidas)
{
    const QDate d = baser13::diaBase();
    // A complete chain for company 2 on the searched day: company, line, table, order and
    // weighing. With the data complete, the user's missing permission is what keeps the order out
    // of the list.
    banco->insere("VELTO_FIS.EMPRESA", {{"CODIGO_EMPRESA", 2}, {"RAZAO_SOCIAL", "Outra Empresa"}});
    banco->insere("VELTO_PCP.LINHA_PRODUCAO", {{"ID_LINHA_PRODUCAO", 20}, {"CODIGO_EMPRESA", 2},
                                               {"DESCRICAO", "Desossa da outra"}, {"ATIVA", 1}, {"TIPO_PROCESSO", "D"}});
    banco->insere("VELTO_PCP.TABELA_PCP", {{"ID_TABELA_PCP", 20000}, {"CODIGO_EMPRESA", 2}, {"ID_LINHA_PRODUCAO", 20},
                                           {"ID_FAMILIA", 1}, {"DESCRICAO", "OP sigilosa"},
                                           {"DATA_ABERTURA", baser13::Banco::dia(d)}});
    banco->insere("VELTO_PCP.ORDEM_PRODUCAO",
                  {{"ID_ORDEM_PRODUCAO", 20000}, {"ID_TABELA_PCP", 20000}, {"DATA", baser13::Banco::dia(d)}});
    banco->insere("VELTO_PEC.PESAGEM_DESOSSA",
                  {{"ID_PESAGEM_DESOSSA", 20000}, {"CODIGO_EMPRESA", 2}, {"ID_ORDEM_PRODUCAO", 20000}, {"BANDA", 1},
                   {"PESO", 50.0}, {"DATA_MOVIMENTO", baser13::Banco::dia(QDateTime(d, QTime(10, 0)))}});
    // Opens a new query at each call, so the checks before and after the permission is granted run
    // the same statement on the current data.
    auto ops = [&] {
        data::Query q(ConexaoPrincipal());
        q.setSql(r13::InstrucaoPesquisaOrdemProducao(d, d));
        q.open();
        QStringList r;
        for (q.first(); !q.eof(); q.next())
            r << q.fieldByName("Ordem Produção").asString() + " " + q.fieldByName("Descrição").asString();
        return r;
    };
    EXPECT_FALSE(ops().join('|').contains("20000")) << ops().join('|').toStdString();
    // The seven orders that the plain search finds for this day, so the extra company neither adds
    // nor hides anything.
    EXPECT_EQ(ops().size(), 7);
    // Once the user may use company 2, its OP is listed (once).
    banco->executa("INSERT INTO VELTO__USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('TESTE', 2)");
    // filter keeps the entries that contain the text, so a size of 1 proves both that the order
    // appears and that the joins do not repeat it.
    EXPECT_EQ(ops().filter("20000 OP sigilosa").size(), 1) << ops().join('|').toStdString();
    // Undoes the inserts from child to parent, so the scenario is left as it was. The checks above
    // are EXPECT and not ASSERT, so this cleanup runs even when one fails. Raw SQL uses a double
    // underscore where insere takes a dot between schema and table.
    banco->executa("DELETE FROM VELTO__USUARIO_EMPRESA WHERE CODIGO_EMPRESA = 2");
    banco->executa("DELETE FROM VELTO_PEC__PESAGEM_DESOSSA WHERE ID_PESAGEM_DESOSSA = 20000");
    banco->executa("DELETE FROM VELTO_PCP__ORDEM_PRODUCAO WHERE ID_ORDEM_PRODUCAO = 20000");
    banco->executa("DELETE FROM VELTO_PCP__TABELA_PCP WHERE ID_TABELA_PCP = 20000");
    banco->executa("DELETE FROM VELTO_PCP__LINHA_PRODUCAO WHERE ID_LINHA_PRODUCAO = 20");
    banco->executa("DELETE FROM VELTO_FIS__EMPRESA WHERE CODIGO_EMPRESA = 2");
}

TEST_F(InstrucoesR13, DataDeEmissaoPorEmpresa)
{
    // Returns a null QVariant both for no row and for a row with a null value, so a caller cannot
    // tell the two apart. The value is per company: 1 for company 1, nothing for company 2.
    auto chave = [](double empresa) {
        data::Query q(ConexaoPrincipal());
        q.setSql(r13::InstrucaoDataEmissao());
        q.param("codigo_empresa").setFloat(empresa);
        q.open();
        return q.isEmpty() ? QVariant() : q.field(0).value();
    };
    EXPECT_EQ(chave(1).toInt(), 1);
    EXPECT_TRUE(chave(2).isNull());
}

} // namespace
