/*
 * Lays a report out into a page store while its window keeps answering, then pages, zooms and
 * prints from that store. Opening the window puts the focus in the page field, whose entry posts
 * generate(). That streams the pages into the store and gives the store to the viewer once page 1
 * is in it. Since generate() runs the event loop from its progress callback, other handlers can
 * run in the middle of it; m_generating, m_closeRequested and m_pendingPage let them postpone what
 * must wait. Executed is set after a complete run, so a failed one can be tried again.
 */
#include "U_Preview7.h"

#include "ErrorBox.h"
#include "Layout.h"
#include "NumEdit.h"
#include "PageThumbnails.h"
#include "PageViewer.h"
#include "ReportPrinting.h"
#include "ui_U_Preview7.h"

#include <QScopeGuard>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>
#include <stdexcept>
#include <utility>

namespace {

const QColor navy(0, 0, 128);

// The half coordinates keep the outlines sharp under antialiasing: a 1-pixel pen centred on x =
// 6.5 covers exactly the pixel from 6 to 7.
QIcon printerGlyph()
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 2.5, 11, 8));      // paper
    p.setBrush(QColor(170, 170, 170));
    p.drawRoundedRect(QRectF(2.5, 9.5, 19, 9), 2, 2); // body
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 15.5, 11, 6));     // sheet out
    p.setPen(QPen(navy, 1));
    p.drawLine(QPointF(8, 18), QPointF(16, 18));
    return QIcon(pixmap);
}

QIcon exitGlyph()
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(150, 100, 50));
    p.drawRect(QRectF(4.5, 2.5, 10, 19));     // door
    p.setPen(QPen(QColor(180, 0, 0), 2.5));
    p.drawLine(QPointF(11, 12), QPointF(21, 12)); // arrow out
    p.drawLine(QPointF(17, 8), QPointF(21, 12));
    p.drawLine(QPointF(17, 16), QPointF(21, 12));
    return QIcon(pixmap);
}

// Triangles pointing left or right, with a bar for first and last page.
QIcon pagingGlyph(bool forward, bool toEnd)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(navy);
    QPainterPath triangle;
    if (forward) {
        triangle.moveTo(5, 3);
        triangle.lineTo(11, 8);
        triangle.lineTo(5, 13);
    } else {
        // The forward triangle mirrored about x = 8, the middle of the pixmap: 5 becomes 11 and 11
        // becomes 5.
        triangle.moveTo(11, 3);
        triangle.lineTo(5, 8);
        triangle.lineTo(11, 13);
    }
    triangle.closeSubpath();
    p.drawPath(triangle);
    // The bar starts where the tip ends: forward the tip is at x = 11 and the bar covers 11 to 13,
    // backward the tip is at 5 and the bar covers 3 to 5.
    if (toEnd)
        p.drawRect(forward ? QRectF(11, 3, 2, 10) : QRectF(3, 3, 2, 10));
    return QIcon(pixmap);
}

void makeSpeedButton(QToolButton *button)
{
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, navy);
    button->setPalette(palette);
    button->setIconSize(QSize(24, 24));
}

} // namespace

TCF_Preview7::TCF_Preview7(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TCF_Preview7>())
{
    ui->setupUi(this);
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    // The public pointers are aliases of widgets that setupUi() made children of this window; Qt
    // deletes them with it, so they must not be deleted separately.
    ppViewer1 = ui->ppViewer1;
    NumEdit1 = ui->NumEdit1;
    AdrockComboBox1 = ui->AdrockComboBox1;
    L_Status = ui->L_Status;
    B_Imprime = ui->B_Imprime;
    B_Sair = ui->B_Sair;

    makeSpeedButton(B_Sair);
    makeSpeedButton(B_Imprime);
    B_Sair->setIcon(exitGlyph());
    B_Imprime->setIcon(printerGlyph());
    ui->SpeedButton3->setIcon(pagingGlyph(false, true));
    ui->SpeedButton4->setIcon(pagingGlyph(false, false));
    ui->SpeedButton5->setIcon(pagingGlyph(true, false));
    ui->SpeedButton6->setIcon(pagingGlyph(true, true));
    for (QLabel *title : {ui->Label2, ui->Label3}) {
        QPalette palette = title->palette();
        palette.setColor(QPalette::WindowText, navy);
        title->setPalette(palette);
    }
    QFont statusFont = L_Status->font();
    statusFont.setBold(true);
    L_Status->setFont(statusFont);

    // The page field: centred whole numbers, starting at page 1.
    NumEdit1->setAlignment(Qt::AlignHCenter);
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    QFont pageFont = NumEdit1->font();
    pageFont.setBold(true);
    pageFont.setPointSize(10);
    NumEdit1->setFont(pageFont);
    NumEdit1->setValue(1);
    // An exception must not travel through Qt's event dispatch, so the handlers that can throw run
    // inside guarded().
    NumEdit1->OnEnter = [this] { guarded(this, [this] { NumEdit1Enter(); }); };
    NumEdit1->OnExit = [this] { guarded(this, [this] { NumEdit1Exit(); }); };
    NumEdit1->installEventFilter(this);

    connect(ppViewer1, &TPageViewer::pageChanged, this, [this](int page) { NumEdit1->setValue(page); });
    connect(ppViewer1, &TPageViewer::statusChanged, L_Status, &QLabel::setText);
    // activated comes from the user's choice only, also when the same entry is picked again, so
    // setting the index in code does not change the zoom.
    connect(AdrockComboBox1, &QComboBox::activated, this,
            [this] { guarded(this, [this] { AdrockComboBox1Change(); }); });
    connect(ui->SpeedButton3, &QToolButton::clicked, ppViewer1, &TPageViewer::firstPage);
    connect(ui->SpeedButton4, &QToolButton::clicked, ppViewer1, &TPageViewer::priorPage);
    // Moving forward goes through showPage() because the target may not be laid out yet; moving
    // back only needs pages the viewer already has.
    connect(ui->SpeedButton5, &QToolButton::clicked, this, [this] { showPage(ppViewer1->absolutePageNo() + 1); });
    connect(ui->SpeedButton6, &QToolButton::clicked, this, [this] { showPage(kLastPage); });
    connect(B_Imprime, &QToolButton::clicked, this, [this] { guarded(this, [this] { B_ImprimeClick(); }); });
    connect(B_Sair, &QToolButton::clicked, this, &QDialog::close);

    // Page pictures beside the page: a click shows that page.
    m_thumbnails = new TPageThumbnails(this);
    ui->Thumbnails->setModel(m_thumbnails);
    ui->Thumbnails->setViewMode(QListView::IconMode);
    ui->Thumbnails->setFlow(QListView::TopToBottom);
    ui->Thumbnails->setWrapping(false);
    ui->Thumbnails->setMovement(QListView::Static);
    ui->Thumbnails->setUniformItemSizes(true);
    ui->Thumbnails->setIconSize(m_thumbnails->pictureSize());
    ui->Thumbnails->setSpacing(4);
    ui->Thumbnails->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->Thumbnails->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(ui->Thumbnails, &QListView::clicked, this, [this](const QModelIndex &index) {
        ppViewer1->gotoPage(index.row() + 1);
    });
    // setCurrentIndex() does not emit clicked, so following the viewer here does not send it back
    // to gotoPage().
    connect(ppViewer1, &TPageViewer::pageChanged, this, [this](int page) {
        ui->Thumbnails->setCurrentIndex(m_thumbnails->index(page - 1));
    });

    // The context menu; its shortcuts work from any control of the window.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(ui->Imprime1);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(ui->Irparapgina1);
    PopupMenu1->addAction(ui->Zoom1);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(ui->Sair1);
    addActions({ui->Imprime1, ui->Irparapgina1, ui->Zoom1, ui->Sair1});
    // Triggering the button rather than the handler means that a disabled button also stops the
    // menu entry and its shortcut.
    connect(ui->Imprime1, &QAction::triggered, B_Imprime, &QToolButton::click);
    connect(ui->Irparapgina1, &QAction::triggered, this, [this] { NumEdit1->setFocus(Qt::ShortcutFocusReason); });
    connect(ui->Zoom1, &QAction::triggered, this, [this] { AdrockComboBox1->setFocus(Qt::ShortcutFocusReason); });
    // Esc closes an open list first; only then the window. The list closes
    // itself while Qt looks for a shortcut, and the window's Esc would then
    // fire as well: the filter notes that this Esc was the list's.
    AdrockComboBox1->view()->installEventFilter(this);
    connect(ui->Sair1, &QAction::triggered, this, [this] {
        // The exchange uses the mark up, so one closed list swallows one Esc and the next one
        // closes the window.
        if (std::exchange(m_escClosedList, false) || AdrockComboBox1->view()->isVisible()) {
            AdrockComboBox1->hidePopup();
            return;
        }
        B_Sair->click();
    });
}

TCF_Preview7::~TCF_Preview7() = default;

void TCF_Preview7::Execute(engine::Report &report)
{
    // Only a pointer is kept: the report must outlive exec() and any later generating or printing
    // from this window.
    setReport(report);
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void TCF_Preview7::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window; treating them as an opening would throw away the generated pages.
    if (!event->spontaneous())
        FormShow();
}

void TCF_Preview7::FormShow()
{
    // Every opening lays the report out again, even when the same window is executed twice.
    Executed = false;
    {
        const QSignalBlocker quiet(AdrockComboBox1);
        AdrockComboBox1->setCurrentIndex(0);
    }
    // The page field is first in the tab order: its entry generates the pages.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TCF_Preview7::contextMenuEvent(QContextMenuEvent *event)
{
    PopupMenu1->exec(event->globalPos());
}

void TCF_Preview7::NumEdit1Enter()
{
    // Posted, so that the window's own loop runs it: the field first takes
    // the focus while the window is still being shown, and generating lets
    // painting (and timers) through.
    if (Executed || m_generationPosted)
        return;
    m_generationPosted = true;
    QTimer::singleShot(0, this, [this] {
        m_generationPosted = false;
        guarded(this, [this] {
            // Checked again because Imprime may have generated the pages since this was posted.
            if (!Executed)
                generate();
        });
    });
}

void TCF_Preview7::generate()
{
    // letPaint() below can deliver events that lead back here; a nested run would empty the store
    // that the outer one is filling.
    if (m_generating || !m_report)
        return;
    m_generating = true;
    // The guards undo the flag and the cursor on every way out: success, cancelling and a rethrown
    // error.
    const auto done = qScopeGuard([this] { m_generating = false; });

    // The window keeps answering while the pages are generated: paging,
    // zooming and closing (which cancels); printing waits for the end.
    const auto letPaint = [] { QCoreApplication::processEvents(QEventLoop::AllEvents); };
    // Reset before the first letPaint(), so that a close or a page request handled there is kept
    // for this run.
    m_closeRequested = false;
    m_pendingPage = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    ppViewer1->setStatus(QStringLiteral("Acessando dados..."));
    letPaint();
    // The viewer and the thumbnails read from m_pages, so both are detached before it is emptied.
    // The error paths below detach the viewer first for the same reason.
    ppViewer1->setModel(nullptr);
    m_thumbnails->setPages(nullptr);
    m_pages.clear();

    // Pages come as they are laid out: page 1 shows at once, its footer and
    // the status reading "Página 1 de …" until the count is known.
    struct Stream : engine::PageConsumer {
        TCF_Preview7 &w;
        explicit Stream(TCF_Preview7 &window) : w(window) {}
        void page(const engine::PageModel &doc, engine::Page &&page, int number, std::span<const int> items) override
        {
            // The page goes into the store before the viewer is attached or moved, since it is
            // from there that the viewer gets it.
            w.m_pages.page(doc, std::move(page), number, items);
            if (number == 1) {
                w.ppViewer1->setPageCountKnown(false);
                w.ppViewer1->setModel(&w.m_pages);
            }
            // With three pages laid out, asking for page 4 leaves 4 pending, and the arrival of
            // page 4 shows it. kLastPage is the largest int, so in practice it stays pending until
            // the layout ends.
            if (w.m_pendingPage > 0 && number >= w.m_pendingPage)
                w.showPage(std::exchange(w.m_pendingPage, 0));
        }
        void finish(const engine::PageModel &doc, int pageCount) override { w.m_pages.finish(doc, pageCount); }
    } stream(*this);
    engine::LayoutOptions options;
    options.progress = [&](int pagesDone) {
        // Once the viewer has a page its own status text takes over, so this one is no longer
        // written.
        if (pagesDone == 0 || ppViewer1->pageCount() == 0)
            ppViewer1->setStatus(QStringLiteral("Gerando página %1...").arg(pagesDone + 1));
        letPaint();
        // Read after letPaint(), so a close clicked just now counts at once. Returning false stops
        // the layout, which then arrives below as LayoutCancelled.
        return !m_closeRequested;
    };
    try {
        engine::layoutReport(*m_report, stream, options);
        m_thumbnails->setPages(&m_pages);
        ui->Thumbnails->setIconSize(m_thumbnails->pictureSize());
        ppViewer1->setPageCountKnown(true);
        // Calls the viewer directly because m_generating is still true: showPage() would merely
        // store a number beyond the end again.
        if (m_pendingPage != 0)
            ppViewer1->gotoPage(std::exchange(m_pendingPage, 0));  // beyond the end: the last page
    } catch (const engine::LayoutCancelled &) {
        ppViewer1->setModel(nullptr);
        m_pages.clear();
        // closed once this generation has unwound
        QTimer::singleShot(0, this, &QDialog::close);
        return;
    } catch (...) {
        ppViewer1->setModel(nullptr);
        m_pages.clear();
        ppViewer1->setStatus(QStringLiteral("..."));
        // Leaves Executed false, and the guarded() around the caller reports the error.
        throw;
    }
    Executed = true;
}

void TCF_Preview7::showPage(int page)
{
    if (m_generating && page > ppViewer1->pageCount()) {
        m_pendingPage = page;
        return;
    }
    // A page that can be shown now replaces an older request: when 50 is pending and 2 is typed,
    // the arrival of page 50 no longer moves the view.
    m_pendingPage = 0;
    ppViewer1->gotoPage(page);
}

void TCF_Preview7::closeEvent(QCloseEvent *event)
{
    // Closing now would end the window's loop with generate() still on the stack. The flag makes
    // the next progress call cancel, and the close posted from there comes back here with
    // m_generating cleared.
    if (m_generating) {
        m_closeRequested = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TCF_Preview7::NumEdit1Exit()
{
    // The value goes through its text, as typed; a number too large for a
    // page number is refused with the conversion error.
    const QString text = QString::number(static_cast<double>(NumEdit1->Value()), 'g', 15);
    bool ok = false;
    const int page = text.toInt(&ok);
    if (!ok) {
        // The field goes back to the page on view; the message says why.
        NumEdit1->setValue(qMax(1, ppViewer1->absolutePageNo()));
        throw std::runtime_error(QStringLiteral("'%1' não é um valor inteiro válido.").arg(text).toStdString());
    }
    showPage(page);
    // Puts the page really reached into the field, even if the viewer was already there: 99 typed
    // in a 12-page report becomes 12. A pending request keeps the number as typed.
    if (m_pendingPage == 0 && ppViewer1->absolutePageNo() > 0 && NumEdit1->Value() != ppViewer1->absolutePageNo())
        NumEdit1->setValue(ppViewer1->absolutePageNo());
}

void TCF_Preview7::AdrockComboBox1Change()
{
    // The entries are recognised by their text, so these strings must match the form's list. "75%"
    // loses its last character and gives 75; an entry matching no case leaves the zoom alone.
    const QString entry = AdrockComboBox1->currentText();
    if (entry == QStringLiteral("Largura da Página"))
        ppViewer1->setZoomMode(TPageViewer::ZoomMode::PageWidth);
    else if (entry == QStringLiteral("Página Inteira"))
        ppViewer1->setZoomMode(TPageViewer::ZoomMode::WholePage);
    else if (entry == QStringLiteral("Tamanho Normal"))
        ppViewer1->setZoomPercentage(100);
    else if (entry.endsWith(QLatin1Char('%')))
        ppViewer1->setZoomPercentage(entry.chopped(1).toInt());
    // Returns the focus to the field whose keys scroll and page the view.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TCF_Preview7::B_ImprimeClick()
{
    if (m_generating)
        return;
    // Reached with no pages after a failed generation, which is tried again here; if it throws,
    // the dialog does not open.
    if (!Executed)
        generate();
    printThroughDialog(m_pages, this, ppViewer1->absolutePageNo(),
                       m_report ? m_report->pdfMetadata : engine::PdfMetadataProvider());
}

bool TCF_Preview7::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == AdrockComboBox1->view() && event->type() == QEvent::ShortcutOverride
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && AdrockComboBox1->view()->isVisible()) {
        m_escClosedList = true;
        // Runs after the current key has been dealt with, so a mark that the Sair action did not
        // use cannot swallow a later Esc.
        QTimer::singleShot(0, this, [this] { m_escClosedList = false; });
    }
    // The field receives the key as well.
    if (watched == NumEdit1 && event->type() == QEvent::KeyPress)
        guarded(this, [&] { NumEdit1KeyDown(static_cast<QKeyEvent *>(event)); });
    return QDialog::eventFilter(watched, event);
}

void TCF_Preview7::NumEdit1KeyDown(const QKeyEvent *event)
{
    QScrollBar *vertical = ppViewer1->verticalScrollBar();
    QScrollBar *horizontal = ppViewer1->horizontalScrollBar();
    // Ignoring the keypad flag lets Ctrl+End on the numeric keypad count, while Ctrl+Shift+End
    // does not.
    const bool ctrlOnly = (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit();
        break;
    case Qt::Key_PageUp:
        // setValue() stops at the ends of the range: with a step of 20, going up from 150 gives
        // -50 and so 0. The page's top is therefore shown before a further key turns to the bottom
        // of the previous page.
        if (vertical->value() != 0) {
            vertical->setValue(vertical->value() - 10 * vertical->singleStep());
        } else {
            ppViewer1->priorPage();
            vertical->setValue(vertical->maximum());
        }
        break;
    case Qt::Key_PageDown:
        // A page that fits the view has nothing to scroll, so its value already equals the maximum
        // and the key turns the page at once.
        if (vertical->value() == vertical->maximum()) {
            showPage(ppViewer1->absolutePageNo() + 1);
            vertical->setValue(0);
        } else {
            vertical->setValue(vertical->value() + 10 * vertical->singleStep());
        }
        break;
    case Qt::Key_End:
        if (ctrlOnly) {
            showPage(kLastPage);
            vertical->setValue(0); // its top, not the offset of the page left
        } else {
            vertical->setValue(vertical->maximum());
        }
        break;
    case Qt::Key_Home:
        // Ctrl alone also goes to the first page; either way, its top.
        if (ctrlOnly)
            ppViewer1->firstPage();
        vertical->setValue(0);
        break;
    case Qt::Key_Left:
        // The arrows move by one step, stop at the ends of the scroll range and do not turn pages.
        horizontal->setValue(horizontal->value() - horizontal->singleStep());
        break;
    case Qt::Key_Right:
        horizontal->setValue(horizontal->value() + horizontal->singleStep());
        break;
    case Qt::Key_Up:
        vertical->setValue(vertical->value() - vertical->singleStep());
        break;
    case Qt::Key_Down:
        vertical->setValue(vertical->value() + vertical->singleStep());
        break;
    default:
        break;
    }
}
