// The R20 filter window on the R20 fixture: its state after showing, the
// searches and the product lookup, the keys it writes and their order, the
// stop on a bad OP line, and the report it hands to the preview or the printer.

#include "Abort.h"
#include "CenarioR20.h"
#include "ErrorBox.h"
#include "Layout.h"
#include "NumEdit.h"
#include "U_RRastreabilidadeSinteseDesossaV7.h"
#include "data/Global_Library.h"
#include "data/Query.h"
#include "data/RotinasBanco.h"
#include "../ui/LegendasInteiras.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace cenarior20;

void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Keys of CLAUSULA_IN as "key:value" in key order, read past the data layer so
// that reading does not show in the statement trace.
QStringList chaves()
{
    QSqlQuery q(ConexaoPrincipal().sqlDatabase());
    q.exec(QStringLiteral("SELECT CHAVE, COALESCE(CAST(NUMERO AS TEXT), CARACTER) FROM VELTO__CLAUSULA_IN "
                          "ORDER BY CHAVE, NUMERO, CARACTER"));
    QStringList r;
    while (q.next())
        r << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString().remove(QStringLiteral(".0"));
    return r;
}

QStringList chave(int n)
{
    QStringList r;
    for (const QString &c : chaves())
        if (c.startsWith(QString::number(n) + QLatin1Char(':')))
            r << c.mid(2);
    return r;
}

class JanelaR20 : public ComCenarioR20 {
protected:
    void SetUp() override
    {
        janela = std::make_unique<TF_RRastreabilidadeSinteseDesossaV7>();
        janela->Mensagem = [this](QMessageBox::Icon icone, const QString &texto) {
            mensagens << texto;
            icones << icone;
        };
        janela->PesquisaRelatorio = [this](const QString &sql) {
            sqlPesquisa = sql;
            return respostaPesquisa;
        };
        janela->PesquisaMultipla = [this](const QString &sql) {
            sqlPesquisa = sql;
            return respostaPesquisa;
        };
        janela->Visualiza = [this](engine::Report &r) {
            ++visualizacoes;
            modelo = engine::layoutReport(r);
        };
        janela->Imprime = [this](engine::Report &) { ++impressoes; };
        janela->show();
    }
    void TearDown() override
    {
        ConexaoPrincipal().trace = nullptr;
        janela.reset();
    }
    void noDia()
    {
        for (QDateTimeEdit *e : {janela->dtDataInicio, janela->dtDataFim})
            e->setDate(diaR20());
        for (QDateTimeEdit *e : {janela->dtDataAbateInicio, janela->dtDataAbateFim})
            e->setDate(diaR20().addDays(-1));
    }

    std::unique_ptr<TF_RRastreabilidadeSinteseDesossaV7> janela;
    QStringList mensagens;
    QList<QMessageBox::Icon> icones;
    QString sqlPesquisa;
    std::optional<QStringList> respostaPesquisa;
    int visualizacoes = 0, impressoes = 0;
    engine::PageModel modelo;
    ErrorBoxRecorder erros;
};

} // namespace

TEST_F(JanelaR20, EstadoAoMostrar)
{
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("R20 - Rastreabilidade - Sintese de Produção (Desossa)"));
    EXPECT_EQ(janela->dblLinhaProducao->count(), 4);
    EXPECT_EQ(janela->dblLinhaProducao->currentText(), QStringLiteral("<Todas>"));
    EXPECT_EQ(janela->LinhaEscolhida(), 0);
    const QDate hoje = DataHoraServidor().date();
    EXPECT_EQ(janela->dtDataInicio->date(), hoje);
    EXPECT_EQ(janela->dtDataFim->date(), hoje);
    EXPECT_EQ(janela->dtDataAbateInicio->date(), hoje.addDays(-1));
    EXPECT_EQ(janela->dtDataAbateFim->date(), hoje.addDays(-1));
    EXPECT_TRUE(janela->dtDataInicio->isEnabled());
    EXPECT_FALSE(janela->dtDataAbateFim->isEnabled());
    EXPECT_EQ(janela->Execucao().filtrarDataProducao, 1);
    EXPECT_EQ(janela->Execucao().filtrarDataAbate, 0);
    for (QCheckBox *c : {janela->cbTraseiro, janela->cbPontaAgulha, janela->cbDianteiro, janela->chkAssinaturas,
                         janela->ChkOpsSemSaida})
        EXPECT_TRUE(c->isChecked()) << c->objectName().toStdString();
    EXPECT_FALSE(janela->chkTotalizarPorHabilitacao->isChecked());
    EXPECT_FALSE(janela->ChkOpsSemSaida->isVisible());
    EXPECT_EQ(janela->lblOrdemProducao->text(), QStringLiteral("<Todas>"));
    EXPECT_EQ(janela->lblDestinos->text(), QStringLiteral("<Todos>"));
    EXPECT_EQ(janela->txtProduto->text(), QStringLiteral("<Todos>"));
    // Positions of the window definition (left, top, width).
    struct Pos { QWidget *w; int x, y, largura; };
    for (const Pos &p : {Pos{janela->dblLinhaProducao, 128, 61, 353}, Pos{janela->dtDataFim, 247, 86, 0},
                         Pos{janela->cbFiltrarDataAbate, 361, 112, 0}, Pos{janela->cbPontaAgulha, 200, 138, 0},
                         Pos{janela->edtOrdemProducao, 128, 164, 81}, Pos{janela->b_pesquisaDestino, 212, 222, 0},
                         Pos{janela->txtProduto, 235, 284, 254}, Pos{janela->chkAssinaturas, 128, 331, 0},
                         Pos{janela->edtObservacao, 128, 374, 353}}) {
        SCOPED_TRACE(p.w->objectName().toStdString());
        EXPECT_EQ(p.w->geometry().topLeft(), QPoint(p.x, p.y));
        if (p.largura) {
            EXPECT_EQ(p.w->width(), p.largura);
        }
    }
    EXPECT_EQ(janela->ClientArea()->size(), QSize(532, 519));
    // Tab order follows the table: line, dates, piece types, lists, product, options, observation.
    auto proximo = [&](QWidget *w) {
        const QList<QWidget *> controles = janela->ClientArea()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        do
            w = w->nextInFocusChain();
        while (!controles.contains(w) || w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(janela.get()));
        return w;
    };
    EXPECT_EQ(proximo(janela->dblLinhaProducao), janela->dtDataInicio);
    EXPECT_EQ(proximo(janela->cbDianteiro), janela->edtOrdemProducao);
    EXPECT_EQ(proximo(janela->edtDestinos), janela->edtProduto);
    EXPECT_EQ(proximo(janela->chkAssinaturas), janela->edtObservacao);
}

TEST_F(JanelaR20, MostrarLimpaAChave1)
{
    InsereClausulaIn(1, QVariant(qint32(77)));
    janela->hide();
    janela->show();
    EXPECT_TRUE(chave(1).isEmpty());
}

TEST_F(JanelaR20, CaixasDeDataLigamEDesligamOsCampos)
{
    janela->cbFiltrarDataAbate->click();
    EXPECT_TRUE(janela->dtDataAbateInicio->isEnabled());
    EXPECT_EQ(janela->Execucao().filtrarDataAbate, 1);
    janela->cbFiltrarDataProducao->click();
    EXPECT_FALSE(janela->dtDataFim->isEnabled());
    EXPECT_EQ(janela->Execucao().filtrarDataProducao, 0);
}

TEST_F(JanelaR20, MemoSoComZeroPreencheAChave1ComAsOpsDoPeriodo)
{
    noDia();
    janela->edtOrdemProducao->setPlainText(QStringLiteral("0"));
    janela->ExecutaVisualiza();
    EXPECT_EQ(visualizacoes, 1);
    EXPECT_EQ(chave(1), QStringList({"100", "200"}));
    EXPECT_EQ(janela->Execucao().filtrarOrdemProducao, 1);
    ASSERT_EQ(modelo.pageCount(), 3); // OPs 100, 200 and 300 (without outputs)
}

TEST_F(JanelaR20, TiposDePecaEscrevemAChave2)
{
    noDia();
    struct Caso { bool t, p, d; QStringList chave2; int filtra; };
    for (const Caso &c : {Caso{true, true, true, {"1", "2", "3"}, 1}, Caso{true, false, true, {"1", "3"}, 1},
                          Caso{false, false, false, {}, 0}}) {
        janela->cbTraseiro->setChecked(c.t);
        janela->cbPontaAgulha->setChecked(c.p);
        janela->cbDianteiro->setChecked(c.d);
        janela->ExecutaVisualiza();
        EXPECT_EQ(chave(2), c.chave2);
        EXPECT_EQ(janela->Execucao().filtrarTipoPeca, c.filtra);
    }
}

TEST_F(JanelaR20, DestinosComoDigitadosEPesquisaGravaCadaCodigo)
{
    noDia();
    janela->edtDestinos->setPlainText(QStringLiteral(" UE\n\nMI"));
    janela->ExecutaVisualiza();
    EXPECT_EQ(chave(3), QStringList({" UE", "MI"}));
    EXPECT_EQ(janela->Execucao().filtrarDestino, 1);

    janela->edtDestinos->clear();
    respostaPesquisa = QStringList({"CHI", "UE"});
    janela->b_pesquisaDestino->click();
    EXPECT_TRUE(sqlPesquisa.contains(QStringLiteral("d.tipo_destino = 'D'")));
    EXPECT_EQ(janela->edtDestinos->toPlainText(), QStringLiteral("CHI\nUE"));
    EXPECT_EQ(chave(3), QStringList({" UE", "CHI", "MI", "UE"}));
    EXPECT_EQ(janela->lblDestinos->text(), QString());
}

TEST_F(JanelaR20, ProdutoLocalizadoNaoLocalizadoETodos)
{
    janela->edtProduto->setValue(2001);
    janela->edtProdutoExit();
    EXPECT_EQ(janela->txtProduto->text(), QStringLiteral("PICANHA"));
    EXPECT_TRUE(mensagens.isEmpty());

    janela->edtProduto->setValue(9999);
    EXPECT_THROW(janela->edtProdutoExit(), Abort); // leaving the field is refused, silently
    EXPECT_EQ(mensagens, QStringList({"ATENÇÃO! Produto não localizado. Por favor verifique."}));
    EXPECT_EQ(icones.value(0), QMessageBox::Critical);
    EXPECT_EQ(janela->txtProduto->text(), QStringLiteral("PICANHA"));

    janela->edtProduto->setValue(-5);
    janela->edtProdutoExit();
    EXPECT_EQ(janela->txtProduto->text(), QStringLiteral("<Todos>"));

    respostaPesquisa = QStringList({"3001"});
    janela->btnProduto->click();
    EXPECT_EQ(double(janela->edtProduto->Value()), 3001);
    EXPECT_EQ(janela->txtProduto->text(), QStringLiteral("ACEM"));
    EXPECT_TRUE(sqlPesquisa.contains(QStringLiteral("order by p.codigo_produto")));
}

TEST_F(JanelaR20, OpNaoInteiraParaAExecucaoSemConsultaDoRelatorio)
{
    noDia();
    InsereClausulaIn(1, QVariant(qint32(555)));
    QStringList executadas;
    ConexaoPrincipal().trace = [&](const QString &s) { executadas << s; };
    janela->edtOrdemProducao->setPlainText(QStringLiteral("100\nabc\n200"));
    janela->ExecutaVisualiza();
    ConexaoPrincipal().trace = nullptr;
    EXPECT_EQ(erros.messages(), QStringList({"'abc' não é um valor inteiro válido."}));
    EXPECT_EQ(visualizacoes, 0);
    EXPECT_EQ(chave(1), QStringList({"100"})); // the lines before the bad one
    for (const QString &s : executadas)
        EXPECT_TRUE(s.contains(QStringLiteral("CLAUSULA_IN"))) << s.toStdString(); // no report statement

    // The OP search stops the same way, before its dialog.
    erros.clear();
    respostaPesquisa = QStringList({"300"});
    janela->btnOrdemProducao->click();
    EXPECT_EQ(erros.messages(), QStringList({"'abc' não é um valor inteiro válido."}));
    EXPECT_TRUE(sqlPesquisa.isEmpty());
}

TEST_F(JanelaR20, PesquisaDeOpsUsaAsDatasEALinhaEAcrescentaAoMemo)
{
    noDia();
    janela->edtOrdemProducao->setPlainText(QStringLiteral("200"));
    janela->dblLinhaProducao->setCurrentIndex(janela->dblLinhaProducao->findData(1.0));
    respostaPesquisa = QStringList({"100", "300"});
    janela->btnOrdemProducao->click();
    EXPECT_TRUE(sqlPesquisa.startsWith(QStringLiteral("/*PRG #7867*/")));
    EXPECT_TRUE(sqlPesquisa.contains(QStringLiteral("to_date('10/03/2026', 'DD/MM/YYYY')")));
    EXPECT_TRUE(sqlPesquisa.contains(QStringLiteral("(1 = 0 or t.id_linha_producao = 1)")));
    EXPECT_TRUE(sqlPesquisa.contains(QStringLiteral("velto.empresas_permitidas")));
    EXPECT_EQ(chave(1), QStringList({"200"})); // hidden from the search
    EXPECT_EQ(janela->edtOrdemProducao->toPlainText(), QStringLiteral("200\n100\n300"));
    EXPECT_EQ(janela->lblOrdemProducao->text(), QString());

    // Without the production range the slaughter range limits the programming date.
    janela->cbFiltrarDataProducao->click();
    respostaPesquisa.reset();
    janela->btnOrdemProducao->click();
    EXPECT_TRUE(sqlPesquisa.contains(QStringLiteral("to_date('09/03/2026', 'DD/MM/YYYY') and to_date('09/03/2026'")));
    EXPECT_EQ(janela->edtOrdemProducao->toPlainText(), QStringLiteral("200\n100\n300"));
}

TEST_F(JanelaR20, ChavesEscritasNaOrdemDosPassos)
{
    noDia();
    janela->edtDestinos->setPlainText(QStringLiteral("MI"));
    janela->cbPontaAgulha->setChecked(false);
    for (int k = 1; k <= 4; ++k)
        LimpaClausulaIn(k);
    InsereClausulaIn(4, QVariant(qint32(999))); // from an earlier run
    InsereClausulaIn(2, QVariant(qint32(7)));
    struct Marca { const char *nome, *texto; };
    const Marca marcas[] = {{"B", "data_emissao_relatorio"}, {"C", "l.id_tabela_pcp is not null"},
                            {"D", "LS.ID_TABELA_PCP = OP.ID_TABELA_PCP"}, {"E", "'MERCADO INTERNO' as DESTINO"},
                            {"F", ":AGRUPAR_HABILITACAO = 0"}, {"G", ":AGRUPAR_HABILITACAO = 1"}};
    QStringList ordem;
    std::map<QString, QStringList> chavesEm;
    ConexaoPrincipal().trace = [&](const QString &s) {
        for (const Marca &m : marcas)
            if (s.contains(QLatin1String(m.texto)) && !chavesEm.count(m.nome)) {
                ordem << m.nome;
                chavesEm[m.nome] = chaves();
            }
    };
    janela->ExecutaVisualiza();
    ConexaoPrincipal().trace = nullptr;
    EXPECT_EQ(ordem, QStringList({"B", "C", "D", "E", "F", "G"}));
    // C runs before keys 2, 3 and 4 are rebuilt; D after keys 1, 2 and 3; E after key 4.
    EXPECT_EQ(chavesEm["C"], QStringList({"2:7", "4:999"}));
    EXPECT_EQ(chavesEm["D"], QStringList({"1:100", "1:200", "2:1", "2:3", "3:MI", "4:999"}));
    EXPECT_EQ(chavesEm["E"], QStringList({"1:100", "1:200", "2:1", "2:3", "3:MI", "4:300"}));
}

TEST_F(JanelaR20, VisualizaEImprimeORelatorio)
{
    noDia();
    janela->edtObservacao->setPlainText(QStringLiteral("Conferido."));
    janela->ExecutaVisualiza();
    EXPECT_EQ(visualizacoes, 1);
    EXPECT_EQ(impressoes, 0);
    ASSERT_EQ(modelo.pageCount(), 3);
    QStringList cabecalho;
    for (const engine::Primitive &p : modelo.pages[0].items)
        if (modelo.elementName(p) == QLatin1String("ppLabel20") || modelo.elementName(p) == QLatin1String("ppLabel24"))
            cabecalho << modelo.pages[0].textOf(p).toString();
    EXPECT_EQ(cabecalho, QStringList({"Linha de Produção: <Todas>", "Data Produção: 10/03/2026 A 10/03/2026"}));
    EXPECT_FALSE(janela->Execucao().linhas().aberta()); // closed after the preview
    EXPECT_GE(janela->Execucao().estatisticaEntradas.consultas, 8); // first OP, then once per OP, both statements

    janela->ExecutaImprime();
    EXPECT_EQ(impressoes, 1);
    EXPECT_EQ(visualizacoes, 1);
}

// A plant user's keys, as one table: each row acts on the real window and
// states what the user must see.
TEST_F(JanelaR20, TeclasComoOUsuarioDigita)
{
    TF_RRastreabilidadeSinteseDesossaV7 &w = *janela;
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const auto tecla = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
    };
    // One stop per control, the memos and the date edits included.
    const QList<QWidget *> paradas = {
        w.dblLinhaProducao, w.dtDataInicio, w.dtDataFim, w.cbFiltrarDataProducao, w.cbFiltrarDataAbate,
        w.cbTraseiro, w.cbPontaAgulha, w.cbDianteiro, w.edtOrdemProducao, w.edtDestinos, w.edtProduto,
        w.chkTotalizarPorHabilitacao, w.chkAssinaturas, w.edtObservacao};
    const auto percorre = [&](Qt::Key k, Qt::KeyboardModifiers m) {
        QList<QWidget *> vistos{QApplication::focusWidget()};
        for (int i = 1; i < paradas.size() + 1; ++i) {
            tecla(k, m);
            vistos << QApplication::focusWidget();
        }
        return vistos;
    };
    int pesquisas = 0;
    const auto f3 = [&](bool repetida) {
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier, QString(), repetida);
        QApplication::sendEvent(QApplication::focusWidget(), &tecla);
    };
    w.PesquisaMultipla = [&](const QString &) {
        ++pesquisas;
        // A key that reaches the memo while its search is open.
        f3(false);
        return std::optional<QStringList>(QStringList({"100", "300"}));
    };

    struct Caso {
        const char *nome;
        std::function<void()> teclas;
        std::function<void()> confere;
    };
    QList<QWidget *> vistos;
    const Caso casos[] = {
        {"Tab percorre a janela uma parada por controle",
         [&] {
             w.dblLinhaProducao->setFocus(Qt::MouseFocusReason);
             vistos = percorre(Qt::Key_Tab, Qt::NoModifier);
         },
         [&] { EXPECT_EQ(vistos, paradas + QList<QWidget *>{w.dblLinhaProducao}); }},
        {"Shift+Tab no sentido inverso",
         [&] { vistos = percorre(Qt::Key_Backtab, Qt::ShiftModifier); },
         [&] {
             QList<QWidget *> inversa{w.dblLinhaProducao};
             for (qsizetype i = paradas.size() - 1; i >= 0; --i)
                 inversa << paradas[i];
             EXPECT_EQ(vistos, inversa);
         }},
        {"os memos não ganham tabulação",
         [&] {},
         [&] {
             for (QPlainTextEdit *memo : {w.edtOrdemProducao, w.edtDestinos, w.edtObservacao})
                 EXPECT_TRUE(memo->toPlainText().isEmpty()) << memo->objectName().toStdString();
         }},
        {"Tab para a data de produção e 05122026",
         [&] {
             w.dblLinhaProducao->setFocus(Qt::MouseFocusReason);
             tecla(Qt::Key_Tab);
             QTest::keyClicks(QApplication::focusWidget(), "05122026");
             tecla(Qt::Key_Tab);
         },
         [&] {
             EXPECT_EQ(w.dtDataInicio->date(), QDate(2026, 12, 5));
             EXPECT_EQ(QApplication::focusWidget(), w.dtDataFim);
         }},
        {"F3 no memo de OPs abre uma pesquisa, e só uma",
         [&] {
             w.edtOrdemProducao->setFocus(Qt::MouseFocusReason);
             tecla(Qt::Key_F3);
             QTest::qWait(50);
         },
         [&] {
             EXPECT_EQ(pesquisas, 1);
             EXPECT_EQ(w.edtOrdemProducao->toPlainText(), "100\n300");
             EXPECT_EQ(QApplication::focusWidget(), w.edtOrdemProducao);
         }},
        {"F3 preso (repetição da tecla) não abre outra",
         [&] {
             f3(true);
             f3(true);
             QTest::qWait(50);
         },
         [&] {
             EXPECT_EQ(pesquisas, 1);
             EXPECT_EQ(w.edtOrdemProducao->toPlainText(), "100\n300");
         }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        c.teclas();
        c.confere();
    }
}

TEST_F(JanelaR20, LegendasInteiras)
{
    EXPECT_EQ(legendasCortadas(janela.get()), QStringList());
}
