/*
 * Drives a filter window: it loads the production lines, sets default dates, lets the user type or
 * search for orders, destinations and a product, and runs the report. FormShow has to run before
 * the controls hold usable defaults. The click handlers add search results to the controls, and
 * the exit handlers then refresh the labels beside them. At the end Filtros copies the controls
 * into one plain value, which m_execucao prepares before the result is previewed or printed.
 */
#include "U_RRastreabilidadeSinteseDesossaV7.h"

#include "Abort.h"
#include "AberturaCancelavel.h"
#include "ControlesFiltro.h"
#include "ErrorBox.h"
#include "InstrucoesR20.h"
#include "NumEdit.h"
#include "data/Global_Library.h"
#include "data/RotinasBanco.h"
#include "ui_U_RRastreabilidadeSinteseDesossaV7.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QToolButton>

#include <stdexcept>

namespace {

// Shown when a filter is left empty: kTodas beside the orders, kTodos beside the destinations and
// the product.
const QString kTodas = QStringLiteral("<Todas>");
const QString kTodos = QStringLiteral("<Todos>");

} // namespace

// setupForm has to run before the pointers are copied, because the controls exist only from then
// on. The handlers are attached after that, through the copied pointers.
TF_RRastreabilidadeSinteseDesossaV7::TF_RRastreabilidadeSinteseDesossaV7(QWidget *parent)
    : TCF_Print_Form7(parent)
    , Q_LinhaProducao(ConexaoPrincipal())
    , ui(std::make_unique<Ui::TF_RRastreabilidadeSinteseDesossaV7>())
{
    setObjectName(QStringLiteral("F_RRastreabilidadeSinteseDesossaV7"));
    setupForm(*ui);
    dblLinhaProducao = ui->dblLinhaProducao;
    dtDataInicio = ui->dtDataInicio;
    dtDataFim = ui->dtDataFim;
    cbFiltrarDataProducao = ui->cbFiltrarDataProducao;
    dtDataAbateInicio = ui->dtDataAbateInicio;
    dtDataAbateFim = ui->dtDataAbateFim;
    cbFiltrarDataAbate = ui->cbFiltrarDataAbate;
    cbTraseiro = ui->cbTraseiro;
    cbPontaAgulha = ui->cbPontaAgulha;
    cbDianteiro = ui->cbDianteiro;
    edtOrdemProducao = ui->edtOrdemProducao;
    btnOrdemProducao = ui->btnOrdemProducao;
    lblOrdemProducao = ui->lblOrdemProducao;
    edtDestinos = ui->edtDestinos;
    b_pesquisaDestino = ui->b_pesquisaDestino;
    lblDestinos = ui->lblDestinos;
    edtProduto = ui->edtProduto;
    btnProduto = ui->btnProduto;
    txtProduto = ui->txtProduto;
    chkTotalizarPorHabilitacao = ui->chkTotalizarPorHabilitacao;
    chkAssinaturas = ui->chkAssinaturas;
    ChkOpsSemSaida = ui->ChkOpsSemSaida;
    edtObservacao = ui->edtObservacao;

    // A product code is a whole number, so it shows no decimals and no thousands separator. The
    // starting 0 means no product, which edtProdutoExit shows as kTodos.
    edtProduto->setDecimals(0);
    edtProduto->setShowSeparator(false);
    edtProduto->setAlignment(Qt::AlignRight);
    edtProduto->setValue(0);
    txtProduto->setFixedWidth(254);

    // The statement is set once here, but FormShow opens it, so the lines are read again at each
    // showing.
    Q_LinhaProducao.setSql(r20::InstrucaoLinhaProducao());

    // The clicks run through guarded because a handler can end in a thrown Abort, as
    // btnProdutoClick does through edtProdutoExit, and Qt does not support exceptions that leave a
    // slot.
    connect(cbFiltrarDataProducao, &QCheckBox::clicked, this,
            [this] { guarded(this, [this] { cbFiltrarDataProducaoClick(); }); });
    connect(cbFiltrarDataAbate, &QCheckBox::clicked, this,
            [this] { guarded(this, [this] { cbFiltrarDataAbateClick(); }); });
    connect(btnOrdemProducao, &QToolButton::clicked, this,
            [this] { guarded(this, [this] { btnOrdemProducaoClick(); }); });
    connect(b_pesquisaDestino, &QToolButton::clicked, this,
            [this] { guarded(this, [this] { b_pesquisaDestinoClick(); }); });
    connect(btnProduto, &QToolButton::clicked, this, [this] { guarded(this, [this] { btnProdutoClick(); }); });
    setExitHandler(edtOrdemProducao, [this] { edtOrdemProducaoExit(); });
    setExitHandler(edtDestinos, [this] { edtDestinosExit(); });
    setExitHandler(edtProduto, [this] { edtProdutoExit(); });
    setSearchKey(edtOrdemProducao, [this] { btnOrdemProducaoClick(); });
    setSearchKey(edtDestinos, [this] { b_pesquisaDestinoClick(); });
    setSearchKey(edtProduto, [this] { btnProdutoClick(); });

    Mensagem = comum::MensagemSobre(this);
    // The two searches differ in the last argument: false for the product, where one value is
    // taken, and true for orders and destinations, where the whole choice is appended.
    PesquisaRelatorio = [](const QString &sql) { return comum::PesquisaRelatorio(sql, false); };
    PesquisaMultipla = [](const QString &sql) { return comum::PesquisaRelatorio(sql, true); };
    Visualiza = [this](engine::Report &report) { Preview(B_Visualiza, report); };
    Imprime = [this](engine::Report &report) { Print(report); };
}

// Defined here because the unique_ptr needs the complete Ui type to delete it, and the header only
// declares that type.
TF_RRastreabilidadeSinteseDesossaV7::~TF_RRastreabilidadeSinteseDesossaV7() = default;

// With nothing selected the index is -1 and the result is 0. That is also the value of the entry
// FormShow selects, so both cases filter alike.
double TF_RRastreabilidadeSinteseDesossaV7::LinhaEscolhida() const
{
    const int i = dblLinhaProducao->currentIndex();
    return i < 0 ? 0 : dblLinhaProducao->itemData(i).toDouble();
}

int TF_RRastreabilidadeSinteseDesossaV7::AgruparPorHabilitacao() const
{
    return chkTotalizarPorHabilitacao->isChecked() ? 1 : 0;
}

void TF_RRastreabilidadeSinteseDesossaV7::FormShow()
{
    // Closing first makes a second showing read the lines again instead of keeping the old rows.
    Q_LinhaProducao.close();
    Q_LinhaProducao.open();
    LimpaClausulaIn(1);
    comum::PreencheLinhas(dblLinhaProducao, Q_LinhaProducao.dataSet());
    {
        // The blocker keeps this preset from emitting the combo's change signals. If no entry
        // holds 0, findData gives -1 and the combo stays unselected, which LinhaEscolhida still
        // reads as 0.
        const QSignalBlocker bloqueio(dblLinhaProducao);
        dblLinhaProducao->setCurrentIndex(dblLinhaProducao->findData(0.0));
    }
    // One reading of the clock serves the four dates, so they agree even around midnight.
    // Production starts as today and slaughter as the day before: on the 10th, the 10th and the
    // 9th.
    const QDate hoje = DataHoraServidor().date();
    dtDataInicio->setDate(hoje);
    dtDataFim->setDate(hoje);
    dtDataAbateInicio->setDate(hoje.addDays(-1));
    dtDataAbateFim->setDate(hoje.addDays(-1));
    // Setting dates emits no click, so the handlers are called here to bring the date fields and
    // the run's flags in line with the check boxes.
    cbFiltrarDataAbateClick();
    cbFiltrarDataProducaoClick();
}

// Keeps the date fields and the run's flag in step. Filtros reads the check box and not this flag,
// so a new caller has to set the box as well.
void TF_RRastreabilidadeSinteseDesossaV7::HabilitaDataProducao(bool habilita)
{
    comum::HabilitaDatas({dtDataInicio, dtDataFim}, habilita);
    m_execucao.filtrarDataProducao = habilita ? 1 : 0;
}

void TF_RRastreabilidadeSinteseDesossaV7::HabilitaDataAbate(bool habilita)
{
    comum::HabilitaDatas({dtDataAbateInicio, dtDataAbateFim}, habilita);
    m_execucao.filtrarDataAbate = habilita ? 1 : 0;
}

void TF_RRastreabilidadeSinteseDesossaV7::cbFiltrarDataProducaoClick()
{
    HabilitaDataProducao(cbFiltrarDataProducao->isChecked());
}

void TF_RRastreabilidadeSinteseDesossaV7::cbFiltrarDataAbateClick()
{
    HabilitaDataAbate(cbFiltrarDataAbate->isChecked());
}

// Text made of blanks or empty lines counts as empty, so the label then shows kTodas.
void TF_RRastreabilidadeSinteseDesossaV7::edtOrdemProducaoExit()
{
    lblOrdemProducao->setText(edtOrdemProducao->toPlainText().trimmed().isEmpty() ? kTodas : QString());
}

void TF_RRastreabilidadeSinteseDesossaV7::edtDestinosExit()
{
    lblDestinos->setText(edtDestinos->toPlainText().trimmed().isEmpty() ? kTodos : QString());
}

void TF_RRastreabilidadeSinteseDesossaV7::InsereOrdemProducao()
{
    // The r20 qualifier is needed: inside the class the bare name finds this method, which hides
    // the free function that takes the lines.
    r20::InsereOrdemProducao(comum::LinhasDoMemo(edtOrdemProducao));
}

void TF_RRastreabilidadeSinteseDesossaV7::btnOrdemProducaoClick()
{
    // The typed orders are written to key 1 before the search statement runs.
    InsereOrdemProducao();
    edtOrdemProducao->setFocus();
    // The production dates when they filter, else the slaughter dates.
    const bool producao = cbFiltrarDataProducao->isChecked();
    const QDate inicio = (producao ? dtDataInicio : dtDataAbateInicio)->date();
    const QDate fim = (producao ? dtDataFim : dtDataAbateFim)->date();
    const std::optional<QStringList> escolha =
        PesquisaMultipla(r20::InstrucaoPesquisaOrdemProducao(inicio, fim, LinhaEscolhida()));
    // No value means the search was cancelled, and the typed orders stay as they were.
    if (!escolha)
        return;
    // Chosen orders are added below the typed ones, one per line, which is the form LinhasDoMemo
    // reads back.
    for (const QString &op : *escolha)
        edtOrdemProducao->appendPlainText(op);
    edtOrdemProducao->setFocus();
    // Focus stays in the memo, so its exit handler has not run yet; without this call the label
    // could still show kTodas beside a filled list.
    edtOrdemProducaoExit();
}

void TF_RRastreabilidadeSinteseDesossaV7::b_pesquisaDestinoClick()
{
    const std::optional<QStringList> escolha = PesquisaMultipla(r20::InstrucaoPesquisaDestino());
    if (!escolha)
        return;
    for (const QString &codigo : *escolha) {
        // A chosen code goes to two places: the memo, which Filtros reads, and key 3 of the key
        // table.
        edtDestinos->appendPlainText(codigo);
        InsereClausulaIn(3, QVariant(codigo));
    }
    edtDestinos->setFocus();
    edtDestinosExit();
}

void TF_RRastreabilidadeSinteseDesossaV7::btnProdutoClick()
{
    edtProduto->setFocus();
    const std::optional<QStringList> escolha = PesquisaRelatorio(r20::InstrucaoPesquisaProduto());
    // An empty choice is checked as well as a cancelled one, because at(0) needs at least one
    // element.
    if (!escolha || escolha->isEmpty())
        return;
    edtProduto->setValue(comum::NumeroEscolhido(escolha->at(0)));
    edtProdutoExit();
}

// Zero or less means no product filter and skips the lookup. A positive code without a description
// shows the message and throws Abort, which also stops a caller such as btnProdutoClick.
void TF_RRastreabilidadeSinteseDesossaV7::edtProdutoExit()
{
    const double codigo = double(edtProduto->Value());
    if (codigo <= 0) {
        txtProduto->setText(kTodos);
        return;
    }
    const QVariant descricao = BuscaValor(QStringLiteral("VELTO_VEN.PRODUTO"), QStringLiteral("DESCRICAO"),
                                          QStringLiteral("CODIGO_PRODUTO"), QString(), codigo);
    if (descricao.isNull()) {
        Mensagem(QMessageBox::Critical, QStringLiteral("ATENÇÃO! Produto não localizado. Por favor verifique."));
        throw Abort();
    }
    txtProduto->setText(descricao.toString());
}

// Takes a snapshot by value, so the run does not depend on controls the user may change later. The
// texts go along as displayed; with product 0, for instance, descricaoProduto is the label's
// kTodos once the exit handler has run.
r20::FiltrosR20 TF_RRastreabilidadeSinteseDesossaV7::Filtros() const
{
    r20::FiltrosR20 f;
    f.linha = LinhaEscolhida();
    f.textoLinha = dblLinhaProducao->currentText();
    f.filtrarDataProducao = cbFiltrarDataProducao->isChecked();
    f.dataInicio = dtDataInicio->date();
    f.dataFim = dtDataFim->date();
    f.filtrarDataAbate = cbFiltrarDataAbate->isChecked();
    f.dataAbateInicio = dtDataAbateInicio->date();
    f.dataAbateFim = dtDataAbateFim->date();
    f.traseiro = cbTraseiro->isChecked();
    f.pontaAgulha = cbPontaAgulha->isChecked();
    f.dianteiro = cbDianteiro->isChecked();
    f.ordensProducao = comum::LinhasDoMemo(edtOrdemProducao);
    f.destinos = comum::LinhasDoMemo(edtDestinos);
    f.produto = double(edtProduto->Value());
    f.textoProduto = edtProduto->text();
    f.descricaoProduto = txtProduto->text();
    f.agruparPorHabilitacao = AgruparPorHabilitacao() == 1;
    f.assinaturas = chkAssinaturas->isChecked();
    f.opsSemSaida = ChkOpsSemSaida->isChecked();
    f.observacao = edtObservacao->toPlainText();
    return f;
}

void TF_RRastreabilidadeSinteseDesossaV7::Relatorio(QObject *sender)
{
    B_VisualizaClick(sender);
}

void TF_RRastreabilidadeSinteseDesossaV7::B_VisualizaClick(QObject *sender)
{
    // The filters are copied before the cancellable opening starts, and the report is shown only
    // after Prepara returns. An exception leaving that call therefore shows nothing. The sender
    // decides the output: B_Imprime prints, another sender previews.
    const auto filtros = Filtros();
    comum::AbreCancelavel(this, ConexaoPrincipal(), [&] { m_execucao.Prepara(filtros); });
    MostraRelatorio(m_execucao, sender == B_Imprime);
}

// The owner becomes the Qt parent, which deletes the window with itself, so the caller must not
// delete it after the owner is gone.
QWidget *CriaF_RRastreabilidadeSinteseDesossaV7(QWidget *dona)
{
    return new TF_RRastreabilidadeSinteseDesossaV7(dona);
}
