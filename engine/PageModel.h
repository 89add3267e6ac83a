#pragma once
// The result of layout: pages of device-free primitives in millimetres from the
// page's top-left corner. Text is already shaped into glyph runs (font face,
// glyph ids, pen positions), so every renderer places the same glyphs at the
// same places and all devices wrap text the same way.

#include "ReportDefinition.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

enum class PrimitiveKind : quint8 { Text, Rect, Line, Image };

// One font file: family by its report name ("Arial") and the style.
struct FontFace {
    QString family;
    bool bold = false;
    bool italic = false;
    QString file; // the font file that serves it
};

struct Primitive {
    PrimitiveKind kind = PrimitiveKind::Rect;
    Align align = Align::Left;      // text
    quint16 face = 0;               // text: index into PageModel::faces
    bool border = false;            // rect
    bool clipped = false;           // text wider than its box: drawn whole, cut at the box's sides
    QRgb color = 0xff000000;        // text colour, line colour, rect border colour
    QRgb fill = 0;                  // rect fill; alpha 0: none
    float fontSize = 0;             // text, points
    float weight = 0;               // line and rect border, points; text printed smaller: its own size
    QRectF box;                     // mm; a line runs from box.topLeft() to box.bottomRight()
    // Text: the pen starts at (originX, baseline) and glyph i sits at originX + glyphX[i].
    float originX = 0, baseline = 0;
    qint32 glyphStart = 0, glyphCount = 0; // into Page::glyphs / Page::glyphX
    qint32 textStart = 0, textLength = 0;  // into Page::text
    qint32 image = -1;                      // image: index into PageModel::images
    qint32 element = -1;                    // index into PageModel::elementNames
};

// Where a clipped text may paint: between its box's left and right edges, and
// high enough above and below the baseline for any glyph of its size.
inline QRectF clipArea(const Primitive &p)
{
    const double em = p.fontSize * kMmPerPoint;
    return QRectF(p.box.left(), p.baseline - 2 * em, p.box.width(), 3 * em);
}

struct Page {
    std::vector<Primitive> items;  // in drawing order
    std::vector<quint32> glyphs;   // glyph ids of all text runs of the page
    std::vector<float> glyphX;     // pen offsets in mm, relative to each run's origin
    QString text;                  // characters of all text runs of the page

    QStringView textOf(const Primitive &p) const { return QStringView(text).mid(p.textStart, p.textLength); }
    std::span<const quint32> glyphsOf(const Primitive &p) const
    {
        return {glyphs.data() + p.glyphStart, size_t(p.glyphCount)};
    }
    std::span<const float> glyphXOf(const Primitive &p) const
    {
        return {glyphX.data() + p.glyphStart, size_t(p.glyphCount)};
    }
};

struct PageModel {
    double pageWidth = 210, pageHeight = 297; // mm
    QString documentName = QStringLiteral("Report");
    std::vector<FontFace> faces;
    std::vector<QImage> images;
    QStringList elementNames;
    std::vector<Page> pages;

    int pageCount() const { return int(pages.size()); }
    QString elementName(const Primitive &p) const
    {
        return p.element >= 0 && p.element < elementNames.size() ? elementNames[p.element] : QString();
    }
};

// Gives a page-number item of `page` its text ("Página N de M", or the page
// number alone), shaped and aligned in its box; a count of 0 is not known yet
// ("Página N de …").
void fillPageNumber(Page &page, Primitive &item, SystemVariableKind variable, int number, int pageCount);

// One line per primitive, pages in order:
//   page 1
//   text  <element> x=12.34 y=5.00 w=20.00 h=3.44 <align> Arial 8 bold "text"
//   text  <element> ... "text wider than its box" clip
//   rect  <element> x=... y=... w=... h=... fill=#eeeeee border=0.75
//   line  <element> x1=... y1=... x2=... y2=... w=0.50
//   image <element> x=... y=... w=... h=... 120x40
// Positions in millimetres with two decimals.
QString dumpPageModel(const PageModel &model);
// The same lines for page `index` (0-based), appended to `out`.
void dumpPage(const PageModel &model, int index, QString &out);

} // namespace engine
