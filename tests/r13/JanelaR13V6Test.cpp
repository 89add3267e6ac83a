// The R13 version 6 window: its own positions and tab stops, the order of its
// rows (deboning instant, then slaughter sequence and side) against version 7,
// and a summary that never carries an observation box.

#include "CenarioR13.h"
#include "Layout.h"
#include "PageModel.h"
#include "U_RMapeamentoDesossaV6.h"
#include "U_RMapeamentoDesossaV7.h"
#include "../ui/LegendasInteiras.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDateTimeEdit>
#include "NumEdit.h"
#include <QLabel>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using baser13::Banco;

namespace {

// Line 8: OP 8000 with quarters weighed across a month's turn (the earlier one
// with the higher slaughter sequence) and three at the same second.
void insereLinha8(Banco &b)
{
    const QDate abate = baser13::diaBase().addDays(-1);
    b.insere("VELTO_PCP.LINHA_PRODUCAO", {{"ID_LINHA_PRODUCAO", 8}, {"CODIGO_EMPRESA", 1}, {"DESCRICAO", "Desossa 8"},
                                          {"ATIVA", 1}, {"TIPO_PROCESSO", "D"}});
    b.insere("VELTO_PCP.TABELA_PCP", {{"ID_TABELA_PCP", 8000}, {"CODIGO_EMPRESA", 1}, {"ID_LINHA_PRODUCAO", 8},
                                      {"ID_FAMILIA", 1}, {"DESCRICAO", "OP linha 8"},
                                      {"DATA_ABERTURA", Banco::dia(baser13::diaBase())}});
    b.insere("VELTO_PCP.ORDEM_PRODUCAO",
             {{"ID_ORDEM_PRODUCAO", 8000}, {"ID_TABELA_PCP", 8000}, {"DATA", Banco::dia(baser13::diaBase())}});
    struct Quarto {
        int registro, sequencia, banda;
        QDateTime instante;
    };
    const QDateTime mesmoSegundo(QDate(2026, 2, 1), QTime(6, 0));
    // Inserted out of every order the report could fall back on.
    const Quarto quartos[] = {
        {84, 8, 2, mesmoSegundo},
        {83, 7, 2, mesmoSegundo},
        {82, 3, 1, QDateTime(QDate(2026, 2, 1), QTime(0, 10))},
        {83, 7, 1, mesmoSegundo},
        {81, 5, 1, QDateTime(QDate(2026, 1, 31), QTime(23, 50))},
    };
    int pesagem = 800;
    QSet<int> registros;
    for (const Quarto &q : quartos) {
        if (!registros.contains(q.registro)) {
            registros.insert(q.registro);
            b.insere("VELTO_PEC.REGISTRO_ABATE",
                     {{"ID_REGISTRO_ABATE", q.registro}, {"CODIGO_EMPRESA", 1}, {"DATA_ABATE", Banco::dia(abate)},
                      {"SEQUENCIA_ABATE", q.sequencia}, {"ID_LOTE_ABATE", 1}, {"ID_DIA", 1},
                      {"ID_CARCACA_PESAGEM", 1}, {"ID_ENDERECO_ALMOXARIFADO", 100}});
            b.insere("VELTO_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", q.registro}, {"CODIGO_EMPRESA", 1},
                                                {"DATA_ABATE", Banco::dia(abate)}, {"ID_ENDERECO_ALMOXARIFADO", 100}});
        }
        b.insere("VELTO_PEC.PESAGEM_DESOSSA",
                 {{"ID_PESAGEM_DESOSSA", ++pesagem}, {"CODIGO_EMPRESA", 1}, {"ID_ORDEM_PRODUCAO", 8000},
                  {"ID_REGISTRO_ABATE", q.registro}, {"ID_LOTE_ENTRADA", q.registro}, {"BANDA", q.banda},
                  {"PESO", 50.0 + pesagem % 10}, {"DATA_MOVIMENTO", Banco::dia(q.instante)}});
    }
}

class JanelaR13V6 : public baser13::ComCenario {
protected:
    static void SetUpTestSuite()
    {
        ComCenario::SetUpTestSuite();
        insereLinha8(*banco);
    }

    // Runs a window on line 8 without the slaughter filter; the printed
    // sequence and side of every row.
    template <class Janela>
    QStringList ordem(Janela &w, engine::PageModel *modelo = nullptr)
    {
        engine::PageModel m;
        w.Visualiza = [&m](engine::Report &r) { m = engine::layoutReport(r); };
        w.show();
        w.DBLookupComboBoxLinha->setCurrentIndex(w.DBLookupComboBoxLinha->findData(8.0));
        w.cbFiltrarDataAbate->click();
        w.ExecutaVisualiza();
        QStringList r;
        for (const engine::Page &p : m.pages) {
            QString seq;
            for (const engine::Primitive &item : p.items) {
                const QString nome = m.elementName(item);
                if (nome == "ppTxtSeq")
                    seq = p.textOf(item).toString();
                else if (nome == "ppTxtBanda")
                    r << seq + p.textOf(item).toString();
            }
        }
        if (modelo)
            *modelo = std::move(m);
        return r;
    }
};

TEST_F(JanelaR13V6, PosicoesEOrdemDeTabulacao)
{
    TF_RMapeamentoDesossaV6 w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "R13 - Mapeamento de Quartos Desossados");
    EXPECT_EQ(w.ClientArea()->size(), QSize(505, 416));
    EXPECT_EQ(w.edtObservacao, nullptr);
    EXPECT_EQ(w.rgOrdenacao, nullptr);
    EXPECT_EQ(w.ClientArea()->findChild<QLabel *>("lblObservacao"), nullptr);
    EXPECT_EQ(w.ClientArea()->findChild<QLabel *>("lblOrdenacao"), nullptr);

    // The captions end 2 px before their controls (version 7's end 4 px
    // before), right-aligned so that the window font's wider text grows to
    // the left and stays whole.
    const struct {
        const char *rotulo;
        const char *texto;
    } rotulos[] = {{"lblLinha", "Linha Produção"},          {"lblFamiliaCaption", "Familia"},
                   {"lblHabilitacaoCaption", "Habilitação"}, {"lblDataAbate", "Data do Abate"},
                   {"lblEntradaDesossa", "Entrada Desossa"}, {"lblOrdemProducao", "Ordem Produção"}};
    for (const auto &r : rotulos) {
        QLabel *l = w.ClientArea()->findChild<QLabel *>(r.rotulo);
        ASSERT_TRUE(l) << r.rotulo;
        EXPECT_EQ(l->text(), QString::fromUtf8(r.texto));
        EXPECT_EQ(l->mapTo(w.ClientArea(), QPoint(l->width(), 0)).x(), 113) << r.rotulo;
        EXPECT_TRUE(l->alignment() & Qt::AlignRight) << r.rotulo;
    }

    // The order Tab follows through the filter controls (tab stops from 1).
    const QList<QWidget *> esperada = {
        static_cast<QWidget *>(w.DBLookupComboBoxLinha), w.edtFamilia, w.cxDateEditDataAbateFinal, w.cxDateEditDataAbate,
        w.cbFiltrarDataAbate, w.cxDateEditDataDesossaInicial, w.cxDateEditDataDesossaFinal, w.cbFiltrarDataDesossa,
        w.edtHabilitacao, w.edtOrdemProducao, w.cbCamarasSequestro, w.ckbExibePeso,
        w.ckbExibeHorario, w.CkB_ExibirLegenda, w.chkExibirCamara};
    QList<QWidget *> cadeia;
    QWidget *atual = w.DBLookupComboBoxLinha;
    do {
        if (esperada.contains(atual) && !cadeia.contains(atual))
            cadeia << atual;
        atual = atual->nextInFocusChain();
    } while (atual != w.DBLookupComboBoxLinha);
    EXPECT_EQ(cadeia, esperada);

    const struct {
        QCheckBox *caixa;
        int topo, parada;
    } opcoes[] = {{w.cbCamarasSequestro, 285, 11}, {w.ckbExibePeso, 303, 12}, {w.ckbExibeHorario, 321, 13},
                  {w.CkB_ExibirLegenda, 340, 14}, {w.chkExibirCamara, 359, 15}};
    for (const auto &o : opcoes) {
        SCOPED_TRACE(o.caixa->objectName().toStdString());
        EXPECT_EQ(o.caixa->mapTo(w.ClientArea(), QPoint(0, 0)), QPoint(115, o.topo));
        EXPECT_EQ(cadeia.indexOf(o.caixa) + 1, o.parada);
        EXPECT_TRUE(o.caixa->isChecked());
    }
    if (const QString dir = qEnvironmentVariable("DESOSSA_BINARY_DIR"); !dir.isEmpty()) {
        QDir().mkpath(QDir(dir).filePath("screenshots"));
        w.grab().save(QDir(dir).filePath("screenshots/r13v6-janela.png"));
    }
    // The filter controls keep version 7's places.
    EXPECT_EQ(w.DBLookupComboBoxLinha->mapTo(w.ClientArea(), QPoint(0, 0)), QPoint(115, 83));
    EXPECT_EQ(w.edtOrdemProducao->mapTo(w.ClientArea(), QPoint(0, 0)), QPoint(115, 210));
    EXPECT_EQ(w.cxDateEditDataAbateFinal->mapTo(w.ClientArea(), QPoint(0, 0)), QPoint(259, 132));
}

// Every caption of both versions shows whole: the window font is wider than
// the one the original positions were measured with.
TEST_F(JanelaR13V6, LegendasInteirasNasDuasVersoes)
{
    TF_RMapeamentoDesossaV6 v6;
    TF_RMapeamentoDesossaV7 v7;
    for (TCF_Print_Form7 *janela : std::initializer_list<TCF_Print_Form7 *>{&v6, &v7}) {
        janela->show();
        SCOPED_TRACE(janela->objectName().toStdString());
        EXPECT_EQ(legendasCortadas(janela), QStringList());
    }
}

TEST_F(JanelaR13V6, LinhasPeloInstanteDaDesossaDepoisSequenciaEBanda)
{
    // Version 6: calendar order across the month's turn, then sequence and
    // side within the same second.
    TF_RMapeamentoDesossaV6 v6;
    EXPECT_EQ(ordem(v6), QStringList({"5A", "3A", "7A", "7B", "8B"}));
    EXPECT_EQ(v6.Q_Relatorio.findParam("ORDENACAO"), nullptr);
    EXPECT_LT(v6.linhas().fieldIndex("ORDEM"), 0);

    // Version 7 by slaughter sequence, and by its deboning-time key, which
    // reads the day of the month first (and leaves the same second to the side).
    TF_RMapeamentoDesossaV7 porSequencia;
    EXPECT_EQ(ordem(porSequencia), QStringList({"3A", "5A", "7A", "7B", "8B"}));
    TF_RMapeamentoDesossaV7 porHorario;
    porHorario.setOrdenacao(1);
    const QStringList v7 = ordem(porHorario);
    ASSERT_EQ(v7.size(), 5);
    EXPECT_EQ(v7.first(), "3A");
    EXPECT_EQ(v7.last(), "5A");
}

TEST_F(JanelaR13V6, ResumoTerminaNaLegendaSemObservacao)
{
    TF_RMapeamentoDesossaV6 w;
    engine::PageModel m;
    ordem(w, &m);
    ASSERT_GE(m.pageCount(), 1);
    QStringList elementos;
    for (const engine::Primitive &item : m.pages.back().items)
        elementos << m.elementName(item);
    EXPECT_TRUE(elementos.contains("ppLabel14")); // "Total Geral"
    EXPECT_TRUE(elementos.contains("ppLabel43")); // "Legenda"
    EXPECT_FALSE(elementos.contains("ppLabel7")); // "Observação"
    EXPECT_FALSE(elementos.contains("ppMemoObservacao"));
    // Nothing of the summary prints below the legend's last line.
    double fimLegenda = 0, fimResto = 0;
    for (const engine::Primitive &item : m.pages.back().items) {
        const QString nome = m.elementName(item);
        if (nome.startsWith("pprecedt") && nome.endsWith("Total"))
            fimLegenda = std::max(fimLegenda, item.box.bottom());
        else if (nome != "ppLine1" && !nome.startsWith("ppLabel2") && !nome.startsWith("ppLabel3")
                 && !nome.startsWith("ppLabel4") && !nome.startsWith("ppDBText4") && !nome.startsWith("ppSystemVariable"))
            fimResto = std::max(fimResto, item.box.bottom());
    }
    EXPECT_GT(fimLegenda, 0);
    EXPECT_LE(fimResto, fimLegenda + 0.01);
}

} // namespace
