// Rows read forward: the layout holds no more rows than the page it builds,
// never looks back at a row it let go, and lays out exactly what the same rows
// held in memory give.

#include "EngineTestUtil.h"
#include "RowWindow.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;
using namespace enginetest;

namespace {

// Rows made on demand, as a statement hands them out: group G changes every
// `groupSize` rows, K is the row's number, V a value to total.
class CountingRows : public RowWindow {
public:
    CountingRows(int rows, int groupSize) : m_rows(rows), m_groupSize(groupSize) {}

    int fieldIndex(const QString &name) const override
    {
        static const QStringList fields = {"G", "K", "V"};
        return int(fields.indexOf(name.toUpper()));
    }
    QVariant value(int row, int field) const override
    {
        if (row < rowsRead() - held())
            ++lateReads;
        return RowWindow::value(row, field);
    }

    int maxHeld = 0;
    int restarts = 0;
    mutable int lateReads = 0;

protected:
    void restart() override
    {
        m_next = 0;
        ++restarts;
    }
    bool readNext(std::vector<QVariant> &row) override
    {
        if (m_next >= m_rows)
            return false;
        row = {m_next / m_groupSize, m_next, (m_next % 7) * 1.5};
        ++m_next;
        maxHeld = std::max(maxHeld, held() + 1);
        return true;
    }

private:
    int m_rows, m_groupSize, m_next = 0;
};

MemoryRowSource inMemory(int rows, int groupSize)
{
    MemoryRowSource m({"G", "K", "V"});
    for (int i = 0; i < rows; ++i)
        m.addRow({i / groupSize, i, (i % 7) * 1.5});
    return m;
}

// Page header and footer read a row each, a group reprints its header, keeps
// together or not, and totals; "Página N de M" needs the count.
void defineReport(Report &r, bool keepTogether)
{
    r.pageHeader.height = 6;
    dataText(r.pageHeader, "first", "K", 0);
    Group *g = r.addGroup("g", "G");
    g->keepTogether = keepTogether;
    g->reprintHeader = true;
    g->header.height = g->footer.height = 5;
    dataText(g->header, "group", "G", 0);
    Calc *sum = g->footer.add<Calc>("sum", 0, 0, 30, 4);
    sum->calc = CalcKind::Sum;
    sum->field = "V";
    sum->resetGroup = g;
    r.detail.height = 5;
    dataText(r.detail, "k", "K", 0);
    r.summary.height = 5;
    Calc *count = r.summary.add<Calc>("count", 0, 0, 30, 4);
    count->calc = CalcKind::Count;
    count->field = "K";
    r.pageFooter.height = 6;
    dataText(r.pageFooter, "last", "K", 0);
    r.pageFooter.add<SystemVariable>("pages", 40, 0, 40, 4)->variable = SystemVariableKind::PageNofM;
}

} // namespace

TEST(RowWindow, LayoutHoldsOnePageOfRowsAndLaysOutWhatMemoryGives)
{
    const struct {
        const char *name;
        int rows, groupSize;
        bool keepTogether;
    } cases[] = {
        {"no rows", 0, 10, false},
        {"one row", 1, 10, false},
        {"groups flow across pages", 2000, 37, false},
        {"groups kept together", 2000, 37, true},
        {"one group longer than a page, kept together", 600, 400, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CountingRows forward(c.rows, c.groupSize);
        Report streamed;
        defineReport(streamed, c.keepTogether);
        streamed.source = &forward;
        const PageModel got = layoutReport(streamed, fixedTime());

        MemoryRowSource held = inMemory(c.rows, c.groupSize);
        Report reference;
        defineReport(reference, c.keepTogether);
        reference.source = &held;
        const PageModel want = layoutReport(reference, fixedTime());

        EXPECT_EQ(dumpPageModel(got), dumpPageModel(want));
        EXPECT_EQ(forward.lateReads, 0);
        EXPECT_EQ(forward.restarts, 0);
        int perPage = 0;
        for (int p = 0; p < got.pageCount(); ++p)
            perPage = std::max(perPage, int(find(got, p, "k").size()));
        // The page's rows, the one whose group may close, the one read ahead and
        // the last line a group footer would take along to the next page.
        EXPECT_LE(forward.maxHeld, perPage + 3) << "rows per page " << perPage;
    }
}

TEST(RowWindow, ASecondLayoutReadsTheRowsAgain)
{
    CountingRows forward(500, 20);
    Report r;
    defineReport(r, false);
    r.source = &forward;
    const QString first = dumpPageModel(layoutReport(r, fixedTime()));
    EXPECT_EQ(dumpPageModel(layoutReport(r, fixedTime())), first);
    EXPECT_EQ(forward.restarts, 1);
}
