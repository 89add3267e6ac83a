/*
 * Runs the report search as a modal dialog: the caller fills parametrosPesquisa, and Open loads
 * the SELECT, lays out the grid and returns the chosen keys. Each search rebuilds the statement
 * from that SELECT, adds the word condition, then the active-flag condition, and reloads the grid.
 * m_multipla and m_filtraAtivo, set at the start of Open, steer the searches, the double click and
 * the collection of keys. The request is cleared on accept, cancel and error, so it must be filled
 * again before the next Open.
 */
#include "search/C_PesquisaGlobal7Report.h"

#include "ui/Abort.h"
#include "ui/ErrorBox.h"
#include "ui_C_PesquisaGlobal7Report.h"

#include <QScopeGuard>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QTableView>
#include <QToolButton>

TF_PesquisaGlobal7Report *F_PesquisaGlobal7Report = nullptr;

namespace {

TF_PesquisaGlobal7Report::Informacao &informacaoAtual()
{
    static TF_PesquisaGlobal7Report::Informacao informacao;
    return informacao;
}

void mostraInformacao(QWidget *parent, const QString &texto)
{
    if (informacaoAtual()) {
        informacaoAtual()(parent, texto);
        return;
    }
    QMessageBox::information(parent, QStringLiteral("Informação"), texto, QMessageBox::Ok);
}

// tipo 0 draws one marked box, 1 an empty box and 2 the overlapping pair. The .5 coordinates
// centre the one-unit outline on whole pixels, which keeps it sharp with antialiasing on.
QIcon iconeSelecao(int tipo)
{
    QPixmap imagem(16, 16);
    imagem.fill(Qt::transparent);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    auto caixa = [&](QRectF r, bool marcada) {
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(Qt::white);
        p.drawRect(r);
        if (marcada) {
            p.setPen(QPen(QColor(0, 110, 0), 1.6));
            p.drawPolyline(QPolygonF({QPointF(r.left() + 1.5, r.center().y()),
                                      QPointF(r.center().x() - 0.5, r.bottom() - 1.5),
                                      QPointF(r.right() - 1.2, r.top() + 1.5)}));
        }
    };
    if (tipo == 2) { // invert: a marked box over an empty one
        caixa(QRectF(0.5, 0.5, 10, 10), false);
        caixa(QRectF(5.5, 5.5, 10, 10), true);
    } else {
        caixa(QRectF(2.5, 2.5, 11, 11), tipo == 0);
    }
    return QIcon(imagem);
}

} // namespace

void DefineIconesSelecao(QToolButton *todos, QToolButton *nenhum, QToolButton *inverte)
{
    todos->setIcon(iconeSelecao(0));
    nenhum->setIcon(iconeSelecao(1));
    inverte->setIcon(iconeSelecao(2));
}

TF_PesquisaGlobal7Report::Informacao TF_PesquisaGlobal7Report::setInformacao(Informacao informacao)
{
    // A moved-from std::function has an unspecified state, so the slot is overwritten at once. The
    // caller can restore the returned function later; an empty argument brings the standard
    // message box back.
    Informacao anterior = std::move(informacaoAtual());
    informacaoAtual() = std::move(informacao);
    return anterior;
}

TF_PesquisaGlobal7Report::TF_PesquisaGlobal7Report(QWidget *parent)
    : TCF_PesquisaBase7(parent), ui(std::make_unique<Ui::TF_PesquisaGlobal7Report>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("F_PesquisaGlobal7Report"));
    ligaComponentes("cxGrid1", true);
    cxGrid1 = grade;
    pnlAtivo = ui->pnlAtivo;
    chkAtivos = ui->chkAtivos;
    chkInativos = ui->chkInativos;
    pnlMultiplasSelecao = ui->pnlMultiplasSelecao;
    b_SelecionarTodos = ui->b_SelecionarTodos;
    b_DesmarcarTodos = ui->b_DesmarcarTodos;
    b_InverterSelecao = ui->b_InverterSelecao;
    DefineIconesSelecao(b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao);

    // The highlighted row: white on dark blue, focused or not.
    QPalette cores = cxGrid1->palette();
    for (auto grupo : {QPalette::Active, QPalette::Inactive}) {
        cores.setColor(grupo, QPalette::Highlight, QColor(10, 36, 106));
        cores.setColor(grupo, QPalette::HighlightedText, Qt::white);
    }
    cxGrid1->setPalette(cores);

    auto liga = [this](auto *emissor, auto sinal, void (TF_PesquisaGlobal7Report::*handler)()) {
        // Each handler runs inside guarded because Qt does not support exceptions that leave a
        // slot.
        connect(emissor, sinal, this, [this, handler] { guarded(this, [&] { (this->*handler)(); }); });
    };
    // clicked: only the user's clicks, not the state set by FormShow
    liga(chkAtivos, &QCheckBox::clicked, &TF_PesquisaGlobal7Report::chkAtivosClick);
    liga(chkInativos, &QCheckBox::clicked, &TF_PesquisaGlobal7Report::chkInativosClick);
    liga(b_SelecionarTodos, &QToolButton::clicked, &TF_PesquisaGlobal7Report::b_SelecionarTodosClick);
    liga(b_DesmarcarTodos, &QToolButton::clicked, &TF_PesquisaGlobal7Report::b_DesmarcarTodosClick);
    liga(b_InverterSelecao, &QToolButton::clicked, &TF_PesquisaGlobal7Report::b_InverterSelecaoClick);
    liga(cxGrid1, &QTableView::doubleClicked, &TF_PesquisaGlobal7Report::cxGrid1DBTableView1DblClick);

    LimpaParametros(); // FormCreate
}

TF_PesquisaGlobal7Report::~TF_PesquisaGlobal7Report() = default;

// Assigning a fresh value restores the defaults together: second search column, third operator,
// single selection, no flag name.
void TF_PesquisaGlobal7Report::LimpaParametros() { parametrosPesquisa = TParametrosPesquisa(); }

void TF_PesquisaGlobal7Report::AbreConsulta()
{
    m_instrucao = pesquisa::InstrucaoPesquisa::Relatorio(parametrosPesquisa.Sql);
}

std::optional<QStringList> TF_PesquisaGlobal7Report::Open()
{
    std::optional<QStringList> chaves;
    try {
        m_multipla = parametrosPesquisa.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(m_multipla);
        if (parametrosPesquisa.nomeCampoAtivo.isEmpty() &&
            parametrosPesquisa.Sql.toUpper().contains(QLatin1String("ATIVO")))
            parametrosPesquisa.nomeCampoAtivo = QStringLiteral("ATIVO");
        const QString nomeAtivo = parametrosPesquisa.nomeCampoAtivo.toUpper();
        m_filtraAtivo = !nomeAtivo.isEmpty();
        pnlAtivo->setVisible(m_filtraAtivo);

        fechaResultado();
        AbreConsulta();
        abreInstrucao();

        B_Localiza->show();
        Panel1->show();
        Pesquisar1->setEnabled(true);

        const data::DataSet &dados = *cdsMain();
        // Multiple selection allows one more column because SEL takes the first. The error for a
        // wider result is caught at the end of this method, so the caller sees a cancel.
        const int limite = m_multipla ? 10 : 9;
        if (dados.fieldCount() > limite)
            throw data::DatabaseError(
                QStringLiteral("A pesquisa admite no máximo %1 colunas.").arg(limite));
        // Stays -1 when the result has no flag column; the loop that fills colunas then leaves
        // nothing out.
        int colunaAtivo = -1;
        QStringList nomes;
        for (int i = 0; i < dados.fieldCount(); ++i) {
            const QString nome = dados.fieldDef(i).name;
            if (nome.toUpper() == nomeAtivo && m_filtraAtivo)
                colunaAtivo = i;
            nomes.append(nome);
        }
        // The grid shows every column but the flag; in multiple selection the first
        // column is the check box.
        QList<int> colunas;
        for (int i = 0; i < dados.fieldCount(); ++i)
            if (i != colunaAtivo)
                colunas.append(i);
        mostraColunas(colunas, m_multipla ? 0 : -1);
        modelo->defineDestaqueInativos(m_filtraAtivo, colunaAtivo);

        QHeaderView *titulos = cxGrid1->horizontalHeader();
        if (colunas.size() > 3) {
            titulos->setSectionResizeMode(QHeaderView::Interactive);
            titulos->setStretchLastSection(false);
            cxGrid1->resizeColumnsToContents();
        } else {
            titulos->setSectionResizeMode(QHeaderView::Stretch);
        }
        if (m_multipla) {
            // Must follow the header-wide mode set above, which would otherwise overwrite it:
            // Fixed holds the check-box column at 41 pixels while the others stretch or stay
            // adjustable.
            titulos->setSectionResizeMode(0, QHeaderView::Fixed);
            titulos->resizeSection(0, 41);
        } else if (!colunas.isEmpty()) {
            titulos->setMinimumSectionSize(20);
            if (titulos->sectionSize(0) < 50)
                titulos->resizeSection(0, 50);
        }

        preencheColunasBusca(nomes, -1, [&](const QString &nome) {
            const QString maiusculo = nome.toUpper();
            return (m_filtraAtivo && maiusculo == nomeAtivo) ||
                   (m_multipla && maiusculo == QLatin1String("SEL"));
        });
        const int campo = parametrosPesquisa.DefaultField.toInt();
        // DefaultField counts from 1 and the combo box from 0, so the default 2 selects index 1.
        // Zero, a value that is not a number or one beyond the list gives -1, no selection.
        ComboBox1->setCurrentIndex(campo >= 1 && campo <= ComboBox1->count() ? campo - 1 : -1);
        selecionaOperador(parametrosPesquisa.DefaultOperator.toInt());
        Tag = 1;

        if (exec() == QDialog::Accepted) {
            // The keys are read while the result is still open; fechaResultado below closes it. An
            // accepted dialog can give an empty list, which differs from the empty optional of a
            // cancel.
            chaves = coletaChaves();
            LimpaParametros();
        }
    } catch (...) {
        // A request that cannot be prepared ends as a cancel.
        LimpaParametros();
        chaves.reset();
    }
    fechaResultado();
    return chaves;
}

// Collection stops at the first row whose key cannot be read (a null key, no SEL
// column) and returns the keys read until then.
QStringList TF_PesquisaGlobal7Report::coletaChaves()
{
    QStringList chaves;
    data::DataSet *dados = cdsMain();
    if (!dados)
        return chaves;
    // Reads one key as text; false means a column outside the result, a negative row (no current
    // row) or a null value. moveTo is needed because field() reads the current row, while value()
    // takes a row number.
    auto chaveDe = [&](int linha, int coluna, QString &chave) {
        if (coluna >= dados->fieldCount() || linha < 0)
            return false;
        const QVariant &valor = dados->value(linha, coluna);
        if (!valor.isValid() || valor.isNull())
            return false;
        dados->moveTo(linha);
        chave = dados->field(coluna).asString();
        return true;
    };
    QString chave;
    if (!m_multipla) {
        if (chaveDe(linhaAtual(), 0, chave))
            chaves.append(chave);
        return chaves;
    }
    // This shortcut does not look at the mark, so confirming a lone row works without ticking it.
    if (dados->recordCount() == 1) {
        if (chaveDe(0, 1, chave))
            chaves.append(chave);
        return chaves;
    }
    const int sel = dados->indexOf(QStringLiteral("SEL"));
    if (sel < 0)
        return chaves;
    for (int linha = 0; linha < dados->recordCount(); ++linha) {
        const QVariant &marca = dados->value(linha, sel);
        if (marca.isNull() || !marca.isValid() || marca.toDouble() != 1.0)
            continue;
        if (!chaveDe(linha, 1, chave))
            break;
        chaves.append(chave);
    }
    return chaves;
}

void TF_PesquisaGlobal7Report::done(int resultado)
{
    // QDialog ends through done for OK, Esc and the window's close button alike, so those cancels
    // clear the request here. An accepted request is left for Open to clear once the keys are
    // read.
    if (resultado != QDialog::Accepted)
        LimpaParametros();
    TCF_PesquisaBase7::done(resultado);
}

void TF_PesquisaGlobal7Report::FormShow()
{
    vAtualizandoCheck = false;
    // B_LocalizaClick below reads these two boxes, so they are set first. With the flag filter on,
    // its search replaces Open's unfiltered first load with the actives alone.
    chkAtivos->setChecked(true);
    chkInativos->setChecked(false);
    Word_Search->setFocus();
    Word_Search->selectAll();
    B_LocalizaClick();
}

void TF_PesquisaGlobal7Report::Localizar1Click()
{
    B_LocalizaClick();
    cxGrid1->setFocus();
}

void TF_PesquisaGlobal7Report::B_LocalizaClick()
{
    // LinhaAtivo returns no condition when both boxes are equal, so with neither ticked it would
    // let actives and inactives through. The search stops here instead, and the rows on screen
    // stay.
    if (m_filtraAtivo && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        mostraInformacao(this, QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        return;
    }
    {
        CursorEspera espera;
        // The rebuild has to come first. The flag condition goes to the end of the list, past the
        // ORDER BY marker, where TrocaWhere does not reach; without a rebuild each search would
        // add another AND line.
        AbreConsulta();
        trocaWhere();
        // Appended after the WHERE line so that it continues it: the ORDER BY marker between them
        // is an SQL comment, and Relatorio adds no ORDER BY line.
        if (m_filtraAtivo)
            m_instrucao.AdicionaLinha(pesquisa::LinhaAtivo(parametrosPesquisa.nomeCampoAtivo,
                                                           chkAtivos->isChecked(),
                                                           chkInativos->isChecked()));
        abreInstrucao();
    }
    if (!vAtualizandoCheck)
        regraLinhaUnica();
}

void TF_PesquisaGlobal7Report::buscaPorSituacao()
{
    vAtualizandoCheck = true;
    // The guard clears the flag even if the search throws; left set, it would keep regraLinhaUnica
    // from running in later word searches.
    const auto limpa = qScopeGuard([this] { vAtualizandoCheck = false; });
    B_LocalizaClick();
}

void TF_PesquisaGlobal7Report::chkAtivosClick() { buscaPorSituacao(); }
void TF_PesquisaGlobal7Report::chkInativosClick() { buscaPorSituacao(); }

void TF_PesquisaGlobal7Report::cxGrid1DBTableView1DblClick()
{
    data::DataSet *dados = cdsMain();
    if (!dados || dados->isEmpty())
        return;
    // With several rows in the result only marked ones are returned, so the double-clicked row
    // gets its mark before OK. Rows marked earlier are returned with it.
    if (m_multipla) {
        const int linha = linhaAtual();
        if (linha >= 0)
            dados->setValue(linha, dados->fieldByName(QStringLiteral("SEL")).index(), 1);
        modelo->marcasAlteradas();
    }
    B_OKClick();
}

void TF_PesquisaGlobal7Report::b_SelecionarTodosClick() { marca(Marcacao::Todos); }
void TF_PesquisaGlobal7Report::b_DesmarcarTodosClick() { marca(Marcacao::Nenhum); }
void TF_PesquisaGlobal7Report::b_InverterSelecaoClick() { marca(Marcacao::Inverte); }
