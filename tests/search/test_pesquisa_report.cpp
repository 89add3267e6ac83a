// The report search: its request, the active-flag filter, multiple selection.
#include "BancoPesquisa.h"

#include "search/C_PesquisaGlobal7Report.h"
#include "ui/ErrorBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

const QString sqlSimples =
    QStringLiteral("SELECT CODIGO \"Código\", DESCRICAO \"Descrição\", ATIVO FROM PRODUTO ORDER BY CODIGO");
const QString sqlMultipla = QStringLiteral(
    "SELECT 0 SEL, CODIGO \"Código\", DESCRICAO \"Descrição\", ATIVO FROM PRODUTO ORDER BY CODIGO");

class PesquisaReport : public ::testing::Test {
protected:
    PesquisaReport()
    {
        dialogo.setConexao(&banco.conexao);
        anterior = TF_PesquisaGlobal7Report::setInformacao(
            [this](QWidget *, const QString &texto) { informacoes.append(texto); });
    }
    ~PesquisaReport() override { TF_PesquisaGlobal7Report::setInformacao(anterior); }

    std::optional<QStringList> abre(const QString &sql, bool multipla, std::function<void()> acao = {})
    {
        dialogo.parametrosPesquisa.Sql = sql;
        dialogo.parametrosPesquisa.utilizaMultiplasSelecao = multipla;
        if (acao)
            quandoAberta(dialogo, acao);
        else
            quandoAberta(dialogo, [this] {
                ADD_FAILURE() << "o diálogo devia ter fechado sozinho";
                dialogo.B_Cancela->click();
            });
        return dialogo.Open();
    }

    void busca(const QString &palavra)
    {
        dialogo.Word_Search->setText(palavra);
        dialogo.Word_Search->setFocus();
        QTest::keyClick(dialogo.Word_Search, Qt::Key_Return);
    }

    // Clicks the check box as the user does (its click handler runs).
    static void clica(QCheckBox *caixa) { QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(6, caixa->height() / 2)); }

    void marcaLinha(int linhaGrade)
    {
        QAbstractItemModel *m = dialogo.cxGrid1->model();
        m->setData(m->index(linhaGrade, 0), Qt::Checked, Qt::CheckStateRole);
    }

    QStringList marcas()
    {
        QStringList r;
        QAbstractItemModel *m = dialogo.cxGrid1->model();
        for (int i = 0; i < m->rowCount(); ++i)
            r.append(m->index(i, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked ? "x" : "-");
        return r;
    }

    BancoPesquisa banco;
    TF_PesquisaGlobal7Report dialogo;
    ErrorBoxRecorder erros;
    QStringList informacoes;
    TF_PesquisaGlobal7Report::Informacao anterior;
};

} // namespace

TEST_F(PesquisaReport, InstrucaoComCondicaoDeAtivoEColunasDaGrade)
{
    QStringList linhas, titulos, colunasBusca, codigos;
    QString colunaBusca;
    bool painelAtivo = false, barraSelecao = true;
    auto resultado = abre(sqlSimples, false, [&] {
        linhas = dialogo.linhasInstrucao();
        painelAtivo = dialogo.pnlAtivo->isVisible();
        barraSelecao = dialogo.pnlMultiplasSelecao->isVisible();
        for (int i = 0; i < dialogo.cxGrid1->model()->columnCount(); ++i)
            titulos.append(dialogo.cxGrid1->model()->headerData(i, Qt::Horizontal).toString());
        for (int i = 0; i < dialogo.ComboBox1->count(); ++i)
            colunasBusca.append(dialogo.ComboBox1->itemText(i));
        colunaBusca = dialogo.ComboBox1->currentText();
        codigos = colunaDaGrade(dialogo, 0);
        dialogo.B_Cancela->click();
    });
    EXPECT_FALSE(resultado.has_value());
    EXPECT_EQ(linhas, (QStringList{"SELECT T.*  FROM (", sqlSimples, ") T ", "/* Clausula WHERE */",
                                   "WHERE Upper(\"Descrição\") LIKE '%%' ", "/* Clausula ORDER BY */",
                                   " AND ATIVO = 1 "}));
    EXPECT_TRUE(painelAtivo);
    EXPECT_FALSE(barraSelecao);
    EXPECT_EQ(titulos, (QStringList{"Código", "Descrição"}));
    EXPECT_EQ(colunasBusca, (QStringList{"Código", "Descrição"}));
    EXPECT_EQ(colunaBusca, "Descrição");
    // inactive rows (5, 6) are left out; a null description too, by the LIKE
    EXPECT_EQ(codigos, (QStringList{"1", "2", "3", "4", "12"}));
    EXPECT_TRUE(erros.messages().isEmpty()) << erros.messages().join('\n').toStdString();
}

TEST_F(PesquisaReport, PrimeiraBuscaComUmaLinhaFechaEPalavraFicaParaOProximoUso)
{
    dialogo.Word_Search->setText("picanha");
    // the only "picanha" is inactive: not found with the default "Ativos"
    auto vazio = abre(sqlSimples, false, [&] {
        EXPECT_EQ(dialogo.cdsMain()->recordCount(), 0);
        dialogo.B_OK->click();
    });
    ASSERT_TRUE(vazio.has_value());
    EXPECT_TRUE(vazio->isEmpty()); // single selection on an empty grid

    dialogo.Word_Search->setText("contrafil");
    auto chave = abre(sqlSimples, false);
    ASSERT_TRUE(chave.has_value());
    EXPECT_EQ(*chave, QStringList{"3"});
    // the word stays and filters the first search of the next use
    EXPECT_EQ(dialogo.Word_Search->text(), "contrafil");
    auto deNovo = abre(sqlSimples, false);
    ASSERT_TRUE(deNovo.has_value());
    EXPECT_EQ(*deNovo, QStringList{"3"});
}

TEST_F(PesquisaReport, AtivosEInativos)
{
    QStringList soAtivos, todos, soInativos, vermelhas, ultimaLinha;
    int informacoesAntes = -1;
    auto resultado = abre(sqlSimples, false, [&] {
        soAtivos = colunaDaGrade(dialogo, 0);
        clica(dialogo.chkInativos);
        todos = colunaDaGrade(dialogo, 0);
        auto *m = dialogo.cxGrid1->model();
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->index(i, 1).data(Qt::ForegroundRole).value<QBrush>().color() == QColor(Qt::red))
                vermelhas.append(m->index(i, 0).data().toString());
        clica(dialogo.chkAtivos);
        soInativos = colunaDaGrade(dialogo, 0);
        ultimaLinha = QStringList{dialogo.linhasInstrucao().last()};
        // neither: the information box, no query, the grid as it was
        const int executadas = int(banco.executadas.size());
        clica(dialogo.chkInativos);
        EXPECT_EQ(int(banco.executadas.size()), executadas);
        EXPECT_EQ(colunaDaGrade(dialogo, 0), soInativos);
        informacoesAntes = int(informacoes.size());
        // a search by a check box that finds one row leaves the dialog open
        dialogo.Word_Search->setText("fraldinha");
        clica(dialogo.chkInativos);
        EXPECT_TRUE(dialogo.isVisible());
        EXPECT_EQ(dialogo.cdsMain()->recordCount(), 1);
        dialogo.B_Cancela->click();
    });
    EXPECT_FALSE(resultado.has_value());
    EXPECT_EQ(soAtivos, (QStringList{"1", "2", "3", "4", "12"}));
    EXPECT_EQ(todos, (QStringList{"1", "2", "3", "4", "5", "6", "12"}));
    EXPECT_EQ(vermelhas, (QStringList{"5", "6"}));
    EXPECT_EQ(soInativos, (QStringList{"5", "6"}));
    EXPECT_EQ(ultimaLinha, QStringList{" AND ATIVO = 0 "});
    EXPECT_EQ(informacoesAntes, 1);
    EXPECT_EQ(informacoes, QStringList{"Informe uma das situações, \"Ativo\" ou \"Inativo\" !"});

    // every showing starts from "Ativos" alone
    bool ativos = false, inativos = true;
    abre(sqlSimples, false, [&] {
        ativos = dialogo.chkAtivos->isChecked();
        inativos = dialogo.chkInativos->isChecked();
        dialogo.B_Cancela->click();
    });
    EXPECT_TRUE(ativos);
    EXPECT_FALSE(inativos);
}

TEST_F(PesquisaReport, SemColunaDeAtivoNemPainel)
{
    bool painel = true;
    int linhas = 0;
    auto r = abre(QStringLiteral("SELECT CODIGO, DESCRICAO FROM PRODUTO"), false, [&] {
        painel = dialogo.pnlAtivo->isVisible();
        linhas = dialogo.cdsMain()->recordCount();
        dialogo.B_Cancela->click();
    });
    EXPECT_FALSE(painel);
    EXPECT_EQ(linhas, 7);
}

TEST_F(PesquisaReport, NegativoLigaOFiltroEAPrimeiraBuscaFalha)
{
    bool aberta = false;
    auto r = abre(QStringLiteral("SELECT CODIGO, DESCRICAO, PRECO NEGATIVO FROM PRODUTO"), false, [&] {
        aberta = dialogo.isVisible();
        dialogo.B_Cancela->click();
    });
    EXPECT_TRUE(aberta);
    EXPECT_FALSE(r.has_value());
    EXPECT_EQ(erros.messages().size(), 1);
}

TEST_F(PesquisaReport, ErroAoPrepararEhEngolidoEParametrosVoltam)
{
    dialogo.parametrosPesquisa.DefaultField = 1;
    dialogo.parametrosPesquisa.nomeCampoAtivo = "FLAG";
    auto r = abre(QStringLiteral("SELECT X FROM NAO_EXISTE"), true, [&] { dialogo.B_Cancela->click(); });
    EXPECT_FALSE(r.has_value());
    EXPECT_TRUE(erros.messages().isEmpty());
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_EQ(dialogo.parametrosPesquisa.Sql, QString());
    EXPECT_EQ(dialogo.parametrosPesquisa.DefaultField.toInt(), 2);
    EXPECT_EQ(dialogo.parametrosPesquisa.nomeCampoAtivo, QString());
    EXPECT_FALSE(dialogo.parametrosPesquisa.utilizaMultiplasSelecao);

    // after a confirmed choice too
    dialogo.Word_Search->setText("maminha");
    auto chave = abre(sqlMultipla, true);
    ASSERT_TRUE(chave.has_value());
    EXPECT_EQ(*chave, QStringList{"12"}); // the one row, not marked
    EXPECT_FALSE(dialogo.parametrosPesquisa.utilizaMultiplasSelecao);
    EXPECT_EQ(dialogo.parametrosPesquisa.Sql, QString());
}

TEST_F(PesquisaReport, MultiplaSelecaoMarcasOrdemEDuploClique)
{
    dialogo.Word_Search->clear();
    QStringList aposTodos, aposInverter, aposBusca, tituloSel;
    auto chaves = abre(sqlMultipla, true, [&] {
        EXPECT_TRUE(dialogo.pnlMultiplasSelecao->isVisible());
        tituloSel.append(dialogo.cxGrid1->model()->headerData(0, Qt::Horizontal).toString());
        dialogo.b_SelecionarTodos->click();
        aposTodos = marcas();
        dialogo.b_DesmarcarTodos->click();
        marcaLinha(1);
        dialogo.b_InverterSelecao->click();
        aposInverter = marcas();
        busca(QString()); // a new search drops the marks
        aposBusca = marcas();
        // sort the grid by description, descending, then mark 12 (Maminha) and 2
        dialogo.cxGrid1->sortByColumn(2, Qt::DescendingOrder);
        QAbstractItemModel *m = dialogo.cxGrid1->model();
        for (int i = 0; i < m->rowCount(); ++i) {
            const QString codigo = m->index(i, 1).data().toString();
            if (codigo == "12" || codigo == "2")
                marcaLinha(i);
        }
        dialogo.B_OK->click();
    });
    EXPECT_EQ(tituloSel, QStringList{""});
    EXPECT_EQ(aposTodos, (QStringList{"x", "x", "x", "x", "x"}));
    EXPECT_EQ(aposInverter, (QStringList{"x", "-", "x", "x", "x"}));
    EXPECT_EQ(aposBusca, (QStringList{"-", "-", "-", "-", "-"}));
    ASSERT_TRUE(chaves.has_value());
    EXPECT_EQ(*chaves, (QStringList{"2", "12"})); // in the order of the result

    // nothing marked: an empty list
    auto nenhuma = abre(sqlMultipla, true, [&] { dialogo.B_OK->click(); });
    ASSERT_TRUE(nenhuma.has_value());
    EXPECT_TRUE(nenhuma->isEmpty());

    // a double click returns the row together with those marked before
    auto duplo = abre(sqlMultipla, true, [&] {
        marcaLinha(4);
        const QModelIndex celula = dialogo.cxGrid1->model()->index(0, 2);
        dialogo.cxGrid1->setCurrentIndex(celula);
        dialogo.cxGrid1->doubleClicked(celula);
    });
    ASSERT_TRUE(duplo.has_value());
    EXPECT_EQ(*duplo, (QStringList{"1", "12"}));
}

TEST_F(PesquisaReport, ColetaParaNaChaveNula)
{
    const QString sql = QStringLiteral(
        "SELECT 0 SEL, CASE WHEN CODIGO = 3 THEN NULL ELSE CODIGO END CHAVE, DESCRICAO, ATIVO "
        "FROM PRODUTO ORDER BY CODIGO");
    auto chaves = abre(sql, true, [&] {
        dialogo.b_SelecionarTodos->click();
        dialogo.B_OK->click();
    });
    ASSERT_TRUE(chaves.has_value());
    EXPECT_EQ(*chaves, (QStringList{"1", "2"}));
}

// The destinations search of the report windows, with its catch-all row.
const QString sqlDestinos = QStringLiteral(
    "select da.ID_DESTINO_ABATE as \"Código\",\n"
    "       NVL(da.SIGLA, '') || ' - ' || NVL(da.DESCRICAO, '') as \"Descrição\",\n"
    "       da.ATIVO\n"
    "  from VELTO_PEC.DESTINO_ABATE da\n"
    "union all\n"
    "select 0, '< Todos >', 0 from dual");

TEST_F(PesquisaReport, LinhaCuringaInativaEDestinosEmVermelho)
{
    const QString pasta = qEnvironmentVariable("DESOSSA_BINARY_DIR", QDir::tempPath()) + "/screenshots";
    QDir().mkpath(pasta);
    const QString arquivo = pasta + "/pesquisa_report_inativos.png";
    dialogo.Word_Search->clear();
    QStringList ativos, todos, vermelhas;
    auto escolha = abre(sqlDestinos, false, [&] {
        ativos = colunaDaGrade(dialogo, 0);
        clica(dialogo.chkInativos);
        todos = colunaDaGrade(dialogo, 0);
        QAbstractItemModel *m = dialogo.cxGrid1->model();
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->index(i, 1).data(Qt::ForegroundRole).value<QBrush>().color() == QColor(Qt::red))
                vermelhas.append(m->index(i, 1).data().toString());
        dialogo.cxGrid1->setCurrentIndex(m->index(1, 0));
        EXPECT_TRUE(dialogo.grab().save(arquivo));
        dialogo.B_OK->click();
    });
    EXPECT_EQ(ativos, (QStringList{"1", "2", "3", "6"}));
    EXPECT_EQ(todos, (QStringList{"1", "2", "3", "4", "5", "6", "0"}));
    EXPECT_EQ(vermelhas, (QStringList{"RUS - Rússia", "HAL - Halal", "< Todos >"}));
    ASSERT_TRUE(escolha.has_value());
    EXPECT_EQ(*escolha, QStringList{"2"});
    EXPECT_TRUE(QFileInfo::exists(arquivo));
    EXPECT_TRUE(erros.messages().isEmpty()) << erros.messages().join('\n').toStdString();
}
