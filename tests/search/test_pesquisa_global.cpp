// The single-selection search against the embedded database.
#include "BancoPesquisa.h"

#include "data/Query.h"
#include "search/C_PesquisaGlobal7.h"
#include "ui/ErrorBox.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QStyleOptionMenuItem>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

const QString sqlProdutos = QStringLiteral("SELECT CODIGO, DESCRICAO, PRECO FROM PRODUTO");

class PesquisaGlobal : public ::testing::Test {
protected:
    PesquisaGlobal() { dialogo.setConexao(&banco.conexao); }

    // Types the word, picks column, operator and case rule, and presses Enter in the
    // word field (the Localizar item of its menu).
    void busca(const QString &coluna, const QString &operador, const QString &palavra,
               QRadioButton *regra = nullptr)
    {
        dialogo.ComboBox1->setCurrentText(coluna);
        dialogo.ComboBox2->setCurrentText(operador);
        dialogo.Word_Search->setText(palavra);
        (regra ? regra : dialogo.RadioMaiuscula)->setChecked(true);
        dialogo.Word_Search->setFocus();
        QTest::keyClick(dialogo.Word_Search, Qt::Key_Return);
    }

    BancoPesquisa banco;
    TF_PesquisaGlobal7 dialogo;
    ErrorBoxRecorder erros;
};

} // namespace

TEST_F(PesquisaGlobal, InstrucaoDepoisDeCarregarBuscarEClicarNoTitulo)
{
    QStringList depoisDaCarga, depoisDaBusca, depoisDoTitulo, depoisDeNovaBusca;
    QStringList ordemDaGrade;
    quandoAberta(dialogo, [&] {
        depoisDaCarga = dialogo.linhasInstrucao();
        EXPECT_EQ(dialogo.ComboBox1->currentText(), "DESCRICAO");
        EXPECT_EQ(dialogo.ComboBox2->currentText(), "Contendo");
        busca("DESCRICAO", "Contendo", "a"); // several rows: stops on the first
        EXPECT_TRUE(dialogo.isVisible());
        depoisDaBusca = dialogo.linhasInstrucao();
        EXPECT_EQ(dialogo.linhaAtual(), 0);
        // focus stays in the word field: the search stopped the command
        EXPECT_EQ(dialogo.focusWidget(), dialogo.Word_Search);
        dialogo.DBGrid1->horizontalHeader()->sectionClicked(1);
        dialogo.DBGrid1->horizontalHeader()->sectionClicked(1); // same order again
        depoisDoTitulo = dialogo.linhasInstrucao();
        ordemDaGrade = colunaDaGrade(dialogo, 1);
        const QString pasta = qEnvironmentVariable("DESOSSA_BINARY_DIR", QDir::tempPath()) + "/screenshots";
        QDir().mkpath(pasta);
        EXPECT_TRUE(dialogo.grab().save(pasta + "/pesquisa_global_ordem.png"));
        busca("DESCRICAO", "Iniciado", "c");
        depoisDeNovaBusca = dialogo.linhasInstrucao();
        dialogo.B_Cancela->click();
    });
    const QVariant resultado = dialogo.Open(sqlProdutos, 1, 2, 3, pgWordSearch, QString());
    EXPECT_TRUE(resultado.isNull());
    EXPECT_TRUE(erros.messages().isEmpty()) << erros.messages().join('\n').toStdString();

    const QStringList base{"SELECT * FROM (", sqlProdutos, ")", "/* Clausula WHERE */"};
    EXPECT_EQ(depoisDaCarga, base + QStringList({"/* Clausula ORDER BY */"}));
    EXPECT_EQ(depoisDaBusca, base + QStringList({"WHERE Upper(\"DESCRICAO\") LIKE '%A%' ",
                                                 "/* Clausula ORDER BY */"}));
    EXPECT_EQ(depoisDoTitulo, base + QStringList({"WHERE Upper(\"DESCRICAO\") LIKE '%A%' ",
                                                  "/* Clausula ORDER BY */", "ORDER BY \"DESCRICAO\""}));
    EXPECT_EQ(depoisDeNovaBusca, base + QStringList({"WHERE Upper(\"DESCRICAO\") LIKE 'C%' ",
                                                     "/* Clausula ORDER BY */", "ORDER BY \"DESCRICAO\""}));
    EXPECT_EQ(ordemDaGrade, (QStringList{"Acém", "Açougue Central", "Contrafilé", "Fraldinha", "Maminha", "Picanha"}));
    EXPECT_TRUE(dialogo.linhasInstrucao().size() > 0);
}

TEST_F(PesquisaGlobal, CampoDeOrdemInicialEntraNaPrimeiraCarga)
{
    QStringList primeira;
    QStringList linhas;
    quandoAberta(dialogo, [&] {
        linhas = dialogo.linhasInstrucao();
        primeira = colunaDaGrade(dialogo, 0);
        dialogo.B_Cancela->click();
    });
    dialogo.Open(sqlProdutos, 1, 2, 3, pgWordSearch, QStringLiteral(" PRECO "));
    EXPECT_EQ(linhas.last(), "ORDER BY \"PRECO\"");
    EXPECT_EQ(primeira.first(), "13");
}

TEST_F(PesquisaGlobal, UmaLinhaAchadaFechaComOKEDevolveAColuna)
{
    quandoAberta(dialogo, [&] { busca("DESCRICAO", "Contendo", "picanha"); });
    const QVariant codigo = dialogo.Open(sqlProdutos, 1, 2, 3, pgWordSearch, QString());
    EXPECT_EQ(codigo.toInt(), 5);
    EXPECT_NE(codigo.typeId(), QMetaType::QString); // in the column's own type

    quandoAberta(dialogo, [&] { busca("DESCRICAO", "=", "Picanha", dialogo.RadioIdentico); });
    const QVariant preco = dialogo.Open(sqlProdutos, 3, 2, 3, pgWordSearch, QString());
    EXPECT_DOUBLE_EQ(preco.toDouble(), 89.9);
}

TEST_F(PesquisaGlobal, PalavraVaziaContendoIgualEComparacaoDeTextos)
{
    int contendo = -1, igual = -1, menor = -1;
    QStringList menores;
    quandoAberta(dialogo, [&] {
        // F3 searches even while Localizar is disabled by the empty word
        dialogo.ComboBox2->setCurrentText("Contendo");
        EXPECT_FALSE(dialogo.B_Localiza->isEnabled());
        QTest::keyClick(dialogo.DBGrid1, Qt::Key_F3);
        contendo = dialogo.cdsMain()->recordCount();
        dialogo.ComboBox2->setCurrentText("=");
        QTest::keyClick(dialogo.DBGrid1, Qt::Key_F3);
        igual = dialogo.cdsMain()->recordCount();
        // "<" compares the text forms: 12 and 13 come before "5"
        busca("CODIGO", "<", "5");
        menor = dialogo.cdsMain()->recordCount();
        menores = colunaDaGrade(dialogo, 0);
        dialogo.B_Cancela->click();
    });
    dialogo.Open(sqlProdutos, 1, 2, 3, pgWordSearch, QString());
    EXPECT_EQ(contendo, 7); // every row whose description is not null
    EXPECT_EQ(igual, 0);
    EXPECT_EQ(menor, 6);
    EXPECT_TRUE(menores.contains("12") && menores.contains("13") && !menores.contains("5"));
}

TEST_F(PesquisaGlobal, PalavrasAcentuadasComMaiusculasEMinusculas)
{
    if (!banco.temSemanticaOracle())
        GTEST_SKIP() << "sem o adaptador de dialeto do banco embutido";
    quandoAberta(dialogo, [&] { busca("DESCRICAO", "Iniciado", "açougue"); });
    EXPECT_EQ(dialogo.Open(sqlProdutos, 1, 2, 3, pgWordSearch, QString()).toInt(), 2);
    quandoAberta(dialogo, [&] { busca("DESCRICAO", "Finalizado", "CONTRAFILÉ", dialogo.RadioMinuscula); });
    EXPECT_EQ(dialogo.Open(sqlProdutos, 1, 2, 3, pgWordSearch, QString()).toInt(), 3);
    // Idêntico compares as typed
    int identico = -1;
    quandoAberta(dialogo, [&] {
        busca("DESCRICAO", "Contendo", "PICANHA", dialogo.RadioIdentico);
        identico = dialogo.cdsMain()->recordCount();
        dialogo.B_Cancela->click();
    });
    dialogo.Open(sqlProdutos, 1, 2, 3, pgWordSearch, QString());
    EXPECT_EQ(identico, 0);
}

TEST_F(PesquisaGlobal, AspasNaPalavraSaoProcuradasLiteralmente)
{
    quandoAberta(dialogo, [&] { busca("DESCRICAO", "Contendo", "o'brien"); });
    EXPECT_EQ(dialogo.Open(sqlProdutos, 1, 2, 3, pgWordSearch, QString()).toInt(), 4);

    int linhas = -1;
    quandoAberta(dialogo, [&] {
        busca("DESCRICAO", "=", "'; DROP TABLE PRODUTO; --", dialogo.RadioIdentico);
        linhas = dialogo.cdsMain()->recordCount();
        busca("DESCRICAO", "Contendo", "' OR '1'='1");
        linhas += dialogo.cdsMain()->recordCount();
        dialogo.B_Cancela->click();
    });
    dialogo.Open(sqlProdutos, 1, 2, 3, pgWordSearch, QString());
    EXPECT_EQ(linhas, 0);
    EXPECT_TRUE(erros.messages().isEmpty()) << erros.messages().join('\n').toStdString();
    data::Query contagem(banco.conexao);
    contagem.setSql(QStringLiteral("SELECT COUNT(*) N FROM PRODUTO"));
    contagem.open();
    EXPECT_EQ(contagem.field(0).asInteger(), 8);
}

TEST_F(PesquisaGlobal, RowidEscondidoMasDevolvido)
{
    // The embedded database has no ROWID: a column of that name stands in for it.
    const QString sql =
        QStringLiteral("SELECT 'AAAR' || CODIGO \"ROWID\", CODIGO, DESCRICAO FROM PRODUTO ORDER BY CODIGO");
    QStringList colunasBusca, titulos;
    quandoAberta(dialogo, [&] {
        for (int i = 0; i < dialogo.ComboBox1->count(); ++i)
            colunasBusca.append(dialogo.ComboBox1->itemText(i));
        EXPECT_EQ(dialogo.ComboBox1->currentText(), "DESCRICAO"); // DefaultField 3 counts ROWID
        for (int i = 0; i < dialogo.DBGrid1->model()->columnCount(); ++i)
            titulos.append(dialogo.DBGrid1->model()->headerData(i, Qt::Horizontal).toString());
        busca("DESCRICAO", "Iniciado", "MAMINHA");
    });
    const QVariant rowid = dialogo.Open(sql, 1, 3, 1, pgWordSearch, QString());
    EXPECT_EQ(colunasBusca, (QStringList{"CODIGO", "DESCRICAO"}));
    EXPECT_EQ(titulos, (QStringList{"CODIGO", "DESCRICAO"}));
    EXPECT_EQ(rowid.toString(), "AAAR12");

    int selecao = 0;
    quandoAberta(dialogo, [&] {
        selecao = dialogo.ComboBox1->currentIndex();
        dialogo.B_Cancela->click();
    });
    dialogo.Open(sql, 1, 1, 1, pgWordSearch, QString()); // DefaultField on ROWID: none selected
    EXPECT_EQ(selecao, -1);
}

TEST_F(PesquisaGlobal, EstiloSimplesGradeVaziaEDuploClique)
{
    bool painelVisivel = true;
    QStringList antes;
    quandoAberta(dialogo, [&] {
        painelVisivel = dialogo.Panel1->isVisible();
        antes = dialogo.linhasInstrucao();
        QTest::keyClick(dialogo.DBGrid1, Qt::Key_F3); // nothing
        EXPECT_EQ(dialogo.linhasInstrucao(), antes);
        dialogo.DBGrid1->setCurrentIndex(dialogo.DBGrid1->model()->index(2, 0));
        QTest::keyClick(dialogo.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(dialogo.Open(sqlProdutos, 1, 2, 3, pgSingle, QString()).toInt(), 3);
    EXPECT_FALSE(painelVisivel);

    quandoAberta(dialogo, [&] { dialogo.B_OK->click(); });
    EXPECT_TRUE(dialogo.Open(QStringLiteral("SELECT CODIGO FROM PRODUTO WHERE 1 = 0"), 1, 1, 3, pgSingle, {}).isNull());

    quandoAberta(dialogo, [&] {
        const QModelIndex celula = dialogo.DBGrid1->model()->index(1, 1);
        dialogo.DBGrid1->setCurrentIndex(celula);
        dialogo.DBGrid1->doubleClicked(celula);
    });
    EXPECT_EQ(dialogo.Open(sqlProdutos, 2, 2, 3, pgSingle, QString()).toString(), "Açougue Central");

    quandoAberta(dialogo, [&] { QTest::keyClick(dialogo.DBGrid1, Qt::Key_Escape); });
    EXPECT_TRUE(dialogo.Open(sqlProdutos, 1, 2, 3, pgSingle, QString()).isNull());
}

TEST_F(PesquisaGlobal, ErrosNaCargaSaemENaBuscaSaoMostrados)
{
    EXPECT_THROW(dialogo.Open(QStringLiteral("SELECT NADA FROM TABELA_QUE_NAO_EXISTE"), 1, 1, 3,
                              pgWordSearch, QString()),
                 data::DatabaseError);
    EXPECT_FALSE(dialogo.isVisible());

    bool aberta = false;
    int linhas = -1, colunas = -1;
    quandoAberta(dialogo, [&] {
        banco.executa(QStringLiteral("DROP TABLE PRODUTO"));
        busca("DESCRICAO", "Contendo", "x");
        aberta = dialogo.isVisible();
        linhas = dialogo.DBGrid1->model()->rowCount();
        colunas = dialogo.DBGrid1->model()->columnCount();
        dialogo.B_Cancela->click();
    });
    dialogo.Open(sqlProdutos, 1, 2, 3, pgWordSearch, QString());
    EXPECT_TRUE(aberta);
    EXPECT_EQ(linhas, 0);
    EXPECT_EQ(colunas, 3);
    ASSERT_EQ(erros.messages().size(), 1);
    EXPECT_TRUE(erros.messages().first().contains("PRODUTO")) << erros.messages().first().toStdString();
}

TEST_F(PesquisaGlobal, PalavraERegraFicamDeUmUsoParaOOutro)
{
    QStringList primeiraCarga;
    quandoAberta(dialogo, [&] {
        dialogo.Word_Search->setText("acém");
        dialogo.RadioMinuscula->setChecked(true);
        dialogo.B_Cancela->click();
    });
    dialogo.Open(sqlProdutos, 1, 2, 3, pgWordSearch, QString());

    QString palavra, selecionada;
    bool localizar = false, minuscula = false;
    int linhas = 0;
    quandoAberta(dialogo, [&] {
        palavra = dialogo.Word_Search->text();
        selecionada = dialogo.Word_Search->selectedText();
        localizar = dialogo.B_Localiza->isEnabled();
        minuscula = dialogo.RadioMinuscula->isChecked();
        linhas = dialogo.cdsMain()->recordCount(); // the first load is not filtered
        primeiraCarga = dialogo.linhasInstrucao();
        dialogo.B_Cancela->click();
    });
    dialogo.Open(sqlProdutos, 1, 2, 3, pgWordSearch, QString());
    EXPECT_EQ(palavra, "acém");
    EXPECT_EQ(selecionada, "acém");
    EXPECT_TRUE(localizar);
    EXPECT_TRUE(minuscula);
    EXPECT_EQ(linhas, 8);
    EXPECT_EQ(primeiraCarga.size(), 5);
}

// The shared dialog belongs to the module's hidden owner window, yet opens
// centred over the window that called it.
TEST(PesquisaCompartilhada, AbreCentradaSobreAJanelaQueChamou)
{
    BancoPesquisa banco;
    QWidget dona; // never shown, like the module's owner window
    TF_PesquisaGlobal7 dialogo(&dona);
    dialogo.setConexao(&banco.conexao);
    QWidget chamador;
    chamador.setWindowTitle("R13");
    chamador.setGeometry(360, 230, 300, 200);
    chamador.show();
    chamador.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&chamador));

    QRect aberta;
    quandoAberta(dialogo, [&] {
        aberta = dialogo.frameGeometry();
        dialogo.B_Cancela->click();
    });
    dialogo.Open(sqlProdutos, 1, 2, 3, pgWordSearch, QString());
    const QPoint centro = chamador.frameGeometry().center();
    EXPECT_LE((aberta.center() - centro).manhattanLength(), 2) << aberta.x() << "," << aberta.y();
    EXPECT_NE(aberta.topLeft(), QPoint(0, 0));
}

namespace {

// What the menu draws for an item: its text and, after the tab, the key.
QString textoNoMenu(QMenu *menu, QAction *acao)
{
    struct Acesso : QMenu {
        using QMenu::initStyleOption;
    };
    QStyleOptionMenuItem opcao;
    (menu->*&Acesso::initStyleOption)(&opcao, acao);
    return opcao.text;
}

} // namespace

// The keys in the context menus are named as the user's keyboard does, in the
// module's language, and Tab leaves the grid as it leaves any other control.
TEST_F(PesquisaGlobal, TeclasDosMenusETabNaGrade)
{
    const struct {
        QMenu *menu;
        QAction *acao;
        const char *esperado;
    } itens[] = {
        {dialogo.PopupMenu1, dialogo.Pesquisar1, "&Localizar\tF3"},
        {dialogo.PopupMenu1, dialogo.OK1, "OK\tEnter"},
        {dialogo.PopupMenu1, dialogo.Cancela1, "Cancela\tEsc"},
        {dialogo.PopupMenu2, dialogo.Localizar1, "Localizar\tEnter"},
    };
    for (const auto &item : itens)
        EXPECT_EQ(textoNoMenu(item.menu, item.acao), QString::fromUtf8(item.esperado));

    QWidget *depoisDaGrade = nullptr;
    QWidget *antesDaGrade = nullptr;
    QModelIndex celula;
    quandoAberta(dialogo, [&] {
        dialogo.DBGrid1->setFocus(Qt::MouseFocusReason);
        celula = dialogo.DBGrid1->currentIndex();
        QTest::keyClick(dialogo.DBGrid1, Qt::Key_Tab);
        depoisDaGrade = dialogo.focusWidget();
        dialogo.DBGrid1->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(dialogo.DBGrid1, Qt::Key_Backtab, Qt::ShiftModifier);
        antesDaGrade = dialogo.focusWidget();
        dialogo.B_Cancela->click();
    });
    dialogo.Open(sqlProdutos, 1, 2, 3, pgWordSearch, QString());
    EXPECT_NE(depoisDaGrade, dialogo.DBGrid1);
    EXPECT_NE(antesDaGrade, dialogo.DBGrid1);
    EXPECT_TRUE(celula.isValid());
}
