#include "Abort.h"
#include "C_Print_Form7.h"
#include "ErrorBox.h"
#include "NumEdit.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A report filter window with three fields, a memo and a grid, in tab order.
class FilterWindow : public TCF_Print_Form7 {
public:
    FilterWindow()
    {
        first = new QLineEdit(ClientArea());
        first->setObjectName("first");
        first->setGeometry(10, 50, 100, 22);
        memo = new QPlainTextEdit(ClientArea());
        memo->setGeometry(10, 80, 100, 40);
        grid = new QTableView(ClientArea());
        grid->setGeometry(120, 50, 200, 100);
        model.setRowCount(2);
        model.setColumnCount(3);
        grid->setModel(&model);
        last = new QLineEdit(ClientArea());
        last->setObjectName("last");
        last->setGeometry(10, 130, 100, 22);
        setTabOrder(first, memo);
        setTabOrder(memo, grid);
        setTabOrder(grid, last);
    }

    std::function<void(QObject *)> onReport;
    QLineEdit *first;
    QPlainTextEdit *memo;
    QTableView *grid;
    QLineEdit *last;
    QStandardItemModel model;

protected:
    void Relatorio(QObject *sender) override
    {
        if (onReport)
            onReport(sender);
    }
};

class PrintFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void focus(QWidget *control)
    {
        control->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), control);
    }

    ErrorBoxRecorder box;
    FilterWindow window;
};

TEST_F(PrintFormTest, WindowSettingsAndCommands)
{
    EXPECT_EQ(window.windowTitle(), "Relatorio");
    EXPECT_EQ(window.size(), QSize(481, 199));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.B_Visualiza->text(), "&Visualiza");
    EXPECT_EQ(window.B_Imprime->text(), "&Imprime");
    EXPECT_EQ(window.B_Sair->text(), "&Sair");
    EXPECT_EQ(window.B_Visualiza->toolTip(), "Exibir o relatório em vídeo");
    EXPECT_EQ(window.B_Imprime->toolTip(), "Imprimir o relatório");
    EXPECT_EQ(window.B_Sair->toolTip(), "Fechar a janela");
    EXPECT_EQ(window.B_Visualiza->geometry().left(), 5);
    EXPECT_EQ(window.B_Imprime->geometry().left(), 70);
    EXPECT_EQ(window.B_Sair->geometry().left(), 143);
    for (QToolButton *button : {window.B_Visualiza, window.B_Imprime, window.B_Sair})
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
}

TEST_F(PrintFormTest, EnterMovesOnLikeTabAndWrapsAtTheEnd)
{
    focus(window.first);
    QTest::keyClick(window.first, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), window.memo);

    // A plain Enter leaves a memo too (Ctrl+Enter breaks its line).
    QTest::keyClicks(window.memo, "ab");
    QTest::keyClick(window.memo, Qt::Key_Enter);
    EXPECT_EQ(window.memo->toPlainText(), "ab");
    EXPECT_EQ(QApplication::focusWidget(), window.grid);

    focus(window.last);
    QTest::keyClick(window.last, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), window.first);
}

// The control that has the focus when the window opens shows it as after a
// Tab, even one whose style draws a focus frame only for keyboard users.
TEST_F(PrintFormTest, TheFocusedControlAtOpeningShowsItsFocusFrame)
{
    auto *line = new QComboBox(window.ClientArea());
    line->addItem("Desossa 1");
    line->setGeometry(120, 160, 150, 21);
    line->show();
    line->setFocus(Qt::OtherFocusReason); // as a show handler puts it there
    ASSERT_TRUE(line->hasFocus());
    const QImage focused = line->grab().toImage();
    focus(window.first);
    EXPECT_NE(line->grab().toImage(), focused);
}

TEST_F(PrintFormTest, EnterInAGridMovesItsColumnAndWraps)
{
    focus(window.grid);
    window.grid->setCurrentIndex(window.model.index(1, 1));
    QTest::keyClick(window.grid, Qt::Key_Return);
    EXPECT_EQ(window.grid->currentIndex(), window.model.index(1, 2));
    QTest::keyClick(window.grid, Qt::Key_Return);
    EXPECT_EQ(window.grid->currentIndex(), window.model.index(1, 0));
    EXPECT_EQ(QApplication::focusWidget(), window.grid);
}

TEST_F(PrintFormTest, EachCommandReachesTheHandlerWithItsOwnSender)
{
    QList<QObject *> senders;
    window.onReport = [&](QObject *sender) { senders << sender; };

    window.B_Visualiza->click();
    window.B_Imprime->click();
    // The accelerators click with the button's short press animation.
    QTest::keyClick(&window, Qt::Key_V, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return senders.size() == 3; }, 1000));
    QTest::keyClick(&window, Qt::Key_I, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return senders.size() == 4; }, 1000));

    const QList<QObject *> expected{window.B_Visualiza, window.B_Imprime, window.B_Visualiza, window.B_Imprime};
    EXPECT_EQ(senders, expected);
    EXPECT_TRUE(box.messages().isEmpty());
}

TEST_F(PrintFormTest, AClearedHandlerLeavesItsCommandWithoutEffect)
{
    int runs = 0;
    window.onReport = [&](QObject *) { ++runs; };
    window.EventoImprimeFilho = nullptr;
    window.B_Imprime->click();
    EXPECT_EQ(runs, 0);
    window.B_Visualiza->click();
    EXPECT_EQ(runs, 1);
}

TEST_F(PrintFormTest, GuardRefusesASecondCommandWhileOneRuns)
{
    int runs = 0;
    window.onReport = [&](QObject *) {
        ++runs;
        EXPECT_TRUE(window.BotaoClicado);
        // Clicks handled inside the command's nested loop are ignored silently.
        QTimer::singleShot(0, window.B_Imprime, &QToolButton::click);
        QTimer::singleShot(0, window.B_Visualiza, &QToolButton::click);
        QTest::qWait(20);
    };
    window.B_Visualiza->click();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(window.BotaoClicado);
    EXPECT_TRUE(box.messages().isEmpty());

    window.B_Imprime->click();
    EXPECT_EQ(runs, 2);
}

TEST_F(PrintFormTest, GuardResetsAfterAnErrorAndAfterAbort)
{
    int runs = 0;
    window.onReport = [&](QObject *) {
        ++runs;
        throw std::runtime_error("Informe a linha de produção.");
    };
    window.B_Visualiza->click();
    EXPECT_FALSE(window.BotaoClicado);
    EXPECT_EQ(box.messages(), QStringList{"Informe a linha de produção."});
    EXPECT_TRUE(window.isVisible());

    window.onReport = [&](QObject *) {
        ++runs;
        throw Abort();
    };
    window.B_Imprime->click();
    EXPECT_FALSE(window.BotaoClicado);
    EXPECT_EQ(box.messages().size(), 1); // Abort shows nothing

    window.onReport = [&](QObject *) { ++runs; };
    window.B_Visualiza->click();
    EXPECT_EQ(runs, 3);
}

TEST_F(PrintFormTest, LastFieldsExitCheckRunsBeforeTheReport)
{
    QStringList order;
    window.setExitHandler(window.last, [&] {
        order << "exit " + window.last->text();
        window.last->setText("FAMILIA 12");
    });
    window.onReport = [&](QObject *) { order << "report " + window.last->text(); };

    focus(window.last);
    QTest::keyClicks(window.last, "12");
    window.B_Visualiza->click();
    EXPECT_EQ(order, (QStringList{"exit 12", "report FAMILIA 12"}));
    EXPECT_EQ(QApplication::focusWidget(), &window);
}

TEST_F(PrintFormTest, ARefusingExitCheckStopsTheCommandAndKeepsTheFocus)
{
    int runs = 0;
    window.onReport = [&](QObject *) { ++runs; };
    window.setExitHandler(window.last, [] { throw std::runtime_error("Família não cadastrada."); });

    focus(window.last);
    window.B_Imprime->click();
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(window.BotaoClicado);
    EXPECT_EQ(box.messages(), QStringList{"Família não cadastrada."});
    EXPECT_EQ(QApplication::focusWidget(), window.last);

    // Moving on with Tab or Enter is refused the same way.
    box.clear();
    QTest::keyClick(window.last, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), window.last);
    EXPECT_EQ(box.messages(), QStringList{"Família não cadastrada."});

    // A silent refusal keeps the focus without a message.
    box.clear();
    window.setExitHandler(window.last, [] { throw Abort(); });
    window.B_Visualiza->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(box.messages().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), window.last);
}

TEST_F(PrintFormTest, ANumericFieldOutOfRangeStopsTheCommand)
{
    auto *code = new TNumEdit(window.ClientArea());
    code->setGeometry(200, 160, 80, 22);
    code->show();
    code->MinValue = 1;
    code->MaxValue = 10;
    QStringList order;
    window.setExitHandler(code, [&] { order << "exit"; });
    window.onReport = [&](QObject *) { order << "report"; };
    QSignalSpy beeps(code, &TNumEdit::beeped);

    focus(code);
    code->setValue(11);
    window.B_Visualiza->click();
    EXPECT_TRUE(order.isEmpty());
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(QApplication::focusWidget(), code);
    EXPECT_FALSE(window.BotaoClicado);
    EXPECT_TRUE(box.messages().isEmpty());

    code->setValue(7);
    window.B_Visualiza->click();
    EXPECT_EQ(order, (QStringList{"exit", "report"}));
}

TEST_F(PrintFormTest, SairEndsTheModalLoopAndEscDoesNot)
{
    QSignalSpy sair(window.B_Sair, &QToolButton::clicked);
    QTimer::singleShot(0, &window, [&] {
        QTest::keyClick(window.first, Qt::Key_Escape);
        EXPECT_TRUE(window.isVisible());
        QTest::keyClick(&window, Qt::Key_S, Qt::AltModifier);
    });
    QTimer::singleShot(3000, &window, &QDialog::reject); // only if Sair failed
    window.exec();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(sair.count(), 1);
}

TEST(ErrorBoxTest, ShowsTheMessageOfAnyErrorAndNothingForAbort)
{
    ErrorBoxRecorder box;
    EXPECT_TRUE(guarded(nullptr, [] {}));
    EXPECT_FALSE(guarded(nullptr, [] { throw Abort(); }));
    EXPECT_FALSE(guarded(nullptr, [] { throw std::runtime_error("Erro de conversão"); }));
    EXPECT_FALSE(guarded(nullptr, [] { throw 42; }));
    EXPECT_EQ(box.messages(), (QStringList{"Erro de conversão", "Erro inesperado."}));
}

} // namespace

namespace {

TEST_F(PrintFormTest, Screenshot)
{
    const QString path = qEnvironmentVariable("DESOSSA_BINARY_DIR", QDir::tempPath()) + "/filter_window.png";
    EXPECT_TRUE(window.grab().save(path));
}

} // namespace
