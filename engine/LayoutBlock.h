#pragma once
// The unit that band layout hands to page layout: a block of laid-out
// primitives (x on the page, y from the block's top) with the places where it
// may not be cut, and the stream of blocks and group marks between the two.
// Internal to the engine.

#include "PageModel.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace engine::layout {

constexpr double kEps = 0.001;
// Pages shorter than this cannot hold a row; a page header and footer that
// leave less still get this much body so that layout always makes progress.
constexpr double kMinBody = 5.0;
// Sizes beyond this (or not numbers at all) come from broken input; they are
// clamped so that layout stays finite.
constexpr double kMaxSize = 5000.0;

inline double sane(double v, double lo, double hi)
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
    bool groupFooter = false;
    bool detail = false;

    bool isEmpty() const { return items.empty() && height <= kEps; }
};

inline double itemTop(const Primitive &p)
{
    return std::min(p.box.top(), p.box.bottom());
}
inline double itemBottom(const Primitive &p)
{
    return std::max(p.box.top(), p.box.bottom());
}

// Copies primitive `p` (with its text) from `from` into `to`, moved down by dy.
inline void copyPrimitive(const Primitive &p, const Pools &from, std::vector<Primitive> &items, Pools &to, double dy)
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

void appendBlock(Block &to, const Block &from, double dy);

// Content built apart (memo lines, a region, a sub-report) joins its element's
// block; its atoms come along, shifted.
void appendContent(Block &to, const Block &content, double dy, bool itemsAreAtoms);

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

} // namespace engine::layout
