/*
 * Checks the text that numbers, dates and field values print as, by comparing exact strings.
 * Number cases are rows of value, mask and expected text that expectFormats runs through
 * formatNumber; dates and field values are compared one by one. The tables serve two ends: the
 * result of a mask on its own, and its result straight after other masks, which matters because
 * formats are kept between calls.
 */
#include "Format.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

using namespace engine;

namespace {

struct NumberCase {
    double value;
    const char *format;
    const char *expected;
};

template <size_t N>
void expectFormats(const NumberCase (&cases)[N])
{
    // Value and mask go into the failure message because a failure in this loop reports the same
    // source position whatever the case.
    for (const NumberCase &c : cases)
        EXPECT_EQ(formatNumber(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected))
            << c.value << " " << c.format;
}

} // namespace

TEST(Format, NumbersUseBrazilianSeparators)
{
    // Semicolons part the mask into positive, negative and zero sections. The value is rounded
    // before its sign counts: -0.4 under "#,0;-#,0" becomes 0 and prints without the minus, while
    // 999.9996 carries into a new thousands group as 1.000,000.
    const NumberCase cases[] = {
        {1234.5, "#,0.000;-#,0.000", "1.234,500"},
        {-1234.5, "#,0.000;-#,0.000", "-1.234,500"},
        {0, "#,0.000;-#,0.000", "0,000"},
        {0.0004, "#,0.000;-#,0.000", "0,000"},
        {-0.0000001, "#,0.000;-#,0.000", "0,000"}, // a rounding error is no negative weight
        {-0.4, "#,0;-#,0", "0"},
        {1234567, "#,0;-#,0", "1.234.567"},
        {-987654.4, "#,0;-#,0", "-987.654"},
        {999.9996, "#,0.000", "1.000,000"},
        {-5, "#,0", "-5"},
        {12.5, "0.00", "12,50"},
        {12.5, "#.##", "12,5"},
        {3, "#,0;-#,0;zero", "3"},
        {0, "#,0;-#,0;'zero'", "zero"},
        {42, "", "42"},
        {2.25, "", "2,25"},
    };
    expectFormats(cases);
}

// Ties go away from zero on the value as written in decimal, as the
// statements' ROUND does: binary printf would give 136, 196, 2,67 and 1,00.
TEST(Format, MasksRoundTiesAwayFromZero)
{
    const NumberCase cases[] = {
        {136.5, "#,0", "137"},
        {196.5, "#,0", "197"},
        {0.5, "#,0", "1"},
        {2.5, "0", "3"},
        {-2.5, "#,0;-#,0", "-3"},
        {-0.5, "#,0", "-1"},
        {2.675, "0.00", "2,68"},       // 2.67499999... in binary
        {1.005, "0.00", "1,01"},       // 1.00499999... in binary
        {1234.5675, "#,0.000", "1.234,568"},
        {0.0005, "#,0.000", "0,001"},
        {-0.0005, "#,0.000;-#,0.000", "-0,001"},
        {999999.9995, "#,0.000", "1.000.000,000"},
        {2.4999, "#,0", "2"},
        {136.49999999999997, "#,0", "136"}, // not a tie: below it
        {11655789.7645, "#,0.000;-#,0.000", "11.655.789,765"},
    };
    expectFormats(cases);
}

// A format is read once and kept: values printed through several formats in
// turn, and more formats than are kept at a time, must each still print
// through their own.
TEST(Format, FormatsInTurnEachPrintThroughTheirOwn)
{
    const NumberCase rounds[] = {
        {-1234.5, "#,0.000;-#,0.000", "-1.234,500"},
        {-1234.5, "#,0", "-1.235"},
        {-1234.5, "", "-1234,5"},
        {0, "#,0;-#,0;'zero'", "zero"},
        {0, "#,0", "0"},
        {-0.0001, "0.0;(0.0)", "0,0"},
        {-2, "0.0;(0.0)", "(2,0)"},
        {1e6, "", "1000000"},
        {1e6, "#,0.##", "1.000.000"},
    };
    for (int round = 0; round < 3; ++round)
        expectFormats(rounds);

    // One pass asks for 100 distinct masks, so the second comes back to masks that may have been
    // dropped meanwhile. With 3 decimals the mask is 0.000 and 1.5 prints as 1,500: the 5 takes
    // one place and decimals - 1 zeros follow.
    for (int pass = 0; pass < 2; ++pass) {
        for (int decimals = 1; decimals <= 100; ++decimals) {
            const QString format = QStringLiteral("0.") + QString(decimals, u'0');
            EXPECT_EQ(formatNumber(1.5, format), QStringLiteral("1,5") + QString(decimals - 1, u'0')) << decimals;
        }
    }
}

TEST(Format, DatesAndFieldValues)
{
    const QDateTime dt(QDate(2026, 1, 7), QTime(8, 5, 9));
    EXPECT_EQ(formatDateTime(dt, "dd/mm/yyyy"), "07/01/2026");
    EXPECT_EQ(formatDateTime(dt, "dd/mm/yyyy hh:nn"), "07/01/2026 08:05");
    EXPECT_EQ(formatDateTime(dt, "d/m/yy h:n:s"), "7/1/26 8:5:9");

    EXPECT_EQ(formatValue(QDate(2026, 2, 3), {}, false), "03/02/2026");
    EXPECT_EQ(formatValue(QDateTime(QDate(2026, 2, 3), QTime(0, 0)), {}, false), "03/02/2026");
    EXPECT_EQ(formatValue(QDateTime(QDate(2026, 2, 3), QTime(13, 4, 5)), {}, false), "03/02/2026 13:04:05");
    // The last argument blanks a zero when true; with false the next line prints 0 through its
    // mask.
    EXPECT_EQ(formatValue(0.0, "#,0.000;-#,0.000", true), "");
    EXPECT_EQ(formatValue(0, "#,0;-#,0", false), "0");
    EXPECT_EQ(formatValue(QVariant(), "#,0", false), "");
    EXPECT_EQ(formatValue(QString("ÁGUA"), {}, false), "ÁGUA");
    EXPECT_EQ(formatValue(QString("1500.5"), "#,0.000", false), "1.500,500");
}
