/*
 * Builds small reports in memory, lays them out with layoutReport and compares the page model with
 * texts and positions worked out by hand. Results are read back by element name, so the name given
 * to an element is what ties fixture and expectation together. Expected tops start from kTop and
 * add band heights in millimetres; page breaks follow from kBody less page header and footer. A
 * report points to its row source and its events capture locals by reference, so both must outlive
 * the layout. Page indexes start at 0, printed page numbers and progress counts at 1.
 */
#include "EngineTestUtil.h"
#include "TextShaper.h"

#include <QDate>
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

using namespace engine;
using namespace enginetest;

namespace {

constexpr double kTop = 6.35;             // default top margin
constexpr double kBody = 297.0 - 12.7;     // printable height with default margins

// Height in mm of one text line at 8 points. The shaper gives it per unit of font size, hence the
// factors for points and millimetres. Taking it from the shaper keeps the expected row heights
// right whatever face makeFont resolves to.
double lineHeight8()
{
    auto &s = TextShaper::instance();
    return s.lineHeight(s.faceFor(makeFont(8))) * 8 * kMmPerPoint;
}

// Adds a total of 20 x 4 mm at the top of the band. `reset` is the group at whose break the total
// starts again; with nullptr it runs on to the end of the report, as the summary totals of the
// nested-group test do.
Calc *calc(Band &band, const QString &name, CalcKind kind, const QString &field, Group *reset, double left)
{
    Calc *c = band.add<Calc>(name, left, 0, 20, 4);
    c->calc = kind;
    c->field = field;
    c->resetGroup = reset;
    return c;
}

// Box tops in drawing order, in mm from the top edge of the sheet, so the top margin is included.
std::vector<double> tops(const PageModel &m, int page, const QString &name)
{
    std::vector<double> out;
    for (const Found &f : find(m, page, name))
        out.push_back(f.p->box.top());
    return out;
}

} // namespace

TEST(Layout, NestedGroupsBreakTogetherAndTotalsRestart)
{
    // Inner runs are (1,x), (1,y) and (2,y). V gives 10 + 20, 5 and 1 + 2 for them, 35 and 3 for
    // the outer groups, and 38 overall. If the inner group compared just its own key, rows 3 to 5
    // would be one run of "y" and sumB would have two entries.
    MemoryRowSource rows({"A", "B", "V", "N"});
    rows.addRow({1, "x", 10, 1});
    rows.addRow({1, "x", 20, QVariant()}); // a null still counts as a row
    rows.addRow({1, "y", 5, 3});
    rows.addRow({2, "y", 1, 4}); // same inner key: the outer break breaks it too
    rows.addRow({2, "y", 2, 5});
    Report r;
    r.source = &rows;
    Group *ga = r.addGroup("gA", "A");
    Group *gb = r.addGroup("gB", "B");
    ga->header.height = gb->header.height = 5;
    ga->footer.height = gb->footer.height = 5;
    r.detail.height = 5;
    r.summary.height = 5;
    dataText(ga->header, "hA", "A", 0);
    dataText(gb->header, "hB", "B", 0);
    calc(gb->footer, "countB", CalcKind::Count, "N", gb, 0);
    calc(gb->footer, "sumB", CalcKind::Sum, "V", gb, 30);
    calc(ga->footer, "countA", CalcKind::Count, "N", ga, 0);
    calc(ga->footer, "sumA", CalcKind::Sum, "V", ga, 30);
    calc(r.summary, "countAll", CalcKind::Count, "N", nullptr, 0);
    calc(r.summary, "sumAll", CalcKind::Sum, "V", nullptr, 30)->displayFormat = "#,0.000;-#,0.000";

    const PageModel m = layoutReport(r);
    EXPECT_EQ(texts(m, "hA"), QStringList({"1", "2"}));
    EXPECT_EQ(texts(m, "hB"), QStringList({"x", "y", "y"}));
    EXPECT_EQ(texts(m, "countB"), QStringList({"2", "1", "2"}));
    EXPECT_EQ(texts(m, "sumB"), QStringList({"30", "5", "3"}));
    EXPECT_EQ(texts(m, "countA"), QStringList({"3", "2"}));
    EXPECT_EQ(texts(m, "sumA"), QStringList({"35", "3"}));
    EXPECT_EQ(texts(m, "countAll"), QStringList({"5"}));
    EXPECT_EQ(texts(m, "sumAll"), QStringList({"38,000"}));

    // order on the page: header A, header B, rows, footer B, footer A ...
    const auto sumB = tops(m, 0, "sumB");
    // The second inner footer closes the first outer group, so it stands above that group's
    // footer, and the third inner footer comes after both. A footer order of outer before inner
    // would turn the first comparison round.
    const auto sumA = tops(m, 0, "sumA");
    ASSERT_EQ(sumB.size(), 3u);
    ASSERT_EQ(sumA.size(), 2u);
    EXPECT_LT(sumB[1], sumA[0]);
    EXPECT_LT(sumA[0], sumB[2]);
}

TEST(Layout, GroupHeaderRepeatsOnContinuationPage)
{
    // Page header and group header take 18 of the 284.3 mm, which leaves room for 26 rows of 10
    // mm; the other 14 go to page 2. The page count is 2 with or without the repeated header, so
    // the two runs differ just in what heads the second page.
    for (bool reprint : {true, false}) {
        MemoryRowSource rows({"G", "K"});
        for (int i = 0; i < 40; ++i)
            rows.addRow({"OP1", i});
        Report r;
        r.source = &rows;
        r.pageHeader.height = 10;
        label(r.pageHeader, "title", "Cabeçalho da página", 0);
        Group *g = r.addGroup("g", "G");
        g->reprintHeader = reprint;
        g->header.height = 8;
        dataText(g->header, "opStrip", "G", 0);
        r.detail.height = 10;
        dataText(r.detail, "k", "K", 0);

        const PageModel m = layoutReport(r);
        ASSERT_EQ(m.pageCount(), 2) << reprint;
        const auto onPage2 = find(m, 1, "opStrip");
        if (reprint) {
            ASSERT_EQ(onPage2.size(), 1u);
            EXPECT_EQ(onPage2[0].text, "OP1");
            EXPECT_NEAR(onPage2[0].p->box.top(), kTop + 10, 0.01); // right under the page header
            EXPECT_NEAR(find(m, 1, "k")[0].p->box.top(), kTop + 18, 0.01);
        } else {
            EXPECT_TRUE(onPage2.empty());
        }
    }
}

TEST(Layout, KeepTogetherMovesAGroupThatFitsOnAPage)
{
    // Without keepTogether, G2 starts in the 74.3 mm left with its header and 6 rows, and its last
    // 4 rows take 40 mm of page 2. G3 therefore starts on page 2 in both runs, but at 110 mm down
    // when G2 was moved whole.
    for (bool keep : {true, false}) {
        MemoryRowSource rows({"G"});
        for (int i = 0; i < 20; ++i)
            rows.addRow({"G1"}); // 210 mm
        for (int i = 0; i < 10; ++i)
            rows.addRow({"G2"}); // 110 mm: not in the 74 mm left, fits on a page
        for (int i = 0; i < 40; ++i)
            rows.addRow({"G3"}); // taller than a page: never moved
        Report r;
        r.source = &rows;
        Group *g = r.addGroup("g", "G");
        g->keepTogether = keep;
        g->header.height = 10;
        dataText(g->header, "head", "G", 0);
        r.detail.height = 10;
        dataText(r.detail, "row", "G", 0);

        const PageModel m = layoutReport(r);
        // First page that shows the group's header with this text; -1 if there is none, which no
        // expectation below accepts.
        auto pageOf = [&](const QString &text) {
            for (int n = 0; n < m.pageCount(); ++n)
                for (const Found &f : find(m, n, "head"))
                    if (f.text == text)
                        return n;
            return -1;
        };
        EXPECT_EQ(pageOf("G1"), 0);
        EXPECT_EQ(pageOf("G2"), keep ? 1 : 0) << keep;
        EXPECT_EQ(pageOf("G3"), 1) << keep;
        if (keep) {
            EXPECT_NEAR(find(m, 1, "head")[0].p->box.top(), kTop, 0.01);
            // the tall group flows on right after the moved one
            EXPECT_NEAR(find(m, 1, "head")[1].p->box.top(), kTop + 110, 0.01);
        }
    }
}

TEST(Layout, WrappingMemoGrowsTheRowAndStretchesEveryRule)
{
    auto &shaper = TextShaper::instance();
    const int face = shaper.faceFor(makeFont(8));
    const double sizeMm = 8 * kMmPerPoint;
    // The memo is made half a millimetre wider than the widest of the three words, so each word
    // fits by itself and two with a space between them do not. The wrap is thus known beforehand
    // without fixing the font's real widths.
    const double widest = std::max({shaper.widthEm(face, u"alfa"), shaper.widthEm(face, u"beta"),
                                    shaper.widthEm(face, u"gamaa")}) * sizeMm;
    const double lh = lineHeight8();

    MemoryRowSource rows({"M", "K"});
    rows.addRow({"alfa beta gamaa", 1});
    rows.addRow({"curto", 2});
    rows.addRow({"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 3}); // a word wider than the memo
    Report r;
    r.source = &rows;
    r.detail.height = 3.17;
    r.detail.canGrow = true;
    dataText(r.detail, "k", "K", 0, 0, 10, 3.17);
    Memo *memo = r.detail.add<Memo>("memo", 100, 0, widest + 0.5, 3.14);
    memo->field = "M";
    memo->keepEmptyLines = false;
    const double xs[] = {0, 20, 60, 99, 150};
    for (double x : xs) {
        // The name comes from the x position, and the check below builds it again with the same
        // expression to find the rule. The positions lie on both sides of the memo, since a rule
        // must follow the grown row wherever it stands in the band.
        Line *l = r.detail.add<Line>(QStringLiteral("rule%1").arg(x), x, 0, 0.3, 3.17);
        l->setVertical();
        l->stretchWithParent = true;
        l->weight = 0.5;
    }

    const PageModel m = layoutReport(r);
    ASSERT_EQ(m.pageCount(), 1);
    const QStringList lines = texts(m, "memo");
    // Three lines for the first row, one for "curto" and at least two for the 26 letters, which
    // have no space to break at. Where the letters break depends on the font, so the pieces are
    // joined before they are compared.
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines.mid(0, 4), QStringList({"alfa", "beta", "gamaa", "curto"}));
    EXPECT_EQ(lines.mid(4).join(""), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    for (const Found &f : find(m, 0, "memo")) {
        const auto x = m.pages[0].glyphXOf(*f.p);
        // Glyph positions count from the start of the line, so they compare with the memo's width
        // and not with its place at 100 mm.
        EXPECT_LE(x.back(), widest + 0.5) << f.text.toStdString(); // every line starts its last glyph inside
    }
    const auto k = tops(m, 0, "k");
    ASSERT_EQ(k.size(), 3u);
    EXPECT_NEAR(k[1] - k[0], 3 * lh, 0.01); // the first row is three lines high
    for (double x : xs) {
        const auto rules = find(m, 0, QStringLiteral("rule%1").arg(x));
        ASSERT_EQ(rules.size(), 1u) << "one rule per run of rows at " << x;
        EXPECT_NEAR(rules[0].p->box.top(), kTop, 0.01);
        // The rows measure 3 lines, the design height of 3.17 mm, and lines.size() - 4 lines for
        // the broken word. The single rule must span their sum: stretched in each row to the grown
        // height, then joined over the three rows.
        EXPECT_NEAR(rules[0].p->box.bottom(), kTop + 3 * lh + 3.17 + (lines.size() - 4) * lh, 0.01);
    }
}

TEST(Layout, MemoSplitsOrMovesWhole)
{
    const double lh = lineHeight8();
    for (MemoOverflow overflow : {MemoOverflow::Split, MemoOverflow::KeepWhole}) {
        MemoryRowSource rows({"M"});
        QStringList lines;
        // Explicit line breaks fix the count at 12 whatever the font, since each line is far
        // narrower than the 80 mm memo.
        for (int i = 1; i <= 12; ++i)
            lines << QStringLiteral("linha %1").arg(i);
        rows.addRow({lines.join('\n')});
        Report r;
        r.source = &rows;
        // The half line is there on purpose. Split must leave it unused and put 5 lines on page 1
        // and 7 on page 2, while KeepWhole finds that 12 lines do not fit in 5.5 and takes the
        // whole row over.
        r.title.height = kBody - 5.5 * lh; // room for five lines and a half
        label(r.title, "title", "Título", 0);
        r.detail.height = 3.17;
        r.detail.canGrow = true;
        Memo *memo = r.detail.add<Memo>("memo", 0, 0, 80, 3.17);
        memo->field = "M";
        memo->overflow = overflow;
        Line *rule = r.detail.add<Line>("rule", 90, 0, 0.3, 3.17);
        rule->setVertical();
        rule->stretchWithParent = true;
        Label *key = label(r.detail, "key", "OP 7", 100, 0.27, 20, 3);
        key->reprintOnOverflow = true;

        const PageModel m = layoutReport(r);
        ASSERT_EQ(m.pageCount(), 2);
        const int first = int(find(m, 0, "memo").size());
        const int second = int(find(m, 1, "memo").size());
        if (overflow == MemoOverflow::Split) {
            EXPECT_EQ(first, 5);
            EXPECT_EQ(second, 7);
            // the rule goes on across the page break
            ASSERT_EQ(find(m, 0, "rule").size(), 1u);
            ASSERT_EQ(find(m, 1, "rule").size(), 1u);
            EXPECT_NEAR(find(m, 1, "rule")[0].p->box.top(), kTop, 0.01);
            EXPECT_NEAR(find(m, 1, "memo")[0].p->box.top(), kTop, 0.01);
            // the row's key is printed again on the continuation, at its place in the row
            ASSERT_EQ(find(m, 1, "key").size(), 1u);
            EXPECT_NEAR(find(m, 1, "key")[0].p->box.top(), kTop + 0.27, 0.01);
        } else {
            EXPECT_EQ(find(m, 1, "key").size(), 1u);
            EXPECT_EQ(first, 0);
            EXPECT_EQ(second, 12);
        }
        // Whatever the overflow mode, the two pages together hold the 12 lines: a line lost or
        // printed twice at the break would change this count.
        EXPECT_EQ(texts(m, "memo").size(), 12);
        EXPECT_EQ(texts(m, "memo").last(), "linha 12");
    }
}

TEST(Layout, RegionSitsUnderASubReportOfAnyHeight)
{
    for (int childRows : {-1, 0, 1, 5}) { // -1: the sub-report is hidden
        MemoryRowSource rows({"K"});
        rows.addRow({1});
        MemoryRowSource legend({"D"});
        for (int i = 0; i < childRows; ++i)
            legend.addRow({QStringLiteral("item %1").arg(i)});
        // The hidden sub-report gets a row on purpose. With an empty source it would print nothing
        // anyway, and the case could not tell hiding from having no data.
        if (childRows < 0)
            legend.addRow({QStringLiteral("não aparece")});
        Report r;
        r.source = &rows;
        r.detail.height = 4;
        r.summary.height = 30;
        r.summary.canGrow = true;
        label(r.summary, "anchor", "Total", 0, 0);
        SubReport *sub = r.summary.add<SubReport>("sub", 0, 5, 190, 5);
        Report &child = sub->report();
        child.source = &legend;
        child.title.height = 6;
        label(child.title, "childTitle", "Legenda", 0);
        child.detail.height = 4;
        dataText(child.detail, "childRow", "D", 0);
        sub->visible = childRows >= 0;
        Region *region = r.summary.add<Region>("obs", 0, 12, 190, 10);
        // In the design the sub-report ends at 5 + 5 = 10 mm and the region starts at 12, so a gap
        // of 2 mm belongs to the layout. placedBelow keeps that gap while the sub-report's real
        // height replaces the 5 mm.
        region->placedBelow = sub;
        label(*region, "obsLabel", "Observação", 2, 1);

        const PageModel m = layoutReport(r);
        const double summaryTop = find(m, 0, "anchor")[0].p->box.top();
        // Without rows the child prints not even its title, so it takes no height and the region
        // moves up. Five rows give 6 + 20 = 26 mm, which puts the label at 5 + 26 + 2 + 1 = 34 mm
        // under the summary's top; hidden or empty gives 8 mm.
        const double subHeight = childRows <= 0 ? 0 : 6 + 4 * childRows;
        EXPECT_EQ(int(find(m, 0, "childRow").size()), std::max(0, childRows));
        ASSERT_EQ(find(m, 0, "obsLabel").size(), 1u);
        EXPECT_NEAR(find(m, 0, "obsLabel")[0].p->box.top(), summaryTop + 5 + subHeight + 2 + 1, 0.01)
            << childRows;
    }
}

TEST(Layout, PageNumberWithPageCountOnEveryPage)
{
    MemoryRowSource rows({"K"});
    for (int i = 0; i < 100; ++i)
        rows.addRow({i});
    Report r;
    r.source = &rows;
    r.detail.height = 10;
    dataText(r.detail, "k", "K", 0);
    r.pageFooter.height = 5;
    auto *page = r.pageFooter.add<SystemVariable>("page", 150, 0.5, 47, 4);
    page->variable = SystemVariableKind::PageNofM;
    page->alignment = Align::Right;
    auto *when = r.pageFooter.add<SystemVariable>("when", 60, 0.5, 40, 4);
    when->variable = SystemVariableKind::PrintDateTime;

    const PageModel m = layoutReport(r, fixedTime());
    // The footer leaves 279.3 mm for rows, so 27 fit and the hundredth row falls on page 4. The
    // first page already has to say "de 4", a number known just when the last page is done.
    ASSERT_EQ(m.pageCount(), 4); // 27 rows of 10 mm per page
    QStringList expected;
    for (int i = 1; i <= 4; ++i)
        expected << QStringLiteral("Página %1 de 4").arg(i);
    EXPECT_EQ(texts(m, "page"), expected);
    EXPECT_EQ(texts(m, "when")[0], "05/03/2026 14:30:00");
    // right-aligned: the text ends at the box's right edge
    const Found f = find(m, 3, "page")[0];
    const auto x = m.pages[3].glyphXOf(*f.p);
    // x.back() is where the last glyph starts, so it must lie left of the box's right edge at 6.35
    // + 197 mm. The next check shows that the text did not simply start at the left edge.
    EXPECT_LT(f.p->originX + x.back(), 6.35 + 197);
    EXPECT_GT(f.p->originX, 6.35 + 150);
    // footer at the bottom of each page
    EXPECT_NEAR(f.p->box.top(), 297 - 6.35 - 5 + 0.5, 0.01);
}

TEST(Layout, NoDataGivesOneBlankPage)
{
    MemoryRowSource empty({"K"});
    // A source without rows and no source at all must give the same result. The casts give both
    // list entries one type, which the braced list needs.
    for (RowSource *source : {static_cast<RowSource *>(&empty), static_cast<RowSource *>(nullptr)}) {
        Report r;
        r.source = source;
        r.pageHeader.height = 10;
        label(r.pageHeader, "title", "Título", 0);
        r.detail.height = 5;
        dataText(r.detail, "k", "K", 0);
        r.summary.height = 5;
        label(r.summary, "total", "Total", 0);
        int progressCalls = 0;
        LayoutOptions o;
        o.progress = [&](int) {
            ++progressCalls;
            return true;
        };
        const PageModel m = layoutReport(r, o);
        ASSERT_EQ(m.pageCount(), 1);
        // The page header and summary have labels that need no data, yet they must stay off the
        // page too. The blank page still counts as a page, so progress is told of it once.
        EXPECT_TRUE(m.pages[0].items.empty());
        EXPECT_EQ(progressCalls, 1);
    }
}

TEST(Layout, EventsChangePositionWidthVisibilityAndCaption)
{
    MemoryRowSource rows({"K", "T"});
    for (int i = 1; i <= 4; ++i)
        rows.addRow({i, QStringLiteral("texto %1").arg(i)});
    Report r;
    r.source = &rows;
    r.detail.height = 5;
    DataText *moved = dataText(r.detail, "moved", "T", 10, 0, 10);
    Label *hidden = label(r.detail, "hidden", "nunca", 80);
    Label *odd = label(r.detail, "odd", "", 120);
    int reportEvents = 0;
    // Runs once per layout, before the rows, and what it sets then holds for all four of them. It
    // looks elements up by name through the report; 2 inches become 50.8 mm and 1.5 inches 38.1
    // mm.
    r.beforePrint = [&] {
        ++reportEvents;
        r.get<DataText>("moved").setLeftInch(2);   // 50.8 mm
        r.get<DataText>("moved").setWidthInch(1.5);
        r.get<Label>("hidden").visible = false;
    };
    QList<int> seen;
    // Runs before each row is printed, with the source already on that row: `seen` would otherwise
    // lag behind or repeat a value. The caption is set on hidden rows as well, so "linha 2" or
    // "linha 4" on the page would mean that visibility was read too early.
    r.detail.beforePrint = [&] {
        const int k = r.value("K").toInt();
        seen << k;
        odd->visible = k % 2 == 1;
        odd->caption = QStringLiteral("linha %1").arg(k);
    };
    (void)moved;
    (void)hidden;

    const PageModel m = layoutReport(r);
    EXPECT_EQ(reportEvents, 1);
    EXPECT_EQ(seen, QList<int>({1, 2, 3, 4}));
    const auto f = find(m, 0, "moved");
    ASSERT_EQ(f.size(), 4u);
    EXPECT_NEAR(f[0].p->box.left(), 6.35 + 50.8, 0.001);
    EXPECT_NEAR(f[0].p->box.width(), 38.1, 0.001);
    EXPECT_EQ(f[3].text, "texto 4");
    EXPECT_TRUE(find(m, 0, "hidden").empty());
    EXPECT_EQ(texts(m, "odd"), QStringList({"linha 1", "linha 3"}));
    EXPECT_EQ(rows.currentRow(), 3); // the source followed the printed row
}

TEST(Layout, PageHeaderShowsTheFirstRowOfThePage)
{
    MemoryRowSource rows({"K"});
    for (int i = 0; i < 60; ++i)
        rows.addRow({i});
    Report r;
    r.source = &rows;
    r.pageHeader.height = 10;
    dataText(r.pageHeader, "first", "K", 0);
    r.detail.height = 10;
    dataText(r.detail, "k", "K", 0);
    const PageModel m = layoutReport(r);
    // With a header of 10 mm, 27 rows fit on a page, so the pages open with rows 0, 27 and 54. A
    // header drawn before the source moves on would show 26 and 53 on the later pages.
    ASSERT_EQ(m.pageCount(), 3);
    for (int n = 0; n < m.pageCount(); ++n)
        EXPECT_EQ(find(m, n, "first")[0].text, find(m, n, "k")[0].text) << n;
}

TEST(Layout, RightAlignedAutoSizedTextGrowsToTheLeft)
{
    MemoryRowSource rows({"S"});
    rows.addRow({"SIF 1234"});
    rows.addRow({"SIF 1234 - CURRAL NOVO"});
    Report r;
    r.source = &rows;
    r.detail.height = 5;
    DataText *t = dataText(r.detail, "sif", "S", 160, 0, 24.41);
    t->alignment = Align::Right;
    t->autoSize = true;
    const PageModel m = layoutReport(r);
    const auto f = find(m, 0, "sif");
    ASSERT_EQ(f.size(), 2u);
    // The design box runs from 160 to 184.41 mm inside the left margin. Auto-sizing has to keep
    // that right edge and move the left one, so the longer text begins further left.
    const double right = 6.35 + 184.41;
    for (const Found &x : f)
        EXPECT_NEAR(x.p->box.right(), right, 0.001);
    EXPECT_LT(f[1].p->box.left(), f[0].p->box.left());
    EXPECT_EQ(f[1].text, "SIF 1234 - CURRAL NOVO"); // not cut to the design width
}

TEST(Layout, NewPageGroupsAndRulesPerRunOfRows)
{
    MemoryRowSource rows({"OP"});
    for (int op : {1, 1, 1, 2, 2})
        rows.addRow({op});
    Report r;
    r.source = &rows;
    Group *g = r.addGroup("op", "OP");
    // newPage must not put a blank page before the first group: two orders give exactly two pages.
    g->newPage = true;
    g->footer.height = 5;
    label(g->footer, "total", "TOTAL", 0);
    r.detail.height = 4;
    dataText(r.detail, "op", "OP", 10);
    Line *rule = r.detail.add<Line>("rule", 0, 0, 0.3, 4);
    rule->setVertical();
    rule->stretchWithParent = true;
    const PageModel m = layoutReport(r);
    ASSERT_EQ(m.pageCount(), 2);
    EXPECT_EQ(find(m, 0, "op").size(), 3u);
    EXPECT_EQ(find(m, 1, "op").size(), 2u);
    ASSERT_EQ(find(m, 0, "rule").size(), 1u);
    // Three rows of 4 mm give one rule of 12 mm. It stops at the last row and does not run on
    // through the 5 mm group footer.
    EXPECT_NEAR(find(m, 0, "rule")[0].p->box.height(), 12, 0.01);
}

// Inputs that could make a naive layout loop or run away: it must end, with
// everything placed.
TEST(Layout, AlwaysTerminates)
{
    // `setUp` fills an otherwise bare report and its rows. It runs after the field "t" was added
    // and the source was set, so a case adds only what makes it hard.
    struct Case {
        const char *name;
        std::function<void(Report &, MemoryRowSource &)> setUp;
    };
    const Case cases[] = {
        {"keep-together group taller than a page",
         [](Report &r, MemoryRowSource &rows) {
             for (int i = 0; i < 100; ++i)
                 rows.addRow({1, QString("x")});
             // Header and 100 rows need 1010 mm. Moving the group to a fresh page never makes it
             // fit, so a layout that retries after each move would not end.
             Group *g = r.addGroup("g", "K");
             g->keepTogether = true;
             g->reprintHeader = true;
             g->header.height = 10;
             r.detail.height = 10;
         }},
        {"memo kept whole taller than a page",
         [](Report &r, MemoryRowSource &rows) {
             QStringList many;
             for (int i = 0; i < 300; ++i)
                 many << QStringLiteral("linha %1").arg(i);
             rows.addRow({1, many.join('\n')});
             r.detail.canGrow = true;
             Memo *m = r.detail.add<Memo>("m", 0, 0, 50, 3);
             m->field = "T";
             // KeepWhole cannot be honoured here, as even an empty page is too short for 300
             // lines. The memo has to be split after all, with no line lost.
             m->overflow = MemoOverflow::KeepWhole;
         }},
        {"page header and footer taller than the page",
         [](Report &r, MemoryRowSource &rows) {
             for (int i = 0; i < 10; ++i)
                 rows.addRow({i, QString("x")});
             // Together 350 mm on a sheet of 297: no height is left for rows, and yet each page
             // must take at least one or the rows would not run out.
             r.pageHeader.height = 250;
             r.pageFooter.height = 100;
             label(r.pageHeader, "h", "cabeçalho", 0);
             r.detail.height = 10;
         }},
        {"reprinted headers taller than the page",
         [](Report &r, MemoryRowSource &rows) {
             for (int i = 0; i < 50; ++i)
                 rows.addRow({1, QString("x")});
             // Two repeated headers of 200 mm fill more than a page before the first row is
             // reached. Repeating them after each break without placing a row would go on forever.
             for (const char *name : {"a", "b"}) {
                 Group *g = r.addGroup(name, "K");
                 g->reprintHeader = true;
                 g->header.height = 200;
             }
             r.detail.height = 10;
         }},
        {"a line of text taller than the page",
         [](Report &r, MemoryRowSource &rows) {
             rows.addRow({1, QString("GIGANTE")});
             r.detail.canGrow = true;
             Memo *m = r.detail.add<Memo>("m", 0, 0, 190, 3);
             m->field = "T";
             // At 1500 points one line is over 500 mm high, so no page can hold it and splitting
             // between lines does not help.
             m->font.pointSize = 1500;
         }},
        {"absurd and invalid sizes",
         [](Report &r, MemoryRowSource &rows) {
             rows.addRow({1, QString("x")});
             rows.addRow({2, QString("y")});
             // Comparisons with NaN are false, so a test such as "does it fit" gives the same
             // answer on every page. The shapes add a huge height, a top at minus infinity and a
             // negative height.
             r.detail.height = std::nan("");
             r.detail.canGrow = true;
             Shape *s = r.detail.add<Shape>("s", 0, 0, 10, 1e12);
             s->stretchWithParent = false;
             r.detail.add<Shape>("n", 0, -std::numeric_limits<double>::infinity(), 10, -5);
         }},
    };
    for (const Case &c : cases) {
        MemoryRowSource rows({"K", "T"});
        Report r;
        r.source = &rows;
        dataText(r.detail, "t", "T", 60);
        c.setUp(r, rows);
        const PageModel m = layoutReport(r);
        EXPECT_GE(m.pageCount(), 1) << c.name;
        EXPECT_LE(m.pageCount(), 200) << c.name;
        // The start of the case name picks the check, so renaming a case can change what is
        // verified. Names with "memo" must show the 300 lines, the giant line has just the page
        // limits to meet, and the others must print "t" once per row.
        if (QString(c.name).startsWith("memo")) {
            EXPECT_EQ(texts(m, "m").size(), 300) << c.name;
        } else if (!QString(c.name).startsWith("a line")) {
            EXPECT_EQ(texts(m, "t").size(), rows.rowCount()) << c.name;
        }
    }
}

TEST(Layout, ProgressReportsPagesAndCanCancel)
{
    MemoryRowSource rows({"K"});
    for (int i = 0; i < 200; ++i)
        rows.addRow({i});
    Report r;
    r.source = &rows;
    r.detail.height = 10;
    dataText(r.detail, "k", "K", 0);
    QList<int> reported;
    LayoutOptions o;
    o.progress = [&](int pages) {
        reported << pages;
        return true;
    };
    // 28 rows fit on a page, so 200 rows make 8 pages. The callback must come once per page, with
    // the page's number from 1 up to the final count.
    const PageModel m = layoutReport(r, o);
    ASSERT_EQ(reported.size(), m.pageCount());
    EXPECT_EQ(reported.first(), 1);
    EXPECT_EQ(reported.last(), m.pageCount());

    // Returning false stops the layout. Pages 1 and 2 are accepted and the third report ends it
    // with an exception instead of a model cut short. The same report is laid out again here, so
    // the first run must leave it usable.
    o.progress = [](int pages) { return pages < 3; };
    EXPECT_THROW(layoutReport(r, o), LayoutCancelled);
}

TEST(Layout, SubReportKeptTogetherWhenItFits)
{
    for (int childRows : {10, 80}) { // 46 mm fits on a page; 326 mm does not
        MemoryRowSource rows({"K"});
        rows.addRow({1});
        MemoryRowSource child({"D"});
        for (int i = 0; i < childRows; ++i)
            child.addRow({i});
        Report r;
        r.source = &rows;
        // The one detail row uses up the page but for 20 mm, too little for either child. What
        // decides is whether the child would fit on an empty page of 284.3 mm.
        r.detail.height = kBody - 20; // leaves 20 mm on the first page
        label(r.detail, "filler", "linha", 0);
        r.summary.height = 5;
        r.summary.canGrow = true;
        SubReport *sub = r.summary.add<SubReport>("sub", 0, 0, 190, 5);
        sub->report().source = &child;
        sub->report().title.height = 6;
        label(sub->report().title, "childTitle", "Legenda", 0);
        sub->report().detail.height = 4;
        dataText(sub->report().detail, "childRow", "D", 0);

        const PageModel m = layoutReport(r);
        EXPECT_EQ(texts(m, "childRow").size(), childRows);
        if (childRows == 10) {
            ASSERT_EQ(m.pageCount(), 2);
            EXPECT_TRUE(find(m, 0, "childTitle").empty()); // moved whole
            EXPECT_NEAR(find(m, 1, "childTitle")[0].p->box.top(), kTop, 0.01);
        } else {
            // too tall for any page: it starts at once and flows on
            EXPECT_EQ(find(m, 0, "childTitle").size(), 1u);
            // The title takes 6 of the 20 mm left and three rows another 12. The remaining 77 rows
            // need more than one further page, at 71 to a page, hence at least three pages.
            EXPECT_EQ(find(m, 0, "childRow").size(), 3u); // (20 - 6) / 4 rows fit
            EXPECT_GE(m.pageCount(), 3);
        }
    }
}

TEST(Layout, InnerKeepTogetherGroupsInsideAnOuterOneTallerThanAPage)
{
    // The outer group needs 10 + 3 * 130 = 400 mm. Two inner groups under its header reach 270 mm,
    // and the third would need 130 where 14.3 are left.
    MemoryRowSource rows({"D", "S"});
    for (int s = 1; s <= 3; ++s)
        for (int i = 0; i < 12; ++i)
            rows.addRow({"dia", QStringLiteral("S%1").arg(s)});
    Report r;
    r.source = &rows;
    Group *outer = r.addGroup("outer", "D");
    outer->keepTogether = true;
    outer->header.height = 10;
    label(outer->header, "day", "Dia", 0);
    Group *inner = r.addGroup("inner", "S");
    inner->keepTogether = true;
    inner->header.height = 10;
    dataText(inner->header, "sif", "S", 0);
    r.detail.height = 10;
    dataText(r.detail, "row", "S", 0);

    const PageModel m = layoutReport(r);
    ASSERT_EQ(m.pageCount(), 2);
    // the outer group cannot fit on a page, so it starts at once; the third
    // inner group does not fit in the 14 mm left and moves whole
    EXPECT_NEAR(find(m, 0, "day")[0].p->box.top(), kTop, 0.01);
    // Two inner headers and 24 rows contain an "S", and "Dia" does not. A row of the third group
    // left behind on page 1 would raise the count.
    EXPECT_EQ(pageTexts(m, 0).filter("S").size(), 2 * 13);
    ASSERT_EQ(find(m, 1, "sif").size(), 1u);
    EXPECT_EQ(find(m, 1, "sif")[0].text, "S3");
    EXPECT_NEAR(find(m, 1, "sif")[0].p->box.top(), kTop, 0.01);
    EXPECT_EQ(find(m, 1, "row").size(), 12u);
}

TEST(Layout, ImagesFitTheirBox)
{
    QImage picture(200, 100, QImage::Format_RGB32); // 2:1
    picture.fill(Qt::darkBlue);
    // The resolution gives the picture a natural size of 50.8 x 25.4 mm, which applies when it is
    // not stretched. Qt keeps whole dots per metre, and the dropped fraction changes the width by
    // about 0.0001 mm, well within the tolerance.
    picture.setDotsPerMeterX(int(200 / 0.0508)); // 200 px over 50.8 mm
    picture.setDotsPerMeterY(int(200 / 0.0508));
    struct Case {
        bool stretch, keepAspect, center;
        // Keeping 2:1 in a square of 30 gives 30 x 15 mm, and centring moves it down by (30 - 15)
        // / 2 = 7.5. Without stretch the primitive keeps its natural width and reaches past the 30
        // mm box.
        QRectF expected; // relative to the box at (10, 5) of 30 x 30
    } cases[] = {
        {true, false, true, {0, 0, 30, 30}},
        {true, true, true, {0, 7.5, 30, 15}},
        {true, true, false, {0, 0, 30, 15}},
        {false, false, false, {0, 0, 50.8, 25.4}},
    };
    for (const Case &c : cases) {
        MemoryRowSource rows({"K"});
        rows.addRow({1});
        Report r;
        r.source = &rows;
        r.detail.height = 40;
        Image *img = r.detail.add<Image>("logo", 10, 5, 30, 30);
        img->picture = picture;
        img->stretch = c.stretch;
        img->keepAspect = c.keepAspect;
        img->center = c.center;
        const PageModel m = layoutReport(r);
        const auto f = find(m, 0, "logo");
        ASSERT_EQ(f.size(), 1u);
        // Taking off the margins and the element's position leaves coordinates relative to the
        // box, as the table has them.
        const QRectF got = f[0].p->box.translated(-6.35 - 10, -kTop - 5);
        EXPECT_NEAR(got.x(), c.expected.x(), 0.01);
        EXPECT_NEAR(got.y(), c.expected.y(), 0.01);
        EXPECT_NEAR(got.width(), c.expected.width(), 0.05);
        EXPECT_NEAR(got.height(), c.expected.height(), 0.05);
        ASSERT_EQ(m.images.size(), 1u);
    }
}

TEST(Layout, GroupHeadersNeverStayAloneAtTheBottom)
{
    for (bool reprint : {true, false}) {
        MemoryRowSource rows({"OP", "SIF"});
        for (int i = 0; i < 26; ++i)
            rows.addRow({"OP1", "S1"}); // header + 26 rows: 270 mm, 14.3 mm left
        // The inner key is S1 again, so its header is due just because the outer group breaks.
        // Both headers would fit in the 14.3 mm left, but not with a first row: 6 + 4 + 10 = 20
        // mm.
        for (int i = 0; i < 5; ++i)
            rows.addRow({"OP2", "S1"});
        Report r;
        r.source = &rows;
        Group *op = r.addGroup("op", "OP");
        op->reprintHeader = reprint;
        op->header.height = 6;
        dataText(op->header, "opHead", "OP", 0);
        Group *sif = r.addGroup("sif", "SIF");
        sif->reprintHeader = reprint;
        sif->header.height = 4;
        dataText(sif->header, "sifHead", "SIF", 0);
        r.detail.height = 10;
        dataText(r.detail, "row", "OP", 0);
        r.detail.height = 10;
        // the first group's headers take 10 mm too
        const PageModel m = layoutReport(r);
        ASSERT_EQ(m.pageCount(), 2);
        EXPECT_EQ(find(m, 0, "opHead").size(), 1u) << reprint;
        EXPECT_EQ(find(m, 0, "sifHead").size(), 1u) << reprint;
        // both headers of OP2 went along with its first row, once
        ASSERT_EQ(find(m, 1, "opHead").size(), 1u) << reprint;
        // With reprint on, the headers are due on page 2 for two reasons, as the start of the
        // group and as a repetition. They must still come out once, outer above inner, with the
        // first row at 10 mm.
        EXPECT_EQ(find(m, 1, "opHead")[0].text, "OP2");
        EXPECT_NEAR(find(m, 1, "opHead")[0].p->box.top(), kTop, 0.01);
        ASSERT_EQ(find(m, 1, "sifHead").size(), 1u);
        EXPECT_NEAR(find(m, 1, "sifHead")[0].p->box.top(), kTop + 6, 0.01);
        EXPECT_NEAR(find(m, 1, "row")[0].p->box.top(), kTop + 10, 0.01);
        EXPECT_EQ(find(m, 1, "row").size(), 5u);
    }
}

// One section per production order, each on its own page, opening with a
// sub-report that the group's event refills for that order.
TEST(Layout, SectionsRefillTheirSubReportBeforeEachGroupHeader)
{
    MemoryRowSource rows({"OP", "PESO"});
    for (int op : {7, 7, 8, 9, 9, 9})
        rows.addRow({op, 1.5 * op});
    MemoryRowSource entries({"DESCRICAO", "TOTAL"});
    Report r;
    r.source = &rows;
    Group *g = r.addGroup("op", "OP");
    g->newPage = true;
    g->header.height = 10;
    g->header.canGrow = true;
    Region *subs = g->header.add<Region>("rgnSubReports", 0, 0.53, 185, 5.56);
    SubReport *sub = subs->add<SubReport>("entradas", 0, 1.32, 185, 3.97);
    // The child keeps this one source for the whole report; the group's event changes the rows in
    // it, not the pointer.
    sub->report().source = &entries;
    sub->report().title.height = 5;
    label(sub->report().title, "entradasTitulo", "Entradas", 0);
    sub->report().detail.height = 4;
    dataText(sub->report().detail, "entrada", "DESCRICAO", 0);
    sub->report().summary.height = 5;
    Calc *pieces = sub->report().summary.add<Calc>("entradasTotal", 100, 0, 20, 4);
    pieces->field = "TOTAL";
    Region *titles = g->header.add<Region>("ppRegion1", 0, 6.35, 185, 8.73);
    // Design gap: the first region ends at 0.53 + 5.56 = 6.09 mm and this one starts at 6.35, so
    // 0.26 mm stay between them when the first one grows.
    titles->placedBelow = subs;
    label(*titles, "colunas", "Produto", 2, 3);
    QList<int> refilledFor;
    // Has to run before the header is measured, since the header's height depends on the entries,
    // and with the source on the new group's first row, since the order number is read from it.
    // Without clear() the second order would list the first one's entry as well: three lines
    // instead of two.
    g->beforeGenerate = [&] {
        const int op = r.value("OP").toInt();
        refilledFor << op;
        entries.clear();
        for (int i = 0; i < op - 6; ++i) // 1, 2 and 3 entries
            entries.addRow({QStringLiteral("OP %1 entrada %2").arg(op).arg(i + 1), 10});
    };
    r.detail.height = 4;
    dataText(r.detail, "peso", "PESO", 100)->displayFormat = "#,0.000;-#,0.000";
    g->footer.height = 5;
    Calc *sum = g->footer.add<Calc>("totalOp", 100, 0, 20, 4);
    sum->field = "PESO";
    sum->resetGroup = g;
    sum->displayFormat = "#,0.000;-#,0.000";

    const PageModel m = layoutReport(r);
    EXPECT_EQ(refilledFor, QList<int>({7, 8, 9}));
    ASSERT_EQ(m.pageCount(), 3);
    for (int n = 0; n < 3; ++n) {
        const int op = 7 + n;
        const auto e = find(m, n, "entrada");
        ASSERT_EQ(int(e.size()), op - 6) << op;
        EXPECT_EQ(e[0].text, QStringLiteral("OP %1 entrada 1").arg(op));
        // The child's total has no reset group and still starts again with each run of the child:
        // 10, 20 and 30, not 10, 30 and 60.
        EXPECT_EQ(find(m, n, "entradasTotal")[0].text, QString::number(10 * (op - 6)));
        // the column titles sit under the entries, whatever their number
        const double regionTop = kTop + 0.53;
        const double subHeight = 5 + 4 * (op - 6) + 5;
        // For order 7 the child is 5 + 4 + 5 = 14 mm high, so the titles start at 6.88 + 1.32 + 14
        // + 0.26 = 22.46 mm. Each further entry moves them down by 4 mm.
        const double titlesTop = regionTop + 1.32 + subHeight + (6.35 - (0.53 + 5.56));
        EXPECT_NEAR(find(m, n, "colunas")[0].p->box.top(), titlesTop + 3, 0.01) << op;
    }
    EXPECT_EQ(texts(m, "totalOp"), QStringList({"21,000", "12,000", "40,500"}));
}

// Streamed layout hands over each page once, complete but for its page
// count; filled in at the end, the pages are the whole layout's pages.
TEST(Layout, StreamedPagesEqualTheWholeModel)
{
    // Fills two separate reports in the same way, so the runs share neither rows nor element
    // state. Five groups of 40 rows, a repeated header and both kinds of page number make the
    // pages differ from one another.
    auto build = [](Report &r, MemoryRowSource &rows) {
        for (int i = 0; i < 200; ++i)
            rows.addRow({i / 40, QStringLiteral("linha %1").arg(i)});
        r.source = &rows;
        Group *g = r.addGroup("g", "K");
        g->reprintHeader = true;
        g->header.height = 6;
        dataText(g->header, "key", "K", 0);
        r.detail.height = 5;
        dataText(r.detail, "t", "T", 40);
        r.pageFooter.height = 5;
        auto *n = r.pageFooter.add<SystemVariable>("nofm", 100, 0, 60, 4);
        n->variable = SystemVariableKind::PageNofM;
        n->alignment = Align::Right;
        auto *pn = r.pageFooter.add<SystemVariable>("n", 10, 0, 20, 4);
        pn->variable = SystemVariableKind::PageNumber;
    };
    MemoryRowSource rowsA({"K", "T"}), rowsB({"K", "T"});
    Report whole, streamed;
    build(whole, rowsA);
    build(streamed, rowsB);
    const PageModel expected = layoutReport(whole, fixedTime());
    ASSERT_GT(expected.pageCount(), 3);

    // Keeps the pages as they arrive, along with the indexes of the items that wait for the page
    // count. finishedWith starts at -1 so that a missing call to finish shows up.
    struct Collect : PageConsumer {
        PageModel model;
        std::vector<std::vector<int>> pending;
        int finishedWith = -1;
        void page(const PageModel &doc, Page &&page, int number, std::span<const int> countItems) override
        {
            EXPECT_EQ(number, int(model.pages.size()) + 1);
            // One item waits per page: "Página N de M". The plain page number is known at once and
            // must not be in the list. The waiting item has no text yet, hence the length of 0.
            EXPECT_EQ(countItems.size(), 1u);
            for (int i : countItems)
                EXPECT_EQ(page.items[size_t(i)].textLength, 0);
            model.pages.push_back(std::move(page));
            // The indexes are copied out because the span is just a view of someone else's
            // storage, and they are needed after the last page.
            pending.emplace_back(countItems.begin(), countItems.end());
            // Taken again with each page, so that names and faces first used on a later page are
            // in the collected model too.
            model.faces = doc.faces;
            model.elementNames = doc.elementNames;
        }
        void finish(const PageModel &, int pageCount) override { finishedWith = pageCount; }
    } collect;
    const int count = layoutReport(streamed, collect, fixedTime());
    EXPECT_EQ(count, expected.pageCount());
    EXPECT_EQ(collect.finishedWith, count);
    for (int n = 0; n < count; ++n)
        for (int i : collect.pending[size_t(n)])
            fillPageNumber(collect.model.pages[size_t(n)], collect.model.pages[size_t(n)].items[size_t(i)],
                           SystemVariableKind::PageNofM, n + 1, count);
    // Comparing the dumps covers all that they write out, not just the texts. It holds only once
    // the loop above has filled in the counts.
    EXPECT_EQ(dumpPageModel(collect.model).toStdString(), dumpPageModel(expected).toStdString());
}

// A box near the page's foot moves whole with the band it opens, never a
// sliver on each page; a growing band still splits between its boxes.
TEST(Layout, BoxesNeverSplitAcrossPages)
{
    struct Case {
        double room;      // left on page 1 where the summary starts
        int firstOnPage;  // page of the first box (0-based)
        int secondOnPage; // page of the second box
    } cases[] = {
        {30.0, 0, 0},  // all fits
        {14.0, 0, 1},  // the first box fits, the band splits before the second
        {8.47, 0, 1},  // the first box fits to the hundredth
        {5.53, 1, 1},  // the first box would be cut: the band starts on page 2
        {2.0, 1, 1},   // not even the first box's top
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.room);
        MemoryRowSource rows({"K"});
        for (int i = 0; i < 25; ++i)
            rows.addRow({i});
        Report r;
        r.source = &rows;
        // Title and 25 rows of 10 mm use the page up to exactly `room` mm. For 14 mm the title is
        // 284.3 - 250 - 14 = 20.3 mm high.
        r.title.height = kBody - 250 - c.room;
        r.detail.height = 10;
        dataText(r.detail, "k", "K", 0);
        Band &s = r.summary;
        s.height = 20;
        s.canGrow = true;
        // The boxes span 2.65 to 8.47 and 11 to 17 mm in the band. With 14 mm left the first is
        // whole and the second would be cut, so the band splits at 11; with 5.53 the first would
        // be cut, so the whole band moves.
        s.add<Shape>("box1", 0, 2.65, 190, 5.82)->border = true;
        label(s, "total", "Total Geral", 2, 3.7, 30, 3.7);
        s.add<Shape>("box2", 0, 11, 190, 6)->border = true;
        label(s, "legend", "Legenda", 2, 12, 30, 4);

        const PageModel m = layoutReport(r);
        ASSERT_EQ(m.pageCount(), c.firstOnPage == 1 || c.secondOnPage == 1 ? 2 : 1);
        for (auto [box, text, page] : {std::tuple{"box1", "total", c.firstOnPage}, {"box2", "legend", c.secondOnPage}}) {
            SCOPED_TRACE(box);
            const auto boxes = find(m, page, box);
            ASSERT_EQ(boxes.size(), 1u);
            // Asking for page 2 is fine even when there is one page, because find returns nothing
            // for a page out of range.
            EXPECT_EQ(find(m, 0, box).size() + find(m, 1, box).size(), 1u); // one piece, on one page
            EXPECT_NEAR(boxes[0].p->box.height(), QString(box) == "box1" ? 5.82 : 6, 0.001);
            ASSERT_EQ(find(m, page, text).size(), 1u);
            EXPECT_GE(find(m, page, text)[0].p->box.top(), boxes[0].p->box.top());
        }
        // a band that starts on a new page starts at its top, not lower
        if (c.firstOnPage == 1)
            EXPECT_NEAR(find(m, 1, "box1")[0].p->box.top(), kTop + 2.65, 0.001);
        // The rest of a split band starts with the second box at the top margin; the 11 mm above
        // it in the band are not repeated.
        if (c.room == 14.0)
            EXPECT_NEAR(find(m, 1, "box2")[0].p->box.top(), kTop, 0.001);
    }
}

// A group footer that no longer fits takes its group's last row (and what
// came just before it on the page: the group's own header, an inner footer)
// to the next page; the page footer shows the last row left on each page.
TEST(Layout, GroupFootersKeepTheirLastRow)
{
    // The page footer leaves 279.3 mm. With 27 rows, header and rows reach 276 and the inner
    // footer would end at 281, so row 26 goes along with both footers. In the third case the title
    // brings the inner footer to 277, which fits, but the outer would end at 282.
    struct Case {
        const char *what;
        double title;
        std::vector<int> groups; // rows per outer group
        QStringList lastOnPage1, page2;
    } cases[] = {
        {"both footers fit", 0, {26}, {"24", "25", "26", "26", "25"}, {}},
        {"inner footer does not fit", 0, {27}, {"24", "25", "25"}, {"1", "26", "27", "27", "26"}},
        {"inner fits, outer does not", 6, {26}, {"23", "24", "24"}, {"1", "25", "26", "26", "25"}},
        {"a one-row group with its header", 4, {24, 1}, {"24", "24", "23"}, {"2", "24", "1", "1", "24"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MemoryRowSource rows({"A", "B", "K"});
        int k = 0;
        for (size_t g = 0; g < c.groups.size(); ++g)
            for (int i = 0; i < c.groups[g]; ++i)
                rows.addRow({int(g) + 1, "x", k++});
        Report r;
        r.source = &rows;
        if (c.title > 0) {
            r.title.height = c.title;
            label(r.title, "title", "R", 0, 0, 30, 3);
        }
        r.pageFooter.height = 5;
        dataText(r.pageFooter, "pf", "K", 0);
        Group *a = r.addGroup("a", "A");
        a->reprintHeader = true;
        a->header.height = 6;
        dataText(a->header, "hA", "A", 0);
        Group *b = r.addGroup("b", "B");
        b->footer.height = 5;
        calc(b->footer, "nB", CalcKind::Count, "K", b, 0);
        a->footer.height = 5;
        calc(a->footer, "nA", CalcKind::Count, "K", a, 0);
        r.detail.height = 10;
        dataText(r.detail, "k", "K", 0);

        const PageModel m = layoutReport(r);
        ASSERT_EQ(m.pageCount(), c.page2.isEmpty() ? 1 : 2);
        const QStringList p1 = pageTexts(m, 0);
        // Compares the tail of the page, as long as the expected list. The page footer is drawn
        // last, so the final entry is the row it shows.
        EXPECT_EQ(p1.mid(p1.size() - c.lastOnPage1.size()), c.lastOnPage1);
        if (!c.page2.isEmpty()) {
            EXPECT_EQ(pageTexts(m, 1), c.page2);
            EXPECT_NEAR(find(m, 1, "k")[0].p->box.top(), kTop + 6, 0.001);
        }
    }
}

// Each row finds an element's field and name without a lookup: what report
// code changes between rows, a second layout of the same report and a child
// whose statement is another one for every parent row must still be seen.
TEST(Layout, RowsFollowFieldsChangedBetweenRowsAndAcrossRuns)
{
    MemoryRowSource rows({"K", "A", "B"});
    for (int i = 1; i <= 4; ++i)
        rows.addRow({i, QStringLiteral("a%1").arg(i), QStringLiteral("b%1").arg(i)});
    // The same columns in two orders: a child's field sits at another index
    // depending on the parent row.
    MemoryRowSource childXY({"X", "Y"}), childYX({"Y", "X"});
    childXY.addRow({QStringLiteral("x-par"), QStringLiteral("y-par")});
    // "Y" is column 1 in the first source and column 0 in the second. A column index kept from one
    // parent row to the next would print an "x-" text instead of failing visibly.
    childYX.addRow({QStringLiteral("y-impar"), QStringLiteral("x-impar")});

    Report r;
    r.source = &rows;
    r.detail.height = 10;
    DataText *v = dataText(r.detail, "v", "A", 10);
    SubReport *sub = r.detail.add<SubReport>("sub", 0, 5, 190, 4);
    sub->report().detail.height = 4;
    dataText(sub->report().detail, "childY", "Y", 0);
    r.detail.beforePrint = [&] {
        const int k = r.value("K").toInt();
        // a name built anew each row, as report code would
        v->field = QString::fromLatin1(k % 2 ? "A" : "B");
        sub->report().source = k % 2 ? static_cast<RowSource *>(&childYX) : &childXY;
    };

    const PageModel first = layoutReport(r);
    EXPECT_EQ(texts(first, "v"), QStringList({"a1", "b2", "a3", "b4"}));
    EXPECT_EQ(texts(first, "childY"), QStringList({"y-impar", "y-par", "y-impar", "y-par"}));

    // Printed first in the second run, the title takes the first name index.
    r.title.height = 5;
    label(r.title, "titulo", "Mapa", 0);
    const PageModel second = layoutReport(r);
    EXPECT_EQ(texts(second, "titulo"), QStringList({"Mapa"}));
    EXPECT_EQ(texts(second, "v"), texts(first, "v"));
    EXPECT_EQ(texts(second, "childY"), texts(first, "childY"));
}

// Rules of one column (x, weight and colour) join over the rows of a page
// whatever order they are drawn in; another weight at the same x stays apart.
// Sixty columns go past what the join keeps apart cheaply.
TEST(Layout, RulesJoinPerColumnWhateverTheirDrawingOrder)
{
    MemoryRowSource rows({"K"});
    for (int i = 0; i < 5; ++i)
        rows.addRow({i});
    for (int columns : {3, 60}) {
        SCOPED_TRACE(columns);
        Report r;
        r.source = &rows;
        r.detail.height = 4;
        auto rule = [&](const QString &name, double x, double top, double weight) {
            Line *l = r.detail.add<Line>(name, x, top, 0.3, 2);
            l->setVertical();
            l->weight = weight;
        };
        for (int c = 0; c < columns; ++c) {
            const double x = 2 + c * 3;
            // In a row of 4 mm this rule covers 2 to 4 mm and the next one 0 to 2. They touch
            // within the row and again at the next row's top, so five rows join into one rule of
            // 20 mm although the lower half comes first.
            rule(QStringLiteral("baixo%1").arg(c), x, 2, 0.5); // the lower half first
            rule(QStringLiteral("cima%1").arg(c), x, 0, 0.5);
            rule(QStringLiteral("grosso%1").arg(c), x, 0, 1.5);
        }
        const PageModel m = layoutReport(r);
        ASSERT_EQ(m.pageCount(), 1);
        for (int c = 0; c < columns; ++c) {
            const auto thin = find(m, 0, QStringLiteral("baixo%1").arg(c));
            ASSERT_EQ(thin.size(), 1u) << c;
            EXPECT_NEAR(thin[0].p->box.top(), kTop, 0.001);
            EXPECT_NEAR(thin[0].p->box.bottom(), kTop + 20, 0.001);
            // The joined rule keeps the name of the piece drawn first, so nothing is left under
            // the upper half's name.
            EXPECT_TRUE(find(m, 0, QStringLiteral("cima%1").arg(c)).empty()) << c;
            const auto heavy = find(m, 0, QStringLiteral("grosso%1").arg(c));
            // The heavy rule leaves 2 mm open below it in each row, so its five pieces do not
            // touch. Joining it with the thin rule at the same x would bridge those gaps and lose
            // its weight.
            ASSERT_EQ(heavy.size(), 5u) << c; // 2 mm each, with gaps: no join
        }
    }
}
