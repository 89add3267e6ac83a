#include "search/C_PesquisaGlobal7.h"

#include "ui/ErrorBox.h"
#include "ui_C_PesquisaGlobal7.h"

#include <QScopeGuard>
#include <QComboBox>
#include <QHeaderView>
#include <QTableView>
#include <QToolButton>

TF_PesquisaGlobal7 *F_PesquisaGlobal7 = nullptr;

namespace {
bool ehRowid(const QString &nome) { return nome.toUpper() == QLatin1String("ROWID"); }
} // namespace

TF_PesquisaGlobal7::TF_PesquisaGlobal7(QWidget *parent)
    : TCF_PesquisaBase7(parent), ui(std::make_unique<Ui::TF_PesquisaGlobal7>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("F_PesquisaGlobal7"));
    ligaComponentes("DBGrid1", false);
    DBGrid1 = grade;
    Word_Search->setFocus();

    connect(DBGrid1, &QTableView::doubleClicked, this,
            [this] { guarded(this, [&] { DBGrid1DblClick(); }); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) { guarded(this, [&] { DBGrid1TitleClick(coluna); }); });
}

TF_PesquisaGlobal7::~TF_PesquisaGlobal7() = default;

QVariant TF_PesquisaGlobal7::Open(const QString &SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString &OrderField)
{
    const auto fecha = qScopeGuard([this] { fechaResultado(); });

    fechaResultado();
    m_instrucao = pesquisa::InstrucaoPesquisa::Global(SQL, OrderField);
    abreInstrucao();
    cdsMainAfterOpen();

    const data::DataSet &dados = *cdsMain();
    if (Style == pgWordSearch) {
        B_Localiza->show();
        Panel1->show();
        Pesquisar1->setEnabled(true);
        QStringList nomes;
        for (const data::FieldDef &campo : dados.fieldDefs())
            nomes.append(campo.name);
        preencheColunasBusca(nomes, DefaultField - 1, ehRowid);
        selecionaOperador(DefaultOperator);
        Tag = 1;
    } else {
        B_Localiza->hide();
        Panel1->hide();
        Pesquisar1->setEnabled(false);
        Tag = 0;
    }

    QVariant resultado;
    if (exec() == QDialog::Accepted) {
        const int linha = linhaAtual();
        if (linha >= 0 && ResultField >= 1 && ResultField <= dados.fieldCount())
            resultado = dados.value(linha, ResultField - 1);
    }
    return resultado;
}

// Every column but ROWID, whose value stays returnable.
void TF_PesquisaGlobal7::cdsMainAfterOpen()
{
    QList<int> colunas;
    const data::DataSet &dados = *cdsMain();
    for (int i = 0; i < dados.fieldCount(); ++i)
        if (!ehRowid(dados.fieldDef(i).name))
            colunas.append(i);
    mostraColunas(colunas);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGrid1->resizeColumnsToContents();
}

void TF_PesquisaGlobal7::B_LocalizaClick()
{
    {
        CursorEspera espera;
        trocaWhere();
        abreInstrucao();
    }
    regraLinhaUnica();
}

void TF_PesquisaGlobal7::DBGrid1DblClick() { B_OKClick(); }

void TF_PesquisaGlobal7::DBGrid1TitleClick(int coluna)
{
    const int campo = modelo->colunaDados(coluna);
    if (campo < 0 || !cdsMain())
        return;
    CursorEspera espera;
    m_instrucao.TrocaOrderBy(cdsMain()->fieldDef(campo).name);
    abreInstrucao();
}
