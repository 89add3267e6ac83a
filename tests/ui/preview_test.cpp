#include "C_Print_Form7.h"
#include "ErrorBox.h"
#include "MemoryRowSource.h"
#include "NumEdit.h"
#include "PageModel.h"
#include "PageViewer.h"
#include "ReportDefinition.h"
#include "U_Preview7.h"
#include "SampleReport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QElapsedTimer>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QThread>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class PreviewTest : public ::testing::Test {
protected:
    void open()
    {
        preview.setReport(sample.report);
        preview.resize(900, 650);
        preview.show();
        preview.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
        settle();
    }

    // Lets the posted generation run (to its end or to its error).
    void settle()
    {
        (void)QTest::qWaitFor([&] { return preview.Executed || !box.messages().isEmpty(); }, 10000);
    }

    QScrollBar *vertical() { return preview.ppViewer1->verticalScrollBar(); }
    int page() { return preview.ppViewer1->absolutePageNo(); }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(preview.NumEdit1, k, modifiers);
    }
    void chooseZoom(const QString &entry)
    {
        preview.AdrockComboBox1->setCurrentText(entry);
        preview.AdrockComboBox1Change();
    }

    ErrorBoxRecorder box;
    SampleReport sample;
    TCF_Preview7 preview;
};

TEST_F(PreviewTest, OpensOnPageOneAtPageWidthWithTheStatusText)
{
    QStringList statuses;
    QObject::connect(preview.L_Status, &QObject::objectNameChanged, [] {});
    QObject::connect(preview.ppViewer1, &TPageViewer::statusChanged,
                     [&](const QString &status) { statuses << status; });
    open();
    ASSERT_TRUE(box.messages().isEmpty()) << box.messages().join('\n').toStdString();
    EXPECT_EQ(preview.windowTitle(), "Visualização");
    EXPECT_TRUE(preview.Executed);
    EXPECT_EQ(preview.pages().pageCount(), 4);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(preview.NumEdit1->text(), "1");
    EXPECT_EQ(preview.AdrockComboBox1->currentText(), "Largura da Página");
    EXPECT_EQ(preview.AdrockComboBox1->count(), 9);
    EXPECT_EQ(preview.L_Status->text(), "Página 1 de 4");
    // Page 1 showed before the count was known.
    EXPECT_TRUE(statuses.contains("Página 1 de …")) << statuses.join(", ").toStdString();
    // Page width: the page and its free space fill the viewer's width.
    EXPECT_EQ(preview.ppViewer1->widget()->width(), preview.ppViewer1->viewport()->width());
    EXPECT_EQ(vertical()->value(), 0);
}

// Rows that stop at row `gate` until the test lets them go; the event loop
// turns meanwhile, as it does while a long report is laid out.
class GatedRows : public engine::MemoryRowSource {
public:
    int gate = 150;
    bool released = false;
    bool reached = false;
    QVariant value(int row, int field) const override
    {
        if (row >= gate && !released) {
            const_cast<GatedRows *>(this)->reached = true;
            while (!released)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return MemoryRowSource::value(row, field);
    }
};

TEST_F(PreviewTest, FirstPageShowsWhileTheRestIsLaidOut)
{
    GatedRows rows;
    rows.setFields({"NUMERO", "DESCRICAO", "PESO"});
    for (int i = 0; i < sample.rows.rowCount(); ++i)
        rows.addRow({sample.rows.value(i, 0), sample.rows.value(i, 1), sample.rows.value(i, 2)});
    sample.report.source = &rows;

    QString statusHeld, footerHeld;
    int pageHeld = 0;
    bool doneHeld = true;
    // The test lets the rows go once it has looked at the window.
    std::function<void()> look = [&] {
        if (!rows.reached) {
            QTimer::singleShot(20, look);
            return;
        }
        statusHeld = preview.L_Status->text();
        pageHeld = page();
        doneHeld = preview.Executed;
        if (preview.pages().pageCount() > 0)
            footerHeld = preview.pages().dump();
        rows.released = true;
    };
    QTimer::singleShot(0, look);
    open();
    ASSERT_TRUE(box.messages().isEmpty()) << box.messages().join('\n').toStdString();
    EXPECT_TRUE(rows.reached);
    EXPECT_FALSE(doneHeld);
    EXPECT_EQ(pageHeld, 1);
    EXPECT_EQ(statusHeld, "Página 1 de …");
    EXPECT_TRUE(footerHeld.contains("Página 1 de …")) << footerHeld.toStdString();
    // Laid out to the end: the real count, on the page and in the status.
    EXPECT_TRUE(preview.Executed);
    EXPECT_EQ(preview.pages().pageCount(), 4);
    EXPECT_EQ(preview.L_Status->text(), "Página 1 de 4");
    const QString dump = preview.pages().dump();
    EXPECT_TRUE(dump.contains("\"Página 1 de 4\"")) << dump.toStdString();
    EXPECT_FALSE(dump.contains("…"));
}

// While page 1 is on view and the rest is laid out, the user pages ahead or
// closes the window.
class PreviewWhileLayingOut : public PreviewTest {
protected:
    void SetUp() override
    {
        rows.setFields({"NUMERO", "DESCRICAO", "PESO"});
        for (int i = 0; i < sample.rows.rowCount(); ++i)
            rows.addRow({sample.rows.value(i, 0), sample.rows.value(i, 1), sample.rows.value(i, 2)});
        sample.report.source = &rows;
    }
    // Runs `act` once the layout waits at the gate, then lets the rows go.
    void openActing(std::function<void()> act)
    {
        std::function<void()> look = [&] {
            if (!rows.reached) {
                QTimer::singleShot(20, look);
                return;
            }
            act();
            rows.released = true;
        };
        QTimer::singleShot(0, look);
        preview.setReport(sample.report);
        preview.resize(900, 650);
        preview.show();
        (void)QTest::qWaitFor([&] { return preview.Executed || !preview.isVisible(); }, 10000);
    }
    GatedRows rows;
};

TEST_F(PreviewWhileLayingOut, APageAheadShowsAsSoonAsItIsLaidOut)
{
    int heldAt = -1, laidOutWhenShown = 0;
    QObject::connect(preview.ppViewer1, &TPageViewer::pageChanged, [&](int p) {
        if (p == 3) laidOutWhenShown = preview.pages().pageCount();
    });
    openActing([&] {
        preview.NumEdit1->setValue(3);
        key(Qt::Key_Return);
        heldAt = page();
    });
    ASSERT_TRUE(box.messages().isEmpty()) << box.messages().join('\n').toStdString();
    EXPECT_EQ(heldAt, 1);  // page 3 was not there yet
    EXPECT_EQ(page(), 3);
    EXPECT_EQ(laidOutWhenShown, 3);  // not at the end of the layout
    EXPECT_EQ(preview.pages().pageCount(), 4);
    EXPECT_EQ(preview.NumEdit1->text(), "3");
}

TEST_F(PreviewWhileLayingOut, TheLastPageAskedForShowsWhenTheCountIsKnown)
{
    openActing([&] { key(Qt::Key_End, Qt::ControlModifier); });
    ASSERT_TRUE(box.messages().isEmpty()) << box.messages().join('\n').toStdString();
    EXPECT_EQ(page(), 4);
    EXPECT_EQ(preview.L_Status->text(), "Página 4 de 4");
}

TEST_F(PreviewWhileLayingOut, ClosingCancelsTheLayout)
{
    bool visibleAfterClose = false;
    openActing([&] {
        preview.close();
        visibleAfterClose = preview.isVisible();
    });
    (void)QTest::qWaitFor([&] { return !preview.isVisible(); }, 5000);
    EXPECT_TRUE(visibleAfterClose);  // it waits for the layout to stop
    EXPECT_FALSE(preview.isVisible());
    EXPECT_FALSE(preview.Executed);
    EXPECT_EQ(preview.pages().pageCount(), 0);
    EXPECT_TRUE(box.messages().isEmpty()) << box.messages().join('\n').toStdString();
}

TEST_F(PreviewTest, KeyboardTableAtPageBoundaries)
{
    open();
    ASSERT_GT(vertical()->maximum(), 0);
    const int step = vertical()->singleStep();

    key(Qt::Key_Down);
    EXPECT_EQ(vertical()->value(), step);
    key(Qt::Key_Up);
    EXPECT_EQ(vertical()->value(), 0);
    key(Qt::Key_PageDown);
    EXPECT_EQ(vertical()->value(), 10 * step);

    // Page Up at the top of the first page: first page, at its bottom.
    key(Qt::Key_Home);
    key(Qt::Key_PageUp);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(vertical()->value(), vertical()->maximum());

    // Page Down at the bottom of a page: top of the next one.
    key(Qt::Key_PageDown);
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(vertical()->value(), 0);
    EXPECT_EQ(preview.NumEdit1->text(), "2");
    // Page Up at its top: bottom of the previous one.
    key(Qt::Key_PageUp);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(vertical()->value(), vertical()->maximum());

    // Ctrl+End: last page; Page Down at its bottom keeps it, at the top.
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(page(), 4);
    key(Qt::Key_End);
    EXPECT_EQ(vertical()->value(), vertical()->maximum());
    key(Qt::Key_PageDown);
    EXPECT_EQ(page(), 4);
    EXPECT_EQ(vertical()->value(), 0);

    // Ctrl+Shift+End only scrolls; Ctrl+Home goes to the first page.
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(page(), 1);
    key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(vertical()->value(), vertical()->maximum());
}

TEST_F(PreviewTest, TypedPageAndTheButtons)
{
    open();
    preview.NumEdit1->selectAll();
    QTest::keyClicks(preview.NumEdit1, "3");
    key(Qt::Key_Return);
    EXPECT_EQ(page(), 3);

    // Beyond the document: the last page, and the field follows.
    preview.NumEdit1->selectAll();
    QTest::keyClicks(preview.NumEdit1, "77");
    key(Qt::Key_Return);
    EXPECT_EQ(page(), 4);
    EXPECT_EQ(preview.NumEdit1->text(), "4");

    // Too large for a page number: the conversion error, the page stays.
    preview.NumEdit1->selectAll();
    QTest::keyClicks(preview.NumEdit1, "99999999999");
    key(Qt::Key_Return);
    EXPECT_EQ(box.messages(), QStringList{"'99999999999' não é um valor inteiro válido."});
    EXPECT_EQ(page(), 4);
    // The field does not keep the refused text: it shows the page on view.
    EXPECT_EQ(preview.NumEdit1->text(), "4");
    EXPECT_EQ(double(preview.NumEdit1->Value()), 4);

    auto *first = preview.findChild<QToolButton *>("SpeedButton3");
    auto *prior = preview.findChild<QToolButton *>("SpeedButton4");
    auto *next = preview.findChild<QToolButton *>("SpeedButton5");
    auto *last = preview.findChild<QToolButton *>("SpeedButton6");
    first->click();
    EXPECT_EQ(page(), 1);
    next->click();
    next->click();
    EXPECT_EQ(page(), 3);
    prior->click();
    EXPECT_EQ(page(), 2);
    last->click();
    EXPECT_EQ(page(), 4);
    EXPECT_EQ(preview.NumEdit1->text(), "4");

    // A page picture beside the page shows that page.
    auto *thumbnails = preview.findChild<QListView *>("Thumbnails");
    ASSERT_EQ(thumbnails->model()->rowCount(), 4);
    EXPECT_EQ(thumbnails->currentIndex().row(), 3);
    const QModelIndex second = thumbnails->model()->index(1, 0);
    QTest::mouseClick(thumbnails->viewport(), Qt::LeftButton, {}, thumbnails->visualRect(second).center());
    EXPECT_EQ(page(), 2);
}

TEST_F(PreviewTest, TamanhoNormalAndHundredPercentGiveTheSameView)
{
    open();
    chooseZoom("Tamanho Normal");
    EXPECT_TRUE(preview.NumEdit1->hasFocus());
    const QImage normal = preview.ppViewer1->grab().toImage();
    const QSize normalSize = preview.ppViewer1->widget()->size();

    chooseZoom("Página Inteira");
    EXPECT_NE(preview.ppViewer1->widget()->size(), normalSize);
    EXPECT_LE(preview.ppViewer1->widget()->height(), preview.ppViewer1->viewport()->height());

    chooseZoom("100%");
    EXPECT_EQ(preview.ppViewer1->widget()->size(), normalSize);
    EXPECT_EQ(preview.ppViewer1->grab().toImage(), normal);

    chooseZoom("50%");
    EXPECT_EQ(preview.ppViewer1->zoomPercentage(), 50);
    chooseZoom("Largura da Página");
    EXPECT_EQ(preview.ppViewer1->widget()->width(), preview.ppViewer1->viewport()->width());
}

TEST_F(PreviewTest, ContextMenuShortcuts)
{
    open();
    QTest::keyClick(preview.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(preview.AdrockComboBox1->hasFocus());
    QTest::keyClick(preview.AdrockComboBox1, Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(preview.NumEdit1->hasFocus());
    QStringList entries;
    for (QAction *action : preview.PopupMenu1->actions())
        entries << (action->isSeparator() ? "-" : action->text() + " " + action->shortcut().toString());
    EXPECT_EQ(entries, (QStringList{"Imprime Ctrl+P", "-", "Ir para página ... Ctrl+G", "Zoom Ctrl+Z", "-", "Sair Esc"}));
}

TEST_F(PreviewTest, EscClosesFromAnyControl)
{
    for (int control = 0; control < 2; ++control) {
        TCF_Preview7 window;
        QTimer::singleShot(0, &window, [&] {
            QWidget *target = control == 0 ? static_cast<QWidget *>(window.NumEdit1) : window.AdrockComboBox1;
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Escape);
        });
        QTimer::singleShot(5000, &window, &QDialog::reject); // only if Esc failed
        QElapsedTimer clock;
        clock.start();
        window.Execute(sample.report);
        EXPECT_LT(clock.elapsed(), 4000) << "control " << control;
        EXPECT_FALSE(window.isVisible());
    }
}

TEST_F(PreviewTest, AnErrorWhileGeneratingLeavesTheWindowReadyToTryAgain)
{
    int attempts = 0;
    sample.report.beforePrint = [&] {
        if (++attempts == 1)
            throw std::runtime_error("ORA-00942: a tabela ou view não existe");
    };
    open();
    EXPECT_EQ(box.messages(), QStringList{"ORA-00942: a tabela ou view não existe"});
    EXPECT_FALSE(preview.Executed);
    EXPECT_TRUE(preview.isVisible());

    // Leaving the page field and coming back generates again.
    preview.AdrockComboBox1->setFocus(Qt::TabFocusReason);
    preview.NumEdit1->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview.Executed; }, 10000));
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(page(), 1);

    // Once generated, entries into the field generate nothing more.
    preview.AdrockComboBox1->setFocus(Qt::TabFocusReason);
    preview.NumEdit1->setFocus(Qt::TabFocusReason);
    QTest::qWait(20);
    EXPECT_EQ(attempts, 2);
}

TEST_F(PreviewTest, ImprimeOpensThePrintDialogAndTheViewerKeepsItsPage)
{
    open();
    preview.ppViewer1->gotoPage(3);
    bool sawDialog = false;
    bool offersCurrentPage = false;
    QTimer::singleShot(50, &preview, [&] {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        sawDialog = dialog != nullptr;
        if (dialog) {
            offersCurrentPage = dialog->testOption(QAbstractPrintDialog::PrintCurrentPage);
            dialog->reject();
        }
    });
    QTimer::singleShot(5000, &preview, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    QTest::keyClick(preview.NumEdit1, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(sawDialog);
    EXPECT_TRUE(offersCurrentPage);
    EXPECT_TRUE(box.messages().isEmpty());
    EXPECT_EQ(page(), 3);
    EXPECT_TRUE(preview.isVisible());
}

// A filter window whose Visualiza opens the real preview.
class PreviewingWindow : public TCF_Print_Form7 {
public:
    explicit PreviewingWindow(engine::Report &report) : m_report(report) {}
    int runs = 0;

protected:
    void Relatorio(QObject *sender) override
    {
        ++runs;
        if (sender == B_Visualiza)
            Preview(sender, m_report);
        else
            Print(m_report);
    }

private:
    engine::Report &m_report;
};

TEST_F(PreviewTest, VisualizaRunsTheModalPreviewAndRefusesASecondCommandMeanwhile)
{
    ErrorBoxRecorder quiet;
    PreviewingWindow window(sample.report);
    window.show();
    bool sawPreview = false;
    // Once the preview has generated its pages, try a second command, then close it.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        auto *shown = qobject_cast<TCF_Preview7 *>(QApplication::activeModalWidget());
        if (!shown || !shown->Executed)
            return;
        poll.stop();
        sawPreview = window.BotaoClicado;
        window.B_Imprime->click(); // refused: the preview is still open
        shown->close();
    });
    poll.start(10);
    QTimer::singleShot(10000, &window, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    window.B_Visualiza->click();
    EXPECT_TRUE(sawPreview);
    EXPECT_EQ(window.runs, 1);
    EXPECT_FALSE(window.BotaoClicado);
    EXPECT_TRUE(quiet.messages().isEmpty());
}

TEST_F(PreviewTest, ImprimeGoesToThePrintDialogWithoutThePreview)
{
    PreviewingWindow window(sample.report);
    window.show();
    QStringList modals;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        modals << modal->metaObject()->className();
        modal->close();
    });
    poll.start(10);
    window.B_Imprime->click();
    poll.stop();
    EXPECT_EQ(modals, QStringList{"QPrintDialog"});
    EXPECT_EQ(window.runs, 1);
    EXPECT_TRUE(box.messages().isEmpty());
}

TEST_F(PreviewTest, ALongPrintShowsItsProgressAndCanBeCancelled)
{
    sample.report.detail.beforePrint = [] { QThread::msleep(5); };
    PreviewingWindow window(sample.report);
    window.show();
    QStringList modals;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        auto *progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        if (!progress || modals.contains(progress->labelText()))
            return;
        modals << progress->labelText();
        progress->cancel();
    });
    poll.start(10);
    QTimer::singleShot(10000, &window, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    window.B_Imprime->click();
    poll.stop();
    ASSERT_EQ(modals.size(), 1);
    EXPECT_TRUE(modals[0].startsWith("Gerando página ")) << modals[0].toStdString();
    EXPECT_TRUE(box.messages().isEmpty()); // cancelling is no error
    EXPECT_FALSE(window.BotaoClicado);
}

TEST_F(PreviewTest, Screenshot)
{
    open();
    const QString path = qEnvironmentVariable("DESOSSA_BINARY_DIR", QDir::tempPath()) + "/preview_window.png";
    EXPECT_TRUE(preview.grab().save(path));
}

} // namespace
