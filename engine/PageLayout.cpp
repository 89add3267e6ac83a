#include "PageLayout.h"
#include "TextShaper.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <tuple>

namespace engine::layout {

int PageLayout::oldestRowInUse(const Report &report) const
{
    if (&report != &m_report)
        return INT_MAX;
    int oldest = m_open && m_lastRow >= 0 ? m_lastRow : INT_MAX;
    auto blockRows = [&oldest](const std::vector<Out> &outs) {
        for (const Out &o : outs)
            if (o.kind == Out::Content && o.block.row >= 0)
                oldest = std::min(oldest, o.block.row);
    };
    blockRows(m_buffer);
    // What may still move to the next page takes its rows along: the footer
    // there reads the last row it carries.
    for (const Trail *t : {&m_trail, &m_tail}) {
        if (!t->active)
            continue;
        blockRows(t->outs);
        if (t->lastRow >= 0)
            oldest = std::min(oldest, t->lastRow);
    }
    return oldest;
}

double PageLayout::freshCapacity() const
{
    double reprint = 0;
    for (const OpenGroup &g : m_openGroups)
        if (g.reprint)
            reprint += g.header.height;
    return std::max(kMinBody, m_footerTop - m_bodyTop - m_lastHeaderHeight - reprint);
}

void PageLayout::put(Out &&o)
{
    if (o.kind == Out::KeepStart || m_keepDepth > 0) {
        if (o.kind == Out::KeepStart) {
            if (m_keepDepth == 0)
                m_bufferHeight = 0;
            ++m_keepDepth;
        }
        const bool end = o.kind == Out::KeepEnd;
        if (o.kind == Out::Content)
            m_bufferHeight += o.block.height;
        m_buffer.push_back(std::move(o));
        if (end && --m_keepDepth == 0) {
            std::vector<Out> buffer = std::move(m_buffer);
            m_buffer.clear();
            process(buffer, 0, buffer.size());
        } else if (m_bufferHeight > freshCapacity() + kEps) {
            dissolveOutermost();
        }
        return;
    }
    handle(o);
}

// The outermost group being held cannot fit on one page, so it flows like any
// other content: what it holds so far is placed, up to the first inner group
// that is still open, and holding goes on for that one.
void PageLayout::dissolveOutermost()
{
    std::vector<Out> buffer = std::move(m_buffer);
    m_buffer.clear();
    --m_keepDepth; // its end marker, when it comes, finds nothing held and is ignored
    size_t k = 1;
    while (k < buffer.size()) {
        if (buffer[k].kind != Out::KeepStart) {
            if (buffer[k].kind != Out::KeepEnd)
                handle(buffer[k]);
            ++k;
            continue;
        }
        size_t end = k + 1;
        for (int depth = 1; end < buffer.size(); ++end) {
            if (buffer[end].kind == Out::KeepStart)
                ++depth;
            else if (buffer[end].kind == Out::KeepEnd && --depth == 0)
                break;
        }
        if (end >= buffer.size())
            break; // still open: hold it
        process(buffer, k, end + 1);
        k = end + 1;
    }
    m_bufferHeight = 0;
    for (size_t i = k; i < buffer.size(); ++i) {
        if (buffer[i].kind == Out::Content)
            m_bufferHeight += buffer[i].block.height;
        m_buffer.push_back(std::move(buffer[i]));
    }
    if (m_keepDepth > 0 && m_bufferHeight > freshCapacity() + kEps)
        dissolveOutermost();
}

void PageLayout::process(std::vector<Out> &v, size_t from, size_t to)
{
    for (size_t k = from; k < to; ++k) {
        if (v[k].kind != Out::KeepStart) {
            if (v[k].kind != Out::KeepEnd)
                handle(v[k]);
            continue;
        }
        size_t end = k + 1;
        double height = 0;
        for (int depth = 1; end < to; ++end) {
            if (v[end].kind == Out::KeepStart)
                ++depth;
            else if (v[end].kind == Out::KeepEnd && --depth == 0)
                break;
            else if (v[end].kind == Out::Content)
                height += v[end].block.height;
        }
        const double avail = m_open ? m_footerTop - m_y : freshCapacity();
        if (m_open && m_bodyContent && height > avail + kEps && height <= freshCapacity() + kEps)
            breakPage();
        process(v, k + 1, end);
        k = end;
    }
}

// Starts `t` here; its outs keep their capacity, since the tail starts again
// at every row.
void PageLayout::markHere(Trail &t) const
{
    t.outs.clear();
    const Page &page = m_model.pages.back();
    t.active = true;
    t.items = page.items.size();
    t.glyphs = page.glyphs.size();
    t.text = size_t(page.text.size());
    t.y = m_y;
    t.lastRow = m_lastRow;
}

void PageLayout::placeHere(const Block &b)
{
    if (b.row >= 0)
        m_lastRow = b.row;
    emitOnPage(b, m_y);
    m_y += b.height;
    m_bodyContent = true;
}

void PageLayout::handle(Out &o)
{
    switch (o.kind) {
    case Out::Content: {
        Block &b = o.block;
        if (b.groupHeader) {
            m_tail = {};
            if (!m_trail.active && m_open && m_bodyContent)
                markHere(m_trail);
            Out copy;
            if (m_trail.active) {
                copy.kind = Out::Content;
                copy.block = b;
            }
            const int pages = m_pageCount;
            place(std::move(b));
            if (m_pageCount != pages)
                m_trail = {};
            else if (m_trail.active)
                m_trail.outs.push_back(std::move(copy));
            break;
        }
        if ((b.detail || (b.groupFooter && m_tail.active)) && fitsHere(b)) {
            if (b.detail) {
                // the line is the tail's start, or the headers just before it are
                if (m_trail.active)
                    m_tail = std::move(m_trail);
                else if (m_bodyContent)
                    markHere(m_tail);
                else
                    m_tail.active = false;
                m_trail = {};
            }
            placeHere(b);
            if (m_tail.active)
                m_tail.outs.push_back(std::move(o));
            break;
        }
        if (b.groupFooter && m_tail.active)
            m_trail = std::move(m_tail); // on the next page, with its last line
        m_tail = {};
        place(std::move(b));
        m_trail = {};
        break;
    }
    case Out::GroupOpen:
        m_tail = {};
        if (m_trail.active) {
            Out copy;
            copy.kind = Out::GroupOpen;
            copy.block = o.block;
            copy.reprint = o.reprint;
            m_trail.outs.push_back(std::move(copy));
        }
        m_openGroups.push_back({std::move(o.block), o.reprint});
        break;
    case Out::GroupClose:
        m_trail = {};
        if (m_openGroups.empty())
            break;
        if (m_tail.active) {
            // kept so that taking the tail back reopens the group
            Out closed;
            closed.kind = Out::GroupClose;
            closed.block = std::move(m_openGroups.back().header);
            closed.reprint = m_openGroups.back().reprint;
            m_tail.outs.push_back(std::move(closed));
        }
        m_openGroups.pop_back();
        break;
    case Out::PageBreak:
        m_trail = {};
        m_tail = {};
        if (m_open && m_bodyContent)
            closePage();
        break;
    case Out::KeepStart:
    case Out::KeepEnd:
        break; // held or skipped by put() and process() before they get here
    }
}

// Ends the page because what comes next does not fit; the trail left at its
// bottom is taken off and placed again on the next page.
void PageLayout::breakPage()
{
    m_tail = {};
    if (!m_trail.active || !m_open) {
        m_trail = {};
        closePage();
        return;
    }
    Trail trail = std::move(m_trail);
    m_trail = {};
    Page &page = m_model.pages.back();
    page.items.resize(trail.items);
    page.glyphs.resize(trail.glyphs);
    page.glyphX.resize(trail.glyphs);
    page.text.truncate(qsizetype(trail.text));
    std::erase_if(m_pagePending, [&](const Pending &p) { return p.item >= int(trail.items); });
    m_y = trail.y;
    m_lastRow = trail.lastRow;
    // the groups open where the trail began
    for (auto it = trail.outs.rbegin(); it != trail.outs.rend(); ++it) {
        if (it->kind == Out::GroupOpen && !m_openGroups.empty())
            m_openGroups.pop_back();
        else if (it->kind == Out::GroupClose)
            m_openGroups.push_back({std::move(it->block), it->reprint});
    }
    closePage();
    for (Out &o : trail.outs)
        handle(o);
}

void PageLayout::ensurePage(int row)
{
    if (m_open)
        return;
    m_model.pages.emplace_back();
    ++m_pageCount;
    if (m_pageCount > 1) {
        Page &page = m_model.pages.back();
        page.items.reserve(m_lastSizes.items + 16);
        page.glyphs.reserve(m_lastSizes.glyphs + 64);
        page.glyphX.reserve(m_lastSizes.glyphs + 64);
        page.text.reserve(qsizetype(m_lastSizes.text + 64));
    }
    m_open = true;
    m_bodyContent = false;
    m_pagePending.clear();
    m_y = m_bodyTop;
    m_lastRow = row; // the footer shows the last row placed on the page
    if (row >= 0) {
        const int saved = m_report.currentRow();
        m_report.setCurrentRow(row);
        std::optional<Block> header = m_main->buildBand(m_report.pageHeader, row);
        m_report.setCurrentRow(saved);
        if (header) {
            emitOnPage(*header, m_y);
            m_y += header->height;
            m_lastHeaderHeight = header->height;
        } else {
            m_lastHeaderHeight = 0;
        }
    }
    // Group headers again on the page where their group goes on; never more
    // than half the body, so that a page always has room to advance.
    double reprint = 0;
    for (const OpenGroup &g : m_openGroups)
        if (g.reprint)
            reprint += g.header.height;
    if (reprint <= (m_footerTop - m_y) / 2) {
        for (const OpenGroup &g : m_openGroups) {
            if (!g.reprint)
                continue;
            emitOnPage(g.header, m_y);
            m_y += g.header.height;
        }
    }
    if (m_footerTop - m_y < kMinBody)
        m_y = m_footerTop - kMinBody;
}

void PageLayout::emitOnPage(const Block &b, double y)
{
    Page &page = m_model.pages.back();
    Pools pools;
    pools.glyphs.swap(page.glyphs);
    pools.glyphX.swap(page.glyphX);
    pools.text.swap(page.text);
    const int base = int(page.items.size());
    for (const Primitive &p : b.items)
        copyPrimitive(p, b.pools, page.items, pools, y);
    page.glyphs.swap(pools.glyphs);
    page.glyphX.swap(pools.glyphX);
    page.text.swap(pools.text);
    for (const Pending &p : b.pending)
        m_pagePending.push_back({p.item + base, p.variable});
}

double PageLayout::findCut(const Block &b, double avail) const
{
    const double capacity = freshCapacity();
    double cut = avail;
    bool moved = true;
    while (moved && cut > kEps) {
        moved = false;
        for (auto [a0, a1] : b.atoms) {
            if (a1 - a0 > capacity)
                continue; // taller than a page: may be cut anywhere
            if (a0 < cut - kEps && a1 > cut + kEps) {
                cut = a0;
                moved = true;
            }
        }
    }
    return cut;
}

// Nothing of the block prints above this: a cut there leaves only space.
static double firstItemTop(const Block &b)
{
    double top = b.height;
    for (const Primitive &p : b.items)
        top = std::min(top, itemTop(p));
    return top;
}

void PageLayout::split(const Block &b, double cut, Block &top, Block &rest)
{
    std::vector<int> pendingOf(b.items.size(), -1);
    for (size_t k = 0; k < b.pending.size(); ++k)
        pendingOf[size_t(b.pending[k].item)] = int(k);
    std::vector<double> rowTop(b.items.size(), -1);
    for (auto [i, t] : b.reprintTops)
        rowTop[size_t(i)] = t;
    auto copyTo = [&](size_t i, Block &dst, double dy) {
        copyPrimitive(b.items[i], b.pools, dst.items, dst.pools, dy);
        dst.flags.push_back(b.flags[i]);
        if (pendingOf[i] >= 0)
            dst.pending.push_back({int(dst.items.size()) - 1, b.pending[size_t(pendingOf[i])].variable});
        if (rowTop[i] >= 0)
            dst.reprintTops.emplace_back(int(dst.items.size()) - 1, std::max(0.0, rowTop[i] + dy));
    };
    for (size_t i = 0; i < b.items.size(); ++i) {
        const Primitive &p = b.items[i];
        const quint8 f = b.flags[i];
        const double y0 = itemTop(p), y1 = itemBottom(p);
        const bool downwards = p.box.top() <= p.box.bottom();
        if ((f & Clip) && y0 < cut - kEps && y1 > cut + kEps) {
            // a rule or fill that crosses the cut goes on on the next page
            copyTo(i, top, 0);
            QRectF &t = top.items.back().box;
            downwards ? t.setBottom(cut) : t.setTop(cut);
            copyTo(i, rest, -cut);
            QRectF &r = rest.items.back().box;
            downwards ? r.setTop(0) : r.setBottom(0);
            continue;
        }
        if (y0 < cut - kEps || (y1 <= cut + kEps && y0 < cut + kEps && y1 > y0)) {
            copyTo(i, top, 0);
            if ((f & Reprint) && rowTop[i] >= 0 && rowTop[i] < cut && b.height > cut + kEps) {
                // again on the continuation, as far from its top as from its row's
                copyTo(i, rest, -rowTop[i]);
                rest.reprintTops.back().second = 0;
            }
        } else {
            copyTo(i, rest, -cut);
        }
    }
    top.height = cut;
    top.row = b.row;
    rest.height = std::max(0.0, b.height - cut);
    rest.row = b.row;
    for (auto [a0, a1] : b.atoms)
        if (a1 > cut + kEps)
            rest.atoms.emplace_back(std::max(0.0, a0 - cut), a1 - cut);
}

void PageLayout::place(Block b)
{
    if (b.isEmpty())
        return;
    for (;;) {
        ensurePage(b.row);
        const double avail = m_footerTop - m_y;
        if (b.row >= 0)
            m_lastRow = b.row;
        if (b.height <= avail + kEps) {
            emitOnPage(b, m_y);
            m_y += b.height;
            m_bodyContent = true;
            return;
        }
        if (b.keepWhole && m_bodyContent && b.height <= freshCapacity() + kEps) {
            breakPage();
            continue;
        }
        double cut = findCut(b, avail);
        if (cut <= kEps || (m_bodyContent && cut <= firstItemTop(b) + kEps)) {
            if (m_bodyContent) {
                breakPage();
                continue;
            }
            cut = avail; // nothing fits even on a fresh page: cut where the page ends
        }
        Block top, rest;
        split(b, cut, top, rest);
        emitOnPage(top, m_y);
        m_y += top.height;
        m_bodyContent = true;
        m_trail = {};
        closePage();
        b = std::move(rest);
        if (b.items.empty() && b.height <= kEps)
            return;
    }
}

// The page is complete: its page number is known now, its page count at the
// end. A streamed page leaves memory here.
void PageLayout::handOver()
{
    Page &page = m_model.pages.back();
    std::vector<int> countItems;
    for (const Pending &pd : m_pagePending) {
        if (pd.item < 0)
            continue;
        if (pd.variable == SystemVariableKind::PageNofM)
            countItems.push_back(pd.item);
        else
            fillPageNumber(page, page.items[size_t(pd.item)], pd.variable, m_pageCount, 0);
    }
    std::sort(countItems.begin(), countItems.end());
    m_pagePending.clear();
    m_open = false;
    m_lastSizes = {page.items.size(), page.glyphs.size(), size_t(page.text.size())};
    if (!m_consumer) {
        m_allPending.push_back(std::move(countItems));
        return;
    }
    updateFaces();
    Page done = std::move(page);
    m_model.pages.clear();
    m_consumer->page(m_model, std::move(done), m_pageCount, countItems);
}

void PageLayout::closePage()
{
    m_tail = {};
    if (!m_open)
        return;
    Page &page = m_model.pages.back();
    const int row = m_lastRow;
    if (row >= 0) {
        const int saved = m_report.currentRow();
        m_report.setCurrentRow(row);
        std::optional<Block> footer = m_main->buildBand(m_report.pageFooter, row);
        m_report.setCurrentRow(saved);
        if (footer)
            emitOnPage(*footer, m_footerTop);
    }
    finishPage(page, m_pagePending);
    handOver();
    if (m_options.progress && !m_options.progress(m_pageCount))
        throw LayoutCancelled();
}

namespace {

struct RuleKey {
    qint64 x;
    float weight;
    QRgb color;
    double top;
    int index;
    bool sameKind(const RuleKey &o) const { return x == o.x && weight == o.weight && color == o.color; }
    bool operator<(const RuleKey &o) const
    {
        return std::tie(x, weight, color, top, index) < std::tie(o.x, o.weight, o.color, o.top, o.index);
    }
};

// In the order of a plain sort. Rules come row by row, so those of one
// column (x, weight and colour) mostly come top-down already: gathered by
// column in drawing order, a column is sorted only when it is not.
void sortRules(std::vector<RuleKey> &keys)
{
    constexpr size_t kManyColumns = 48; // beyond this the plain sort is cheaper
    std::vector<std::vector<RuleKey>> columns;
    size_t next = 0;
    for (const RuleKey &key : keys) {
        size_t c = next;
        if (c >= columns.size() || !columns[c].front().sameKind(key)) {
            c = 0;
            while (c < columns.size() && !columns[c].front().sameKind(key))
                ++c;
            if (c == columns.size()) {
                if (columns.size() == kManyColumns) {
                    std::sort(keys.begin(), keys.end());
                    return;
                }
                columns.emplace_back();
            }
        }
        columns[c].push_back(key);
        next = c + 1;
    }
    std::sort(columns.begin(), columns.end(),
              [](const std::vector<RuleKey> &a, const std::vector<RuleKey> &b) { return a.front() < b.front(); });
    size_t n = 0;
    for (std::vector<RuleKey> &column : columns) {
        if (!std::is_sorted(column.begin(), column.end()))
            std::sort(column.begin(), column.end());
        for (const RuleKey &key : column)
            keys[n++] = key;
    }
}

} // namespace

// Vertical rules that continue from one row to the next become one line.
void PageLayout::finishPage(Page &page, std::vector<Pending> &pending)
{
    std::vector<int> vertical;
    for (size_t i = 0; i < page.items.size(); ++i) {
        const Primitive &p = page.items[i];
        if (p.kind == PrimitiveKind::Line && std::abs(p.box.left() - p.box.right()) < kEps)
            vertical.push_back(int(i));
    }
    if (vertical.size() < 2)
        return;
    std::vector<RuleKey> keys;
    keys.reserve(vertical.size());
    for (int i : vertical) {
        const Primitive &p = page.items[size_t(i)];
        keys.push_back({qint64(std::llround(p.box.left() * 1000)), p.weight, p.color, itemTop(p), i});
    }
    sortRules(keys);
    for (size_t k = 0; k < keys.size(); ++k)
        vertical[k] = keys[k].index;
    std::vector<char> removed(page.items.size(), 0);
    for (size_t k = 0; k < vertical.size();) {
        Primitive &first = page.items[size_t(vertical[k])];
        double y0 = itemTop(first), y1 = itemBottom(first);
        int keep = vertical[k];
        size_t m = k + 1;
        for (; m < vertical.size(); ++m) {
            const Primitive &q = page.items[size_t(vertical[m])];
            if (std::abs(q.box.left() - first.box.left()) > kEps || q.weight != first.weight || q.color != first.color
                || itemTop(q) > y1 + 0.01)
                break;
            y1 = std::max(y1, itemBottom(q));
            keep = std::min(keep, vertical[m]);
            removed[size_t(vertical[m])] = 1;
        }
        removed[size_t(vertical[k])] = 1;
        removed[size_t(keep)] = 0;
        Primitive merged = first;
        merged.box = QRectF(QPointF(first.box.left(), y0), QPointF(first.box.left(), y1));
        merged.element = page.items[size_t(keep)].element;
        page.items[size_t(keep)] = merged;
        k = m;
    }
    std::vector<int> remap(page.items.size(), -1);
    size_t w = 0;
    for (size_t i = 0; i < page.items.size(); ++i) {
        if (removed[i])
            continue;
        remap[i] = int(w);
        page.items[w++] = page.items[i];
    }
    page.items.resize(w);
    for (Pending &p : pending)
        p.item = remap[size_t(p.item)];
}

void PageLayout::resolvePending()
{
    const int count = int(m_model.pages.size());
    for (int n = 0; n < count; ++n)
        for (int item : m_allPending[size_t(n)])
            fillPageNumber(m_model.pages[size_t(n)], m_model.pages[size_t(n)].items[size_t(item)],
                           SystemVariableKind::PageNofM, n + 1, count);
}

void PageLayout::updateFaces()
{
    auto &shaper = TextShaper::instance();
    for (int f = int(m_model.faces.size()); f < shaper.faceCount(); ++f)
        m_model.faces.push_back({shaper.faceFamily(f), shaper.faceBold(f), shaper.faceItalic(f), shaper.faceFile(f)});
}

void PageLayout::layOut()
{
    m_main = std::make_unique<Generator>(*this, m_report, m_report.page.marginLeft, *this);
    if (m_report.beforePrint)
        m_report.beforePrint();
    m_main->run();
    closePage();
    if (m_pageCount == 0) {
        // No data: one blank page.
        m_model.pages.emplace_back();
        m_pageCount = 1;
        m_open = true;
        handOver();
        if (m_options.progress && !m_options.progress(1))
            throw LayoutCancelled();
    }
}

PageModel PageLayout::run()
{
    layOut();
    resolvePending();
    updateFaces();
    return std::move(m_model);
}

int PageLayout::run(PageConsumer &consumer)
{
    m_consumer = &consumer;
    layOut();
    updateFaces();
    consumer.finish(m_model, m_pageCount);
    return m_pageCount;
}

} // namespace engine::layout
