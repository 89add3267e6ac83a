// The trace's statements on a fixture built for them: each start, each way an animal
// reaches a weighing, the date rule, rights, the balance and the page.

#include "CenarioRastreio.h"
#include "ExecucaoRastreio.h"
#include "Layout.h"
#include "PageModel.h"

#include <QSet>

using namespace rastreio;

namespace {

FiltrosRastreio identificacao(const char *id)
{
    FiltrosRastreio f;
    f.partida = Partida::Identificacao;
    f.identificacao = QString::fromLatin1(id);
    return f;
}

FiltrosRastreio sequencia(int dia, int seq, int banda = 0)
{
    FiltrosRastreio f;
    f.partida = Partida::Sequencia;
    f.dataAbate = QDate(2026, 3, dia);
    f.sequencia = seq;
    f.banda = banda;
    return f;
}

FiltrosRastreio partida(Partida p, double valor, const char *codigo = "")
{
    FiltrosRastreio f;
    f.partida = p;
    f.loteAbate = f.loteSaida = f.ordemProducao = valor;
    f.produto = valor;
    f.codigo = QString::fromLatin1(codigo);
    return f;
}

// Forward: the boxes (LOTE); backward: the animals, "R<record>" or "T<traced item>".
QSet<QString> resultado(ExecucaoRastreio &e)
{
    engine::RowSource &linhas = *e.tabelas().front().linhas;
    linhas.rewind();
    QSet<QString> r;
    const int lote = linhas.fieldIndex(QStringLiteral("LOTE"));
    const int registro = linhas.fieldIndex(QStringLiteral("ID_REGISTRO_ABATE"));
    const int rastreado = linhas.fieldIndex(QStringLiteral("ID_RECEPCAO_ITEM_RASTREADO"));
    for (int i = 0; linhas.fetch(i); ++i) {
        if (e.adiante())
            r.insert(linhas.value(i, lote).toString());
        else if (linhas.value(i, registro).toInt() > 0)
            r.insert(QStringLiteral("R") + linhas.value(i, registro).toString());
        else
            r.insert(QStringLiteral("T") + linhas.value(i, rastreado).toString());
        linhas.release(i);
    }
    return r;
}

QSet<QString> conjunto(std::initializer_list<const char *> itens)
{
    QSet<QString> r;
    for (const char *i : itens)
        r.insert(QString::fromLatin1(i));
    return r;
}

struct Caso {
    const char *nome;
    FiltrosRastreio filtros;
    QSet<QString> esperado;
};

class Rastreio : public cenariorastreio::ComCenarioRastreio {};

TEST_F(Rastreio, CadaPartidaListaTudoQueOsDadosLigamENadaQueElesExcluem)
{
    const Caso casos[] = {
        // R1 went into two orders: every box of both.
        {"animal em duas OPs, pelo DIA", identificacao("105000000000001"), conjunto({"901", "902", "903", "911"})},
        {"animal pelo brinco", identificacao("3000001"), conjunto({"901", "902", "903", "911"})},
        // R3 was weighed on 15/03: box 901 of 14/03 cannot hold it.
        {"sem DIA nem brinco, por data e sequência", sequencia(14, 1), conjunto({"902", "903"})},
        {"uma banda só", sequencia(13, 1, 2), conjunto({"911"})},
        {"recepção rastreada pelo DIA", identificacao("105999999999999"), conjunto({"921", "922"})},
        {"lote de abate", partida(Partida::LoteAbate, 1), conjunto({"901", "902", "903", "911"})},
        // The stored code names 13/03, the order mixes 12/03 and 13/03 (the lot weighed
        // whole brings R5); R3 was weighed after the box was made.
        {"caixa pelo lote", partida(Partida::LoteSaida, 901), conjunto({"R1", "R2", "R4", "R5"})},
        {"caixa de OP de três dias de abate", partida(Partida::LoteSaida, 902),
         conjunto({"R1", "R2", "R3", "R4", "R5"})},
        // The code names slaughter day 13/03 and is printed on boxes of OPs 100 and 300:
        // every animal of both, slaughtered on 12/03, 13/03 and 14/03.
        {"caixa pelo código e produto", partida(Partida::Codigo, 2001, "BR1234-130326"),
         conjunto({"R1", "R2", "R3", "R4", "R5", "T1"})},
        {"OP inteira", partida(Partida::OrdemProducao, 100), conjunto({"R1", "R2", "R3", "R4", "R5"})},
        {"OP de recepção rastreada", partida(Partida::OrdemProducao, 300), conjunto({"T1"})},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ExecucaoRastreio e;
        e.Prepara(c.filtros);
        EXPECT_EQ(resultado(e), c.esperado);
        e.fecha();
    }
}

TEST_F(Rastreio, UmaPartidaQueNaoExisteOuQueOUsuarioNaoVeDizOQue)
{
    const FiltrosRastreio casos[] = {identificacao("999"), identificacao("5000005"), partida(Partida::LoteSaida, 931),
                                     partida(Partida::LoteSaida, 701), partida(Partida::OrdemProducao, 500),
                                     partida(Partida::Codigo, 2001, "BR1234-010101")};
    for (const FiltrosRastreio &f : casos) {
        ExecucaoRastreio e;
        try {
            e.Prepara(f);
            ADD_FAILURE() << DescricaoPartida(f).toStdString() << ": found";
        } catch (const PartidaNaoEncontrada &erro) {
            EXPECT_TRUE(QString::fromUtf8(erro.what()).startsWith(DescricaoPartida(f))) << erro.what();
        }
    }
}

TEST_F(Rastreio, DevolvidasSeparadasEBalancoAcusaSaidaMaiorQueEntrada)
{
    ExecucaoRastreio e;
    e.Prepara(identificacao("105000000000001"));
    resultado(e); // the boxes' counts are made as their rows pass
    const Resumo &r = e.resumo();
    EXPECT_EQ(r.animais, 1);
    EXPECT_EQ(r.ordens, 2);
    EXPECT_EQ(r.lotes, 4);
    EXPECT_EQ(r.devolvidos, 1);
    EXPECT_DOUBLE_EQ(r.pesoDevolvido, 22);
    EXPECT_DOUBLE_EQ(r.pesoSaida, 20 + 21 + 30);
    EXPECT_EQ(r.destinos.keys(), QStringList({QStringLiteral("MI / MERCADO INTERNO"),
                                              QStringLiteral("União Europeia / ITÁLIA - Importadora Teste")}));
    int caixas = 0;
    double kg = 0;
    for (const Destino &d : r.destinos) {
        caixas += d.caixas;
        kg += d.peso;
    }
    EXPECT_EQ(caixas, 3); // the returned box is no destination's
    EXPECT_DOUBLE_EQ(kg, r.pesoSaida);
    const Balanco b = e.balancos().value(100);
    EXPECT_DOUBLE_EQ(b.entrada, 100 + 101 + 102 + 103 + 150);
    EXPECT_DOUBLE_EQ(b.saida, 41);
    EXPECT_DOUBLE_EQ(b.devolvido, 22);
    EXPECT_FALSE(b.saidaAcimaEntrada());
    e.fecha();

    ExecucaoRastreio op300;
    op300.Prepara(partida(Partida::OrdemProducao, 300));
    resultado(op300);
    EXPECT_TRUE(op300.balancos().value(300).saidaAcimaEntrada());
    EXPECT_EQ(op300.resumo().animais, 1);
}

// A preview laid out, then printed: the statement runs again and the summary must
// count its rows once per run, not add the second run to the first.
TEST_F(Rastreio, OResumoContaAsLinhasUmaVezPorPaginacao)
{
    const struct {
        const char *nome;
        FiltrosRastreio filtros;
        const char *resumo;
    } casos[] = {
        {"para frente", identificacao("105000000000001"), "Lotes de saída (caixas): 3, 71,000 kg"},
        {"para trás", partida(Partida::OrdemProducao, 100), "Animais: 5    Ordens de produção: 1"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        ExecucaoRastreio e;
        e.Prepara(c.filtros);
        // One print time for both, or a second ticking between them tells them apart.
        engine::LayoutOptions o;
        o.printDateTime = QDateTime(QDate(2026, 3, 16), QTime(7, 30));
        const QString primeira = engine::dumpPageModel(engine::layoutReport(e.definicao(), o));
        const QString segunda = engine::dumpPageModel(engine::layoutReport(e.definicao(), o));
        EXPECT_TRUE(primeira.contains(QString::fromUtf8(c.resumo))) << primeira.toStdString();
        EXPECT_EQ(primeira, segunda);
        e.fecha();
    }
}

TEST_F(Rastreio, CadaDirecaoDaUmaFolhaPorDetalheAPrincipalPrimeiro)
{
    auto le = [](const relatorios::TabelaRelatorio &t) {
        t.linhas->rewind();
        for (const relatorios::ColunaTabela &c : t.colunas)
            EXPECT_GE(t.linhas->fieldIndex(c.campo), 0) << t.nome.toStdString() << ": " << c.campo.toStdString();
        int n = 0;
        for (; t.linhas->fetch(n); ++n)
            t.linhas->release(n);
        return n;
    };
    const struct {
        FiltrosRastreio filtros;
        std::vector<std::pair<const char *, int>> folhas;
    } casos[] = {
        // R1: four boxes, two quarters in two orders, two destinations.
        {identificacao("105000000000001"), {{"Caixas", 4}, {"Quartos", 2}, {"Balanço", 2}, {"Destinos", 2}}},
        // OP 100: four quarters, and the lot weighed whole once for each of its two carcasses.
        {partida(Partida::OrdemProducao, 100), {{"Animais", 6}, {"Balanço", 1}}},
    };
    for (const auto &c : casos) {
        ExecucaoRastreio e;
        e.Prepara(c.filtros);
        const std::vector<relatorios::TabelaRelatorio> tabelas = e.tabelas();
        ASSERT_EQ(tabelas.size(), c.folhas.size());
        for (size_t i = 0; i < tabelas.size(); ++i) {
            SCOPED_TRACE(tabelas[i].nome.toStdString());
            EXPECT_EQ(tabelas[i].nome, QString::fromUtf8(c.folhas[i].first));
            EXPECT_EQ(le(tabelas[i]), c.folhas[i].second);
        }
        e.fecha();
    }
}

TEST_F(Rastreio, SoOrdensDasEmpresasQueOUsuarioPodeUsarEAvisoQuandoORastreioAsAlcanca)
{
    ExecucaoRastreio e;
    e.Prepara(identificacao("3000002"));
    // R2-B went into company 2's OP 500: its box 931 is not the user's to see, but
    // the user is told the result may be incomplete.
    EXPECT_EQ(resultado(e), conjunto({"901", "902", "903"}));
    EXPECT_FALSE(e.balancos().contains(500));
    EXPECT_EQ(e.resumo().ordensSemPermissao, 1);
    const QString texto = engine::dumpPageModel(engine::layoutReport(e.definicao()));
    EXPECT_EQ(texto.count(AvisoSemPermissao()), 2) << texto.toStdString(); // at the top and in the summary
    EXPECT_FALSE(texto.contains(QStringLiteral("O.P. 500")));
    e.fecha();

    e.Prepara(identificacao("105000000000001"));
    EXPECT_EQ(e.resumo().ordensSemPermissao, 0);
    EXPECT_FALSE(engine::dumpPageModel(engine::layoutReport(e.definicao())).contains(AvisoSemPermissao()));
    e.fecha();
}

TEST_F(Rastreio, ComAsDuasEmpresasASequenciaRepetidaListaAsDuasECarcacaDeOutraEmpresaChegaPeloLote)
{
    banco->executa(QStringLiteral("INSERT INTO VELTO__USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) "
                                  "SELECT USUARIO, 2 FROM VELTO__USUARIO"));
    {
        ExecucaoRastreio e;
        e.Prepara(sequencia(13, 1));
        EXPECT_EQ(e.resumo().empresasPartida, 2);
        EXPECT_EQ(e.resumo().ordensSemPermissao, 0);
        EXPECT_EQ(resultado(e), conjunto({"901", "902", "903", "911", "931"}));
        e.fecha();
        FiltrosRastreio so2 = sequencia(13, 1);
        so2.empresa = 2;
        e.Prepara(so2);
        // R5 reaches OP 100 only through the quartering rows of the lot weighed whole.
        EXPECT_EQ(resultado(e), conjunto({"901", "902", "903", "931"}));
        e.fecha();
    }
    banco->executa(QStringLiteral("DELETE FROM VELTO__USUARIO_EMPRESA WHERE CODIGO_EMPRESA = 2"));
}

TEST_F(Rastreio, APaginaDizARegraOBalancoEOResumo)
{
    ExecucaoRastreio e;
    e.Prepara(partida(Partida::OrdemProducao, 300));
    const engine::PageModel paginas = engine::layoutReport(e.definicao());
    const QString texto = engine::dumpPageModel(paginas);
    EXPECT_TRUE(texto.contains(QStringLiteral("Regra aplicada: ordem de produção"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("SAÍDA MAIOR QUE A ENTRADA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("105999999999999")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Resumo")));
}

} // namespace
