#include "U_RMapeamentoDesossaV7.h"

#include "Abort.h"
#include "ErrorBox.h"
#include "InstrucoesR13.h"
#include "ListaOrdensProducao.h"
#include "NumEdit.h"
#include "RelatorioMapeamentoDesossa.h"
#include "data/Global_Library.h"
#include "data/RotinasBanco.h"
#include "search/C_PesquisaGlobal7Report.h"
#include "search/C_PesquisaMultiplaSelecao7.h"
#include "ui_U_RMapeamentoDesossaV7.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>

#include <stdexcept>

namespace {

const QString kTodas = QStringLiteral("<Todas>");

double paraNumero(const QString &texto)
{
    bool ok = false;
    const double n = texto.trimmed().toDouble(&ok);
    if (!ok)
        throw std::runtime_error(
            QStringLiteral("'%1' não é um valor numérico válido.").arg(texto).toStdString());
    return n;
}

void pinta(QWidget *w, bool habilitado)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, habilitado ? QColor(Qt::white) : w->palette().color(QPalette::Button));
    w->setPalette(p);
}

} // namespace

TF_RMapeamentoDesossaV7::TF_RMapeamentoDesossaV7(QWidget *parent)
    : TCF_Print_Form7(parent)
    , Q_LinhaProducao(ConexaoPrincipal())
    , Q_Familia(ConexaoPrincipal())
    , Q_Relatorio(ConexaoPrincipal())
    , Q_Legenda(ConexaoPrincipal())
    , ui(std::make_unique<Ui::TF_RMapeamentoDesossaV7>())
    , m_fonteRelatorio(Q_Relatorio.dataSet())
    , m_fonteLegenda(Q_Legenda.dataSet())
{
    setObjectName(QStringLiteral("F_RMapeamentoDesossaV7"));
    setupForm(*ui);
    DBLookupComboBoxLinha = ui->DBLookupComboBoxLinha;
    edtFamilia = ui->edtFamilia;
    btnFamilia = ui->btnFamília;
    lblFamilia = ui->lblFamilia;
    cxDateEditDataAbate = ui->cxDateEditDataAbate;
    cxDateEditDataAbateFinal = ui->cxDateEditDataAbateFinal;
    cbFiltrarDataAbate = ui->cbFiltrarDataAbate;
    cxDateEditDataDesossaInicial = ui->cxDateEditDataDesossaInicial;
    cxDateEditDataDesossaFinal = ui->cxDateEditDataDesossaFinal;
    cbFiltrarDataDesossa = ui->cbFiltrarDataDesossa;
    edtHabilitacao = ui->edtHabilitacao;
    btnHabiitacao = ui->btnHabiitacao;
    lblHabilitacao = ui->lblHabilitacao;
    edtOrdemProducao = ui->edtOrdemProducao;
    btnOrdemProducao = ui->btnOrdemProducao;
    txtOrdemProducao = ui->txtOrdemProducao;
    edtObservacao = ui->edtObservacao;
    cbCamarasSequestro = ui->cbCamarasSequestro;
    ckbExibePeso = ui->ckbExibePeso;
    ckbExibeHorario = ui->ckbExibeHorario;
    CkB_ExibirLegenda = ui->CkB_ExibirLegenda;
    chkExebirCamara = ui->chkExebirCamara;
    rgOrdenacao = ui->rgOrdenacao;
    m_rbSequencia = ui->rbSequenciaAbate;
    m_rbHorario = ui->rbHorarioDesossa;

    for (TNumEdit *e : {edtFamilia, edtHabilitacao}) {
        e->setDecimals(0);
        e->setShowSeparator(false);
        e->setValue(0);
    }

    Q_LinhaProducao.setSql(r13::InstrucaoLinhaProducao());
    Q_Familia.setSql(r13::InstrucaoFamilia());
    Q_Relatorio.setSql(r13::InstrucaoRelatorio());
    Q_Legenda.setSql(r13::InstrucaoLegenda());

    r13::MontaRelatorio(ppRelatorio);
    ppRelatorio.source = &m_fonteRelatorio;
    r13::Legenda(ppRelatorio).source = &m_fonteLegenda;
    ppRelatorio.beforePrint = [this] { ppRelatorioBeforePrint(); };
    ppRelatorio.pageHeader.beforePrint = [this] { ppHeaderBand1BeforePrint(); };
    ppRelatorio.summary.beforePrint = [this] { ppSummaryBand1BeforePrint(); };

    connect(cbFiltrarDataAbate, &QCheckBox::clicked, this,
            [this] { guarded(this, [this] { cbFiltrarDataAbateClick(); }); });
    connect(cbFiltrarDataDesossa, &QCheckBox::clicked, this,
            [this] { guarded(this, [this] { cbFiltrarDataDesossaClick(); }); });
    connect(btnFamilia, &QToolButton::clicked, this, [this] { guarded(this, [this] { btnFamiliaClick(); }); });
    connect(btnHabiitacao, &QToolButton::clicked, this,
            [this] { guarded(this, [this] { btnHabiitacaoClick(); }); });
    connect(btnOrdemProducao, &QToolButton::clicked, this,
            [this] { guarded(this, [this] { btnOrdemProducaoClick(); }); });
    // The combo box moves the current row of the line list.
    connect(DBLookupComboBoxLinha, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && index < cds_LinhaProducao().recordCount())
            cds_LinhaProducao().moveTo(index);
    });
    setExitHandler(edtFamilia, [this] { edtFamiliaExit(); });
    setExitHandler(edtHabilitacao, [this] { edtHabilitacaoExit(); });
    setExitHandler(edtOrdemProducao, [this] { edtOrdemProducaoExit(); });
    // F3 reaches eventFilter through the window's key preview (the base window
    // watches every key before the focused control).

    Mensagem = [this](QMessageBox::Icon icone, const QString &texto) {
        QMessageBox caixa(icone, windowTitle(), texto, QMessageBox::Ok, this);
        caixa.exec();
    };
    PesquisaRelatorio = [](const QString &sql) -> std::optional<QStringList> {
        if (!F_PesquisaGlobal7Report)
            throw std::runtime_error("A pesquisa não está disponível.");
        F_PesquisaGlobal7Report->parametrosPesquisa.Sql = sql;
        return F_PesquisaGlobal7Report->Open();
    };
    PesquisaMultipla = [](const QString &sql) -> std::optional<QStringList> {
        // A new search for each use, released on every way out.
        std::unique_ptr<TF_PesquisaMultiplaSelecao7> pesquisa(new TF_PesquisaMultiplaSelecao7(nullptr));
        return pesquisa->Open(sql, 1, 2, 3, QString());
    };
    Visualiza = [this](engine::Report &report) { Preview(B_Visualiza, report); };
    Imprime = [this](engine::Report &report) { Print(report); };
}

TF_RMapeamentoDesossaV7::~TF_RMapeamentoDesossaV7() = default;

int TF_RMapeamentoDesossaV7::ordenacao() const
{
    return m_rbHorario->isChecked() ? 1 : 0;
}

void TF_RMapeamentoDesossaV7::setOrdenacao(int item)
{
    (item == 1 ? m_rbHorario : m_rbSequencia)->setChecked(true);
}

double TF_RMapeamentoDesossaV7::LinhaEscolhida() const
{
    const int i = DBLookupComboBoxLinha->currentIndex();
    return i < 0 ? 0 : DBLookupComboBoxLinha->itemData(i).toDouble();
}

void TF_RMapeamentoDesossaV7::showEvent(QShowEvent *event)
{
    TCF_Print_Form7::showEvent(event);
    guarded(this, [this] { FormShow(); });
}

bool TF_RMapeamentoDesossaV7::eventFilter(QObject *watched, QEvent *event)
{
    // F3 opens the field's search; the key goes on to the control as well.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3) {
        if (watched == edtFamilia)
            guarded(this, [this] { btnFamiliaClick(); });
        else if (watched == edtHabilitacao)
            guarded(this, [this] { btnHabiitacaoClick(); });
        else if (watched == edtOrdemProducao)
            guarded(this, [this] { btnOrdemProducaoClick(); });
    }
    return TCF_Print_Form7::eventFilter(watched, event);
}

void TF_RMapeamentoDesossaV7::FormShow()
{
    edtObservacao->clear();
    cxDateEditDataAbate->setDate(DataHoraServidor().date());
    cxDateEditDataAbateFinal->setDate(DataHoraServidor().date());
    cxDateEditDataDesossaFinal->setDateTime(DataHoraServidor());
    cxDateEditDataDesossaInicial->setDateTime(DataHoraServidor());

    Q_LinhaProducao.close();
    Q_LinhaProducao.open();
    {
        const QSignalBlocker bloqueio(DBLookupComboBoxLinha);
        DBLookupComboBoxLinha->clear();
        data::DataSet &linhas = cds_LinhaProducao();
        const int id = linhas.indexOf(QStringLiteral("ID_LINHA_PRODUCAO"));
        const int descricao = linhas.indexOf(QStringLiteral("DESCRICAO"));
        for (int r = 0; r < linhas.recordCount(); ++r)
            DBLookupComboBoxLinha->addItem(linhas.value(r, descricao).toString(), linhas.value(r, id).toDouble());
        // An empty list leaves the key at 0, which matches no line.
        DBLookupComboBoxLinha->setCurrentIndex(linhas.isEmpty() ? -1 : 0);
        if (!linhas.isEmpty())
            linhas.first();
    }

    Q_Familia.close();
    Q_Familia.open();
    if (!Q_Familia.isEmpty())
        edtFamilia->setValue(Q_Familia.field(0).asFloat());

    cbCamarasSequestro->setChecked(true);
    cbFiltrarDataAbateClick();
    cbFiltrarDataDesossaClick();
    ckbExibePeso->setChecked(true);
    ckbExibeHorario->setChecked(true);
}

void TF_RMapeamentoDesossaV7::HabilitaDataAbate(bool habilita)
{
    for (QDateTimeEdit *e : {cxDateEditDataAbate, cxDateEditDataAbateFinal}) {
        e->setEnabled(habilita);
        pinta(e, habilita);
    }
    filtrarDataAbate = habilita ? 1 : 0;
}

void TF_RMapeamentoDesossaV7::HabilitaDataDesossa(bool habilita)
{
    for (QDateTimeEdit *e : {cxDateEditDataDesossaInicial, cxDateEditDataDesossaFinal}) {
        e->setEnabled(habilita);
        pinta(e, habilita);
    }
    filtrarDataDesossa = habilita ? 1 : 0;
}

void TF_RMapeamentoDesossaV7::cbFiltrarDataAbateClick()
{
    HabilitaDataAbate(cbFiltrarDataAbate->isChecked());
}

void TF_RMapeamentoDesossaV7::cbFiltrarDataDesossaClick()
{
    HabilitaDataDesossa(cbFiltrarDataDesossa->isChecked());
}

void TF_RMapeamentoDesossaV7::edtFamiliaExit()
{
    const double codigo = double(edtFamilia->Value());
    if (codigo == 0) {
        lblFamilia->setText(kTodas);
        return;
    }
    const QVariant descricao = BuscaValor(QStringLiteral("VELTO_PCP.FAMILIA"), QStringLiteral("DESCRICAO"),
                                          QStringLiteral("CODIGO_FAMILIA"), QString(), codigo);
    if (descricao.isNull()) {
        Mensagem(QMessageBox::Warning, QStringLiteral("Família de Rendimento não encontrada no Sistema!"));
        edtFamilia->setValue(0);
        lblFamilia->setText(kTodas);
        throw Abort();
    }
    lblFamilia->setText(descricao.toString());
}

void TF_RMapeamentoDesossaV7::btnFamiliaClick()
{
    edtFamilia->setFocus();
    const std::optional<QStringList> escolha = PesquisaRelatorio(Q_Familia.text());
    if (!escolha || escolha->isEmpty())
        return;
    edtFamilia->setValue(paraNumero(escolha->at(0)));
    edtFamiliaExit();
}

void TF_RMapeamentoDesossaV7::edtHabilitacaoExit()
{
    const double codigo = double(edtHabilitacao->Value());
    if (codigo == 0) {
        lblHabilitacao->setText(kTodas);
        return;
    }
    const QVariant descricao = BuscaValor(QStringLiteral("VELTO_PEC.DESTINO_ABATE"), QStringLiteral("DESCRICAO"),
                                          QStringLiteral("ID_DESTINO_ABATE"), QString(), codigo);
    if (descricao.isNull()) {
        Mensagem(QMessageBox::Critical, QStringLiteral("Habilitação não encontrada!"));
        lblHabilitacao->setText(kTodas);
        edtHabilitacao->setValue(0);
        return;
    }
    lblHabilitacao->setText(descricao.toString());
}

void TF_RMapeamentoDesossaV7::btnHabiitacaoClick()
{
    edtHabilitacao->setFocus();
    const std::optional<QStringList> escolha = PesquisaRelatorio(r13::InstrucaoPesquisaHabilitacao());
    if (!escolha || escolha->isEmpty())
        return;
    edtHabilitacao->setValue(paraNumero(escolha->at(0)));
    edtHabilitacaoExit();
}

void TF_RMapeamentoDesossaV7::edtOrdemProducaoExit()
{
    txtOrdemProducao->setText(edtOrdemProducao->toPlainText().trimmed().isEmpty() ? kTodas : QString());
}

void TF_RMapeamentoDesossaV7::btnOrdemProducaoClick()
{
    // The search covers the deboning range when it filters, else the last 60
    // months; each bound is reduced to its day (the end runs to 23:59:59).
    const bool filtra = cbFiltrarDataDesossa->isChecked();
    QDate inicio, fim;
    std::optional<QDateTime> servidor;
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
    for (const QString &op : *escolha)
        edtOrdemProducao->appendPlainText(op);
    edtOrdemProducao->setFocus();
    edtOrdemProducaoExit();
}

void TF_RMapeamentoDesossaV7::MontaFiltroOrdemProducao()
{
    LimpaClausulaIn(1);
    filtrarOP = 0;
    listaOPFiltro.clear();
    const r13::ListaOrdensProducao lista = r13::LeListaOrdensProducao(
        edtOrdemProducao->toPlainText(), [](qint32 op) { InsereClausulaIn(1, QVariant(op)); });
    filtrarOP = lista.numeros.isEmpty() ? 0 : 1;
    listaOPFiltro = lista.legenda;
}

void TF_RMapeamentoDesossaV7::AjustaColunaCamara()
{
    r13::AjustaColunaCamara(ppRelatorio, chkExebirCamara->isChecked());
}

void TF_RMapeamentoDesossaV7::AjustaColunasPesoHorario()
{
    r13::AjustaColunasPesoHorario(ppRelatorio, ckbExibePeso->isChecked(), ckbExibeHorario->isChecked());
}

void TF_RMapeamentoDesossaV7::Relatorio(QObject *sender)
{
    B_VisualizaClick(sender);
}

void TF_RMapeamentoDesossaV7::B_VisualizaClick(QObject *sender)
{
    TCF_Print_Form7::Relatorio(sender);
    MontaFiltroOrdemProducao();

    if (cbFiltrarDataDesossa->isChecked()
        && cxDateEditDataDesossaInicial->dateTime() > cxDateEditDataDesossaFinal->dateTime()) {
        Mensagem(QMessageBox::NoIcon, QStringLiteral("Data Final maior do que a data Inicial !"));
        cxDateEditDataDesossaInicial->setFocus();
        throw Abort();
    }

    const double familia = double(edtFamilia->Value());
    if (familia != 0) {
        const QVariant referencia =
            BuscaValor(QStringLiteral("VELTO_PCP.FAMILIA"), QStringLiteral("referencia_rastreabilidade"),
                       QStringLiteral("codigo_familia"), QString(), familia);
        if (!referencia.isNull())
            referencia_rastreabilidade = r13::ParaInteiro(referencia.toString());
    } else {
        referencia_rastreabilidade = 0;
    }

    AjustaColunaCamara();
    Q_Relatorio.close();
    Q_Legenda.close();
    bindRelatorio();
    Q_Relatorio.open();
    leDataEmissao();

    if (sender == B_Imprime)
        Imprime(ppRelatorio);
    else
        Visualiza(ppRelatorio);
}

void TF_RMapeamentoDesossaV7::bindRelatorio()
{
    data::Query &q = Q_Relatorio;
    q.param(QStringLiteral("ID_LINHA_PRODUCAO")).setFloat(LinhaEscolhida());
    q.param(QStringLiteral("ORDENACAO")).setFloat(ordenacao());
    q.param(QStringLiteral("REFERENCIA_RASTREABILIDADE")).setInteger(referencia_rastreabilidade);
    q.param(QStringLiteral("ID_DESTINO_ABATE")).setFloat(double(edtHabilitacao->Value()));
    q.param(QStringLiteral("IMPRIME_CARCACA_SEQUESTRO")).setFloat(cbCamarasSequestro->isChecked() ? 1 : 0);
    q.param(QStringLiteral("filtrar_data_desossa")).setInteger(filtrarDataDesossa);
    q.param(QStringLiteral("DATA_INICIAL")).setDateTime(cxDateEditDataDesossaInicial->dateTime());
    q.param(QStringLiteral("DATA_FINAL")).setDateTime(cxDateEditDataDesossaFinal->dateTime());
    q.param(QStringLiteral("filtrar_data_abate")).setInteger(filtrarDataAbate);
    q.param(QStringLiteral("DATA_ABATE")).setDate(cxDateEditDataAbate->date());
    q.param(QStringLiteral("DATA_ABATE_FINAL")).setDate(cxDateEditDataAbateFinal->date());
    q.param(QStringLiteral("FILTRAROP")).setInteger(filtrarOP);
}

void TF_RMapeamentoDesossaV7::bindLegenda()
{
    data::Query &q = Q_Legenda;
    q.param(QStringLiteral("REFERENCIA_RASTREABILIDADE")).setFloat(referencia_rastreabilidade);
    q.param(QStringLiteral("id_linha_producao")).setFloat(LinhaEscolhida());
    q.param(QStringLiteral("ID_DESTINO_ABATE")).setFloat(double(edtHabilitacao->Value()));
    q.param(QStringLiteral("IMPRIME_CARCACA_SEQUESTRO")).setFloat(cbCamarasSequestro->isChecked() ? 1 : 0);
    q.param(QStringLiteral("filtrar_data_desossa")).setFloat(filtrarDataDesossa);
    q.param(QStringLiteral("DATA_INICIAL")).setDateTime(cxDateEditDataDesossaInicial->dateTime());
    q.param(QStringLiteral("DATA_FINAL")).setDateTime(cxDateEditDataDesossaFinal->dateTime());
    q.param(QStringLiteral("filtrar_data_abate")).setFloat(filtrarDataAbate);
    q.param(QStringLiteral("DATA_ABATE")).setDate(cxDateEditDataAbate->date());
    q.param(QStringLiteral("DATA_ABATE_FINAL")).setDate(cxDateEditDataAbateFinal->date());
    q.param(QStringLiteral("FILTRAROP")).setFloat(filtrarOP);
}

void TF_RMapeamentoDesossaV7::leDataEmissao()
{
    ImprimiDataEmissao = false;
    data::Query q(ConexaoPrincipal());
    q.setSql(r13::InstrucaoDataEmissao());
    data::DataSet &linhas = cds_LinhaProducao();
    const int empresa = linhas.indexOf(QStringLiteral("CODIGO_EMPRESA"));
    const bool temLinha = !linhas.isEmpty() && linhas.recNo() >= 0 && empresa >= 0;
    q.param(QStringLiteral("codigo_empresa")).setFloat(temLinha ? linhas.value(linhas.recNo(), empresa).toDouble() : 0);
    q.open();
    if (!q.isEmpty()) {
        const data::Field f = q.field(0);
        ImprimiDataEmissao = !f.isNull() && f.asFloat() == 1;
    }
}

void TF_RMapeamentoDesossaV7::ppRelatorioBeforePrint()
{
    // The logo is read once per window and kept for later runs.
    auto &logo = ppRelatorio.get<engine::Image>(QStringLiteral("ppImage1"));
    if (logo.visible && logo.tag == 0) {
        logo.tag = 1;
        try {
            if (std::optional<QImage> imagem = CarregaLogotipo())
                logo.picture = *imagem;
        } catch (...) {
        }
    }
    ppRelatorio.get<engine::Label>(QStringLiteral("ppLblOrdemProducao")).caption = listaOPFiltro;
    AjustaColunasPesoHorario();
    r13::AjustaObservacao(ppRelatorio, edtObservacao->toPlainText());
}

void TF_RMapeamentoDesossaV7::ppHeaderBand1BeforePrint()
{
    r13::FiltrosCabecalho f;
    f.imprimeDataEmissao = ImprimiDataEmissao;
    f.familia = lblFamilia->text();
    f.habilitacao = lblHabilitacao->text();
    f.filtraDataAbate = cbFiltrarDataAbate->isChecked();
    f.dataAbate = cxDateEditDataAbate->date();
    f.dataAbateFinal = cxDateEditDataAbateFinal->date();
    f.filtraDataDesossa = cbFiltrarDataDesossa->isChecked();
    f.desossaInicial = cxDateEditDataDesossaInicial->dateTime();
    f.desossaFinal = cxDateEditDataDesossaFinal->dateTime();
    r13::PreencheCabecalho(ppRelatorio, f);
}

void TF_RMapeamentoDesossaV7::ppSummaryBand1BeforePrint()
{
    auto &legenda = ppRelatorio.get<engine::SubReport>(QStringLiteral("ppSubReport1"));
    // Without the option the legend is neither queried nor printed.
    if (!CkB_ExibirLegenda->isChecked()) {
        legenda.visible = false;
        return;
    }
    Q_Legenda.close();
    bindLegenda();
    Q_Legenda.open();
    legenda.visible = !cdsLegenda().isEmpty();
}

QWidget *CriaF_RMapeamentoDesossaV7(QWidget *dona)
{
    return new TF_RMapeamentoDesossaV7(dona);
}
