/*
 * Fills a database, through Banco, with one small fixed scenario that follows meat from carcass to
 * box. Reference tables come first, then production orders, carcasses, the lots cut from them and
 * their weighings, and last the boxes produced. Rows are tied together by plain numeric ids,
 * several of them computed from others, so changing one id means following it through the later
 * inserts. Besides the ordinary path, the scenario includes carcasses with missing identification,
 * a lot drawn from two companies, a traced reception and a returned box.
 */
#include "CenarioRastreio.h"

using baser13::Banco;

namespace cenariorastreio {

// Expects the ids used here to be free in the database. Parents such as companies, products and
// lines are inserted before the rows that point to them.
void insereCenario(Banco &b)
{
    // A default QVariant, which Qt treats as null. It lets the tables below state a missing value
    // in the same column where other rows have one.
    const QVariant nulo;
    // Dates in the scenario fall in March 2026, so a day number is enough; without a time it means
    // midnight. Banco::dia turns the result into the value stored.
    auto dia = [](int d, int h = 0, int m = 0) { return Banco::dia(QDateTime(QDate(2026, 3, d), QTime(h, m))); };

    b.insere("VELTO_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"SIF", "1234"}, {"CIDADE", "Campo Grande"}, {"UF", "MS"}});
    b.insere("VELTO_FIS.EMPRESA", {{"CODIGO_EMPRESA", 2}, {"SIF", "5678"}, {"CIDADE", "Cuiabá"}, {"UF", "MT"}});
    b.insere("VELTO_PCP.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"PREFIXO_RASTREABILIDADE", "BR"},
                                      {"SEPARADOR_RASTREABILIDADE", "-"}});
    b.insere("VELTO_PEC.DESTINO_ABATE", {{"ID_DESTINO_ABATE", 10}, {"SIGLA", "UE"}, {"DESCRICAO", "União Europeia"}});
    b.insere("VELTO_PEC.DESTINO_ABATE", {{"ID_DESTINO_ABATE", 12}, {"SIGLA", "MI"}, {"DESCRICAO", "Mercado Interno"}});
    b.insere("VELTO_FIS.PAIS", {{"ID_PAIS", 1}, {"SIGLA", "IT"}, {"DESCRICAO", "ITÁLIA"}});
    b.insere("VELTO_VEN.ENTIDADE", {{"ID_ENTIDADE", 1}, {"NOME", "Importadora Teste"}});
    b.insere("VELTO_VEN.ORDEM_VENDA", {{"ID_ORDEM_VENDA", 1}, {"CODIGO_EMPRESA", 1}, {"ID_ENTIDADE", 1},
                                       {"ID_DESTINO_ABATE", 10}, {"PAIS_DESTINO", 1}});
    b.insere("VELTO_MAT.CAMARA", {{"ID_CAMARA", 1}, {"CODIGO_EMPRESA", 1}, {"DESCRICAO", "Câmara 1"}});
    b.insere("VELTO_MAT.ENDERECO_ALMOXARIFADO", {{"ID_ENDERECO_ALMOXARIFADO", 1}, {"ID_CAMARA", 1}});
    // Sequential and code are the same number for each product, so the ids in later rows can be
    // read as product codes: 101 and 103 for quarters, 2001 and 3001 for what goes into boxes.
    for (auto [seq, codigo, descricao] : {std::tuple{101, 101, "TRASEIRO BOVINO"}, std::tuple{103, 103, "DIANTEIRO BOVINO"},
                                          std::tuple{2001, 2001, "PICANHA"}, std::tuple{3001, 3001, "ACEM"}})
        b.insere("VELTO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", seq}, {"CODIGO_PRODUTO", codigo}, {"DESCRICAO", descricao}});
    b.insere("VELTO_PCP.LINHA_PRODUCAO", {{"ID_LINHA_PRODUCAO", 1}, {"CODIGO_EMPRESA", 1}, {"DESCRICAO", "DESOSSA A"},
                                          {"TIPO_PROCESSO", "D"}, {"SIF", "1234"}, {"ATIVA", 1}});
    b.insere("VELTO_PCP.LINHA_PRODUCAO", {{"ID_LINHA_PRODUCAO", 4}, {"CODIGO_EMPRESA", 2}, {"DESCRICAO", "DESOSSA C2"},
                                          {"TIPO_PROCESSO", "D"}, {"ATIVA", 1}});
    for (auto [op, linha] : {std::pair{100, 1}, std::pair{200, 1}, std::pair{300, 1}, std::pair{500, 4}}) {
        b.insere("VELTO_PCP.TABELA_PCP", {{"ID_TABELA_PCP", op}, {"CODIGO_EMPRESA", linha == 4 ? 2 : 1},
                                          {"ID_LINHA_PRODUCAO", linha}, {"DESCRICAO", QStringLiteral("OP %1").arg(op)}});
        b.insere("VELTO_PCP.ORDEM_PRODUCAO", {{"ID_ORDEM_PRODUCAO", op * 10}, {"ID_TABELA_PCP", op}, {"DATA", dia(14)}});
    }

    b.insere("VELTO_PEC.DIA", {{"ID_DIA", 1}, {"NUMERO_DIA", "105000000000001"}});
    // Groups carcasses 1 and 2 and gives them destination 10, UE. The other carcasses have no lot
    // and so no destination by this route.
    b.insere("VELTO_PEC.LOTE_ABATE", {{"ID_LOTE_ABATE", 1}, {"CODIGO_EMPRESA", 1}, {"DATA_ABATE", dia(13)},
                                      {"ID_DESTINO_ABATE", 10}});
    // The last three fields are QVariant because they can be null. Carcass 1 has lot, DIA and ear
    // tag; 2 lacks the DIA; 3 has none of them; 4 and 5 have just the tag.
    struct Registro { int id, empresa, dia, sequencia; QVariant lote, idDia, brinco; };
    // Sequence 1 occurs three times: company 1 on the 13th, company 1 on the 14th and company 2 on
    // the 13th. It identifies a carcass only together with company and date.
    for (const Registro &r : {Registro{1, 1, 13, 1, 1, 1, "3000001"}, Registro{2, 1, 13, 2, 1, nulo, "3000002"},
                              Registro{3, 1, 14, 1, nulo, nulo, nulo}, Registro{4, 1, 12, 3, nulo, nulo, "3000004"},
                              Registro{5, 2, 13, 1, nulo, nulo, "5000005"}})
        b.insere("VELTO_PEC.REGISTRO_ABATE", {{"ID_REGISTRO_ABATE", r.id}, {"CODIGO_EMPRESA", r.empresa},
                                              {"DATA_ABATE", dia(r.dia)}, {"SEQUENCIA_ABATE", r.sequencia},
                                              {"ID_LOTE_ABATE", r.lote}, {"ID_DIA", r.idDia}, {"NUMERO_BRINCO", r.brinco}});

    // Quarters: a stock lot each, quartered from its carcass (the quartering row
    // names the same carcass as the weighing), then weighed into an order.
    struct Quarto { int pesagem, registro, banda, produto, op, dia, hora; double peso; };
    // Carcasses 1 and 2 are split between orders: carcass 1 goes to OPs 100 and 200, carcass 2 to
    // OPs 100 and 500. OP 500 also takes carcass 5, of company 2. Weighing 4 falls on the 15th,
    // the others on the 14th, so a filter by day cuts through OP 100.
    for (const Quarto &q : {Quarto{1, 4, 1, 101, 100, 14, 7, 100}, Quarto{2, 1, 1, 101, 100, 14, 7, 101},
                            Quarto{3, 2, 1, 101, 100, 14, 7, 102}, Quarto{4, 3, 1, 101, 100, 15, 7, 103},
                            Quarto{5, 1, 2, 103, 200, 14, 9, 80}, Quarto{6, 5, 2, 101, 500, 14, 9, 90},
                            Quarto{7, 2, 2, 101, 500, 14, 9, 91}}) {
        // Lots 701 to 707, also used as quartering ids. The range stays clear of 750 to 760 and of
        // the boxes from 901 on.
        const int lote = 700 + q.pesagem;
        b.insere("VELTO_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", lote}, {"CODIGO_EMPRESA", 1}, {"SEQUENCIAL_PRODUTO", q.produto},
                                            {"ID_ENDERECO_ALMOXARIFADO", 1}, {"ESPECIE_MOVIMENTO", "ENT"}, {"PESO", q.peso}});
        b.insere("VELTO_PCP.QUARTEIO", {{"ID_QUARTEIO", lote}, {"ID_REGISTRO_ABATE", q.registro}, {"ID_LOTE_ENTRADA", lote},
                                        {"BANDA", q.banda}, {"FORMA_PESAGEM", "U"}, {"PESO", q.peso}});
        // The weighing number doubles as the minute, which keeps the times distinct and in order:
        // weighing 2 is at 07:02, weighing 5 at 09:05.
        b.insere("VELTO_PEC.PESAGEM_DESOSSA", {{"ID_PESAGEM_DESOSSA", q.pesagem}, {"CODIGO_EMPRESA", 1},
                                               {"ID_ORDEM_PRODUCAO", q.op * 10}, {"ID_REGISTRO_ABATE", q.registro},
                                               {"ID_LOTE_ENTRADA", lote}, {"SEQUENCIAL_PRODUTO", q.produto},
                                               {"BANDA", q.banda}, {"PESO", q.peso},
                                               {"DATA_MOVIMENTO", dia(q.dia, q.hora, q.pesagem)}});
    }
    // A lot weighed whole: its quartering rows name a company-1 and a company-2 carcass.
    b.insere("VELTO_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", 750}, {"CODIGO_EMPRESA", 1}, {"SEQUENCIAL_PRODUTO", 103},
                                        {"ESPECIE_MOVIMENTO", "ENT"}, {"PESO", 150}});
    // The two halves of 75 add up to the lot's 150.
    b.insere("VELTO_PCP.QUARTEIO", {{"ID_QUARTEIO", 751}, {"ID_REGISTRO_ABATE", 2}, {"ID_LOTE_ENTRADA", 750}, {"BANDA", 1},
                                    {"FORMA_PESAGEM", "P"}, {"PESO", 75}});
    b.insere("VELTO_PCP.QUARTEIO", {{"ID_QUARTEIO", 752}, {"ID_REGISTRO_ABATE", 5}, {"ID_LOTE_ENTRADA", 750}, {"BANDA", 1},
                                    {"FORMA_PESAGEM", "P"}, {"PESO", 75}});
    // No carcass and no BANDA on this weighing, so its origin can be reached only through the
    // lot's quartering rows, which lead to carcasses 2 and 5. Order 1000 makes it part of OP 100.
    b.insere("VELTO_PEC.PESAGEM_DESOSSA", {{"ID_PESAGEM_DESOSSA", 8}, {"CODIGO_EMPRESA", 1}, {"ID_ORDEM_PRODUCAO", 1000},
                                           {"ID_LOTE_ENTRADA", 750}, {"SEQUENCIAL_PRODUTO", 103}, {"PESO", 150},
                                           {"DATA_MOVIMENTO", dia(14, 8)}});
    // A traced reception weighed into OP 300.
    b.insere("VELTO_VEN.RECEPCAO_PRODUTO", {{"ID_RECEPCAO_PRODUTO", 1}, {"CODIGO_EMPRESA", 1}, {"ID_DESTINO_ABATE", 10},
                                            {"NOTA_FISCAL", "NF 1"}});
    // The slaughter data of received meat sits here, as there is no carcass row for it. From lot
    // 760 the path runs through the reception item to this row.
    b.insere("VELTO_PCP.RECEPCAO_ITEM_RASTREADO", {{"ID_RECEPCAO_ITEM_RASTREADO", 1}, {"ID_RECEPCAO_PRODUTO", 1},
                                                   {"SIF", "3310"}, {"SEQUENCIA_ABATE", 7}, {"DIA", "105999999999999"},
                                                   {"DATA_ABATE", dia(12)}});
    b.insere("VELTO_VEN.ITEM_RECEPCAO_PRODUTO", {{"ID_ITEM_RECEPCAO_PRODUTO", 1}, {"ID_RECEPCAO_PRODUTO", 1},
                                                 {"ID_RECEPCAO_ITEM_RASTREADO", 1}, {"SEQUENCIAL_PRODUTO", 101},
                                                 {"SIF", "3310"}, {"PESO", 80}});
    b.insere("VELTO_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", 760}, {"CODIGO_EMPRESA", 1}, {"SEQUENCIAL_PRODUTO", 101},
                                        {"ID_ITEM_RECEPCAO_PRODUTO", 1}, {"ESPECIE_MOVIMENTO", "ENT"}, {"PESO", 80}});
    // Order 3000 is OP 300, whose single input is this lot of 80. It names no carcass either.
    b.insere("VELTO_PEC.PESAGEM_DESOSSA", {{"ID_PESAGEM_DESOSSA", 9}, {"CODIGO_EMPRESA", 1}, {"ID_ORDEM_PRODUCAO", 3000},
                                           {"ID_LOTE_ENTRADA", 760}, {"SEQUENCIAL_PRODUTO", 101}, {"PESO", 80},
                                           {"DATA_MOVIMENTO", dia(14, 10)}});

    // Items and boxes (output lots, one box each).
    struct Item { int id, op, produto; QVariant ordem, codigo; };
    // Only item 1001 has a sales order and a tracing code; the null ones cover the case without
    // them. OP 100 has both kinds.
    for (const Item &i : {Item{1001, 100, 2001, 1, "1234130326"}, Item{1002, 100, 2001, nulo, nulo},
                          Item{2001, 200, 3001, nulo, nulo}, Item{3001, 300, 2001, nulo, nulo},
                          Item{5001, 500, 2001, nulo, nulo}})
        b.insere("VELTO_PCP.ITEM_TABELA_PCP", {{"ID_ITEM_TABELA_PCP", i.id}, {"ID_TABELA_PCP", i.op},
                                               {"CODIGO_EMPRESA", i.op == 500 ? 2 : 1}, {"SEQUENCIAL_PRODUTO", i.produto},
                                               {"ID_ORDEM_VENDA", i.ordem}, {"DATA_ABATE", dia(13)},
                                               {"RASTREABILIDADE", i.codigo}});
    struct Caixa { int lote, op, item, produto, dia; double peso; bool devolvida; };
    // OP 100 has boxes on two days, 20 on the 14th and 21 on the 15th, plus 22 returned on the
    // 15th: 63 with the return, 41 without. OP 300 has two boxes, 60 + 40 = 100. Only box 903 gets
    // a return item id and the DEV movement; the others are PRO with a null there.
    for (const Caixa &c : {Caixa{901, 100, 1001, 2001, 14, 20, false}, Caixa{902, 100, 1002, 2001, 15, 21, false},
                           Caixa{903, 100, 1002, 2001, 15, 22, true}, Caixa{911, 200, 2001, 3001, 14, 30, false},
                           Caixa{921, 300, 3001, 2001, 14, 60, false}, Caixa{922, 300, 3001, 2001, 14, 40, false},
                           Caixa{931, 500, 5001, 2001, 14, 50, false}})
        b.insere("VELTO_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", c.lote}, {"CODIGO_EMPRESA", c.op == 500 ? 2 : 1},
                                            {"ID_LINHA_PRODUCAO", c.op == 500 ? 4 : 1}, {"ID_TABELA_PCP", c.op},
                                            {"ID_ITEM_TABELA_PCP", c.item}, {"SEQUENCIAL_PRODUTO", c.produto},
                                            {"ID_ENDERECO_ALMOXARIFADO", 1},
                                            {"ID_ITEM_LOTE_DEVOLUCAO", c.devolvida ? QVariant(1) : nulo},
                                            {"ESPECIE_MOVIMENTO", c.devolvida ? "DEV" : "PRO"}, {"QUANTIDADE", 4},
                                            {"PESO", c.peso}, {"DATA_ABATE", dia(13)}, {"DATA_PRODUCAO", dia(c.dia)}});
}

} // namespace cenariorastreio
