#include "NumEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(NumEditFormat, FixedAndSeparatedForms)
{
    struct Case {
        long double value;
        int decimals;
        bool thousands;
        const char *text;
    };
    const Case cases[] = {
        {1234567.5L, 2, true, "1.234.567,50"},
        {1234567.5L, 2, false, "1234567,50"},
        {-1234.5L, 2, true, "-1.234,50"},
        {0, 2, true, "0,00"},
        {0, 0, true, "0"},
        {1.005L, 2, false, "1,01"},
        {999.995L, 2, true, "1.000,00"},
        {0.5L, 0, false, "1"},
        {-0.001L, 2, false, "0,00"},
        {123.0L, 3, true, "123,000"},
        {0.04L, 1, false, "0,0"},
        {1150, 0, true, "1.150"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TNumEdit::format(c.value, c.decimals, c.thousands), QString::fromUtf8(c.text))
            << static_cast<double>(c.value) << " with " << c.decimals;
}

TEST(NumEditParse, ReadsDigitsFirstSeparatorAndLeadingMinus)
{
    const std::pair<const char *, long double> cases[] = {
        {"", 0},           {"-", 0},         {"-0", 0},         {"12,34", 12.34L}, {"1.234,5", 1234.5L},
        {"-1.234,56", -1234.56L}, {"abc", 0}, {"1,2,3", 1.23L}, {"12-3", 123},      {" 7", 7},
    };
    for (const auto &[text, value] : cases)
        EXPECT_DOUBLE_EQ(static_cast<double>(TNumEdit::parse(text)), static_cast<double>(value)) << text;
}

// The edit in a window with a neighbour to move the focus to.
class NumEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(200, 80);
        edit = new TNumEdit(&window);
        edit->setGeometry(10, 10, 120, 24);
        other = new QLineEdit(&window);
        other->setGeometry(10, 40, 120, 24);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(edit->hasFocus());
    }

    QWidget window;
    TNumEdit *edit = nullptr;
    QLineEdit *other = nullptr;
};

// Each case: decimals, starting text, caret (-1: whole text selected), what
// is typed ('<' is Backspace), the text afterwards and the beeps heard.
TEST_F(NumEditTest, KeyboardRules)
{
    struct Case {
        int decimals;
        const char *text;
        int caret;
        const char *keys;
        const char *expected;
        int beeps;
    };
    const Case cases[] = {
        {2, "12", 2, ".", "12,", 0},           // "." is the decimal separator
        {2, "12", 2, ",", "12,", 0},
        {0, "12", 2, ",", "12", 1},            // no decimals: refused
        {0, "12", 2, ".", "12", 1},
        {2, "12,34", 4, "5", "12,35", 0},      // replaces inside full decimals
        {2, "12,34", 5, "6", "12,34", 1},      // full decimals at the end
        {2, "12,34", 5, "<", "12,3", 0},       // Backspace still works there
        {2, "15", 2, "-", "-15", 0},           // minus toggles the sign
        {2, "15", 2, "--", "15", 0},
        {2, "0", 1, "-", "0", 0},              // zero has no sign
        {2, "15", -1, "-", "-", 0},            // whole text selected: replaced
        {2, "-15", 0, "1", "-15", 1},          // nothing in front of the minus
        {2, "-15", 0, "-", "15", 0},
        {2, "12", 2, "a", "12", 1},            // letters refused
        {2, "12", 2, " ", "12", 1},
        {2, "12,34", 1, ",9", "12,93", 0},     // a second separator jumps behind the first
        {2, "12345", 2, ",", "12,34", 0},      // digits beyond the decimals are cut
        {2, "", 0, "123.456", "123,45", 1},
        {3, "1,5", -1, "7", "7", 0},
    };
    for (const Case &c : cases) {
        edit->setDecimals(c.decimals);
        edit->setText(QString::fromUtf8(c.text));
        if (c.caret < 0)
            edit->selectAll();
        else
            edit->setCursorPosition(c.caret);
        QSignalSpy beeps(edit, &TNumEdit::beeped);
        for (const char *k = c.keys; *k; ++k) {
            if (*k == '<')
                QTest::keyClick(edit, Qt::Key_Backspace);
            else
                QTest::keyClick(edit, *k);
        }
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.expected)) << c.text << " + " << c.keys;
        EXPECT_EQ(beeps.count(), c.beeps) << c.text << " + " << c.keys;
    }
}

TEST_F(NumEditTest, EntryReformatsAndSelectsAll)
{
    edit->setText("1,5");
    other->setFocus(Qt::TabFocusReason);
    edit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(edit->text(), "1,50");
    EXPECT_EQ(edit->selectedText(), "1,50");

    edit->setDecimals(0);
    EXPECT_EQ(edit->text(), "2");
    edit->setValue(1234.5L);
    EXPECT_EQ(edit->text(), "1235");
}

TEST_F(NumEditTest, TheClickThatBringsTheFocusSelectsTheWholeNumber)
{
    edit->setValue(1234.5L);
    other->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, edit->height() / 2));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), "1234,50");
    // A second click places the caret.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, edit->height() / 2));
    EXPECT_FALSE(edit->hasSelectedText());
}

TEST_F(NumEditTest, RangeCheckOnExit)
{
    int exits = 0;
    int outOfRange = 0;
    edit->OnExit = [&] { ++exits; };
    QSignalSpy beeps(edit, &TNumEdit::beeped);

    edit->MinValue = 1;
    edit->MaxValue = 10;
    edit->setValue(11);
    other->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), "11,00");
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(exits, 0);

    edit->OnOutOfRange = [&](QObject *sender) {
        EXPECT_EQ(sender, edit);
        ++outOfRange;
    };
    other->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(outOfRange, 1);
    EXPECT_EQ(beeps.count(), 1);

    edit->setValue(10);
    other->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(exits, 1);

    // No range: anything passes.
    edit->MinValue = edit->MaxValue = 0;
    edit->setFocus(Qt::TabFocusReason);
    edit->setValue(-99999);
    other->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(exits, 2);
}

// The column of the rightmost pixel darker than the background, or -1.
int rightmostInk(const QImage &image)
{
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 128)
                return x;
    return -1;
}

TEST_F(NumEditTest, PaintsTheFormattedNumberRightAlignedWhenUnfocused)
{
    edit->setFrame(false); // no frame: only the text is dark
    edit->setValue(1234.5L);
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(edit->formattedText(), "1.234,50");

    const QImage image = edit->grab().toImage();
    // Text ends the left margin (2) plus one pixel before the right edge;
    // a glyph's own side bearing may leave a pixel or two blank.
    const int ink = rightmostInk(image);
    const int end = edit->width() - 2 - 1; // one past the text
    EXPECT_LE(ink, end - 1);
    EXPECT_GE(ink, end - 3);

    edit->setAlignment(Qt::AlignLeft);
    EXPECT_LT(rightmostInk(edit->grab().toImage()), edit->width() / 2);
}

} // namespace
