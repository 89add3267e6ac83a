#include "search/C_PesquisaBase7.h"

#include "data/Global_Library.h"
#include "ui/Abort.h"
#include "ui/ErrorBox.h"
#include "ui/WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <stdexcept>

CursorEspera::CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
CursorEspera::~CursorEspera() { QApplication::restoreOverrideCursor(); }

namespace {

// Sorts by the cell values themselves (numbers as numbers, dates as dates).
class OrdemPorValor : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex &esquerda, const QModelIndex &direita) const override
    {
        const QVariant a = esquerda.data(Qt::UserRole);
        const QVariant b = direita.data(Qt::UserRole);
        if (a.isNull() || !a.isValid())
            return !(b.isNull() || !b.isValid());
        if (b.isNull() || !b.isValid())
            return false;
        return QVariant::compare(a, b) == QPartialOrdering::Less;
    }
};

template <class T>
T *achaFilho(QObject *janela, const char *nome)
{
    T *filho = janela->findChild<T *>(QLatin1String(nome));
    if (!filho)
        throw std::logic_error(std::string("controle ausente na definição da janela: ") + nome);
    return filho;
}

} // namespace

TCF_PesquisaBase7::TCF_PesquisaBase7(QWidget *parent) : QDialog(parent) {}

TCF_PesquisaBase7::~TCF_PesquisaBase7()
{
    if (modelo)
        modelo->defineDados(nullptr, {});
}

QString TCF_PesquisaBase7::Predicado(const QString &operador, const QString &valor)
{
    return pesquisa::Predicado(operador, valor);
}

void TCF_PesquisaBase7::ligaComponentes(const char *gradeNome, bool ordenaNaGrade)
{
    B_OK = achaFilho<QToolButton>(this, "B_OK");
    B_Cancela = achaFilho<QToolButton>(this, "B_Cancela");
    B_Localiza = achaFilho<QToolButton>(this, "B_Localiza");
    Panel1 = achaFilho<QWidget>(this, "Panel1");
    ComboBox1 = achaFilho<QComboBox>(this, "ComboBox1");
    ComboBox2 = achaFilho<QComboBox>(this, "ComboBox2");
    Word_Search = achaFilho<QLineEdit>(this, "Word_Search");
    RadioMaiuscula = achaFilho<QRadioButton>(this, "RadioMaiuscula");
    RadioMinuscula = achaFilho<QRadioButton>(this, "RadioMinuscula");
    RadioIdentico = achaFilho<QRadioButton>(this, "RadioIdentico");
    grade = achaFilho<QTableView>(this, gradeNome);

    ComboBox2->clear();
    ComboBox2->addItems(pesquisa::Operadores());

    // The shortcuts are shown in the menus; the keys themselves are dispatched by
    // keyPressEvent, because Enter means Localizar in the word field and OK elsewhere.
    // The key's name is given with the text: Qt would name Enter "Return", and
    // its translations leave that name in English.
    auto acao = [this](const char *nome, const QString &texto, const QKeySequence &tecla, const QString &nomeTecla) {
        auto *a = new QAction(texto + QLatin1Char('\t') + nomeTecla, this);
        a->setObjectName(QLatin1String(nome));
        a->setShortcut(tecla);
        a->setShortcutContext(Qt::WidgetShortcut);
        return a;
    };
    Pesquisar1 = acao("Pesquisar1", QStringLiteral("&Localizar"), QKeySequence(Qt::Key_F3), QStringLiteral("F3"));
    OK1 = acao("OK1", QStringLiteral("OK"), QKeySequence(Qt::Key_Return), QStringLiteral("Enter"));
    Cancela1 = acao("Cancela1", QStringLiteral("Cancela"), QKeySequence(Qt::Key_Escape), QStringLiteral("Esc"));
    Localizar1 = acao("Localizar1", QStringLiteral("Localizar"), QKeySequence(Qt::Key_Return), QStringLiteral("Enter"));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(Pesquisar1);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(OK1);
    PopupMenu1->addAction(Cancela1);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    PopupMenu2->addAction(Localizar1);

    auto comGuarda = [this](void (TCF_PesquisaBase7::*handler)()) {
        return [this, handler] { guarded(this, [&] { (this->*handler)(); }); };
    };
    connect(B_OK, &QToolButton::clicked, this, comGuarda(&TCF_PesquisaBase7::B_OKClick));
    connect(B_Cancela, &QToolButton::clicked, this, comGuarda(&TCF_PesquisaBase7::B_CancelaClick));
    connect(B_Localiza, &QToolButton::clicked, this, comGuarda(&TCF_PesquisaBase7::B_LocalizaClick));
    connect(Pesquisar1, &QAction::triggered, this, comGuarda(&TCF_PesquisaBase7::Pesquisar1Click));
    connect(OK1, &QAction::triggered, this, comGuarda(&TCF_PesquisaBase7::OK1Click));
    connect(Cancela1, &QAction::triggered, this, comGuarda(&TCF_PesquisaBase7::Cancela1Click));
    connect(Localizar1, &QAction::triggered, this, comGuarda(&TCF_PesquisaBase7::Localizar1Click));
    connect(Word_Search, &QLineEdit::textChanged, this, comGuarda(&TCF_PesquisaBase7::Word_SearchChange));

    setContextMenuPolicy(Qt::CustomContextMenu);
    grade->setContextMenuPolicy(Qt::CustomContextMenu);
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(mapToGlobal(p)); });
    connect(grade, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(grade->viewport()->mapToGlobal(p)); });
    connect(Word_Search, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu2->popup(Word_Search->mapToGlobal(p)); });

    modelo = new pesquisa::ModeloPesquisa(this);
    if (ordenaNaGrade) {
        ordem = new OrdemPorValor(this);
        ordem->setSourceModel(modelo);
        grade->setModel(ordem);
        // rows come in the order of the statement until the user clicks a title
        grade->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        grade->setSortingEnabled(true);
        grade->horizontalHeader()->setSortIndicatorShown(true);
    } else {
        grade->setModel(modelo);
    }
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid, as it leaves every other control; the arrows move
    // between cells.
    grade->setTabKeyNavigation(false);
    grade->horizontalHeader()->setHighlightSections(false);
    grade->horizontalHeader()->setSectionsClickable(true);
    grade->setStyleSheet(QStringLiteral("QHeaderView::section:hover { background-color: #dde8f5; }"));
    grade->verticalHeader()->setDefaultSectionSize(grade->fontMetrics().height() + 6);
    grade->verticalHeader()->setFixedWidth(14);
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                const QModelIndex fonte = ordem ? ordem->mapToSource(atual) : atual;
                modelo->defineLinhaAtual(fonte.isValid() ? fonte.row() : -1);
                if (data::DataSet *dados = cdsMain(); dados && fonte.isValid())
                    dados->moveTo(fonte.row());
            });
}

data::Connection &TCF_PesquisaBase7::conexao()
{
    return m_conexao ? *m_conexao : ConexaoPrincipal();
}

data::DataSet *TCF_PesquisaBase7::cdsMain()
{
    return query ? &query->dataSet() : nullptr;
}

int TCF_PesquisaBase7::linhaAtual() const
{
    const QModelIndex atual = grade->currentIndex();
    if (!atual.isValid() || !query)
        return -1;
    const QModelIndex fonte = ordem ? ordem->mapToSource(atual) : atual;
    return fonte.isValid() && fonte.row() < query->dataSet().recordCount() ? fonte.row() : -1;
}

void TCF_PesquisaBase7::abreInstrucao()
{
    if (!query || &query->connection() != &conexao()) {
        modelo->defineDados(nullptr, {});
        query = std::make_unique<data::Query>(conexao());
    }
    data::DataSet &dados = query->dataSet();
    const QList<data::FieldDef> campos = dados.fieldDefs();
    modelo->inicioRecarga();
    try {
        query->close();
        query->sql() = m_instrucao.linhas();
        query->open();
    } catch (...) {
        // An empty grid under the same titles, until the next search.
        query->close();
        dados.setFields(campos);
        modelo->fimRecarga();
        throw;
    }
    modelo->fimRecarga();
    if (!dados.isEmpty())
        tornaAtual(0);
}

void TCF_PesquisaBase7::fechaResultado()
{
    modelo->defineDados(nullptr, {});
    if (query)
        query->close();
}

void TCF_PesquisaBase7::mostraColunas(const QList<int> &colunas, int colunaMarca)
{
    modelo->defineDados(cdsMain(), colunas, colunaMarca);
    if (cdsMain() && !cdsMain()->isEmpty())
        tornaAtual(0);
}

void TCF_PesquisaBase7::tornaAtual(int linhaDados)
{
    data::DataSet *dados = cdsMain();
    if (!dados || linhaDados < 0 || linhaDados >= dados->recordCount())
        return;
    dados->moveTo(linhaDados);
    if (modelo->columnCount() == 0)
        return;
    QModelIndex indice = modelo->index(linhaDados, 0);
    if (ordem)
        indice = ordem->mapFromSource(indice);
    grade->selectionModel()->setCurrentIndex(
        indice, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

pesquisa::RegraCaixa TCF_PesquisaBase7::regraCaixa() const
{
    if (RadioMaiuscula->isChecked())
        return pesquisa::RegraCaixa::Maiusculas;
    if (RadioMinuscula->isChecked())
        return pesquisa::RegraCaixa::Minusculas;
    return pesquisa::RegraCaixa::Identico;
}

void TCF_PesquisaBase7::trocaWhere()
{
    m_instrucao.TrocaWhere(pesquisa::LinhaWhere(ComboBox1->currentText(), regraCaixa(),
                                                ComboBox2->currentText(), Word_Search->text()));
}

void TCF_PesquisaBase7::regraLinhaUnica(const std::function<void()> &antesDoOK)
{
    data::DataSet *dados = cdsMain();
    const int linhas = dados ? dados->recordCount() : 0;
    if (linhas == 1) {
        if (antesDoOK)
            antesDoOK();
        B_OKClick();
    } else if (linhas >= 2) {
        tornaAtual(0);
        throw Abort();
    }
}

void TCF_PesquisaBase7::preencheColunasBusca(const QStringList &nomes, int selecionada,
                                            const std::function<bool(const QString &)> &remove)
{
    QStringList ficam;
    int novaSelecao = -1;
    for (int i = 0; i < nomes.size(); ++i) {
        if (remove && remove(nomes.at(i)))
            continue;
        if (i == selecionada)
            novaSelecao = int(ficam.size());
        ficam.append(nomes.at(i));
    }
    ComboBox1->clear();
    ComboBox1->addItems(ficam);
    ComboBox1->setCurrentIndex(novaSelecao);
}

void TCF_PesquisaBase7::selecionaOperador(int posicaoDe1)
{
    ComboBox2->setCurrentIndex(posicaoDe1 >= 1 && posicaoDe1 <= ComboBox2->count() ? posicaoDe1 - 1 : -1);
}

void TCF_PesquisaBase7::marca(Marcacao marcacao)
{
    data::DataSet *dados = cdsMain();
    if (!dados || dados->isEmpty())
        return;
    const int sel = dados->fieldByName(QStringLiteral("SEL")).index();
    const int lembrada = dados->recNo();
    QAbstractItemModel *vista = grade->model();
    for (int linhaGrade = 0; linhaGrade < vista->rowCount(); ++linhaGrade) {
        const int linha = ordem ? ordem->mapToSource(ordem->index(linhaGrade, 0)).row() : linhaGrade;
        const QVariant &atual = dados->value(linha, sel);
        int valor = 0;
        switch (marcacao) {
        case Marcacao::Todos: valor = 1; break;
        case Marcacao::Nenhum: valor = 0; break;
        case Marcacao::Inverte:
            valor = atual.isValid() && !atual.isNull() && atual.toDouble() == 0.0 ? 1 : 0;
            break;
        }
        dados->setValue(linha, sel, valor);
    }
    modelo->marcasAlteradas();
    tornaAtual(lembrada);
}

void TCF_PesquisaBase7::FormShow()
{
    if (Tag == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        grade->setFocus();
    }
}

void TCF_PesquisaBase7::B_OKClick() { done(QDialog::Accepted); }
void TCF_PesquisaBase7::B_CancelaClick() { done(QDialog::Rejected); }
void TCF_PesquisaBase7::OK1Click() { B_OKClick(); }
void TCF_PesquisaBase7::Cancela1Click() { B_CancelaClick(); }

void TCF_PesquisaBase7::Pesquisar1Click()
{
    if (Pesquisar1->isEnabled())
        B_LocalizaClick();
}

void TCF_PesquisaBase7::Localizar1Click()
{
    B_LocalizaClick();
    grade->setFocus();
}

void TCF_PesquisaBase7::Word_SearchChange()
{
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TCF_PesquisaBase7::keyPressEvent(QKeyEvent *event)
{
    const bool semModificador = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!semModificador) {
        QDialog::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (focusWidget() == Word_Search && Word_Search->isVisible())
            Localizar1->trigger();
        else
            OK1->trigger();
        break;
    case Qt::Key_Escape:
        Cancela1->trigger();
        break;
    case Qt::Key_F3:
        if (Pesquisar1->isEnabled())
            Pesquisar1->trigger();
        break;
    default:
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TCF_PesquisaBase7::ajustaColunasAGrade()
{
    QHeaderView *titulos = grade->horizontalHeader();
    const int disponivel = grade->viewport()->width();
    // Columns sized to their content share what is left when they overflow:
    // the widest give way first, so every column stays in sight beside the
    // check box, which keeps its width.
    QList<int> ajustaveis;
    int fixas = 0;
    for (int i = 0; i < titulos->count(); ++i) {
        if (titulos->isSectionHidden(i))
            continue;
        if (titulos->sectionResizeMode(i) == QHeaderView::Interactive)
            ajustaveis.append(i);
        else
            fixas += titulos->sectionSize(i);
    }
    int total = fixas;
    for (int i : ajustaveis)
        total += titulos->sectionSize(i);
    if (ajustaveis.isEmpty() || total <= disponivel)
        return;
    QList<int> larguras;
    for (int i : ajustaveis)
        larguras.append(titulos->sectionSize(i));
    std::sort(larguras.begin(), larguras.end());
    // The highest cap at which the capped widths fit.
    int resto = disponivel - fixas;
    int teto = 0;
    for (qsizetype k = 0; k < larguras.size(); ++k) {
        const int n = int(larguras.size() - k);
        if (larguras[k] * n >= resto) {
            teto = resto / n;
            break;
        }
        resto -= larguras[k];
    }
    teto = std::max(teto, titulos->minimumSectionSize());
    for (int i : ajustaveis)
        if (titulos->sectionSize(i) > teto)
            titulos->resizeSection(i, teto);
}

void TCF_PesquisaBase7::showEvent(QShowEvent *event)
{
    // The shared dialogs belong to the module's hidden owner window: without
    // this they would open in the screen's corner, not over the caller, which
    // is still the active window while the dialog is being shown.
    if (!event->spontaneous()) {
        QWidget *chamador = QApplication::activeWindow();
        if (!chamador && parentWidget())
            chamador = parentWidget()->window();
        centreWindow(this, chamador);
    }
    QDialog::showEvent(event);
    if (!event->spontaneous())
        ajustaColunasAGrade();
    // Runs once the modal loop is up, so that closing from it ends that loop.
    QMetaObject::invokeMethod(
        this,
        [this] {
            guarded(this, [&] { FormShow(); });
            emit exibida();
        },
        Qt::QueuedConnection);
}
