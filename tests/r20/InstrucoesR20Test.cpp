// The statements of R20 on a small fixture (CenarioR20): one table of cases per
// statement, run through the report's own run so that the keys are written as the
// report writes them.

#include "CenarioR20.h"
#include "ExecucaoR20.h"
#include "InstrucoesR20.h"
#include "data/Global_Library.h"
#include "data/Query.h"

#include <QRegularExpression>

using namespace cenarior20;

// Readable failures.
void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Selected columns of every row, "A|B|C" per row; dates dd/mm/yyyy.
QStringList linhas(data::DataSet &ds, const QStringList &colunas)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r) {
        QStringList campos;
        for (const QString &c : colunas) {
            const int i = ds.indexOf(c);
            if (i < 0)
                throw std::runtime_error(("column missing: " + c).toStdString());
            const QVariant v = ds.value(r, i);
            if (v.isNull())
                campos << QStringLiteral("null");
            else if (v.typeId() == QMetaType::QDateTime)
                campos << v.toDateTime().toString(v.toDateTime().time() == QTime(0, 0)
                                                      ? QStringLiteral("dd/MM/yyyy")
                                                      : QStringLiteral("dd/MM/yyyy hh:mm"));
            else
                campos << v.toString();
        }
        out << campos.join(QLatin1Char('|'));
    }
    return out;
}

r20::FiltrosR20 filtrosDoDia()
{
    r20::FiltrosR20 f = r20::FiltrosIniciais(diaR20());
    return f;
}

QStringList chave(int n, const char *coluna = "NUMERO")
{
    data::Query q(ConexaoPrincipal());
    q.setSql(QStringLiteral("select %1 from VELTO.CLAUSULA_IN where chave = %2 order by 1").arg(coluna).arg(n));
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.field(0).asString();
    return out;
}

} // namespace

class InstrucoesR20 : public ComCenarioR20 {};

TEST_F(InstrucoesR20, ListaDeLinhasMostraTodasPrimeiroEApenasAsEmpresasPermitidas)
{
    data::Query q(ConexaoPrincipal());
    q.setSql(r20::InstrucaoLinhaProducao());
    q.open();
    EXPECT_EQ(linhas(q.dataSet(), {"ID_LINHA_PRODUCAO", "DESCRICAO"}),
              QStringList({"0|<Todas>", "1|1 - DESOSSA A", "2|2 - ABATE", "3|3 - DESOSSA B"}));
}

TEST_F(InstrucoesR20, PrincipalLinhasDeSaidaEItensDasOpsSemSaida)
{
    const QString sifA = QStringLiteral("Serviço de Inspeção Federal - SIF 1234 - Campo Grande - MS");
    const QString sifB = QStringLiteral("Serviço de Inspeção Federal - SIF 1234 - Campo Grande-MS");
    const QStringList colunas = {"OP", "CODIGO_PRODUTO", "HABILITACAO", "DESTINO", "QUANTIDADE", "VOLUME", "PESO",
                                 "CONSERVACAO", "CODIGO_RASTREABILIDADE", "REFERENCIA_RASTREABILIDADE"};
    const QString op300 = QStringLiteral("300|2001|MI|MERCADO INTERNO|0|0|0|-|BR1234-090326|1;"
                                         "300|3001|MI|MERCADO INTERNO|0|0|0|-|BR1234-090326|3");
    struct Caso {
        const char *nome;
        std::function<void(r20::FiltrosR20 &)> ajusta;
        QString esperado; // rows separated by ';'
    };
    const Caso casos[] = {
        {"padrão: sem devolução nem recepção, sem família sem referência, código gravado reformatado",
         [](r20::FiltrosR20 &) {},
         "100|2001|MI|MERCADO INTERNO|7|1|14|RESFRIADO|BR1234-090326|1;"
         "100|2002|MI|MERCADO INTERNO|8|1|18|RESFRIADO|BR1234-090326|1;"
         "100|2001|União Europeia|ITÁLIA|21.26|2|41.75|RESFRIADO|BR1234-090326|1;"
         "100|2002|União Europeia|ITÁLIA|9|1|19|RESFRIADO|BR1234-090326|1;"
         "200|3001|MI|MERCADO INTERNO|12|1|24|RESFRIADO|BR1234-090326|3;" + op300},
        {"sem tipo de peça: entra a família sem referência",
         [](r20::FiltrosR20 &f) { f.traseiro = f.pontaAgulha = f.dianteiro = false; },
         "100|2001|MI|MERCADO INTERNO|7|1|14|RESFRIADO|BR1234-090326|1;"
         "100|2002|MI|MERCADO INTERNO|8|1|18|RESFRIADO|BR1234-090326|1;"
         "100|4001|MI|MERCADO INTERNO|6|1|12|RESFRIADO|BR1234-090326|null;"
         "100|2001|União Europeia|ITÁLIA|21.26|2|41.75|RESFRIADO|BR1234-090326|1;"
         "100|2002|União Europeia|ITÁLIA|9|1|19|RESFRIADO|BR1234-090326|1;"
         "200|3001|MI|MERCADO INTERNO|12|1|24|RESFRIADO|BR1234-090326|3;" + op300},
        {"só dianteiro; as OPs sem saída não são filtradas",
         [](r20::FiltrosR20 &f) { f.traseiro = f.pontaAgulha = false; },
         "200|3001|MI|MERCADO INTERNO|12|1|24|RESFRIADO|BR1234-090326|3;" + op300},
        {"destino MI casa os pedidos sem destino",
         [](r20::FiltrosR20 &f) { f.destinos = {"MI"}; },
         "100|2001|MI|MERCADO INTERNO|7|1|14|RESFRIADO|BR1234-090326|1;"
         "100|2002|MI|MERCADO INTERNO|8|1|18|RESFRIADO|BR1234-090326|1;"
         "200|3001|MI|MERCADO INTERNO|12|1|24|RESFRIADO|BR1234-090326|3;" + op300},
        {"destino com brancos não casa nada", [](r20::FiltrosR20 &f) { f.destinos = {" UE"}; }, op300},
        {"produto", [](r20::FiltrosR20 &f) { f.produto = 2002; },
         "100|2002|MI|MERCADO INTERNO|8|1|18|RESFRIADO|BR1234-090326|1;"
         "100|2002|União Europeia|ITÁLIA|9|1|19|RESFRIADO|BR1234-090326|1"},
        {"OP digitada; as OPs sem saída continuam", [](r20::FiltrosR20 &f) { f.ordensProducao = {"200"}; },
         "200|3001|MI|MERCADO INTERNO|12|1|24|RESFRIADO|BR1234-090326|3;" + op300},
        {"memo só com 0 vale como nenhuma OP", [](r20::FiltrosR20 &f) { f.ordensProducao = {" 0 "}; },
         "100|2001|MI|MERCADO INTERNO|7|1|14|RESFRIADO|BR1234-090326|1;"
         "100|2002|MI|MERCADO INTERNO|8|1|18|RESFRIADO|BR1234-090326|1;"
         "100|2001|União Europeia|ITÁLIA|21.26|2|41.75|RESFRIADO|BR1234-090326|1;"
         "100|2002|União Europeia|ITÁLIA|9|1|19|RESFRIADO|BR1234-090326|1;"
         "200|3001|MI|MERCADO INTERNO|12|1|24|RESFRIADO|BR1234-090326|3;" + op300},
        {"linha sem SIF nem local: os da empresa; período da véspera",
         [](r20::FiltrosR20 &f) {
             f.linha = 3;
             f.dataInicio = f.dataFim = diaR20().addDays(-1);
         },
         "400|2001|MI|MERCADO INTERNO|4|1|8|RESFRIADO|BR1234-090326|1"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        r20::FiltrosR20 f = filtrosDoDia();
        c.ajusta(f);
        r20::ExecucaoR20 execucao;
        execucao.Prepara(f);
        execucao.Q_Relatorio.open(); // the statement as bound, its rows whole
        const QStringList esperado = c.esperado.split(QLatin1Char(';'));
        EXPECT_EQ(linhas(execucao.Q_Relatorio.dataSet(), colunas), esperado);
        data::DataSet &ds = execucao.Q_Relatorio.dataSet();
        for (int r = 0; r < ds.recordCount(); ++r) {
            const bool linhaB = ds.value(r, ds.indexOf("OP")).toInt() == 400;
            const bool semSaida = ds.value(r, ds.indexOf("OP")).toInt() == 300;
            EXPECT_EQ(ds.value(r, ds.indexOf("SIF")).toString(),
                      semSaida ? QStringLiteral("Serviço de Inspeção Federal - SIF 1234 - Campo Grande-MS")
                               : (linhaB ? sifB : sifA));
            EXPECT_EQ(ds.value(r, ds.indexOf("PROCESSO")).toString(),
                      QStringLiteral("Rastreabilidade - Síntese de Produção (Desossa)"));
            EXPECT_EQ(ds.value(r, ds.indexOf("NOME_USUARIO")).toString(), QStringLiteral("TESTE"));
            EXPECT_EQ(ds.value(r, ds.indexOf("DATA_PRODUCAO")).toDate(),
                      linhaB ? diaR20().addDays(-1) : diaR20());
        }
    }
}

TEST_F(InstrucoesR20, OrdensSemSaidaDoPeriodoVaoParaAChave4)
{
    struct Caso {
        const char *nome;
        std::function<void(r20::FiltrosR20 &)> ajusta;
        QStringList chave4;
    };
    const Caso casos[] = {
        {"dia da OP", [](r20::FiltrosR20 &) {}, {"300"}},
        {"outro dia, mesmo com a data de produção desligada",
         [](r20::FiltrosR20 &f) {
             f.filtrarDataProducao = false;
             f.dataInicio = f.dataFim = diaR20().addDays(1);
         },
         {}},
        {"abate da véspera", [](r20::FiltrosR20 &f) { f.filtrarDataAbate = true; }, {"300"}},
        {"abate de outro dia",
         [](r20::FiltrosR20 &f) {
             f.filtrarDataAbate = true;
             f.dataAbateInicio = f.dataAbateFim = diaR20().addDays(-7);
         },
         {}},
        {"produto do quarto pesado", [](r20::FiltrosR20 &f) { f.produto = 101; }, {"300"}},
        {"produto de saída", [](r20::FiltrosR20 &f) { f.produto = 2001; }, {}},
        {"outra linha", [](r20::FiltrosR20 &f) { f.linha = 3; }, {}},
        {"OP digitada não limita", [](r20::FiltrosR20 &f) { f.ordensProducao = {"100"}; }, {"300"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        r20::FiltrosR20 f = filtrosDoDia();
        c.ajusta(f);
        r20::ExecucaoR20 execucao;
        execucao.Prepara(f);
        EXPECT_EQ(chave(4), c.chave4);
    }
}

TEST_F(InstrucoesR20, OrdensDoPeriodo)
{
    struct Caso {
        const char *nome;
        std::function<void(r20::FiltrosR20 &)> ajusta;
        QStringList chave1;
    };
    const Caso casos[] = {
        {"dia de produção", [](r20::FiltrosR20 &) {}, {"100", "200"}},
        {"sem datas e todas as linhas: toda OP com lote",
         [](r20::FiltrosR20 &f) { f.filtrarDataProducao = false; },
         {"100", "200", "400"}},
        {"linha 3, sem datas", [](r20::FiltrosR20 &f) {
             f.filtrarDataProducao = false;
             f.linha = 3;
         },
         {"400"}},
        {"abate da véspera, sem data de produção",
         [](r20::FiltrosR20 &f) {
             f.filtrarDataProducao = false;
             f.filtrarDataAbate = true;
         },
         {"100", "200", "400"}},
        {"OPs digitadas", [](r20::FiltrosR20 &f) { f.ordensProducao = {"", "400", "  ", "100"}; }, {"100", "400"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        r20::FiltrosR20 f = filtrosDoDia();
        c.ajusta(f);
        r20::ExecucaoR20 execucao;
        execucao.Prepara(f);
        EXPECT_EQ(chave(1), c.chave1);
        EXPECT_EQ(execucao.filtrarOrdemProducao, 1);
    }
}

TEST_F(InstrucoesR20, EntradasPorOp)
{
    const QStringList colunas = {"DESCRICAO", "OP", "RASTREABILIDADE", "DATA_ABATE", "DATA_PRODUCAO",
                                 "CERTIFICADO_SANITARIO", "TOTAL", "PESO", "SIF"};
    struct Caso {
        const char *nome;
        double op;
        bool agrupar;
        QStringList esperado;
    };
    const Caso casos[] = {
        {"OP com saídas: descrição pelo quarteio, sem registro usa o lote, recebido usa a recepção", 100, false,
         {"101 - TRASEIRO BOVINO|100|BR1234-090326|09/03/2026|10/03/2026|CSN 1|1|70|1234",
          "TRASEIRO|100|BR1234-050326|05/03/2026|10/03/2026|CSN 1|1|50|3310",
          "TRASEIRO|100|BR1234-070326|07/03/2026|10/03/2026|CSN 1|1|60|1234",
          "TRASEIRO|100|BR1234-090326|09/03/2026 15:00|10/03/2026|CSN 1|1|30|1234",
          "TRASEIRO|100|BR1234-090326|09/03/2026|10/03/2026|CSN 1|3|230|1234",
          "TRASEIRO|100|BR9999-080326|08/03/2026|10/03/2026|CSN 2|1|80|1234"}},
        {"agrupado: a lista simples fica vazia", 100, true, {}},
        {"OP sem saída: código e descrição do produto, agrupado ou não", 300, false,
         {"101 - TRASEIRO BOVINO|300|BR1234-080326|08/03/2026|10/03/2026|CSN 4|1|85|1234",
          "101 - TRASEIRO BOVINO|300|BR1234-090326|09/03/2026|10/03/2026|CSN 4|1|95|1234"}},
        {"OP sem saída, agrupado", 300, true,
         {"101 - TRASEIRO BOVINO|300|BR1234-080326|08/03/2026|10/03/2026|CSN 4|1|85|1234",
          "101 - TRASEIRO BOVINO|300|BR1234-090326|09/03/2026|10/03/2026|CSN 4|1|95|1234"}},
        {"OP fora da chave 1", 400, false, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        r20::FiltrosR20 f = filtrosDoDia();
        f.agruparPorHabilitacao = c.agrupar;
        r20::ExecucaoR20 execucao;
        execucao.Prepara(f);
        execucao.AbreEntradas(c.op, diaR20());
        EXPECT_EQ(linhas(execucao.Q_RelEntradas.dataSet(), colunas), c.esperado);
    }
}

TEST_F(InstrucoesR20, EntradasPorTipoPecaEHabilitacao)
{
    const QStringList colunas = {"DESCRICAO", "RASTREABILIDADE", "DATA_ABATE", "CERTIFICADO_SANITARIO",
                                 "HABILITACAO", "TOTAL", "PESO", "SIF"};
    struct Caso {
        const char *nome;
        double op;
        bool agrupar;
        int desclassificacao; // UTILIZA_DESCLASSIFICACAO_BANDA of company 1
        QStringList esperado;
    };
    const QStringList op100 = {
        // GA: slaughter lot UE; no record and no reception: no qualification, the lot's date
        "TRASEIRO|BR1234-070326|07/03/2026|CSN 1|null|1|60|1234",
        // GB: final destination CHI; code from the line, not the production order
        "TRASEIRO|BR1234-080326|08/03/2026|CSN 2|CHI|1|80|1234",
        // the same code and certificate: the newest slaughter first
        "TRASEIRO|BR1234-090326|09/03/2026 15:00|CSN 1|UE|1|30|1234",
        "TRASEIRO|BR1234-090326|09/03/2026|CSN 1|UE|3|260|1234",
        "TRASEIRO MATURADO|BR1234-050326|05/03/2026|CSN 1|UE|1|50|3310",
        "TRASEIRO MATURADO|BR1234-090326|09/03/2026|CSN 1|null|1|40|1234",
    };
    QStringList op100Banda = op100;
    op100Banda[1] = "TRASEIRO|BR1234-080326|08/03/2026|CSN 2|UE|1|80|1234";
    const Caso casos[] = {
        {"OP com saídas", 100, true, 0, op100},
        {"desclassificação por banda: lado B usa a procedência final B", 100, true, 1, op100Banda},
        {"não agrupado: só as OPs sem saída", 100, false, 0, {}},
        {"OP sem saída: nome da peça, habilitação vazia", 300, true, 0,
         {"TRASEIRO|BR1234-080326|08/03/2026|CSN 4|null|1|85|1234",
          "TRASEIRO|BR1234-090326|09/03/2026|CSN 4|null|1|95|1234"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        banco->executa(QStringLiteral("UPDATE VELTO_PEC__PARAMETROS SET UTILIZA_DESCLASSIFICACAO_BANDA = ? "
                                      "WHERE CODIGO_EMPRESA = 1"),
                       {c.desclassificacao});
        r20::FiltrosR20 f = filtrosDoDia();
        f.agruparPorHabilitacao = c.agrupar;
        r20::ExecucaoR20 execucao;
        execucao.Prepara(f);
        execucao.AbreEntradas(c.op, diaR20());
        EXPECT_EQ(linhas(execucao.Q_RelEntrTotalPorHabilit.dataSet(), colunas), c.esperado);
    }
    banco->executa(QStringLiteral("UPDATE VELTO_PEC__PARAMETROS SET UTILIZA_DESCLASSIFICACAO_BANDA = 0"));
}

TEST_F(InstrucoesR20, EntradasSeguemOFiltroDeDestinoDosLotesDaOp)
{
    r20::FiltrosR20 f = filtrosDoDia();
    f.destinos = {"CHI"}; // no box of OP 100 goes to Chile
    r20::ExecucaoR20 execucao;
    execucao.Prepara(f);
    execucao.AbreEntradas(100, diaR20());
    EXPECT_TRUE(execucao.Q_RelEntradas.dataSet().isEmpty());
    f.destinos = {"MI"};
    execucao.Prepara(f);
    execucao.AbreEntradas(100, diaR20());
    EXPECT_EQ(execucao.Q_RelEntradas.recordCount(), 6);
}

TEST_F(InstrucoesR20, PesquisaDeOrdensConverteAsDatasEExcluiAChave1)
{
    r20::InsereOrdemProducao({"200"});
    const QString sql = r20::InstrucaoPesquisaOrdemProducao(diaR20(), diaR20(), 0);
    EXPECT_TRUE(sql.startsWith(QStringLiteral("/*PRG #7867*/")));
    EXPECT_TRUE(sql.contains(QStringLiteral("to_date('10/03/2026', 'DD/MM/YYYY')")));
    struct Caso {
        const char *nome;
        QDate inicio, fim;
        double linha;
        QStringList esperado;
    };
    const Caso casos[] = {
        {"dia D, todas as linhas; OP 200 já escolhida, OP 500 de empresa não permitida", diaR20(), diaR20(), 0,
         {"100", "300"}},
        {"linha 3", diaR20().addDays(-1), diaR20(), 3, {"400"}},
        {"outro período", diaR20().addDays(-30), diaR20().addDays(-20), 0, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        data::Query q(ConexaoPrincipal());
        q.setSql(r20::InstrucaoPesquisaOrdemProducao(c.inicio, c.fim, c.linha));
        q.open();
        QStringList ops;
        for (q.first(); !q.eof(); q.next())
            ops << q.field(1).asString();
        ops.sort();
        EXPECT_EQ(ops, c.esperado);
    }
}

TEST_F(InstrucoesR20, PesquisasDeDestinoEProduto)
{
    data::Query q(ConexaoPrincipal());
    q.setSql(r20::InstrucaoPesquisaDestino());
    q.open();
    EXPECT_EQ(linhas(q.dataSet(), {"SEL", "Destino"}), QStringList({"0|CHI", "0|UE"}));
    q.setSql(r20::InstrucaoPesquisaProduto());
    q.open();
    EXPECT_EQ(q.recordCount(), 6);
    EXPECT_EQ(q.field(0).asInteger(), 101);
}

TEST_F(InstrucoesR20, OpNaoInteiraParaAntesDeQualquerConsulta)
{
    r20::InsereOrdemProducao({"555"});
    QStringList executadas;
    ConexaoPrincipal().trace = [&](const QString &s) { executadas << s; };
    r20::FiltrosR20 f = filtrosDoDia();
    f.ordensProducao = {"100", "1O1", "200"};
    r20::ExecucaoR20 execucao;
    try {
        execucao.Prepara(f);
        ADD_FAILURE() << "sem erro";
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "'1O1' não é um valor inteiro válido.");
    }
    ConexaoPrincipal().trace = nullptr;
    for (const QString &s : executadas)
        EXPECT_TRUE(s.contains(QStringLiteral("CLAUSULA_IN"))) << s.toStdString(); // no report statement
    EXPECT_EQ(chave(1), QStringList({"100"})); // the lines before the bad one
}
