#include "Layout.h"
#include "Format.h"
#include "TextShaper.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

namespace engine {

namespace {

constexpr double kEps = 0.001;
// Pages shorter than this cannot hold a row; a page header and footer that
// leave less still get this much body so that layout always makes progress.
constexpr double kMinBody = 5.0;
// Sizes beyond this (or not numbers at all) come from broken input; they are
// clamped so that layout stays finite.
constexpr double kMaxSize = 5000.0;

double sane(double v, double lo, double hi)
{
    return std::isfinite(v) ? std::clamp(v, lo, hi) : std::max(lo, 0.0);
}

enum ItemFlag : quint8 {
    Atom = 1,    // moves whole to the next page when a cut would cross it
    Clip = 2,    // cut in two across pages (rules, fills, frames)
    Reprint = 4, // printed again at the top of the continuation
};

struct Pending {
    int item;
    SystemVariableKind variable;
};

struct Pools {
    std::vector<quint32> glyphs;
    std::vector<float> glyphX;
    QString text;
};

// Laid-out content of one band (or of a sub-report): primitives with x on the
// page and y relative to the block's top.
struct Block {
    std::vector<Primitive> items;
    std::vector<quint8> flags;
    Pools pools;
    std::vector<std::pair<double, double>> atoms;
    std::vector<Pending> pending;
    // Items printed again on a continuation, with the top of the band or
    // region they belong to (block coordinates).
    std::vector<std::pair<int, double>> reprintTops;
    double height = 0;
    int row = -1;
    bool keepWhole = false;
    bool groupHeader = false;

    bool isEmpty() const { return items.empty() && height <= kEps; }
};

double itemTop(const Primitive &p)
{
    return std::min(p.box.top(), p.box.bottom());
}
double itemBottom(const Primitive &p)
{
    return std::max(p.box.top(), p.box.bottom());
}

// Copies primitive `p` (with its text) from `from` into `to`, moved down by dy.
void copyPrimitive(const Primitive &p, const Pools &from, std::vector<Primitive> &items, Pools &to, double dy)
{
    Primitive q = p;
    q.box.translate(0, dy);
    q.baseline = float(q.baseline + dy);
    if (p.kind == PrimitiveKind::Text) {
        q.glyphStart = qint32(to.glyphs.size());
        q.textStart = qint32(to.text.size());
        to.glyphs.insert(to.glyphs.end(), from.glyphs.begin() + p.glyphStart,
                         from.glyphs.begin() + p.glyphStart + p.glyphCount);
        to.glyphX.insert(to.glyphX.end(), from.glyphX.begin() + p.glyphStart,
                         from.glyphX.begin() + p.glyphStart + p.glyphCount);
        to.text.append(QStringView(from.text).mid(p.textStart, p.textLength));
    }
    items.push_back(q);
}

void appendBlock(Block &to, const Block &from, double dy)
{
    const int base = int(to.items.size());
    for (size_t i = 0; i < from.items.size(); ++i) {
        copyPrimitive(from.items[i], from.pools, to.items, to.pools, dy);
        to.flags.push_back(from.flags[i]);
    }
    for (const Pending &p : from.pending)
        to.pending.push_back({p.item + base, p.variable});
    for (auto [i, t] : from.reprintTops)
        to.reprintTops.emplace_back(i + base, t + dy);
}

// Content built apart (memo lines, a region, a sub-report) joins its element's
// block; its atoms come along, shifted.
void appendContent(Block &to, const Block &content, double dy, bool itemsAreAtoms)
{
    const size_t first = to.items.size();
    appendBlock(to, content, dy);
    if (!itemsAreAtoms)
        for (size_t i = first; i < to.flags.size(); ++i)
            to.flags[i] &= quint8(~Atom);
    for (auto [a, b] : content.atoms)
        to.atoms.emplace_back(a + dy, b + dy);
}

struct Out {
    enum Kind { Content, GroupOpen, GroupClose, PageBreak, KeepStart, KeepEnd };
    Kind kind = Content;
    Block block;
    bool reprint = false;
};

class Sink {
public:
    virtual ~Sink() = default;
    virtual void put(Out &&out) = 0;
};

class LayoutEngine;

// Walks the rows of one report (main or child) and turns its bands into blocks.
class Generator {
public:
    Generator(LayoutEngine &engine, Report &report, double originX, Sink &sink)
        : m_engine(engine), m_report(report), m_originX(originX), m_sink(sink)
    {
    }
    void run();
    std::optional<Block> buildBand(Band &band, int row);

private:
    struct Acc {
        double sum = 0;
        qint64 count = 0;
    };
    void collectCalcs(const ElementContainer &c);
    void send(Out::Kind kind, Block &&b = {}, bool reprint = false)
    {
        Out o;
        o.kind = kind;
        o.block = std::move(b);
        o.reprint = reprint;
        m_sink.put(std::move(o));
    }
    void emitBand(Band &band, int row)
    {
        if (auto b = buildBand(band, row))
            send(Out::Content, std::move(*b));
    }

    // Element layout inside a band or region.
    struct Placed {
        const Element *element = nullptr;
        bool done = false, busy = false;
        double top = 0, height = 0;
        Block content; // relative to the element's top
    };
    double layoutContainer(const ElementContainer &container, double originX, double designHeight, bool grow,
                           Block &out);
    void measure(std::vector<Placed> &placed, size_t i, double originX);
    void buildElement(Placed &pl, double originX, double finalHeight, bool parentGrew, Block &out);
    QString textOf(const Element &e) const;
    // Returns the number of lines laid out (0 for an empty text).
    // A caption wider than its box (by the metrics, a hair) prints whole; a
    // value is cut at its cell's sides (`clipValue`), never by characters.
    int addText(Block &b, const Element &e, const Font &font, const QString &text, QRectF box, Align align,
                 bool autoSize, bool wordWrap, quint8 flags, bool clipValue = true);

    // Field of the current row, the field's position looked up once.
    QVariant fieldValue(const QString &field, int row)
    {
        if (!m_report.source || row < 0)
            return {};
        auto it = m_fieldIndex.constFind(field);
        if (it == m_fieldIndex.cend())
            it = m_fieldIndex.insert(field, m_report.source->fieldIndex(field));
        return *it < 0 ? QVariant() : m_report.source->value(row, *it);
    }

    LayoutEngine &m_engine;
    Report &m_report;
    double m_originX;
    QHash<QString, int> m_fieldIndex;
    Sink &m_sink;
    std::vector<Calc *> m_calcs;
    QHash<const Calc *, Acc> m_acc;
    friend class LayoutEngine;
};

// Collects a child report's blocks into one block, stacked.
class CollectSink : public Sink {
public:
    Block result;
    void put(Out &&o) override
    {
        switch (o.kind) {
        case Out::Content: {
            const double y = result.height;
            appendBlock(result, o.block, y);
            if (o.block.keepWhole)
                result.atoms.emplace_back(y, y + o.block.height);
            else
                for (auto [a, b] : o.block.atoms)
                    result.atoms.emplace_back(a + y, b + y);
            result.height += o.block.height;
            break;
        }
        case Out::KeepStart:
            m_keep.push_back(result.height);
            break;
        case Out::KeepEnd:
            if (!m_keep.empty()) {
                result.atoms.emplace_back(m_keep.back(), result.height);
                m_keep.pop_back();
            }
            break;
        default:
            break;
        }
    }

private:
    std::vector<double> m_keep;
};

class LayoutEngine : public Sink {
public:
    LayoutEngine(Report &report, const LayoutOptions &options) : m_report(report), m_options(options)
    {
        m_printTime = options.printDateTime.isValid() ? options.printDateTime : QDateTime::currentDateTime();
        const PageSetup &ps = report.page;
        m_model.pageWidth = ps.pageWidth();
        m_model.pageHeight = ps.pageHeight();
        m_model.documentName = ps.documentName;
        m_bodyTop = ps.marginTop;
        m_footerTop = ps.pageHeight() - ps.marginBottom - (report.pageFooter.visible ? report.pageFooter.height : 0);
        m_lastHeaderHeight = report.pageHeader.visible ? report.pageHeader.height : 0;
    }

    PageModel run();

    int elementIndex(const Element *e)
    {
        auto it = m_names.find(e);
        if (it != m_names.end())
            return *it;
        m_model.elementNames << e->name();
        return *m_names.insert(e, int(m_model.elementNames.size() - 1));
    }
    int imageIndex(const QImage &img)
    {
        auto it = m_images.find(img.cacheKey());
        if (it != m_images.end())
            return *it;
        m_model.images.push_back(img);
        return *m_images.insert(img.cacheKey(), int(m_model.images.size() - 1));
    }
    const QDateTime &printTime() const { return m_printTime; }
    double freshCapacity() const;
    double pageCapacity() const { return std::max(kMinBody, m_footerTop - m_bodyTop); }

    void put(Out &&o) override;

private:
    void handle(Out &o);
    void process(std::vector<Out> &v, size_t from, size_t to);
    void place(Block b);
    void ensurePage(int row);
    void closePage();
    void emitOnPage(const Block &b, double y);
    double findCut(const Block &b, double avail) const;
    static void split(const Block &b, double cut, Block &top, Block &rest);
    void finishPage(Page &page, std::vector<Pending> &pending);
    void resolvePending();

    Report &m_report;
    const LayoutOptions &m_options;
    QDateTime m_printTime;
    PageModel m_model;
    QHash<const Element *, int> m_names;
    QHash<qint64, int> m_images;
    std::unique_ptr<Generator> m_main;

    // current page
    bool m_open = false;
    bool m_bodyContent = false;
    double m_y = 0;
    double m_bodyTop = 0, m_footerTop = 0, m_lastHeaderHeight = 0;
    int m_lastRow = -1;
    std::vector<Pending> m_pagePending;
    std::vector<std::vector<Pending>> m_allPending;

    // open groups, outer first: their headers for reprinting
    struct OpenGroup {
        Block header;
        bool reprint;
    };
    std::vector<OpenGroup> m_openGroups;
    // Group headers that ended the page so far, with the page as it was before
    // them: when what follows goes to the next page, they go along rather than
    // stay behind alone.
    struct Trail {
        bool active = false;
        size_t items = 0, glyphs = 0, text = 0;
        double y = 0;
        std::vector<Out> outs;
    };
    Trail m_trail;
    void breakPage();

    std::vector<Out> m_buffer;
    int m_keepDepth = 0;
    double m_bufferHeight = 0;
    void dissolveOutermost();
};

// ---------------------------------------------------------------- generator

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
    for (Band *b : {&r.title, &r.pageHeader, &r.detail, &r.summary, &r.pageFooter})
        collectCalcs(*b);
    for (const auto &g : r.groups()) {
        collectCalcs(g->header);
        collectCalcs(g->footer);
    }
    for (Calc *c : m_calcs)
        m_acc.insert(c, {});

    const int rows = r.source ? std::max(0, r.source->rowCount()) : 0;
    if (rows == 0)
        return; // no data: a child prints nothing, the main report one blank page

    const auto &groups = r.groups();
    const int ng = int(groups.size());
    std::vector<int> breakIndex(ng);
    for (int g = 0; g < ng; ++g)
        breakIndex[g] = r.source->fieldIndex(groups[g]->breakField);
    std::vector<QVariant> last(ng);
    std::vector<bool> keepOpen(ng, false);

    r.setCurrentRow(0);
    emitBand(r.title, 0);

    auto closeGroups = [&](int from, int row) {
        for (int g = ng - 1; g >= from; --g) {
            emitBand(groups[g]->footer, row);
            send(Out::GroupClose);
            if (keepOpen[g]) {
                send(Out::KeepEnd);
                keepOpen[g] = false;
            }
        }
    };

    for (int row = 0; row < rows; ++row) {
        int level = ng;
        std::vector<QVariant> now(ng);
        for (int g = 0; g < ng; ++g) {
            now[g] = breakIndex[g] >= 0 ? r.source->value(row, breakIndex[g]) : QVariant();
            if (level == ng && (row == 0 || now[g] != last[g]))
                level = g;
        }
        if (row > 0 && level < ng) {
            r.setCurrentRow(row - 1);
            closeGroups(level, row - 1);
        }
        r.setCurrentRow(row);
        for (int g = level; g < ng; ++g) {
            Group &group = *groups[g];
            for (Calc *c : m_calcs)
                if (c->resetGroup == &group)
                    m_acc[c] = {};
            if (group.newPage && row > 0)
                send(Out::PageBreak);
            if (group.keepTogether) {
                send(Out::KeepStart);
                keepOpen[g] = true;
            }
            if (group.beforeGenerate)
                group.beforeGenerate();
            std::optional<Block> header = buildBand(group.header, row);
            Block copy;
            if (header) {
                header->groupHeader = true;
                if (group.reprintHeader)
                    copy = *header;
                send(Out::Content, std::move(*header));
            }
            send(Out::GroupOpen, std::move(copy), group.reprintHeader);
        }
        last = std::move(now);

        for (Calc *c : m_calcs) {
            Acc &a = m_acc[c];
            ++a.count;
            if (c->calc == CalcKind::Sum) {
                const QVariant v = fieldValue(c->field, row);
                if (!v.isNull())
                    a.sum += v.toDouble();
            }
        }
        emitBand(r.detail, row);
    }
    r.setCurrentRow(rows - 1);
    closeGroups(0, rows - 1);
    emitBand(r.summary, rows - 1);
}

std::optional<Block> Generator::buildBand(Band &band, int row)
{
    if (band.beforePrint)
        band.beforePrint();
    if (!band.visible)
        return std::nullopt;
    Block b;
    b.row = row;
    const size_t n = band.elements().size();
    b.items.reserve(n + 4);
    b.flags.reserve(n + 4);
    b.atoms.reserve(n + 4);
    b.pools.glyphs.reserve(n * 12);
    b.pools.glyphX.reserve(n * 12);
    b.pools.text.reserve(qsizetype(n * 12));
    const double h = layoutContainer(band, m_originX, band.height, band.canGrow, b);
    b.height = h;
    b.keepWhole = !band.canGrow;
    if (b.isEmpty())
        return std::nullopt;
    return b;
}

QString Generator::textOf(const Element &e) const
{
    switch (e.kind()) {
    case ElementKind::Label:
        return static_cast<const Label &>(e).caption;
    case ElementKind::DataText: {
        const auto &t = static_cast<const DataText &>(e);
        return formatValue(const_cast<Generator *>(this)->fieldValue(t.field, m_report.currentRow()), t.displayFormat,
                           t.blankWhenZero);
    }
    case ElementKind::Memo: {
        const auto &m = static_cast<const Memo &>(e);
        return m.field.isEmpty()
                   ? m.text
                   : formatValue(const_cast<Generator *>(this)->fieldValue(m.field, m_report.currentRow()), QString(),
                                 false);
    }
    case ElementKind::Calc: {
        const auto &c = static_cast<const Calc &>(e);
        const Acc a = m_acc.value(&c);
        const double v = c.calc == CalcKind::Count ? double(a.count) : a.sum;
        if (c.blankWhenZero && v == 0)
            return {};
        return formatNumber(v, c.displayFormat);
    }
    case ElementKind::SystemVariable: {
        const auto &s = static_cast<const SystemVariable &>(e);
        if (s.variable == SystemVariableKind::PrintDate)
            return formatDateTime(m_engine.printTime(),
                                  s.displayFormat.isEmpty() ? QStringLiteral("dd/mm/yyyy") : s.displayFormat);
        if (s.variable == SystemVariableKind::PrintDateTime)
            return formatDateTime(m_engine.printTime(), s.displayFormat.isEmpty()
                                                            ? QStringLiteral("dd/mm/yyyy hh:nn:ss")
                                                            : s.displayFormat);
        return {};
    }
    default:
        return {};
    }
}

// Greedy word wrap; a word wider than the line breaks between characters.
static QStringList wrapParagraph(TextShaper &shaper, int face, double sizeMm, const QString &para, double width)
{
    QStringList lines;
    const double widthEm = width / sizeMm;
    if (shaper.widthEm(face, para) <= widthEm + kEps) {
        lines << para;
        return lines;
    }
    const double spaceW = shaper.widthEm(face, u" ");
    QString line;
    double lineW = 0;
    for (QString word : para.split(u' ')) {
        double ww = shaper.widthEm(face, word);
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
    lines << line;
    return lines;
}

int Generator::addText(Block &b, const Element &e, const Font &font, const QString &text, QRectF box, Align align,
                        bool autoSize, bool wordWrap, quint8 flags, bool clipValue)
{
    auto &shaper = TextShaper::instance();
    const int face = shaper.faceFor(font);
    const double sizeMm = font.pointSize * kMmPerPoint;
    const double lineH = shaper.lineHeight(face) * sizeMm;
    const int element = m_engine.elementIndex(&e);

    auto emitLine = [&](const QString &s, QRectF lineBox) {
        Primitive p;
        p.kind = PrimitiveKind::Text;
        p.align = align;
        p.face = quint16(face);
        p.fontSize = float(font.pointSize);
        p.color = font.color.rgba();
        p.element = element;
        p.box = lineBox;
        p.glyphStart = qint32(b.pools.glyphs.size());
        p.textStart = qint32(b.pools.text.size());
        const double w = shaper.shape(face, font.pointSize, s, b.pools.glyphs, b.pools.glyphX);
        p.glyphCount = qint32(b.pools.glyphs.size()) - p.glyphStart;
        b.pools.text += s;
        p.textLength = qint32(s.size());
        double x = lineBox.left();
        if (align == Align::Right)
            x = lineBox.right() - w;
        else if (align == Align::Center)
            x = lineBox.left() + (lineBox.width() - w) / 2;
        p.originX = float(x);
        p.baseline = float(lineBox.top() + shaper.ascent(face) * sizeMm);
        p.clipped = clipValue && w > lineBox.width() + kEps;
        b.items.push_back(p);
        b.flags.push_back(flags);
    };

    if (text.isEmpty())
        return 0;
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
    if (!wordWrap) {
        QString first = text;
        const int nl = first.indexOf(u'\n');
        if (nl >= 0)
            first = first.left(nl);
        first.remove(u'\r');
        emitLine(first, box);
        return 1;
    }
    const QStringList lines = text.split(u'\n');
    double y = box.top();
    int count = 0;
    for (const QString &raw : lines) {
        QString para = raw;
        para.remove(u'\r');
        for (const QString &l : wrapParagraph(shaper, face, sizeMm, para, box.width())) {
            if (!l.isEmpty())
                emitLine(l, QRectF(box.left(), y, box.width(), lineH));
            y += lineH;
            ++count;
        }
    }
    return count;
}

void Generator::measure(std::vector<Placed> &placed, size_t i, double originX)
{
    Placed &pl = placed[i];
    if (pl.done || pl.busy)
        return;
    pl.busy = true;
    const Element &e = *pl.element;
    double top = sane(e.top, -kMaxSize, kMaxSize);
    if (e.placedBelow && !e.placedBelow->visible) {
        // a hidden sibling counts as nothing high at its own top
        top = sane(e.placedBelow->top, -kMaxSize, kMaxSize) + sane(e.top, -kMaxSize, kMaxSize)
              - sane(e.placedBelow->bottom(), -kMaxSize, kMaxSize);
    } else if (e.placedBelow) {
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
        if (!m.keepEmptyLines) {
            QStringList kept;
            for (const QString &l : text.split(u'\n'))
                if (!l.trimmed().isEmpty())
                    kept << l;
            text = kept.join(u'\n');
        }
        Block &c = pl.content;
        const int lines = addText(c, m, m.font, text, QRectF(originX + sane(m.left, -kMaxSize, kMaxSize), 0, sane(m.width, 0, kMaxSize), pl.height), m.alignment,
                                  false, m.wordWrap, Atom);
        const int face = shaper.faceFor(m.font);
        const double lineH = shaper.lineHeight(face) * m.font.pointSize * kMmPerPoint;
        const double contentH = lines * lineH;
        if (m.stretch)
            pl.height = std::max(pl.height, contentH);
        c.height = pl.height;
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
            for (const QString &para : textOf(e).split(u'\n'))
                lines += int(wrapParagraph(shaper, face, sizeMm, para, e.width).size());
            pl.height = std::max(pl.height, lines * shaper.lineHeight(face) * sizeMm);
        }
        break;
    }
    case ElementKind::Region: {
        const auto &r = static_cast<const Region &>(e);
        Block inner;
        const double h = layoutContainer(r, originX + r.left, pl.height, r.stretch, inner);
        pl.height = h;
        inner.height = h;
        if (!r.stretch || r.keepTogether)
            inner.atoms.emplace_back(0, h);
        pl.content = std::move(inner);
        break;
    }
    case ElementKind::SubReport: {
        auto &s = const_cast<SubReport &>(static_cast<const SubReport &>(e));
        CollectSink collect;
        Generator child(m_engine, s.report(), originX + s.left, collect);
        if (s.report().beforePrint)
            s.report().beforePrint();
        child.run();
        pl.height = collect.result.height;
        pl.content = std::move(collect.result);
        if (s.keepTogether && pl.height <= m_engine.pageCapacity())
            pl.content.atoms.emplace_back(0, pl.height);
        break;
    }
    default:
        break;
    }
    pl.busy = false;
    pl.done = true;
}

void Generator::buildElement(Placed &pl, double originX, double finalHeight, bool parentGrew, Block &out)
{
    const Element &e = *pl.element;
    Block &c = out;
    const double y0 = pl.top;
    const int element = m_engine.elementIndex(&e);
    const double x = originX + sane(e.left, -kMaxSize, kMaxSize);
    // Stretching with the parent keeps the design height (within the parent)
    // until the parent grows; then the element reaches the parent's bottom.
    const double toBottom = std::max(0.0, finalHeight - pl.top);
    const double h = !e.stretchWithParent ? pl.height : parentGrew ? toBottom : std::min(pl.height, toBottom);
    const double w = sane(e.width, 0, kMaxSize);
    const quint8 reprint = e.reprintOnOverflow ? Reprint : 0;
    const size_t before = c.items.size();
    struct RecordReprint {
        Block &c;
        size_t before;
        bool on;
        ~RecordReprint()
        {
            if (on)
                for (size_t i = before; i < c.items.size(); ++i)
                    if (c.flags[i] & Reprint)
                        c.reprintTops.emplace_back(int(i), 0.0);
        }
    } record{c, before, reprint != 0};
    // A text's fill sits under its glyphs, cut with the band like the text.
    auto addBackground = [&](const QColor &background) {
        if (!background.isValid())
            return;
        Primitive p;
        p.kind = PrimitiveKind::Rect;
        p.box = QRectF(x, y0, w, h);
        p.fill = background.rgba();
        p.element = element;
        c.items.push_back(p);
        c.flags.push_back(Clip | reprint);
    };
    switch (e.kind()) {
    case ElementKind::Label: {
        const auto &l = static_cast<const Label &>(e);
        addBackground(l.background);
        addText(c, l, l.font, l.caption, QRectF(x, y0, w, h), l.alignment, l.autoSize, l.wordWrap,
                Atom | reprint, false);
        break;
    }
    case ElementKind::DataText: {
        const auto &t = static_cast<const DataText &>(e);
        addBackground(t.background);
        addText(c, t, t.font, textOf(t), QRectF(x, y0, w, h), t.alignment, t.autoSize, t.wordWrap,
                Atom | reprint);
        break;
    }
    case ElementKind::Calc: {
        const auto &t = static_cast<const Calc &>(e);
        addText(c, t, t.font, textOf(t), QRectF(x, y0, w, h), t.alignment, t.autoSize, false, Atom | reprint);
        break;
    }
    case ElementKind::SystemVariable: {
        const auto &s = static_cast<const SystemVariable &>(e);
        if (s.variable == SystemVariableKind::PageNumber || s.variable == SystemVariableKind::PageNofM) {
            // Filled in once the page count is known.
            auto &shaper = TextShaper::instance();
            Primitive p;
            p.kind = PrimitiveKind::Text;
            p.align = s.alignment;
            p.face = quint16(shaper.faceFor(s.font));
            p.fontSize = float(s.font.pointSize);
            p.color = s.font.color.rgba();
            p.element = element;
            p.box = QRectF(x, y0, w, h);
            p.originX = float(x);
            p.baseline = float(y0 + shaper.ascent(p.face) * s.font.pointSize * kMmPerPoint);
            c.pending.push_back({int(c.items.size()), s.variable});
            c.items.push_back(p);
            c.flags.push_back(Atom | reprint);
        } else {
            addText(c, s, s.font, textOf(s), QRectF(x, y0, w, h), s.alignment, s.autoSize, false,
                    Atom | reprint);
        }
        break;
    }
    case ElementKind::Shape: {
        const auto &s = static_cast<const Shape &>(e);
        Primitive p;
        p.kind = PrimitiveKind::Rect;
        p.box = QRectF(x, y0, w, h);
        p.fill = s.fill.isValid() ? s.fill.rgba() : 0;
        p.border = s.border;
        p.color = s.borderColor.rgba();
        p.weight = float(s.borderWeight);
        p.element = element;
        c.items.push_back(p);
        c.flags.push_back(Clip | reprint);
        break;
    }
    case ElementKind::Line: {
        const auto &l = static_cast<const Line &>(e);
        Primitive p;
        p.kind = PrimitiveKind::Line;
        p.color = l.color.rgba();
        p.weight = float(l.weight);
        p.element = element;
        if (l.orientation == LineOrientation::Vertical) {
            const double lx = l.edge == LineEdge::Right ? x + w : x;
            p.box = QRectF(QPointF(lx, y0), QPointF(lx, y0 + h));
        } else {
            const double ly = l.edge == LineEdge::Bottom ? y0 + h : y0;
            p.box = QRectF(QPointF(x, ly), QPointF(x + w, ly));
        }
        c.items.push_back(p);
        c.flags.push_back(Clip | reprint);
        break;
    }
    case ElementKind::Image: {
        const auto &im = static_cast<const Image &>(e);
        if (im.picture.isNull() || w <= 0 || h <= 0)
            break;
        QRectF target(x, y0, w, h);
        const QSizeF px = im.picture.size();
        if (im.stretch && im.keepAspect) {
            const double s = std::min(target.width() / px.width(), target.height() / px.height());
            const QSizeF size(px.width() * s, px.height() * s);
            target = QRectF(im.center ? x + (w - size.width()) / 2 : x,
                            y0 + (im.center ? (h - size.height()) / 2 : 0), size.width(), size.height());
        } else if (!im.stretch) {
            const double dpmX = im.picture.dotsPerMeterX() > 0 ? im.picture.dotsPerMeterX() : 96 / 0.0254;
            const double dpmY = im.picture.dotsPerMeterY() > 0 ? im.picture.dotsPerMeterY() : 96 / 0.0254;
            const QSizeF size(px.width() / dpmX * 1000, px.height() / dpmY * 1000);
            target = QRectF(im.center ? x + (w - size.width()) / 2 : x,
                            y0 + (im.center ? (h - size.height()) / 2 : 0), size.width(), size.height());
        }
        Primitive p;
        p.kind = PrimitiveKind::Image;
        p.box = target;
        p.image = m_engine.imageIndex(im.picture);
        p.element = element;
        c.items.push_back(p);
        c.flags.push_back(Atom | reprint);
        break;
    }
    case ElementKind::Region: {
        const auto &r = static_cast<const Region &>(e);
        if (r.border) {
            Primitive p;
            p.kind = PrimitiveKind::Rect;
            p.box = QRectF(x, y0, w, h);
            p.border = true;
            p.color = r.borderColor.rgba();
            p.weight = float(r.borderWeight);
            p.element = element;
            c.items.push_back(p);
            c.flags.push_back(Clip);
        }
        appendContent(c, pl.content, y0, false);
        break;
    }
    case ElementKind::Memo:
        appendContent(c, pl.content, y0, true);
        break;
    case ElementKind::SubReport:
        appendContent(c, pl.content, y0, false);
        break;
    default:
        break;
    }
}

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
        if (!placed[i].element->stretchWithParent)
            contentBottom = std::max(contentBottom, placed[i].top + placed[i].height);
    }
    const double design = sane(designHeight, 0, kMaxSize);
    const double height = grow ? std::min(kMaxSize, std::max(design, contentBottom)) : design;
    const size_t first = out.items.size();
    for (Placed &pl : placed)
        buildElement(pl, originX, height, height > design + kEps, out);
    // Text and images are atoms one by one; a growing band may be cut between
    // them. (Content of regions and sub-reports brought its atoms along.)
    for (size_t i = first; i < out.items.size(); ++i)
        if (out.flags[i] & Atom)
            out.atoms.emplace_back(itemTop(out.items[i]), itemBottom(out.items[i]));
    return height;
}

// ---------------------------------------------------------------- pages

double LayoutEngine::freshCapacity() const
{
    double reprint = 0;
    for (const OpenGroup &g : m_openGroups)
        if (g.reprint)
            reprint += g.header.height;
    return std::max(kMinBody, m_footerTop - m_bodyTop - m_lastHeaderHeight - reprint);
}

void LayoutEngine::put(Out &&o)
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
void LayoutEngine::dissolveOutermost()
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

void LayoutEngine::process(std::vector<Out> &v, size_t from, size_t to)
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

void LayoutEngine::handle(Out &o)
{
    switch (o.kind) {
    case Out::Content: {
        if (!o.block.groupHeader) {
            place(std::move(o.block));
            m_trail = {};
            break;
        }
        if (!m_trail.active && m_open && m_bodyContent) {
            const Page &page = m_model.pages.back();
            m_trail.active = true;
            m_trail.items = page.items.size();
            m_trail.glyphs = page.glyphs.size();
            m_trail.text = size_t(page.text.size());
            m_trail.y = m_y;
        }
        Out copy;
        if (m_trail.active) {
            copy.kind = Out::Content;
            copy.block = o.block;
        }
        const size_t pages = m_model.pages.size();
        place(std::move(o.block));
        if (m_model.pages.size() != pages)
            m_trail = {};
        else if (m_trail.active)
            m_trail.outs.push_back(std::move(copy));
        break;
    }
    case Out::GroupOpen:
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
        if (!m_openGroups.empty())
            m_openGroups.pop_back();
        break;
    case Out::PageBreak:
        m_trail = {};
        if (m_open && m_bodyContent)
            closePage();
        break;
    default:
        break;
    }
}

// Ends the page because what comes next does not fit; group headers left at
// its bottom are taken off and placed again on the next page.
void LayoutEngine::breakPage()
{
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
    for (const Out &o : trail.outs)
        if (o.kind == Out::GroupOpen && !m_openGroups.empty())
            m_openGroups.pop_back();
    closePage();
    for (Out &o : trail.outs)
        handle(o);
}

void LayoutEngine::ensurePage(int row)
{
    if (m_open)
        return;
    m_model.pages.emplace_back();
    if (m_model.pages.size() > 1) {
        const Page &previous = m_model.pages[m_model.pages.size() - 2];
        Page &page = m_model.pages.back();
        page.items.reserve(previous.items.size() + 16);
        page.glyphs.reserve(previous.glyphs.size() + 64);
        page.glyphX.reserve(previous.glyphX.size() + 64);
        page.text.reserve(previous.text.size() + 64);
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

void LayoutEngine::emitOnPage(const Block &b, double y)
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

double LayoutEngine::findCut(const Block &b, double avail) const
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

void LayoutEngine::split(const Block &b, double cut, Block &top, Block &rest)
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

void LayoutEngine::place(Block b)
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
        if (cut <= kEps) {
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

void LayoutEngine::closePage()
{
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
    m_allPending.push_back(std::move(m_pagePending));
    m_pagePending.clear();
    m_open = false;
    if (m_options.progress && !m_options.progress(int(m_model.pages.size())))
        throw LayoutCancelled();
}

// Vertical rules that continue from one row to the next become one line.
void LayoutEngine::finishPage(Page &page, std::vector<Pending> &pending)
{
    std::vector<int> vertical;
    for (size_t i = 0; i < page.items.size(); ++i) {
        const Primitive &p = page.items[i];
        if (p.kind == PrimitiveKind::Line && std::abs(p.box.left() - p.box.right()) < kEps)
            vertical.push_back(int(i));
    }
    if (vertical.size() < 2)
        return;
    struct Key {
        qint64 x;
        float weight;
        QRgb color;
        double top;
        int index;
        bool operator<(const Key &o) const
        {
            return std::tie(x, weight, color, top, index) < std::tie(o.x, o.weight, o.color, o.top, o.index);
        }
    };
    std::vector<Key> keys;
    keys.reserve(vertical.size());
    for (int i : vertical) {
        const Primitive &p = page.items[size_t(i)];
        keys.push_back({qint64(std::llround(p.box.left() * 1000)), p.weight, p.color, itemTop(p), i});
    }
    std::sort(keys.begin(), keys.end());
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

void LayoutEngine::resolvePending()
{
    auto &shaper = TextShaper::instance();
    const int count = int(m_model.pages.size());
    for (int n = 0; n < count; ++n) {
        Page &page = m_model.pages[size_t(n)];
        for (const Pending &pd : m_allPending[size_t(n)]) {
            if (pd.item < 0)
                continue;
            Primitive &p = page.items[size_t(pd.item)];
            const QString text = pd.variable == SystemVariableKind::PageNofM
                                     ? QStringLiteral("Página %1 de %2").arg(n + 1).arg(count)
                                     : QString::number(n + 1);
            p.glyphStart = qint32(page.glyphs.size());
            p.textStart = qint32(page.text.size());
            const double w = shaper.shape(p.face, p.fontSize, text, page.glyphs, page.glyphX);
            p.glyphCount = qint32(page.glyphs.size()) - p.glyphStart;
            page.text += text;
            p.textLength = qint32(text.size());
            p.clipped = w > p.box.width() + kEps;
            if (p.align == Align::Right)
                p.originX = float(p.box.right() - w);
            else if (p.align == Align::Center)
                p.originX = float(p.box.left() + (p.box.width() - w) / 2);
        }
    }
}

PageModel LayoutEngine::run()
{
    m_main = std::make_unique<Generator>(*this, m_report, m_report.page.marginLeft, *this);
    if (m_report.beforePrint)
        m_report.beforePrint();
    m_main->run();
    closePage();
    if (m_model.pages.empty()) {
        // No data: one blank page.
        m_model.pages.emplace_back();
        m_allPending.emplace_back();
        if (m_options.progress && !m_options.progress(1))
            throw LayoutCancelled();
    }
    resolvePending();
    auto &shaper = TextShaper::instance();
    for (int f = 0; f < shaper.faceCount(); ++f)
        m_model.faces.push_back({shaper.faceFamily(f), shaper.faceBold(f), shaper.faceItalic(f), shaper.faceFile(f)});
    return std::move(m_model);
}

} // namespace

PageModel layoutReport(Report &report, const LayoutOptions &options)
{
    LayoutEngine engine(report, options);
    return engine.run();
}

} // namespace engine
