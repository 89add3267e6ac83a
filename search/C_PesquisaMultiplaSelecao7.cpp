/*
 * Runs the multiple-selection dialog: Open loads the caller's SELECT, lays out the grid with the
 * first column as check box, and after OK walks the rows and returns the keys of those whose SEL
 * is 1. The statement built by Open stays in m_instrucao while the dialog is open; each search
 * changes its WHERE part and reloads. Errors raised in Open, unlike in the report search, reach
 * the caller.
 */
#include "search/C_PesquisaMultiplaSelecao7.h"

#include "search/C_PesquisaGlobal7Report.h"
#include "ui/ErrorBox.h"
#include "ui_C_PesquisaMultiplaSelecao7.h"

#include <QScopeGuard>
#include <QComboBox>
#include <QHeaderView>
#include <QTableView>
#include <QToolButton>

TF_PesquisaMultiplaSelecao7 *F_PesquisaMultiplaSelecao7 = nullptr;

TF_PesquisaMultiplaSelecao7::TF_PesquisaMultiplaSelecao7(QWidget *parent)
    : TCF_PesquisaBase7(parent), ui(std::make_unique<Ui::TF_PesquisaMultiplaSelecao7>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("F_PesquisaMultiplaSelecao7"));
    ligaComponentes("cxGrid1", true);
    cxGrid1 = grade;
    b_SelecionarTodos = ui->b_SelecionarTodos;
    b_DesmarcarTodos = ui->b_DesmarcarTodos;
    b_InverterSelecao = ui->b_InverterSelecao;
    DefineIconesSelecao(b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao);

    auto liga = [this](QToolButton *botao, void (TF_PesquisaMultiplaSelecao7::*handler)()) {
        connect(botao, &QToolButton::clicked, this,
                [this, handler] { guarded(this, [&] { (this->*handler)(); }); });
    };
    liga(b_SelecionarTodos, &TF_PesquisaMultiplaSelecao7::b_SelecionarTodosClick);
    liga(b_DesmarcarTodos, &TF_PesquisaMultiplaSelecao7::b_DesmarcarTodosClick);
    liga(b_InverterSelecao, &TF_PesquisaMultiplaSelecao7::b_InverterSelecaoClick);
}

TF_PesquisaMultiplaSelecao7::~TF_PesquisaMultiplaSelecao7()
{
    // Only the instance the global points to clears it, so destroying an older instance leaves a
    // newer one's pointer intact.
    if (F_PesquisaMultiplaSelecao7 == this)
        F_PesquisaMultiplaSelecao7 = nullptr;
}

std::optional<QStringList> TF_PesquisaMultiplaSelecao7::Open(const QString &SQL, int ResultField,
                                                             int DefaultField, int DefaultOperator,
                                                             const QString &OrderField)
{
    // Closes the result on each way out: return, cancel or exception. The keys are separate
    // strings by then, so they outlive it.
    const auto fecha = qScopeGuard([this] { fechaResultado(); });

    fechaResultado();
    m_instrucao = pesquisa::InstrucaoPesquisa::Global(SQL, OrderField);
    abreInstrucao();

    B_Localiza->show();
    Panel1->show();
    Pesquisar1->setEnabled(true);

    data::DataSet &dados = *cdsMain();
    if (dados.fieldCount() > 10)
        throw data::DatabaseError(QStringLiteral("A pesquisa admite no máximo 10 colunas."));
    QList<int> colunas;
    QStringList nomes;
    for (int i = 0; i < dados.fieldCount(); ++i) {
        colunas.append(i);
        nomes.append(dados.fieldDef(i).name);
    }
    mostraColunas(colunas, 0);
    QHeaderView *titulos = cxGrid1->horizontalHeader();
    titulos->setSectionResizeMode(QHeaderView::Interactive);
    cxGrid1->resizeColumnsToContents();
    // Comes after resizeColumnsToContents, which would otherwise overwrite the width of the
    // check-box column.
    titulos->resizeSection(0, 41);

    preencheColunasBusca(nomes, DefaultField, [](const QString &nome) {
        return nome.toUpper() == QLatin1String("SEL");
    });
    selecionaOperador(DefaultOperator);
    Tag = 1;

    if (exec() != QDialog::Accepted)
        return std::nullopt;

    QStringList chaves;
    const int sel = dados.fieldByName(QStringLiteral("SEL")).index();
    // Valid positions run from 0 to fieldCount() - 1: with four columns, 3 passes and 4 throws.
    if (ResultField < 0 || ResultField >= dados.fieldCount())
        throw data::DatabaseError(QStringLiteral("Coluna de resultado inexistente: %1.").arg(ResultField));
    for (dados.first(); !dados.eof(); dados.next()) {
        if (dados.field(sel).asInteger() != 1)
            continue;
        const data::Field chave = dados.field(ResultField);
        // A marked row without a key drops the whole answer, keys already gathered included, where
        // the report search returns those read so far.
        if (chave.isNull())
            throw data::DatabaseError(
                QStringLiteral("Há uma linha marcada sem valor em \"%1\".").arg(chave.name()));
        chaves.append(chave.asString());
    }
    return chaves;
}

void TF_PesquisaMultiplaSelecao7::Localizar1Click()
{
    B_LocalizaClick();
    cxGrid1->setFocus();
}

void TF_PesquisaMultiplaSelecao7::B_LocalizaClick()
{
    {
        // The block ends the life of espera before regraLinhaUnica runs.
        CursorEspera espera;
        // The statement is not rebuilt here, so the order requested in Open stays after the ORDER
        // BY marker.
        trocaWhere();
        abreInstrucao();
    }
    // In this dialog even a lone row is returned only if marked, so the select-all handler is
    // passed along as the action for this rule.
    regraLinhaUnica([this] { b_SelecionarTodosClick(); });
}

void TF_PesquisaMultiplaSelecao7::b_SelecionarTodosClick() { marca(Marcacao::Todos); }
void TF_PesquisaMultiplaSelecao7::b_DesmarcarTodosClick() { marca(Marcacao::Nenhum); }
void TF_PesquisaMultiplaSelecao7::b_InverterSelecaoClick() { marca(Marcacao::Inverte); }
