// The multiple-selection search: a new dialog for every use.
#include "BancoPesquisa.h"

#include "search/C_PesquisaMultiplaSelecao7.h"
#include "ui/ErrorBox.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// As the R13 filter windows write it: SEL, the key, the columns to show.
const QString sqlOps = QStringLiteral(
    "SELECT 0 SEL, CODIGO \"OP\", DESCRICAO \"Descrição\", PRECO \"Preço\" FROM PRODUTO ORDER BY CODIGO");

class PesquisaMultipla : public ::testing::Test {
protected:
    // Opens a new dialog as the callers do (1, 2, 3, no order) and releases it.
    std::optional<QStringList> abre(std::function<void(TF_PesquisaMultiplaSelecao7 &)> acao,
                                    const QString &sql = sqlOps)
    {
        F_PesquisaMultiplaSelecao7 = new TF_PesquisaMultiplaSelecao7();
        std::unique_ptr<TF_PesquisaMultiplaSelecao7> dono(F_PesquisaMultiplaSelecao7);
        dono->setConexao(&banco.conexao);
        TF_PesquisaMultiplaSelecao7 &d = *dono;
        quandoAberta(d, [&] { acao(d); });
        return d.Open(sql, 1, 2, 3, QString());
    }

    static void busca(TF_PesquisaMultiplaSelecao7 &d, const QString &palavra)
    {
        d.Word_Search->setText(palavra);
        d.Word_Search->setFocus();
        QTest::keyClick(d.Word_Search, Qt::Key_Return);
    }

    static void marcaLinha(TF_PesquisaMultiplaSelecao7 &d, int linhaGrade)
    {
        QAbstractItemModel *m = d.cxGrid1->model();
        m->setData(m->index(linhaGrade, 0), Qt::Checked, Qt::CheckStateRole);
    }

    BancoPesquisa banco;
    ErrorBoxRecorder erros;
};

} // namespace

TEST_F(PesquisaMultipla, AberturaComOsArgumentosDosChamadores)
{
    QString coluna, operador, titulo0;
    QStringList colunasBusca, linhas;
    auto r = abre([&](TF_PesquisaMultiplaSelecao7 &d) {
        coluna = d.ComboBox1->currentText();
        operador = d.ComboBox2->currentText();
        for (int i = 0; i < d.ComboBox1->count(); ++i)
            colunasBusca.append(d.ComboBox1->itemText(i));
        titulo0 = d.cxGrid1->model()->headerData(0, Qt::Horizontal).toString();
        linhas = d.linhasInstrucao();
        EXPECT_EQ(d.focusWidget(), d.Word_Search);
        d.B_Cancela->click();
    });
    EXPECT_FALSE(r.has_value());
    EXPECT_EQ(coluna, "Descrição");
    EXPECT_EQ(operador, "Contendo");
    EXPECT_EQ(colunasBusca, (QStringList{"OP", "Descrição", "Preço"}));
    EXPECT_EQ(titulo0, QString());
    EXPECT_EQ(linhas, (QStringList{"SELECT * FROM (", sqlOps, ")", "/* Clausula WHERE */",
                                   "/* Clausula ORDER BY */"}));
}

TEST_F(PesquisaMultipla, BuscaComUmaLinhaMarcaEDevolve)
{
    QStringList linhas;
    auto r = abre([&](TF_PesquisaMultiplaSelecao7 &d) {
        busca(d, "fraldinha");
        EXPECT_FALSE(d.isVisible());
    });
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, QStringList{"6"});
}

TEST_F(PesquisaMultipla, MarcasSomemNaBuscaEVoltamNaOrdemDoResultado)
{
    int marcadasAntes = 0, marcadasDepois = 0;
    auto contaMarcas = [](TF_PesquisaMultiplaSelecao7 &d) {
        int n = 0;
        QAbstractItemModel *m = d.cxGrid1->model();
        for (int i = 0; i < m->rowCount(); ++i)
            n += m->index(i, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return n;
    };
    auto r = abre([&](TF_PesquisaMultiplaSelecao7 &d) {
        d.b_SelecionarTodos->click();
        marcadasAntes = contaMarcas(d);
        busca(d, "i"); // several rows: the dialog stays, the marks are gone
        marcadasDepois = contaMarcas(d);
        // the grid sorted by description, descending; mark the first three shown
        d.cxGrid1->sortByColumn(2, Qt::DescendingOrder);
        for (int i = 0; i < 3; ++i)
            marcaLinha(d, i);
        const QString pasta = qEnvironmentVariable("DESOSSA_BINARY_DIR", QDir::tempPath()) + "/screenshots";
        QDir().mkpath(pasta);
        EXPECT_TRUE(d.grab().save(pasta + "/pesquisa_multipla_marcas.png"));
        // a double click has no action of its own
        const QModelIndex celula = d.cxGrid1->model()->index(0, 2);
        d.cxGrid1->doubleClicked(celula);
        EXPECT_TRUE(d.isVisible());
        d.B_OK->click();
    });
    EXPECT_EQ(marcadasAntes, 8);
    EXPECT_EQ(marcadasDepois, 0);
    ASSERT_TRUE(r.has_value());
    // "I" is in Contrafilé, Corte O'Brien, Picanha, Fraldinha and Maminha; the first
    // three shown descending are Picanha (5), Maminha (12), Fraldinha (6)
    EXPECT_EQ(*r, (QStringList{"5", "6", "12"}));
}

TEST_F(PesquisaMultipla, NenhumaMarcadaDaListaVazia)
{
    auto r = abre([](TF_PesquisaMultiplaSelecao7 &d) { d.B_OK->click(); });
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(r->isEmpty());
    auto inverte = abre([](TF_PesquisaMultiplaSelecao7 &d) {
        d.b_SelecionarTodos->click();
        d.b_InverterSelecao->click();
        marcaLinha(d, 7);
        d.b_InverterSelecao->click();
        d.B_OK->click();
    });
    ASSERT_TRUE(inverte.has_value());
    EXPECT_EQ(*inverte, (QStringList{"1", "2", "3", "4", "5", "6", "12"}));
}

TEST_F(PesquisaMultipla, ErrosSaemDoOpen)
{
    // more than ten columns
    EXPECT_THROW(abre([](TF_PesquisaMultiplaSelecao7 &d) { d.B_Cancela->click(); },
                      QStringLiteral("SELECT 0 SEL, 1 A, 2 B, 3 C, 4 D, 5 E, 6 F, 7 G, 8 H, 9 I, 10 J FROM PRODUTO")),
                 data::DatabaseError);
    // a marked row without key
    EXPECT_THROW(abre([](TF_PesquisaMultiplaSelecao7 &d) {
                     d.b_SelecionarTodos->click();
                     d.B_OK->click();
                 },
                      QStringLiteral("SELECT 0 SEL, DESCRICAO, CODIGO FROM PRODUTO ORDER BY CODIGO")),
                 data::DatabaseError);
    // a faulty statement, before the window shows
    EXPECT_THROW(abre([](TF_PesquisaMultiplaSelecao7 &d) { d.B_Cancela->click(); },
                      QStringLiteral("SELECT 0 SEL FROM NAO_EXISTE")),
                 data::DatabaseError);
    EXPECT_EQ(F_PesquisaMultiplaSelecao7, nullptr);
    EXPECT_TRUE(erros.messages().isEmpty());
}

// Columns sized to long contents still fit the dialog: the last one stays in
// sight beside the check box, the widest giving way.
TEST_F(PesquisaMultipla, ColunasCabemNaGrade)
{
    const QString larga = QStringLiteral(
        "SELECT 0 SEL, CODIGO \"OP\", DESCRICAO \"Descrição\", DESCRICAO || ' - ' || DESCRICAO \"Observação\", "
        "PRECO \"Preço\", CODIGO \"Data Abertura\" FROM PRODUTO ORDER BY CODIGO");
    int ocupada = 0, disponivel = 0, marca = 0, ultima = 0;
    abre(
        [&](TF_PesquisaMultiplaSelecao7 &d) {
            QHeaderView *titulos = d.cxGrid1->horizontalHeader();
            for (int i = 0; i < titulos->count(); ++i)
                if (!titulos->isSectionHidden(i))
                    ocupada += titulos->sectionSize(i);
            disponivel = d.cxGrid1->viewport()->width();
            marca = titulos->sectionSize(0);
            ultima = titulos->sectionSize(5);
            d.B_Cancela->click();
        },
        larga);
    EXPECT_LE(ocupada, disponivel);
    EXPECT_EQ(marca, 41);
    EXPECT_GT(ultima, 20);
}
