#include "CenarioR20.h"

using baser13::Banco;

namespace cenarior20 {

QDate diaR20() { return QDate(2026, 3, 10); }

void insereCenario(Banco &b)
{
    const QDate d = diaR20();
    const QVariant nulo;
    auto dia = [](const QDate &x) { return Banco::dia(x); };

    b.insere("VELTO_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "Frigorífico Teste"}, {"SIF", "1234"},
                                   {"CIDADE", "Campo Grande"}, {"UF", "MS"}});
    b.insere("VELTO_FIS.EMPRESA", {{"CODIGO_EMPRESA", 2}, {"SIF", "5678"}, {"CIDADE", "Cuiabá"}, {"UF", "MT"}});
    b.insere("VELTO_FIS.EMPRESA", {{"CODIGO_EMPRESA", 3}, {"SIF", "3310"}, {"CIDADE", "Dourados"}, {"UF", "MS"}});
    b.insere("VELTO_PEC.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"UTILIZA_DESCLASSIFICACAO_BANDA", 0},
                                      {"DATA_EMISSAO_RELATORIO", 1}});
    b.insere("VELTO_PCP.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"PREFIXO_RASTREABILIDADE", "BR"},
                                      {"SEPARADOR_RASTREABILIDADE", "-"}});
    struct Destino { int id; const char *sigla, *descricao, *tipo; int prioridade; };
    for (const Destino &x : {Destino{10, "UE", "União Europeia", "D", 1}, Destino{11, "CHI", "Chile", "D", 2},
                             Destino{12, "MI", "Mercado Interno", "P", 9}})
        b.insere("VELTO_PEC.DESTINO_ABATE", {{"ID_DESTINO_ABATE", x.id}, {"SIGLA", x.sigla}, {"DESCRICAO", x.descricao},
                                             {"CLASSIFICACAO_RASTREABILIDADE", x.sigla}, {"CLASSIFICADO_ABATE", 1},
                                             {"TIPO_DESTINO", x.tipo}, {"PRIORIDADE", x.prioridade}, {"ATIVO", 1}});
    b.insere("VELTO_FIS.PAIS", {{"ID_PAIS", 1}, {"SIGLA", "IT"}, {"DESCRICAO", "ITÁLIA"}});
    b.insere("VELTO_VEN.TIPO_CONSERVACAO", {{"ID_TIPO_CONSERVACAO", 1}, {"DESCRICAO", "RESFRIADO"}});
    b.insere("VELTO_PCP.PROCEDENCIA", {{"ID_PROCEDENCIA", 1}, {"DESCRICAO", "PRÓPRIA"}});
    for (int f = 1; f <= 4; ++f) {
        b.insere("VELTO_PCP.FAMILIA", {{"ID_FAMILIA", f}, {"CODIGO_FAMILIA", f}, {"DESCRICAO", QStringLiteral("F%1").arg(f)},
                                       {"REFERENCIA_RASTREABILIDADE", f <= 3 ? QVariant(f) : nulo}, {"ATIVO", 1}});
        b.insere("VELTO_PCP.GRUPO", {{"ID_GRUPO", f}, {"ID_FAMILIA", f}, {"DESCRICAO", QStringLiteral("G%1").arg(f)}});
        b.insere("VELTO_MAT.MATERIAL", {{"CODIGO_MATERIAL", f}, {"DESCRICAO", QStringLiteral("M%1").arg(f)}});
    }
    b.insere("VELTO_MAT.MATERIAL", {{"CODIGO_MATERIAL", 9}, {"DESCRICAO", "Cortes"}});
    b.insere("VELTO_PCP.FAMILIA_MATERIA_PRIMA", {{"ID_FAMILIA_MATERIA_PRIMA", 1}, {"CODIGO_MATERIAL", 1}, {"ID_FAMILIA", 1}});
    b.insere("VELTO_PCP.FAMILIA_MATERIA_PRIMA", {{"ID_FAMILIA_MATERIA_PRIMA", 3}, {"CODIGO_MATERIAL", 3}, {"ID_FAMILIA", 3}});
    struct Produto { int seq; int codigo; const char *descricao; int grupo; int material; };
    for (const Produto &p : {Produto{101, 101, "TRASEIRO BOVINO", 1, 1}, Produto{103, 103, "DIANTEIRO BOVINO", 3, 3},
                             Produto{2001, 2001, "PICANHA", 1, 9}, Produto{2002, 2002, "ALCATRA", 1, 9},
                             Produto{3001, 3001, "ACEM", 3, 9}, Produto{4001, 4001, "CARNE INDUSTRIAL", 4, 9}})
        b.insere("VELTO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", p.seq}, {"CODIGO_PRODUTO", p.codigo},
                                       {"DESCRICAO", p.descricao}, {"ID_GRUPO", p.grupo},
                                       {"ID_TIPO_CONSERVACAO", 1}, {"CODIGO_MATERIAL", p.material}, {"ATIVO", 1}});

    struct Linha { int id, empresa; const char *descricao, *processo; QVariant sif, local; int ativa; };
    for (const Linha &l : {Linha{1, 1, "DESOSSA A", "D", "1234", "Campo Grande - MS", 1},
                           Linha{2, 1, "ABATE", "M", nulo, nulo, 1}, Linha{3, 1, "DESOSSA B", "D", nulo, nulo, 1},
                           Linha{4, 2, "DESOSSA C2", "D", nulo, nulo, 1}, Linha{9, 1, "INATIVA", "D", nulo, nulo, 0}})
        b.insere("VELTO_PCP.LINHA_PRODUCAO", {{"ID_LINHA_PRODUCAO", l.id}, {"CODIGO_EMPRESA", l.empresa},
                                              {"DESCRICAO", l.descricao}, {"ATIVA", l.ativa},
                                              {"TIPO_PROCESSO", l.processo}, {"SIF", l.sif}, {"LOCAL_PRODUCAO", l.local}});

    // OPs, their production orders (certificates) and items.
    struct Op { int id, linha, familia; QDate programacao; };
    for (const Op &o : {Op{100, 1, 1, d}, Op{200, 1, 3, d}, Op{300, 1, 1, d}, Op{400, 3, 1, d.addDays(-1)},
                        Op{500, 4, 1, d}})
        b.insere("VELTO_PCP.TABELA_PCP", {{"ID_TABELA_PCP", o.id}, {"CODIGO_EMPRESA", o.linha == 4 ? 2 : 1},
                                          {"ID_LINHA_PRODUCAO", o.linha}, {"ID_FAMILIA", o.familia},
                                          {"DESCRICAO", QStringLiteral("OP %1").arg(o.id)}, {"ORIGEM", "P"},
                                          {"DATA_ABERTURA", dia(o.programacao)},
                                          {"DATA_PROGRAMACAO", dia(o.programacao)}});
    b.insere("VELTO_PCP.ORDEM_PRODUCAO", {{"ID_ORDEM_PRODUCAO", 1000}, {"ID_TABELA_PCP", 100}, {"ID_PROCEDENCIA", 1},
                                          {"DATA", dia(d)}, {"NUMERO_CERTIFICADO", "CSN 1"}});
    b.insere("VELTO_PCP.ORDEM_PRODUCAO", {{"ID_ORDEM_PRODUCAO", 1001}, {"ID_TABELA_PCP", 100}, {"ID_PROCEDENCIA", 1},
                                          {"DATA", dia(d)}, {"SIF", "9999"}, {"NUMERO_CERTIFICADO", "CSN 2"}});
    b.insere("VELTO_PCP.ORDEM_PRODUCAO", {{"ID_ORDEM_PRODUCAO", 2000}, {"ID_TABELA_PCP", 200}, {"ID_PROCEDENCIA", 1},
                                          {"DATA", dia(d)}, {"NUMERO_CERTIFICADO", "CSN 3"}});
    b.insere("VELTO_PCP.ORDEM_PRODUCAO", {{"ID_ORDEM_PRODUCAO", 3000}, {"ID_TABELA_PCP", 300}, {"ID_PROCEDENCIA", 1},
                                          {"DATA", dia(d)}, {"NUMERO_CERTIFICADO", "CSN 4"}});
    b.insere("VELTO_VEN.ORDEM_VENDA", {{"ID_ORDEM_VENDA", 1}, {"ID_DESTINO_ABATE", 10}, {"PAIS_DESTINO", 1}});
    b.insere("VELTO_VEN.ORDEM_VENDA", {{"ID_ORDEM_VENDA", 2}, {"ID_DESTINO_ABATE", nulo}, {"PAIS_DESTINO", nulo}});
    struct Item { int id, op, produto; QVariant ordem; QVariant rastreabilidade; };
    for (const Item &i : {Item{1001, 100, 2001, 1, nulo}, Item{1002, 100, 2002, nulo, nulo}, Item{1003, 100, 2001, 2, nulo},
                          Item{1004, 100, 4001, nulo, nulo}, Item{1005, 100, 2002, 1, "1234090326"},
                          Item{2001, 200, 3001, nulo, nulo}, Item{3001, 300, 2001, 1, nulo},
                          Item{3002, 300, 3001, nulo, nulo}, Item{4001, 400, 2001, nulo, nulo}})
        b.insere("VELTO_PCP.ITEM_TABELA_PCP", {{"ID_ITEM_TABELA_PCP", i.id}, {"ID_TABELA_PCP", i.op},
                                               {"CODIGO_EMPRESA", 1}, {"SEQUENCIAL_PRODUTO", i.produto},
                                               {"ID_ORDEM_VENDA", i.ordem}, {"DATA_ABATE", dia(d.addDays(-1))},
                                               {"DATA_PRODUCAO", dia(d)}, {"RASTREABILIDADE", i.rastreabilidade}});

    // Output lots (boxes).
    int lote = 1;
    auto caixa = [&](int op, int linha, int item, int produto, double quantidade, double peso, const QDate &producao,
                     QVariant devolucao = QVariant(), QVariant recepcao = QVariant()) {
        b.insere("VELTO_PCP.LOTE_ENTRADA",
                 {{"ID_LOTE_ENTRADA", lote++}, {"CODIGO_EMPRESA", 1}, {"ID_LINHA_PRODUCAO", linha}, {"ID_TABELA_PCP", op},
                  {"ID_ITEM_TABELA_PCP", item}, {"SEQUENCIAL_PRODUTO", produto}, {"ID_ITEM_LOTE_DEVOLUCAO", devolucao},
                  {"ID_ITEM_RECEPCAO_PRODUTO", recepcao},
                  {"ESPECIE_MOVIMENTO", devolucao.isNull() ? "PRO" : "DEV"}, {"QUANTIDADE", quantidade},
                  {"PESO", peso}, {"DATA_ABATE", dia(d.addDays(-1))}, {"DATA_PRODUCAO", dia(producao)}});
    };
    caixa(100, 1, 1001, 2001, 10, 20.5, d);
    caixa(100, 1, 1001, 2001, 11.255, 21.25, d);
    caixa(100, 1, 1001, 2001, 5, 9, d, 1);        // returned
    caixa(100, 1, 1002, 2002, 8, 18, d);
    caixa(100, 1, 1002, 2002, 8, 18, d, QVariant(), 77); // from a product receipt
    caixa(100, 1, 1003, 2001, 7, 14, d);
    caixa(100, 1, 1004, 4001, 6, 12, d);
    caixa(100, 1, 1005, 2002, 9, 19, d);
    caixa(200, 1, 2001, 3001, 12, 24, d);
    caixa(400, 3, 4001, 2001, 4, 8, d.addDays(-1));

    // Raw material: slaughter lots, records, quarters and their weighings.
    b.insere("VELTO_PEC.LOTE_ABATE", {{"ID_LOTE_ABATE", 1}, {"CODIGO_EMPRESA", 1}, {"DATA_ABATE", dia(d.addDays(-1))},
                                      {"ID_DESTINO_ABATE", 10}});
    b.insere("VELTO_PEC.LOTE_ABATE", {{"ID_LOTE_ABATE", 2}, {"CODIGO_EMPRESA", 1}, {"DATA_ABATE", dia(d.addDays(-2))},
                                      {"ID_DESTINO_ABATE", nulo}});
    auto registro = [&](int id, const QDate &abate, int loteAbate, QVariant procFinal, QVariant procFinalB) {
        b.insere("VELTO_PEC.REGISTRO_ABATE", {{"ID_REGISTRO_ABATE", id}, {"CODIGO_EMPRESA", 1}, {"DATA_ABATE", dia(abate)},
                                              {"SEQUENCIA_ABATE", id}, {"ID_LOTE_ABATE", loteAbate},
                                              {"PROCEDENCIA_FINAL", procFinal}, {"PROCEDENCIA_FINAL_B", procFinalB}});
    };
    int quarto = 9001;
    // A weighed quarter: its lot, optionally quartered, and its weighing.
    auto pesagem = [&](int ordem, QVariant reg, int produto, double peso, bool quarteado, int banda = 1,
                       QVariant procedencia = QVariant(), QVariant recepcao = QVariant(), QDate abateLote = QDate()) {
        const int id = quarto++;
        b.insere("VELTO_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", id}, {"CODIGO_EMPRESA", 1}, {"SEQUENCIAL_PRODUTO", produto},
                                            {"PROCEDENCIA", procedencia}, {"ID_ITEM_RECEPCAO_PRODUTO", recepcao},
                                            {"ESPECIE_MOVIMENTO", "ENT"}, {"CODIGO_SIF", "1234"}, {"QUANTIDADE", 1},
                                            {"PESO", peso},
                                            {"DATA_ABATE", dia(abateLote.isValid() ? abateLote : d.addDays(-1))},
                                            {"DATA_PRODUCAO", dia(d.addDays(-1))}});
        if (quarteado)
            b.insere("VELTO_PCP.QUARTEIO", {{"ID_QUARTEIO", id}, {"ID_REGISTRO_ABATE", reg}, {"ID_LOTE_ENTRADA", id},
                                            {"BANDA", banda}, {"FORMA_PESAGEM", "U"}, {"PESO", peso}});
        b.insere("VELTO_PEC.PESAGEM_DESOSSA", {{"ID_PESAGEM_DESOSSA", id}, {"CODIGO_EMPRESA", 1},
                                               {"ID_ORDEM_PRODUCAO", ordem}, {"ID_REGISTRO_ABATE", reg},
                                               {"ID_LOTE_ENTRADA", id}, {"SEQUENCIAL_PRODUTO", produto},
                                               {"PESO", peso}, {"DATA_MOVIMENTO", Banco::dia(QDateTime(d, QTime(9, 30)))}});
        return id;
    };
    registro(1, d.addDays(-1), 1, nulo, nulo);   // lot destination UE, no final destination
    registro(2, d.addDays(-2), 2, 11, 10);       // final destination CHI (side B: UE)
    registro(3, d.addDays(-1), 2, nulo, nulo);   // matured in the chamber
    b.insere("VELTO_PEC.REGISTRO_ABATE", {{"ID_REGISTRO_ABATE", 4}, {"CODIGO_EMPRESA", 1},
                                          {"DATA_ABATE", Banco::dia(QDateTime(d.addDays(-1), QTime(15, 0)))},
                                          {"SEQUENCIA_ABATE", 4}, {"ID_LOTE_ABATE", 1}}); // same day, later
    pesagem(1000, 1, 101, 100, true);            // 9001 GA, TRASEIRO
    pesagem(1000, 1, 101, 90, true);             // 9002 GA, same group
    pesagem(1001, 2, 101, 80, true, 2);          // 9003 GB, older slaughter, OP production order SIF 9999
    pesagem(1000, 1, 101, 70, false);            // 9004 not quartered: code and description
    pesagem(1000, QVariant(), 101, 60, true, 1, QVariant(), QVariant(), d.addDays(-3)); // 9005 no record
    // 9006 a quarter received traced (SIF 3310, UE, sanitary maturation).
    b.insere("VELTO_VEN.RECEPCAO_PRODUTO", {{"ID_RECEPCAO_PRODUTO", 1}, {"CODIGO_EMPRESA", 1}, {"ID_DESTINO_ABATE", 10}});
    b.insere("VELTO_PCP.RECEPCAO_ITEM_RASTREADO", {{"ID_RECEPCAO_ITEM_RASTREADO", 1}, {"ID_RECEPCAO_PRODUTO", 1},
                                                   {"SIF", "3310"}, {"DATA_ABATE", dia(d.addDays(-5))},
                                                   {"MATURACAO_SANITARIA", 1}});
    b.insere("VELTO_VEN.ITEM_RECEPCAO_PRODUTO", {{"ID_ITEM_RECEPCAO_PRODUTO", 1}, {"ID_RECEPCAO_PRODUTO", 1},
                                                 {"ID_RECEPCAO_ITEM_RASTREADO", 1}, {"SEQUENCIAL_PRODUTO", 101}});
    pesagem(1000, QVariant(), 101, 50, true, 1, QVariant(), 1, d.addDays(-5));
    pesagem(1000, 3, 101, 40, true);             // 9007 matured by the chamber opening
    b.insere("VELTO_PEC.HISTORICO_ABERTURA_CAMARA", {{"ID_HISTORICO_ABERTURA_CAMARA", 1}, {"MATURACAO", 1}});
    b.insere("VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM", {{"ID_HIST_ABERTURA_CAMARA_ITEM", 1},
                                                          {"ID_HISTORICO_ABERTURA_CAMARA", 1},
                                                          {"ID_REGISTRO_ABATE", 3}, {"BANDA", 1}});
    pesagem(1000, 4, 101, 30, true);             // 9008 same code as 9001, newer slaughter
    pesagem(2000, 1, 103, 75, true);             // 9009 OP 200, DIANTEIRO
    pesagem(3000, 1, 101, 95, true);             // 9010 OP 300, without outputs
    pesagem(3000, 2, 101, 85, false);            // 9011
}

} // namespace cenarior20
