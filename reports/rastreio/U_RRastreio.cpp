/*
 * Lets the user choose one of seven starting points for a trace, checks what was typed and shows
 * or prints the resulting report. The radio button chosen decides which panel is enabled and which
 * fields Filtros reads. Relatorio then prepares the run from those filters and passes it on for
 * output. Invalid input and a start that finds nothing both end in a warning followed by Abort, so
 * nothing is shown in either case. FormShow fills the lists and dates from the database.
 */
#include "U_RRastreio.h"

#include "Abort.h"
#include "AberturaCancelavel.h"
#include "ControlesFiltro.h"
#include "ErrorBox.h"
#include "InstrucoesRastreio.h"
#include "data/Global_Library.h"
#include "data/RotinasBanco.h"
#include "reports/r20/InstrucoesR20.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

using rastreio::Partida;

namespace rastreio {

// The window's controls, built in code: seven small groups are clearer as data
// than as a hand-placed form.
struct FormularioRastreio {
    QButtonGroup *escolha = nullptr;
    // Both maps are keyed by the starting point and filled together by the grupo lambda in
    // setupUi, so a button and its panel always share a key.
    std::map<Partida, QRadioButton *> opcoes;
    std::map<Partida, QWidget *> campos;

    QLineEdit *identificacao = nullptr;
    QDateEdit *abate = nullptr;
    QSpinBox *sequencia = nullptr;
    QComboBox *banda = nullptr;
    QComboBox *empresa = nullptr;
    QLineEdit *loteAbate = nullptr;
    QDateEdit *inicio = nullptr;
    QDateEdit *fim = nullptr;
    QComboBox *linha = nullptr;
    QLineEdit *loteSaida = nullptr;
    QLineEdit *codigo = nullptr;
    QLineEdit *produto = nullptr;
    QLineEdit *ordem = nullptr;

    void setupUi(QWidget *area)
    {
        area->resize(780, 290);
        area->setWindowTitle(QStringLiteral("Rastreio - do animal às caixas, da caixa aos animais"));
        auto *raiz = new QVBoxLayout(area);
        // The tool strip of the base window covers the top of the client area.
        raiz->setContentsMargins(10, 50, 10, 10);
        raiz->setSpacing(4);
        escolha = new QButtonGroup(area);

        // Adds one row, a radio button with a panel beside it, and returns the panel's layout for
        // the caller to fill. The button stays outside the panel: habilitaGrupos disables whole
        // panels, and a button inside one could no longer be clicked.
        const auto grupo = [&](Partida p, const QString &titulo) {
            auto *linhaGrupo = new QHBoxLayout;
            auto *opcao = new QRadioButton(titulo, area);
            opcao->setMinimumWidth(200);
            // The button's id is the enum value, which lets PartidaEscolhida cast the checked id
            // straight back.
            escolha->addButton(opcao, int(p));
            opcoes[p] = opcao;
            auto *painel = new QWidget(area);
            auto *campos_ = new QHBoxLayout(painel);
            campos_->setContentsMargins(0, 0, 0, 0);
            campos[p] = painel;
            linhaGrupo->addWidget(opcao, 0, Qt::AlignTop);
            linhaGrupo->addWidget(painel, 1);
            raiz->addLayout(linhaGrupo);
            return campos_;
        };
        const auto rotulo = [&](QHBoxLayout *l, const QString &texto, QWidget *w) {
            if (!texto.isEmpty())
                l->addWidget(new QLabel(texto, area));
            l->addWidget(w);
        };
        const auto data = [&] {
            auto *d = new QDateEdit(area);
            d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
            d->setCalendarPopup(true);
            d->setMinimumWidth(105);
            return d;
        };
        // The special text replaces the number shown at the minimum. The sequence box uses a
        // single space there, since an empty text would switch the feature off, so 0 looks blank
        // and Filtros refuses it.
        const auto numero = [&](int minimo, const QString &nenhum) {
            auto *s = new QSpinBox(area);
            s->setRange(minimo, 999999);
            s->setMinimumWidth(80);
            if (!nenhum.isEmpty())
                s->setSpecialValueText(nenhum);
            return s;
        };

        QHBoxLayout *l = grupo(Partida::Identificacao, QStringLiteral("Animal (SISBOV / brinco / DIA)"));
        identificacao = new QLineEdit(area);
        rotulo(l, QString(), identificacao);

        l = grupo(Partida::Sequencia, QStringLiteral("Data e sequência de abate"));
        abate = data();
        sequencia = numero(0, QStringLiteral(" "));
        banda = new QComboBox(area);
        banda->setMinimumWidth(75);
        // The order matters: the index goes into the filter as it is, 0 for both sides, 1 for A
        // and 2 for B.
        banda->addItems({QStringLiteral("Ambas"), QStringLiteral("A"), QStringLiteral("B")});
        empresa = new QComboBox(area);
        empresa->setMinimumWidth(150);
        rotulo(l, QString(), abate);
        rotulo(l, QStringLiteral("Seq."), sequencia);
        rotulo(l, QStringLiteral("Banda"), banda);
        rotulo(l, QStringLiteral("Empresa"), empresa);

        l = grupo(Partida::LoteAbate, QStringLiteral("Lote de abate"));
        loteAbate = new QLineEdit(area);
        rotulo(l, QString(), loteAbate);

        l = grupo(Partida::PeriodoAbate, QStringLiteral("Período de abate"));
        inicio = data();
        fim = data();
        linha = new QComboBox(area);
        linha->setMinimumWidth(180);
        rotulo(l, QString(), inicio);
        rotulo(l, QStringLiteral("a"), fim);
        rotulo(l, QStringLiteral("Linha"), linha);

        l = grupo(Partida::LoteSaida, QStringLiteral("Lote de saída (caixa)"));
        loteSaida = new QLineEdit(area);
        rotulo(l, QString(), loteSaida);

        l = grupo(Partida::Codigo, QStringLiteral("Código de rastreabilidade"));
        codigo = new QLineEdit(area);
        produto = new QLineEdit(area);
        rotulo(l, QString(), codigo);
        rotulo(l, QStringLiteral("Produto"), produto);

        l = grupo(Partida::OrdemProducao, QStringLiteral("Ordem de produção"));
        ordem = new QLineEdit(area);
        rotulo(l, QString(), ordem);

        raiz->addStretch(1);
    }
};

} // namespace rastreio

TF_RRastreio::TF_RRastreio(QWidget *parent)
    : TCF_Print_Form7(parent)
    , Q_Empresas(ConexaoPrincipal())
    , Q_LinhaProducao(ConexaoPrincipal())
    , ui(std::make_unique<rastreio::FormularioRastreio>())
{
    Q_Empresas.setSql(rastreio::InstrucaoEmpresas());
    Q_LinhaProducao.setSql(r20::InstrucaoLinhaProducao()); // the same list as the synthesis report's
    setObjectName(QStringLiteral("F_RRastreio"));
    setupForm(*ui);
    // Plain copies of the pointers, so the rest of the class can name the controls directly. They
    // must be taken after setupForm, which creates the controls.
    opcoes = ui->opcoes;
    edtIdentificacao = ui->identificacao;
    dtAbate = ui->abate;
    edtSequencia = ui->sequencia;
    cbBanda = ui->banda;
    cbEmpresa = ui->empresa;
    edtLoteAbate = ui->loteAbate;
    dtAbateInicio = ui->inicio;
    dtAbateFim = ui->fim;
    cbLinha = ui->linha;
    edtLoteSaida = ui->loteSaida;
    edtCodigo = ui->codigo;
    edtProduto = ui->produto;
    edtOrdemProducao = ui->ordem;

    // Changing the choice toggles two buttons, one off and one on; only the one switched on needs
    // handling.
    connect(ui->escolha, &QButtonGroup::idToggled, this, [this](int, bool marcado) {
        if (marcado)
            habilitaGrupos();
    });
    // One button must be checked from the start, because PartidaEscolhida relies on there being a
    // choice.
    EscolhePartida(Partida::Identificacao);

    // Messages and output go through these replaceable functions, so a caller can put its own in
    // place of the dialogs, the preview and the printer.
    Mensagem = comum::MensagemSobre(this);
    PesquisaRelatorio = [](const QString &sql) { return comum::PesquisaRelatorio(sql, false); };
    PesquisaMultipla = [](const QString &sql) { return comum::PesquisaRelatorio(sql, true); };
    Visualiza = [this](engine::Report &report) { Preview(B_Visualiza, report); };
    Imprime = [this](engine::Report &report) { Print(report); };
}

// Defined here because unique_ptr needs the complete FormularioRastreio to delete it, and that
// type is complete only in this file.
TF_RRastreio::~TF_RRastreio() = default;

void TF_RRastreio::FormShow()
{
    // Slaughter dates start at the server's yesterday, as the other windows' do.
    const QDate ontem = DataHoraServidor().date().addDays(-1);
    for (QDateEdit *d : {dtAbate, dtAbateInicio, dtAbateFim})
        d->setDate(ontem);
    // Closing first makes a repeated show run the query again; once the list is filled, the rows
    // are no longer needed.
    Q_Empresas.close();
    Q_Empresas.open();
    comum::PreencheLista(cbEmpresa, Q_Empresas.dataSet(), QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("DESCRICAO"));
    Q_Empresas.close();
    Q_LinhaProducao.close();
    Q_LinhaProducao.open();
    comum::PreencheLinhas(cbLinha, Q_LinhaProducao.dataSet());
    Q_LinhaProducao.close();
    for (QComboBox *lista : {cbEmpresa, cbLinha}) {
        // Signals are held back so that setting the default doesn't look like a choice by the
        // user. The entry with code 0 stands for all; if the list has none, findData gives -1 and
        // codigoEscolhido still answers 0.
        const QSignalBlocker bloqueio(lista);
        lista->setCurrentIndex(lista->findData(0.0));
    }
}

// The code of the item chosen in a list, 0 ("<Todas>") when none is.
static double codigoEscolhido(const QComboBox *lista)
{
    const int i = lista->currentIndex();
    return i < 0 ? 0 : lista->itemData(i).toDouble();
}

Partida TF_RRastreio::PartidaEscolhida() const
{
    // checkedId is -1 with no button checked, which is no Partida. The constructor checks one, and
    // an exclusive group doesn't let the user clear it.
    return Partida(ui->escolha->checkedId());
}

void TF_RRastreio::EscolhePartida(Partida partida)
{
    ui->opcoes.at(partida)->setChecked(true);
    // Called directly as well, because checking a button that is already checked emits no signal.
    habilitaGrupos();
}

void TF_RRastreio::habilitaGrupos()
{
    const Partida escolhida = PartidaEscolhida();
    for (const auto &[partida, painel] : ui->campos)
        painel->setEnabled(partida == escolhida);
}

namespace {

// A required number typed in a text box: the message names the field.
double numeroObrigatorio(const QLineEdit *campo, const QString &nome, const comum::SaidasJanela &saidas)
{
    // Accepts only whole numbers above zero: 9123 passes, while 0, 12.5 and abc are refused. The
    // conversion ignores the machine's locale, so 1.234 is read as a fraction and refused, not
    // taken as a thousand.
    bool ok = false;
    const double valor = campo->text().trimmed().toDouble(&ok);
    if (ok && valor > 0 && valor == double(qint64(valor)))
        return valor;
    saidas.Mensagem(QMessageBox::Warning,
                    campo->text().trimmed().isEmpty()
                        ? QStringLiteral("Informe %1.").arg(nome)
                        : QStringLiteral("'%1' não é um número válido para %2.").arg(campo->text().trimmed(), nome));
    // The function returns only with a valid number; otherwise the warning has been shown and the
    // caller is left by the exception.
    throw Abort();
}

} // namespace

// Fills only the fields of the chosen starting point and leaves the others at their defaults, so
// text left in a disabled panel never reaches the run.
rastreio::FiltrosRastreio TF_RRastreio::Filtros() const
{
    rastreio::FiltrosRastreio f;
    f.partida = PartidaEscolhida();
    // Throws after the message, so the lines after a call to it run only when the check passed.
    const auto falta = [this](const QString &texto) {
        Mensagem(QMessageBox::Warning, texto);
        throw Abort();
    };
    switch (f.partida) {
    case Partida::Identificacao:
        f.identificacao = edtIdentificacao->text().trimmed();
        if (f.identificacao.isEmpty())
            falta(QStringLiteral("Informe o SISBOV, o brinco ou o DIA do animal."));
        break;
    case Partida::Sequencia:
        f.dataAbate = dtAbate->date();
        f.sequencia = edtSequencia->value();
        f.banda = cbBanda->currentIndex();
        // 0 means every company the user may use.
        f.empresa = int(codigoEscolhido(cbEmpresa));
        if (f.sequencia <= 0)
            falta(QStringLiteral("Informe a sequência de abate."));
        break;
    case Partida::LoteAbate:
        f.loteAbate = numeroObrigatorio(edtLoteAbate, QStringLiteral("o lote de abate"), *this);
        break;
    case Partida::PeriodoAbate:
        f.dataAbate = dtAbateInicio->date();
        f.dataAbateFim = dtAbateFim->date();
        f.linha = codigoEscolhido(cbLinha);
        // Equal dates are valid and mean a single day.
        if (f.dataAbateFim < f.dataAbate)
            falta(QStringLiteral("A data final do abate é anterior à data inicial."));
        break;
    case Partida::LoteSaida:
        f.loteSaida = numeroObrigatorio(edtLoteSaida, QStringLiteral("o lote de saída"), *this);
        break;
    case Partida::Codigo:
        f.codigo = edtCodigo->text().trimmed();
        if (f.codigo.isEmpty())
            falta(QStringLiteral("Informe o código de rastreabilidade."));
        // A code is searched together with its product, so both are required.
        f.produto = numeroObrigatorio(edtProduto, QStringLiteral("o produto do código"), *this);
        break;
    case Partida::OrdemProducao:
        f.ordemProducao = numeroObrigatorio(edtOrdemProducao, QStringLiteral("a ordem de produção"), *this);
        break;
    }
    return f;
}

void TF_RRastreio::Relatorio(QObject *sender)
{
    // Read before the try block: a bad field leaves here, before any statement of the trace runs.
    const rastreio::FiltrosRastreio filtros = Filtros();
    try {
        // Preparing runs the searches that resolve the start, so it goes through the cancellable
        // opening on the same connection.
        comum::AbreCancelavel(this, ConexaoPrincipal(), [&] { execucao.Prepara(filtros); });
    } catch (const rastreio::PartidaNaoEncontrada &e) {
        // Only an empty start becomes a warning here; other exceptions pass on to the caller. The
        // text is read as UTF-8, so whoever throws must encode it that way.
        Mensagem(QMessageBox::Warning, QString::fromStdString(e.what()));
        throw Abort();
    }
    // Reached only after a successful Prepara. The second argument is true just for the print
    // button; any other sender gives false.
    MostraRelatorio(execucao, sender == B_Imprime);
}

// Creates the window with dona as its parent and does not show it; the caller does that.
QWidget *CriaF_RRastreio(QWidget *dona)
{
    return new TF_RRastreio(dona);
}
