/*
 * Turns a report and its rows into a stream of laid-out blocks, with positions in millimetres.
 * run() walks the rows, opens and closes groups, keeps the running totals and sends each band on
 * as it is built. A band is laid out in two passes: measure() settles tops and heights, then
 * buildElement() adds the drawing items, since some elements need the final height of their
 * parent. Regions go through the same container layout again, while sub-reports run a generator of
 * their own into a collecting sink. Texts are read at the report's current row, so that row must
 * be set before a band is built.
 */
#include "BandLayout.h"
#include "FitText.h"
#include "Format.h"
#include "TextShaper.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine::layout {

namespace {

// Greedy word wrap; a word wider than the line breaks between characters.
QStringList wrapParagraph(TextShaper &shaper, int face, double sizeMm, const QString &para, double width)
{
    QStringList lines;
    // Words are measured in ems, so dividing the width by the font size once saves scaling each of
    // them.
    const double widthEm = width / sizeMm;
    if (shaper.widthEm(face, para) <= widthEm + kEps) {
        lines << para;
        return lines;
    }
    const double spaceW = shaper.widthEm(face, u" ");
    QString line;
    double lineW = 0;
    // Two blanks in a row give an empty word: inside a line it keeps its space, at the start of a
    // line it leaves nothing.
    for (QString word : para.split(u' ')) {
        double ww = shaper.widthEm(face, word);
        // With 10 em of room, a space of 0.5 and words of 6, 3 and 4, the first two need 9.5 and
        // share a line; the third would need 14 and starts the next.
        const double need = line.isEmpty() ? ww : lineW + spaceW + ww;
        if (need <= widthEm + kEps) {
            if (!line.isEmpty()) {
                line += u' ';
                lineW += spaceW;
            }
            line += word;
            lineW += ww;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        // Each round takes at least one character, even one wider than the line, so the loop ends.
        // What is left of the word opens the next line, and later words may still join it.
        while (ww > widthEm + kEps && word.size() > 1) {
            int n = 1;
            double w = shaper.widthEm(face, QStringView(word).left(1));
            while (n < word.size()) {
                const double cw = shaper.widthEm(face, QStringView(word).mid(n, 1));
                if (w + cw > widthEm + kEps)
                    break;
                w += cw;
                ++n;
            }
            lines << word.left(n);
            word = word.mid(n);
            ww = shaper.widthEm(face, word);
        }
        line = word;
        lineW = ww;
    }
    // At least one line comes back, whatever the text, so an empty paragraph still takes up a
    // line's height.
    lines << line;
    return lines;
}

} // namespace

// Regions are searched to any depth. Sub-reports are passed over because their own generator
// collects and totals their calcs.
void Generator::collectCalcs(const ElementContainer &c)
{
    for (const auto &e : c.elements()) {
        if (e->kind() == ElementKind::Calc)
            m_calcs.push_back(static_cast<Calc *>(e.get()));
        else if (e->kind() == ElementKind::Region)
            collectCalcs(static_cast<const Region &>(*e));
    }
}

void Generator::run()
{
    Report &r = m_report;
    // Calcs must be known before the first row is read, or they would miss it. The page bands are
    // searched too, although the row loop prints neither.
    for (Band *b : {&r.title, &r.pageHeader, &r.detail, &r.summary, &r.pageFooter})
        collectCalcs(*b);
    for (const auto &g : r.groups()) {
        collectCalcs(g->header);
        collectCalcs(g->footer);
    }
    for (Calc *c : m_calcs)
        m_acc.insert(c, {});

    RowSource *const source = r.source;
    if (source)
        source->rewind();
    if (!source || !source->fetch(0))
        return; // no data: a child prints nothing, the main report one blank page

    const auto &groups = r.groups();
    const int ng = int(groups.size());
    std::vector<int> breakIndex(ng);
    // A negative index, for a field the source lacks, makes the group's value null on each row: it
    // opens on the first row and afterwards breaks only together with a group outside it.
    for (int g = 0; g < ng; ++g)
        breakIndex[g] = r.source->fieldIndex(groups[g]->breakField);
    std::vector<QVariant> last(ng);
    std::vector<bool> keepOpen(ng, false);

    r.setCurrentRow(0);
    // No row has been added up yet, so a calc in the title reads zero.
    emitBand(r.title, 0);

    // Closes from the innermost group outwards, so groups nest properly in the output. With three
    // groups and from = 1, group 2 closes, then group 1, and group 0 stays open. The keep mark
    // ends after the footer, which holds the footer together with its group.
    auto closeGroups = [&](int from, int row) {
        for (int g = ng - 1; g >= from; --g) {
            emitBand(groups[g]->footer, row, Role::GroupFooter);
            send(Out::GroupClose);
            if (keepOpen[g]) {
                send(Out::KeepEnd);
                keepOpen[g] = false;
            }
        }
    };

    int rows = 0;
    // The number of rows is not known beforehand; the loop ends when a fetch fails, and rows then
    // holds the count.
    for (int row = 0;; ++row) {
        if (row > 0) {
            // Rows are read as they are printed: what came before the page
            // being laid out (and the row whose group may close) goes.
            source->release(std::min(row - 1, m_context.oldestRowInUse(r)));
            if (!source->fetch(row))
                break;
        }
        rows = row + 1;
        // The outermost group whose value changed, or ng for none. If the values go from (A, 1, x)
        // to (A, 2, x), level is 1, and group 2 closes and reopens as well although its x is the
        // same. The first row opens all groups.
        int level = ng;
        std::vector<QVariant> now(ng);
        for (int g = 0; g < ng; ++g) {
            now[g] = breakIndex[g] >= 0 ? source->value(row, breakIndex[g]) : QVariant();
            if (level == ng && (row == 0 || now[g] != last[g]))
                level = g;
        }
        if (row > 0 && level < ng) {
            // Footers belong to the group that ends, so they print with its last row current and
            // before the totals are reset below.
            r.setCurrentRow(row - 1);
            closeGroups(level, row - 1);
        }
        r.setCurrentRow(row);
        for (int g = level; g < ng; ++g) {
            Group &group = *groups[g];
            // Reset on opening rather than on closing, so the footer just printed still saw the
            // full total. Calcs tied to no group run on to the summary.
            for (Calc *c : m_calcs)
                if (c->resetGroup == &group)
                    m_acc[c] = {};
            // The break goes out before the keep mark, so it falls outside the run that is to stay
            // together. The first group needs none.
            if (group.newPage && row > 0)
                send(Out::PageBreak);
            if (group.keepTogether) {
                send(Out::KeepStart);
                keepOpen[g] = true;
            }
            // Runs with the new row current and before the header is built, so what it changes can
            // still show in that header.
            if (group.beforeGenerate)
                group.beforeGenerate();
            std::optional<Block> header = buildBand(group.header, row);
            Block copy;
            if (header) {
                header->groupHeader = true;
                // The copy has to be taken before the header is moved into the sink.
                if (group.reprintHeader)
                    copy = *header;
                send(Out::Content, std::move(*header));
            }
            // Sent even when the header is hidden or empty, so that each GroupClose has its
            // GroupOpen; the copy is then an empty block.
            send(Out::GroupOpen, std::move(copy), group.reprintHeader);
        }
        last = std::move(now);

        // Totals are brought up to date before the detail band, so a calc there includes its own
        // row, while the group headers above were built without it. Count takes each row and Sum
        // skips nulls: 5, null and 7 give a count of 3 and a sum of 12.
        for (Calc *c : m_calcs) {
            Acc &a = m_acc[c];
            ++a.count;
            if (c->calc == CalcKind::Sum) {
                const QVariant v = fieldValue(*c, c->field, row);
                if (!v.isNull())
                    a.sum += v.toDouble();
            }
        }
        emitBand(r.detail, row, Role::Detail);
    }
    // The failed fetch was for the row after the last, so the closing footers and the summary
    // print with the last good row current.
    r.setCurrentRow(rows - 1);
    closeGroups(0, rows - 1);
    emitBand(r.summary, rows - 1);
}

std::optional<Block> Generator::buildBand(Band &band, int row)
{
    // Called even for a hidden band, so the handler can turn the band on or off for this row.
    if (band.beforePrint)
        band.beforePrint();
    if (!band.visible)
        return std::nullopt;
    Block b;
    b.row = row;
    const size_t n = band.elements().size();
    // The reserves are estimates to save reallocations; a band with more items or longer texts
    // simply grows past them.
    b.items.reserve(n + 4);
    b.flags.reserve(n + 4);
    b.atoms.reserve(n + 4);
    b.pools.glyphs.reserve(n * 12);
    b.pools.glyphX.reserve(n * 12);
    b.pools.text.reserve(qsizetype(n * 12));
    const double h = layoutContainer(band, m_originX, band.height, band.canGrow, b);
    b.height = h;
    // A band of fixed height stays in one piece; one that can grow may be cut between its atoms.
    b.keepWhole = !band.canGrow;
    if (b.isEmpty())
        return std::nullopt;
    return b;
}

// Takes no row: fields are read at the report's current row, which run() sets before it emits a
// band.
QString Generator::textOf(const Element &e) const
{
    switch (e.kind()) {
    case ElementKind::Label:
        return static_cast<const Label &>(e).caption;
    case ElementKind::DataText: {
        const auto &t = static_cast<const DataText &>(e);
        return formatValue(const_cast<Generator *>(this)->fieldValue(t, t.field, m_report.currentRow()), t.displayFormat,
                           t.blankWhenZero);
    }
    case ElementKind::Memo: {
        const auto &m = static_cast<const Memo &>(e);
        return m.field.isEmpty()
                   ? m.text
                   : formatValue(const_cast<Generator *>(this)->fieldValue(m, m.field, m_report.currentRow()), QString(),
                                 false);
    }
    case ElementKind::Calc: {
        const auto &c = static_cast<const Calc &>(e);
        // A calc without an entry reads as a zero count and sum.
        const Acc a = m_acc.value(&c);
        const double v = c.calc == CalcKind::Count ? double(a.count) : a.sum;
        if (c.blankWhenZero && v == 0)
            return {};
        return formatNumber(v, c.displayFormat);
    }
    case ElementKind::SystemVariable: {
        const auto &s = static_cast<const SystemVariable &>(e);
        if (s.variable == SystemVariableKind::PrintDate)
            return formatDateTime(m_context.printTime(),
                                  s.displayFormat.isEmpty() ? QStringLiteral("dd/mm/yyyy") : s.displayFormat);
        if (s.variable == SystemVariableKind::PrintDateTime)
            return formatDateTime(m_context.printTime(), s.displayFormat.isEmpty()
                                                            ? QStringLiteral("dd/mm/yyyy hh:nn:ss")
                                                            : s.displayFormat);
        // Page numbers have no text at this point; buildSystemVariable() leaves a pending entry
        // for them instead.
        return {};
    }
    case ElementKind::Image:
    case ElementKind::Shape:
    case ElementKind::Line:
    case ElementKind::Region:
    case ElementKind::SubReport:
        return {};
    }
    return {};
}

// Returns the number of lines the text takes, counting empty ones, or 0 for an empty text.
// autoSize wins over wordWrap. A wrapped text is not stopped at the bottom of its box; making room
// for it is up to measure().
int Generator::addText(Block &b, const Element &e, const Font &font, const QString &text, QRectF box, Align align,
                        bool autoSize, bool wordWrap, quint8 flags, bool clipValue)
{
    auto &shaper = TextShaper::instance();
    const int face = shaper.faceFor(font);
    const double sizeMm = font.pointSize * kMmPerPoint;
    const double lineH = shaper.lineHeight(face) * sizeMm;
    const int element = elementIndex(e);

    auto emitLine = [&](const QString &s, QRectF lineBox) {
        Primitive p;
        p.kind = PrimitiveKind::Text;
        p.align = align;
        p.face = quint16(face);
        p.fontSize = float(font.pointSize);
        p.color = font.color.rgba();
        p.element = element;
        p.box = lineBox;
        // Glyphs and characters of the whole block share pools, and an item keeps its start and
        // length in them. The starts must be noted before shape() appends.
        p.glyphStart = qint32(b.pools.glyphs.size());
        p.textStart = qint32(b.pools.text.size());
        double w = shaper.shape(face, font.pointSize, s, b.pools.glyphs, b.pools.glyphX);
        if (clipValue && w > lineBox.width() + kEps) {
            const double size = fittingPointSize(font.pointSize, w, lineBox.width());
            if (size < font.pointSize) {
                // The glyphs of the first, too wide attempt are cut off the pools before shaping
                // again, or they would count as part of this item.
                b.pools.glyphs.resize(size_t(p.glyphStart));
                b.pools.glyphX.resize(size_t(p.glyphStart));
                w = shaper.shape(face, size, s, b.pools.glyphs, b.pools.glyphX);
                p.fontSize = float(size);
                // A shrunk text carries its set point size in weight, the field in which
                // rectangles and lines keep their stroke width.
                p.weight = float(font.pointSize);
            }
        }
        p.glyphCount = qint32(b.pools.glyphs.size()) - p.glyphStart;
        b.pools.text += s;
        p.textLength = qint32(s.size());
        double x = lineBox.left();
        if (align == Align::Right)
            x = lineBox.right() - w;
        else if (align == Align::Center)
            x = lineBox.left() + (lineBox.width() - w) / 2;
        p.originX = float(x);
        // The ascent is taken at the set size even if the text was shrunk, so it keeps the
        // baseline of its neighbours in the same font.
        p.baseline = float(lineBox.top() + shaper.ascent(face) * sizeMm);
        p.clipped = clipValue && w > lineBox.width() + kEps;
        b.items.push_back(p);
        b.flags.push_back(flags);
    };

    if (text.isEmpty())
        return 0;
    // The box shrinks or widens around the edge the text is aligned to. A box from 10 to 50 with a
    // text 20 wide becomes 30 to 50 for right, 20 to 40 for centre and 10 to 30 for left.
    if (autoSize) {
        const double w = shaper.widthEm(face, text) * sizeMm;
        if (align == Align::Right)
            box.setLeft(box.right() - w);
        else if (align == Align::Center)
            box = QRectF(box.center().x() - w / 2, box.top(), w, box.height());
        else
            box.setWidth(w);
        emitLine(text, box);
        return 1;
    }
    // Without wrapping, the text ends at its first line break.
    if (!wordWrap) {
        QString first = text;
        const int nl = first.indexOf(u'\n');
        if (nl >= 0)
            first = first.left(nl);
        first.remove(u'\r');
        emitLine(first, box);
        return 1;
    }
    const QStringList lines = text.contains(u'\n') ? text.split(u'\n') : QStringList{text};
    double y = box.top();
    int count = 0;
    for (const QString &raw : lines) {
        QString para = raw;
        para.remove(u'\r');
        for (const QString &l : wrapParagraph(shaper, face, sizeMm, para, box.width())) {
            // An empty line adds no item but still moves y down and is counted.
            if (!l.isEmpty())
                emitLine(l, QRectF(box.left(), y, box.width(), lineH));
            y += lineH;
            ++count;
        }
    }
    return count;
}

// Settles the top and height of one visible element, first measuring the sibling it is placed
// below, so the order of elements in the container does not matter.
void Generator::measure(std::vector<Placed> &placed, size_t i, double originX)
{
    Placed &pl = placed[i];
    // Busy stops elements that are placed below each other in a circle, which would otherwise
    // recurse without end.
    if (pl.done || pl.busy)
        return;
    pl.busy = true;
    const Element &e = *pl.element;
    double top = sane(e.top, -kMaxSize, kMaxSize);
    // Hidden siblings were left out of placed, so the search further down would not find them.
    if (e.placedBelow && !e.placedBelow->visible) {
        // a hidden sibling counts as nothing high at its own top
        top = sane(e.placedBelow->top, -kMaxSize, kMaxSize) + sane(e.top, -kMaxSize, kMaxSize)
              - sane(e.placedBelow->bottom(), -kMaxSize, kMaxSize);
    } else if (e.placedBelow) {
        // The designed gap is kept below the sibling's real bottom. If the sibling was designed
        // from 10 to 15 and this element at 18, the gap is 3; when the sibling grows to a height
        // of 12, this top becomes 10 + 12 + 3 = 25. Had the sibling been hidden, it would be 13.
        for (size_t j = 0; j < placed.size(); ++j) {
            if (placed[j].element != e.placedBelow || j == i)
                continue;
            measure(placed, j, originX);
            const Placed &s = placed[j];
            const double gap = sane(e.top, -kMaxSize, kMaxSize) - sane(e.placedBelow->bottom(), -kMaxSize, kMaxSize);
            top = (s.element->visible ? s.top + s.height : sane(s.element->top, -kMaxSize, kMaxSize)) + gap;
            break;
        }
        if (!std::isfinite(top))
            top = e.top;
    }
    pl.top = top;
    pl.height = sane(e.height, 0, kMaxSize);

    auto &shaper = TextShaper::instance();
    switch (e.kind()) {
    case ElementKind::Memo: {
        const auto &m = static_cast<const Memo &>(e);
        QString text = textOf(m);
        // Blank lines are dropped before wrapping, so they add no height: a text of "a", two blank
        // lines and "b" takes two lines instead of four.
        if (!m.keepEmptyLines && !text.contains(u'\n')) {
            if (text.trimmed().isEmpty())
                text.clear();
        } else if (!m.keepEmptyLines) {
            QStringList kept;
            for (const QString &l : text.split(u'\n'))
                if (!l.trimmed().isEmpty())
                    kept << l;
            text = kept.join(u'\n');
        }
        Block &c = pl.content;
        // The memo is laid out here because its height depends on its lines. It is placed at top 0
        // but with its final x, so buildElement() has only to move it down.
        const int lines = addText(c, m, m.font, text, QRectF(originX + sane(m.left, -kMaxSize, kMaxSize), 0, sane(m.width, 0, kMaxSize), pl.height), m.alignment,
                                  false, m.wordWrap, Atom);
        const int face = shaper.faceFor(m.font);
        const double lineH = shaper.lineHeight(face) * m.font.pointSize * kMmPerPoint;
        const double contentH = lines * lineH;
        if (m.stretch)
            pl.height = std::max(pl.height, contentH);
        c.height = pl.height;
        // One atom over all the lines keeps a page end from falling between them.
        if (m.overflow == MemoOverflow::KeepWhole)
            c.atoms.emplace_back(0, contentH);
        break;
    }
    case ElementKind::Label:
    case ElementKind::DataText: {
        const bool wrap = e.kind() == ElementKind::Label ? static_cast<const Label &>(e).wordWrap
                                                         : static_cast<const DataText &>(e).wordWrap;
        if (wrap) {
            const Font &font = e.kind() == ElementKind::Label ? static_cast<const Label &>(e).font
                                                              : static_cast<const DataText &>(e).font;
            const int face = shaper.faceFor(font);
            const double sizeMm = font.pointSize * kMmPerPoint;
            int lines = 0;
            // Counted with the same wrapping that addText() uses, so the height fits what will be
            // drawn. An empty text counts as one line here.
            const QString text = textOf(e);
            if (!text.contains(u'\n'))
                lines = int(wrapParagraph(shaper, face, sizeMm, text, e.width).size());
            else
                for (const QString &para : text.split(u'\n'))
                    lines += int(wrapParagraph(shaper, face, sizeMm, para, e.width).size());
            pl.height = std::max(pl.height, lines * shaper.lineHeight(face) * sizeMm);
        }
        break;
    }
    case ElementKind::Region: {
        const auto &r = static_cast<const Region &>(e);
        Block inner;
        // The inner block starts at top 0 again, while x already includes the region's left; only
        // the vertical shift is left for later.
        const double h = layoutContainer(r, originX + r.left, pl.height, r.stretch, inner);
        pl.height = h;
        inner.height = h;
        // A region of fixed height is kept in one piece in any case; a stretching one only on
        // request, and is otherwise cut between its inner atoms.
        if (!r.stretch || r.keepTogether)
            inner.atoms.emplace_back(0, h);
        pl.content = std::move(inner);
        break;
    }
    case ElementKind::SubReport: {
        auto &s = const_cast<SubReport &>(static_cast<const SubReport &>(e));
        CollectSink collect;
        Generator child(m_context, s.report(), originX + s.left, collect);
        // Must come before run(), which rewinds the child's source, so the handler can prepare the
        // data for the parent's current row.
        if (s.report().beforePrint)
            s.report().beforePrint();
        child.run();
        pl.height = collect.result.height;
        pl.content = std::move(collect.result);
        // Keeping together is dropped for a sub-report taller than a page, since no page could
        // hold it whole.
        if (s.keepTogether && pl.height <= m_context.pageCapacity())
            pl.content.atoms.emplace_back(0, pl.height);
        break;
    }
    case ElementKind::Image:
    case ElementKind::Shape:
    case ElementKind::Line:
    case ElementKind::Calc:
    case ElementKind::SystemVariable:
        break; // their design height is their height
    }
    pl.busy = false;
    pl.done = true;
}

void Generator::buildElement(Placed &pl, double originX, double finalHeight, bool parentGrew, Block &out)
{
    const Element &e = *pl.element;
    // Stretching with the parent keeps the design height (within the parent)
    // until the parent grows; then the element reaches the parent's bottom.
    const double toBottom = std::max(0.0, finalHeight - pl.top);
    Cell cell;
    cell.x = originX + sane(e.left, -kMaxSize, kMaxSize);
    cell.y = pl.top;
    cell.w = sane(e.width, 0, kMaxSize);
    // In a parent of 30 that grew to 50, an element at top 5 with height 20 becomes 45 high. Had
    // the parent not grown, it would stay 20, while one at top 15 would be cut to the 15 that
    // remain.
    cell.h = !e.stretchWithParent ? pl.height : parentGrew ? toBottom : std::min(pl.height, toBottom);
    cell.element = elementIndex(e);
    cell.reprint = e.reprintOnOverflow ? Reprint : 0;
    const size_t before = out.items.size();
    switch (e.kind()) {
    case ElementKind::Label: {
        const auto &l = static_cast<const Label &>(e);
        addBackground(out, cell, l.background);
        // The last argument leaves an overlong caption at its full size, neither shrunk nor marked
        // as clipped.
        addText(out, l, l.font, l.caption, cell.box(), l.alignment, l.autoSize, l.wordWrap, Atom | cell.reprint,
                false);
        break;
    }
    case ElementKind::DataText: {
        const auto &t = static_cast<const DataText &>(e);
        addBackground(out, cell, t.background);
        addText(out, t, t.font, textOf(t), cell.box(), t.alignment, t.autoSize, t.wordWrap, Atom | cell.reprint);
        break;
    }
    case ElementKind::Calc: {
        const auto &t = static_cast<const Calc &>(e);
        addText(out, t, t.font, textOf(t), cell.box(), t.alignment, t.autoSize, false, Atom | cell.reprint);
        break;
    }
    case ElementKind::SystemVariable:
        buildSystemVariable(static_cast<const SystemVariable &>(e), cell, out);
        break;
    case ElementKind::Shape:
        buildShape(static_cast<const Shape &>(e), cell, out);
        break;
    case ElementKind::Line:
        buildLine(static_cast<const Line &>(e), cell, out);
        break;
    case ElementKind::Image:
        buildImage(static_cast<const Image &>(e), cell, out);
        break;
    case ElementKind::Region:
        buildRegion(static_cast<const Region &>(e), pl.content, cell, out);
        break;
    case ElementKind::Memo:
        appendContent(out, pl.content, cell.y, true);
        break;
    case ElementKind::SubReport:
        appendContent(out, pl.content, cell.y, false);
        break;
    }
    // Starts at before, so that items of earlier elements are not listed again.
    if (cell.reprint)
        for (size_t i = before; i < out.items.size(); ++i)
            if (out.flags[i] & Reprint)
                out.reprintTops.emplace_back(int(i), 0.0);
}

// A text's fill sits under its glyphs and moves with them.
void Generator::addBackground(Block &out, const Cell &cell, const QColor &background)
{
    // An invalid colour stands for no fill and adds no item.
    if (!background.isValid())
        return;
    Primitive p;
    p.kind = PrimitiveKind::Rect;
    p.box = cell.box();
    p.fill = background.rgba();
    p.element = cell.element;
    out.items.push_back(p);
    out.flags.push_back(Atom | Clip | cell.reprint);
}

void Generator::buildSystemVariable(const SystemVariable &s, const Cell &cell, Block &out)
{
    if (s.variable != SystemVariableKind::PageNumber && s.variable != SystemVariableKind::PageNofM) {
        addText(out, s, s.font, textOf(s), cell.box(), s.alignment, s.autoSize, false, Atom | cell.reprint);
        return;
    }
    // Filled in once the page count is known.
    auto &shaper = TextShaper::instance();
    Primitive p;
    p.kind = PrimitiveKind::Text;
    p.align = s.alignment;
    p.face = quint16(shaper.faceFor(s.font));
    p.fontSize = float(s.font.pointSize);
    p.color = s.font.color.rgba();
    p.element = cell.element;
    p.box = cell.box();
    p.originX = float(cell.x);
    p.baseline = float(cell.y + shaper.ascent(p.face) * s.font.pointSize * kMmPerPoint);
    // The index is taken before the push, so it names the item added next. That item has a box,
    // font and alignment but no glyphs, and its x is the left edge because the width is still
    // unknown.
    out.pending.push_back({int(out.items.size()), s.variable});
    out.items.push_back(p);
    out.flags.push_back(Atom | cell.reprint);
}

void Generator::buildShape(const Shape &s, const Cell &cell, Block &out)
{
    Primitive p;
    p.kind = PrimitiveKind::Rect;
    p.box = cell.box();
    // A missing fill becomes 0, which is fully transparent.
    p.fill = s.fill.isValid() ? s.fill.rgba() : 0;
    p.border = s.border;
    p.color = s.borderColor.rgba();
    p.weight = float(s.borderWeight);
    p.element = cell.element;
    out.items.push_back(p);
    // A box cut across two pages prints as a sliver and a heavy double
    // rule: it moves whole unless it is taller than a page.
    out.flags.push_back(Atom | Clip | cell.reprint);
}

void Generator::buildLine(const Line &l, const Cell &cell, Block &out)
{
    Primitive p;
    p.kind = PrimitiveKind::Line;
    p.color = l.color.rgba();
    p.weight = float(l.weight);
    p.element = cell.element;
    // A line is a box without thickness on one edge of its cell, so it follows a cell that
    // stretches: a vertical one gets longer, and one on the bottom edge moves down.
    if (l.orientation == LineOrientation::Vertical) {
        const double lx = l.edge == LineEdge::Right ? cell.x + cell.w : cell.x;
        p.box = QRectF(QPointF(lx, cell.y), QPointF(lx, cell.y + cell.h));
    } else {
        const double ly = l.edge == LineEdge::Bottom ? cell.y + cell.h : cell.y;
        p.box = QRectF(QPointF(cell.x, ly), QPointF(cell.x + cell.w, ly));
    }
    out.items.push_back(p);
    // Not an atom, unlike a shape, so a long vertical rule does not hold a page together and may
    // be cut.
    out.flags.push_back(Clip | cell.reprint);
}

void Generator::buildImage(const Image &im, const Cell &cell, Block &out)
{
    const double x = cell.x, y0 = cell.y, w = cell.w, h = cell.h;
    // A null picture has no size, and the scale below would divide by zero.
    if (im.picture.isNull() || w <= 0 || h <= 0)
        return;
    QRectF target = cell.box();
    const QSizeF px = im.picture.size();
    if (im.stretch && im.keepAspect) {
        // The smaller scale makes the whole picture fit. One of 400 by 200 pixels in a cell of 40
        // by 40 mm takes 0.1 and becomes 40 by 20, moved down by 10 if centred. With stretch but
        // without keepAspect the picture fills the cell.
        const double s = std::min(target.width() / px.width(), target.height() / px.height());
        const QSizeF size(px.width() * s, px.height() * s);
        target = QRectF(im.center ? x + (w - size.width()) / 2 : x, y0 + (im.center ? (h - size.height()) / 2 : 0),
                        size.width(), size.height());
    } else if (!im.stretch) {
        // Without a stored resolution the picture counts as 96 dots per inch, so 192 pixels come
        // out 50.8 mm wide.
        const double dpmX = im.picture.dotsPerMeterX() > 0 ? im.picture.dotsPerMeterX() : 96 / 0.0254;
        const double dpmY = im.picture.dotsPerMeterY() > 0 ? im.picture.dotsPerMeterY() : 96 / 0.0254;
        const QSizeF size(px.width() / dpmX * 1000, px.height() / dpmY * 1000);
        target = QRectF(im.center ? x + (w - size.width()) / 2 : x, y0 + (im.center ? (h - size.height()) / 2 : 0),
                        size.width(), size.height());
    }
    Primitive p;
    p.kind = PrimitiveKind::Image;
    p.box = target;
    p.image = m_context.imageIndex(im.picture);
    p.element = cell.element;
    out.items.push_back(p);
    out.flags.push_back(Atom | cell.reprint);
}

void Generator::buildRegion(const Region &r, const Block &content, const Cell &cell, Block &out)
{
    if (r.border) {
        Primitive p;
        p.kind = PrimitiveKind::Rect;
        p.box = cell.box();
        p.border = true;
        p.color = r.borderColor.rgba();
        p.weight = float(r.borderWeight);
        p.element = cell.element;
        out.items.push_back(p);
        // The border is no atom, so on its own it does not keep the region on one page.
        out.flags.push_back(Clip);
    }
    appendContent(out, content, cell.y, false);
}

// Lays out the visible elements of a band or region into out and returns the height used. Content
// below the design height counts only if the container may grow, and the height never falls below
// the design.
double Generator::layoutContainer(const ElementContainer &container, double originX, double designHeight,
                                  bool grow, Block &out)
{
    std::vector<Placed> placed;
    placed.reserve(container.elements().size());
    for (const auto &e : container.elements())
        if (e->visible)
            { Placed pl; pl.element = e.get(); placed.push_back(std::move(pl)); }
    double contentBottom = 0;
    for (size_t i = 0; i < placed.size(); ++i) {
        measure(placed, i, originX);
        // Elements that stretch with the parent follow its height, so they must not help to decide
        // it.
        if (!placed[i].element->stretchWithParent)
            contentBottom = std::max(contentBottom, placed[i].top + placed[i].height);
    }
    const double design = sane(designHeight, 0, kMaxSize);
    const double height = grow ? std::min(kMaxSize, std::max(design, contentBottom)) : design;
    const size_t first = out.items.size();
    // Building waits until all elements are measured, because the final height is known only then.
    // The small tolerance keeps a rounding difference from passing as growth and stretching
    // elements.
    for (Placed &pl : placed)
        buildElement(pl, originX, height, height > design + kEps, out);
    // Text and images are atoms one by one; a growing band may be cut between
    // them. (Content of regions and sub-reports brought its atoms along.)
    for (size_t i = first; i < out.items.size(); ++i)
        if (out.flags[i] & Atom)
            out.atoms.emplace_back(itemTop(out.items[i]), itemBottom(out.items[i]));
    return height;
}

} // namespace engine::layout
