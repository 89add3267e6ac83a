/*
 * Runs the filter window: it binds the controls, looks up and searches codes, and turns what is on
 * screen into a FiltrosR13 for the run. Inicia must come first, since the handlers use the control
 * pointers it sets; FormShow then loads the lists and initial values. The exit handlers keep the
 * description labels in step with the codes, and Filtros copies those labels for the printed
 * header. B_VisualizaClick takes that snapshot, has m_execucao prepare it and hands the run over
 * for preview or printing. Messages, searches and output go through function members that Inicia
 * fills.
 */
#include "C_RMapeamentoDesossa.h"

#include "Abort.h"
#include "AberturaCancelavel.h"
#include "ControlesFiltro.h"
#include "ErrorBox.h"
#include "InstrucoesR13.h"
#include "NumEdit.h"
#include "data/Global_Library.h"
#include "data/RotinasBanco.h"
#include "search/C_PesquisaMultiplaSelecao7.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

#include <stdexcept>

namespace {

const QString kTodas = QStringLiteral("<Todas>");

// Searches the whole widget tree under area for a child with both this name and this type. A
// renamed or retyped control therefore stops Inicia with its name in the exception, instead of
// leaving a null pointer for a handler to hit later.
template <class T>
T *controle(QWidget *area, const QString &nome)
{
    T *c = area->findChild<T *>(nome);
    if (!c)
        throw std::logic_error("R13 window definition lacks " + nome.toStdString());
    return c;
}

} // namespace

// The control pointers are still null here; only the queries and the run exist. ppRelatorio,
// Q_Relatorio and Q_Legenda are references into m_execucao, so the window and the run work on the
// same objects.
TCF_RMapeamentoDesossa::TCF_RMapeamentoDesossa(r13::Versao versao, QWidget *parent)
    : TCF_Print_Form7(parent)
    , m_execucao(versao)
    , Q_LinhaProducao(ConexaoPrincipal())
    , Q_Familia(ConexaoPrincipal())
    , ppRelatorio(m_execucao.ppRelatorio)
    , Q_Relatorio(m_execucao.Q_Relatorio)
    , Q_Legenda(m_execucao.Q_Legenda)
{
}

TCF_RMapeamentoDesossa::~TCF_RMapeamentoDesossa() = default;

// Binds the controls first, then sets the queries' text, then connects the handlers, which use
// both. The queries are only given their SQL here; FormShow opens them.
void TCF_RMapeamentoDesossa::Inicia()
{
    QWidget *a = ClientArea();
    DBLookupComboBoxLinha = controle<QComboBox>(a, "DBLookupComboBoxLinha");
    edtFamilia = controle<TNumEdit>(a, "edtFamilia");
    btnFamilia = controle<QToolButton>(a, QString::fromUtf8("btnFamília"));
    lblFamilia = controle<QLabel>(a, "lblFamilia");
    cxDateEditDataAbate = controle<QDateTimeEdit>(a, "cxDateEditDataAbate");
    cxDateEditDataAbateFinal = controle<QDateTimeEdit>(a, "cxDateEditDataAbateFinal");
    cbFiltrarDataAbate = controle<QCheckBox>(a, "cbFiltrarDataAbate");
    cxDateEditDataDesossaInicial = controle<QDateTimeEdit>(a, "cxDateEditDataDesossaInicial");
    cxDateEditDataDesossaFinal = controle<QDateTimeEdit>(a, "cxDateEditDataDesossaFinal");
    cbFiltrarDataDesossa = controle<QCheckBox>(a, "cbFiltrarDataDesossa");
    edtHabilitacao = controle<TNumEdit>(a, "edtHabilitacao");
    btnHabilitacao = controle<QToolButton>(a, "btnHabiitacao");
    lblHabilitacao = controle<QLabel>(a, "lblHabilitacao");
    edtOrdemProducao = controle<QPlainTextEdit>(a, "edtOrdemProducao");
    btnOrdemProducao = controle<QToolButton>(a, "btnOrdemProducao");
    txtOrdemProducao = controle<QLabel>(a, "txtOrdemProducao");
    cbCamarasSequestro = controle<QCheckBox>(a, "cbCamarasSequestro");
    ckbExibePeso = controle<QCheckBox>(a, "ckbExibePeso");
    ckbExibeHorario = controle<QCheckBox>(a, "ckbExibeHorario");
    CkB_ExibirLegenda = controle<QCheckBox>(a, "CkB_ExibirLegenda");
    chkExibirCamara = controle<QCheckBox>(a, "chkExebirCamara");
    // Looked up without controle because a definition may lack these two; code that uses
    // edtObservacao has to test it for null.
    edtObservacao = a->findChild<QPlainTextEdit *>(QStringLiteral("edtObservacao"));
    rgOrdenacao = a->findChild<QWidget *>(QStringLiteral("rgOrdenacao"));

    // Codes are whole numbers shown without separators, and 0 stands for no restriction.
    for (TNumEdit *e : {edtFamilia, edtHabilitacao}) {
        e->setDecimals(0);
        e->setShowSeparator(false);
        e->setValue(0);
    }

    Q_LinhaProducao.setSql(r13::InstrucaoLinhaProducao());
    Q_Familia.setSql(r13::InstrucaoFamilia());

    // The clicked signal does not fire on setChecked, so code that changes a box has to call the
    // handler itself, as FormShow does.
    connect(cbFiltrarDataAbate, &QCheckBox::clicked, this,
            [this] { guarded(this, [this] { cbFiltrarDataAbateClick(); }); });
    connect(cbFiltrarDataDesossa, &QCheckBox::clicked, this,
            [this] { guarded(this, [this] { cbFiltrarDataDesossaClick(); }); });
    connect(btnFamilia, &QToolButton::clicked, this, [this] { guarded(this, [this] { btnFamiliaClick(); }); });
    connect(btnHabilitacao, &QToolButton::clicked, this,
            [this] { guarded(this, [this] { btnHabilitacaoClick(); }); });
    connect(btnOrdemProducao, &QToolButton::clicked, this,
            [this] { guarded(this, [this] { btnOrdemProducaoClick(); }); });
    // The combo box moves the current row of the line list.
    connect(DBLookupComboBoxLinha, &QComboBox::currentIndexChanged, this, [this](int index) {
        // A combo box with nothing selected reports -1, which has no row to move to; the upper
        // bound keeps moveTo within the records the list holds.
        if (index >= 0 && index < cds_LinhaProducao().recordCount())
            cds_LinhaProducao().moveTo(index);
    });
    setExitHandler(edtFamilia, [this] { edtFamiliaExit(); });
    setExitHandler(edtHabilitacao, [this] { edtHabilitacaoExit(); });
    setExitHandler(edtOrdemProducao, [this] { edtOrdemProducaoExit(); });
    setSearchKey(edtFamilia, [this] { btnFamiliaClick(); });
    setSearchKey(edtHabilitacao, [this] { btnHabilitacaoClick(); });
    setSearchKey(edtOrdemProducao, [this] { btnOrdemProducaoClick(); });

    // The handlers call these members, not the dialogs directly, so assigning another function
    // after Inicia changes where a message, search or report goes without touching the handlers.
    Mensagem = comum::MensagemSobre(this);
    PesquisaRelatorio = [](const QString &sql) { return comum::PesquisaRelatorio(sql, false); };
    PesquisaMultipla = [](const QString &sql) -> std::optional<QStringList> {
        // A new search for each use, released on every way out.
        std::unique_ptr<TF_PesquisaMultiplaSelecao7> pesquisa(new TF_PesquisaMultiplaSelecao7(nullptr));
        return pesquisa->Open(sql, 1, 2, 3, QString());
    };
    Visualiza = [this](engine::Report &report) { Preview(B_Visualiza, report); };
    Imprime = [this](engine::Report &report) { Print(report); };
}

// Reads the key stored with the selected item, not its position: the second item with key 7 gives
// 7. With no selection the index is -1 and the result 0.
double TCF_RMapeamentoDesossa::LinhaEscolhida() const
{
    const int i = DBLookupComboBoxLinha->currentIndex();
    return i < 0 ? 0 : DBLookupComboBoxLinha->itemData(i).toDouble();
}

// Takes a copy, so later edits on screen do not reach a run already prepared. It reads the check
// boxes themselves, not filtrarDataAbate or filtrarDataDesossa.
r13::FiltrosR13 TCF_RMapeamentoDesossa::Filtros() const
{
    r13::FiltrosR13 f;
    f.linha = LinhaEscolhida();
    f.familia = double(edtFamilia->Value());
    // The description is whatever the label shows, so the exit handler must have run after a
    // change of code for the header to name the right family.
    f.descricaoFamilia = lblFamilia->text();
    f.habilitacao = double(edtHabilitacao->Value());
    f.descricaoHabilitacao = lblHabilitacao->text();
    f.filtraDataAbate = cbFiltrarDataAbate->isChecked();
    // Dates are copied even while their filter is off; filtraDataAbate and filtraDataDesossa tell
    // the run whether they count.
    f.dataAbate = cxDateEditDataAbate->date();
    f.dataAbateFinal = cxDateEditDataAbateFinal->date();
    f.filtraDataDesossa = cbFiltrarDataDesossa->isChecked();
    f.desossaInicial = cxDateEditDataDesossaInicial->dateTime();
    f.desossaFinal = cxDateEditDataDesossaFinal->dateTime();
    f.ordensProducao = comum::LinhasDoMemo(edtOrdemProducao);
    f.camarasSequestro = cbCamarasSequestro->isChecked();
    f.exibePeso = ckbExibePeso->isChecked();
    f.exibeHorario = ckbExibeHorario->isChecked();
    f.exibeLegenda = CkB_ExibirLegenda->isChecked();
    f.exibeCamara = chkExibirCamara->isChecked();
    f.ordenacao = ordenacao();
    if (edtObservacao)
        f.observacao = edtObservacao->toPlainText();
    return f;
}

// Sets the window up each time it is shown: dates from the server's clock, both lists read again,
// then the check boxes and the state that depends on them.
void TCF_RMapeamentoDesossa::FormShow()
{
    if (edtObservacao)
        edtObservacao->clear();
    cxDateEditDataAbate->setDate(DataHoraServidor().date());
    cxDateEditDataAbateFinal->setDate(DataHoraServidor().date());
    cxDateEditDataDesossaFinal->setDateTime(DataHoraServidor());
    cxDateEditDataDesossaInicial->setDateTime(DataHoraServidor());

    // Closing before opening makes the query run again, so lines added since the last showing
    // appear.
    Q_LinhaProducao.close();
    Q_LinhaProducao.open();
    {
        data::DataSet &linhas = cds_LinhaProducao();
        comum::PreencheLinhas(DBLookupComboBoxLinha, linhas);
        // Blocks the index signal while the first item is selected, so the handler connected in
        // Inicia does not move the list; the call to first() below positions it instead.
        const QSignalBlocker bloqueio(DBLookupComboBoxLinha);
        // An empty list leaves the key at 0, which matches no line.
        DBLookupComboBoxLinha->setCurrentIndex(linhas.isEmpty() ? -1 : 0);
        if (!linhas.isEmpty())
            linhas.first();
    }

    Q_Familia.close();
    Q_Familia.open();
    // The first family listed becomes the initial code; with an empty list the field keeps its
    // value.
    if (!Q_Familia.isEmpty())
        edtFamilia->setValue(Q_Familia.field(0).asFloat());

    cbCamarasSequestro->setChecked(true);
    // Called directly to bring the date fields and the 0/1 flags in line with the boxes, since no
    // click has happened.
    cbFiltrarDataAbateClick();
    cbFiltrarDataDesossaClick();
    ckbExibePeso->setChecked(true);
    ckbExibeHorario->setChecked(true);
}

// Switches both ends of the slaughter range together and keeps filtrarDataAbate at 1 or 0 to
// match.
void TCF_RMapeamentoDesossa::HabilitaDataAbate(bool habilita)
{
    comum::HabilitaDatas({cxDateEditDataAbate, cxDateEditDataAbateFinal}, habilita);
    filtrarDataAbate = habilita ? 1 : 0;
}

void TCF_RMapeamentoDesossa::HabilitaDataDesossa(bool habilita)
{
    comum::HabilitaDatas({cxDateEditDataDesossaInicial, cxDateEditDataDesossaFinal}, habilita);
    filtrarDataDesossa = habilita ? 1 : 0;
}

void TCF_RMapeamentoDesossa::cbFiltrarDataAbateClick()
{
    HabilitaDataAbate(cbFiltrarDataAbate->isChecked());
}

void TCF_RMapeamentoDesossa::cbFiltrarDataDesossaClick()
{
    HabilitaDataDesossa(cbFiltrarDataDesossa->isChecked());
}

// Checks the typed code and shows its description. Code 0 means all families and is answered
// without a query.
void TCF_RMapeamentoDesossa::edtFamiliaExit()
{
    const double codigo = double(edtFamilia->Value());
    if (codigo == 0) {
        lblFamilia->setText(kTodas);
        return;
    }
    const std::optional<QString> descricao = r13::DescricaoFamilia(codigo);
    if (!descricao) {
        Mensagem(QMessageBox::Warning, QStringLiteral("Família de Rendimento não encontrada no Sistema!"));
        // Field and label go back to "all" before the exception leaves, so the window never keeps
        // a code that was refused.
        edtFamilia->setValue(0);
        lblFamilia->setText(kTodas);
        // Leaves by exception, so nothing after the call runs in the caller; edtHabilitacaoExit
        // returns normally in the same case.
        throw Abort();
    }
    lblFamilia->setText(*descricao);
}

// Searches with the same SQL that fills Q_Familia. A cancelled or empty choice leaves code and
// label as they were.
void TCF_RMapeamentoDesossa::btnFamiliaClick()
{
    edtFamilia->setFocus();
    const std::optional<QStringList> escolha = PesquisaRelatorio(Q_Familia.text());
    if (!escolha || escolha->isEmpty())
        return;
    // The first column of the chosen row holds the code; running the exit handler afterwards
    // refreshes the label through the same check as a typed code.
    edtFamilia->setValue(comum::NumeroEscolhido(escolha->at(0)));
    edtFamiliaExit();
}

// Works like edtFamiliaExit, but an unknown code only resets the field to 0 with a message and
// lets the caller go on.
void TCF_RMapeamentoDesossa::edtHabilitacaoExit()
{
    const double codigo = double(edtHabilitacao->Value());
    if (codigo == 0) {
        lblHabilitacao->setText(kTodas);
        return;
    }
    const std::optional<QString> descricao = r13::DescricaoHabilitacao(codigo);
    if (!descricao) {
        Mensagem(QMessageBox::Critical, QStringLiteral("Habilitação não encontrada!"));
        lblHabilitacao->setText(kTodas);
        edtHabilitacao->setValue(0);
        return;
    }
    lblHabilitacao->setText(*descricao);
}

void TCF_RMapeamentoDesossa::btnHabilitacaoClick()
{
    edtHabilitacao->setFocus();
    const std::optional<QStringList> escolha = PesquisaRelatorio(r13::InstrucaoPesquisaHabilitacao());
    if (!escolha || escolha->isEmpty())
        return;
    edtHabilitacao->setValue(comum::NumeroEscolhido(escolha->at(0)));
    edtHabilitacaoExit();
}

// Shows "<Todas>" while the memo holds nothing but spaces or blank lines, and clears the label
// once there is any other text. The numbers are not checked here; that happens when the run reads
// them.
void TCF_RMapeamentoDesossa::edtOrdemProducaoExit()
{
    txtOrdemProducao->setText(edtOrdemProducao->toPlainText().trimmed().isEmpty() ? kTodas : QString());
}

void TCF_RMapeamentoDesossa::btnOrdemProducaoClick()
{
    // The search covers the deboning range when it filters, else the last 60
    // months; each bound is reduced to its day (the end runs to 23:59:59).
    const bool filtra = cbFiltrarDataDesossa->isChecked();
    QDate inicio, fim;
    std::optional<QDateTime> servidor;
    // Asks the server for the time at most once, and only if a bound needs it, so two default
    // bounds come from the same instant. With the filter off on 15/06/2024 the search runs from
    // 15/06/2019 to 15/06/2024.
    auto agora = [&] {
        if (!servidor)
            servidor = DataHoraServidor();
        return *servidor;
    };
    if (filtra && cxDateEditDataDesossaInicial->dateTime().isValid())
        inicio = cxDateEditDataDesossaInicial->date();
    else
        inicio = agora().date().addMonths(-60);
    if (filtra && cxDateEditDataDesossaFinal->dateTime().isValid())
        fim = cxDateEditDataDesossaFinal->date();
    else
        fim = agora().date();

    const std::optional<QStringList> escolha = PesquisaMultipla(r13::InstrucaoPesquisaOrdemProducao(inicio, fim));
    if (!escolha)
        return;
    // Chosen orders are added below what is already typed, so repeated searches build up one list.
    for (const QString &op : *escolha)
        edtOrdemProducao->appendPlainText(op);
    edtOrdemProducao->setFocus();
    edtOrdemProducaoExit();
}

// Rebuilds the key from the memo alone, without preparing or opening the report.
void TCF_RMapeamentoDesossa::MontaFiltroOrdemProducao()
{
    m_execucao.MontaFiltroOrdemProducao(comum::LinhasDoMemo(edtOrdemProducao));
}

// Sends the base form's report request through the same path as the preview button;
// B_VisualizaClick tells the two apart by sender.
void TCF_RMapeamentoDesossa::Relatorio(QObject *sender)
{
    B_VisualizaClick(sender);
}

void TCF_RMapeamentoDesossa::B_VisualizaClick(QObject *sender)
{
    // The qualified name calls the base version. A plain Relatorio(sender) would come back through
    // the override above and recurse without end.
    TCF_Print_Form7::Relatorio(sender);
    try {
        const auto filtros = Filtros();
        comum::AbreCancelavel(this, ConexaoPrincipal(), [&] { m_execucao.Prepara(filtros); });
    } catch (const r13::ErroPeriodoDesossa &e) {
        Mensagem(QMessageBox::NoIcon, QString::fromUtf8(e.what()));
        cxDateEditDataDesossaInicial->setFocus();
        throw Abort();
    }
    // The flag is true only when the print button is the sender.
    MostraRelatorio(m_execucao, sender == B_Imprime);
}
