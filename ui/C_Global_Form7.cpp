#include "C_Global_Form7.h"

#include "Abort.h"
#include "EditingRules.h"
#include "ErrorBox.h"
#include "NumEdit.h"
#include "WindowPlacement.h"
#include "ui_C_Global_Form7.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>
#include <QTimer>

namespace {

void paintWhite(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

TCF_Global_Form7::TCF_Global_Form7(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TCF_Global_Form7>())
{
    ui->setupUi(this);
    // Liberation Sans is the metric stand-in for the classic 8-point dialog font.
    QFont font(QStringLiteral("Liberation Sans"), 8);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    for (QWidget *strip : {static_cast<QWidget *>(ui->Panel_ToolBar), ui->Panel_TopToolBar, ui->ToolBar1,
                           ui->Template_Separator1, ui->Panel_Separator_1})
        paintWhite(strip);
    ui->Panel_ToolBar->raise();
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setClientSize(615, 335);

    // Key preview: the window sees every key before the focused control.
    qApp->installEventFilter(this);
}

TCF_Global_Form7::~TCF_Global_Form7()
{
    // The controls die after this part of the window: stop them from
    // reaching back into it.
    for (QWidget *control : m_exitHandlers.keys())
        disconnect(control, &QObject::destroyed, this, nullptr);
}

QWidget *TCF_Global_Form7::ClientArea() const { return ui->ClientArea; }

QWidget *TCF_Global_Form7::ToolBar1() const { return ui->ToolBar1; }

void TCF_Global_Form7::setClientSize(int width, int height)
{
    setFixedSize(width, height);
    ui->ClientArea->setGeometry(0, 0, width, height);
    ui->Panel_ToolBar->setGeometry(0, 0, width, 37);
    ui->Panel_TopToolBar->setGeometry(0, 0, width, 5);
    ui->ToolBar1->setGeometry(0, 5, width, 30);
    ui->Bevel_Panel->setGeometry(0, 34, width, 3);
}

void TCF_Global_Form7::adoptClientArea()
{
    QWidget *area = ui->ClientArea;
    if (!area->windowTitle().isEmpty())
        setWindowTitle(area->windowTitle());
    setClientSize(area->width(), area->height());
    ui->Panel_ToolBar->raise();
}

void TCF_Global_Form7::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The control that has the focus at opening shows its focus frame, as
    // after a Tab: a keyboard user must see where typing goes.
    setAttribute(Qt::WA_KeyboardFocusChange);
    if (m_centred)
        return;
    m_centred = true;
    centreWindow(this);
}

void TCF_Global_Form7::keyPressEvent(QKeyEvent *event)
{
    // A window of this family closes through Sair, never on Esc.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TCF_Global_Form7::FormKeyPress(QWidget *focused, QKeyEvent *event)
{
    // Tab leaves a memo or a date edit at once (one stop each); only a plain
    // Enter moves on otherwise; Ctrl+Enter and Shift+Enter break the line
    // in a multi-line field and are left to the control elsewhere.
    if (editing::breakLine(focused, event))
        return true;
    if (bool forward = true; editing::leavesOnTab(focused, event, forward)) {
        focusNextPrevChild(forward);
        return true;
    }
    if (!editing::isPlainEnter(event))
        return false;
    if (auto *grid = qobject_cast<QTableView *>(focused)) {
        const QModelIndex current = grid->currentIndex();
        const int columns = grid->model() ? grid->model()->columnCount(current.parent()) : 0;
        if (current.isValid() && columns > 0) {
            const int next = current.column() + 1 < columns ? current.column() + 1 : 0;
            grid->setCurrentIndex(current.sibling(current.row(), next));
        }
        return false;
    }
    focusNextChild();
    return true;
}

bool TCF_Global_Form7::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *widget = qobject_cast<QWidget *>(watched);
        auto *key = static_cast<QKeyEvent *>(event);
        // F3 on a control with a search; the key goes on to the control.
        // One search per press: not the repeats of a key held down, not a key
        // that reaches the control while its search is still open.
        if (key->key() == Qt::Key_F3 && !key->isAutoRepeat() && !m_searching && widget == focusWidget())
            if (const auto search = m_searchKeys.constFind(widget); search != m_searchKeys.constEnd()) {
                const std::function<void()> handler = *search;
                m_searching = true;
                guarded(this, handler);
                m_searching = false;
            }
        // Only the first delivery, to the focused control (or to the window
        // itself when it is the active control), of a key meant for this window.
        if (!widget || widget->window() != this || widget != QApplication::focusWidget())
            break;
        bool consumed = false;
        guarded(this, [&] { consumed = FormKeyPress(widget, key); });
        return consumed;
    }
    case QEvent::FocusOut: { // seen here through the application-wide filter
        auto *control = qobject_cast<QWidget *>(watched);
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Switching to another window or a menu is not leaving the control.
        // A TNumEdit runs its exit handler itself, after its range check.
        if (control && m_exitHandlers.contains(control) && !qobject_cast<TNumEdit *>(control)
            && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            runExitHandler(control);
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == this)
            editing::selectDateSectionOnClick(watched, event);
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TCF_Global_Form7::setSearchKey(QWidget *control, std::function<void()> handler)
{
    m_searchKeys.insert(control, std::move(handler));
    connect(control, &QObject::destroyed, this, [this, control] { m_searchKeys.remove(control); });
}

void TCF_Global_Form7::setExitHandler(QWidget *control, std::function<void()> handler)
{
    m_exitHandlers.insert(control, std::move(handler));
    connect(control, &QObject::destroyed, this, [this, control] { m_exitHandlers.remove(control); });
    if (auto *numEdit = qobject_cast<TNumEdit *>(control))
        numEdit->OnExit = [this, control] { runExitHandler(control); };
}

void TCF_Global_Form7::runExitHandler(QWidget *control)
{
    const auto handler = m_exitHandlers.value(control);
    if (!handler)
        return;
    try {
        handler();
    } catch (...) {
        // The value is refused: the focus goes back before the next control
        // sees it, and the message waits until the focus change is over.
        control->setFocus(Qt::OtherFocusReason);
        if (m_collectingExit) {
            m_exitError = std::current_exception();
            return;
        }
        QTimer::singleShot(0, this, [this, error = std::current_exception()] {
            ErrorBox::showException(this, error);
        });
    }
}

void TCF_Global_Form7::takeFocus()
{
    QWidget *control = focusWidget();
    if (!control || control == this)
        return;
    m_exitError = nullptr;
    m_collectingExit = true;
    if (isActiveWindow()) {
        setFocus(Qt::OtherFocusReason);
    } else {
        // No focus events reach an inactive window: run the check ourselves.
        setFocus(Qt::OtherFocusReason);
        runExitHandler(control);
    }
    m_collectingExit = false;
    if (m_exitError)
        std::rethrow_exception(std::exchange(m_exitError, nullptr));
    if (focusWidget() && focusWidget() != this)
        throw Abort();
}
