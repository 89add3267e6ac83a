#pragma once
// Small helpers to build report fixtures and read the page model back.

#include "Layout.h"
#include "MemoryRowSource.h"
#include "PageModel.h"
#include "ReportDefinition.h"
#include "TextShaper.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <vector>

namespace enginetest {

using namespace engine;

struct Found {
    const Primitive *p;
    QString text;
};

// Primitives of element `name` on page `page` (0-based), in drawing order.
inline std::vector<Found> find(const PageModel &m, int page, const QString &name)
{
    std::vector<Found> out;
    if (page < 0 || page >= m.pageCount())
        return out;
    const Page &pg = m.pages[size_t(page)];
    for (const Primitive &p : pg.items)
        if (m.elementName(p) == name)
            out.push_back({&p, pg.textOf(p).toString()});
    return out;
}

// Texts of element `name` over all pages, in order.
inline QStringList texts(const PageModel &m, const QString &name)
{
    QStringList out;
    for (int n = 0; n < m.pageCount(); ++n)
        for (const Found &f : find(m, n, name))
            out << f.text;
    return out;
}

// All texts of one page, in drawing order.
inline QStringList pageTexts(const PageModel &m, int page)
{
    QStringList out;
    const Page &pg = m.pages[size_t(page)];
    for (const Primitive &p : pg.items)
        if (p.kind == PrimitiveKind::Text)
            out << pg.textOf(p).toString();
    return out;
}

inline DataText *dataText(ElementContainer &band, const QString &name, const QString &field, double left,
                          double top = 0, double width = 30, double height = 4)
{
    DataText *t = band.add<DataText>(name, left, top, width, height);
    t->field = field;
    return t;
}

inline Label *label(ElementContainer &band, const QString &name, const QString &caption, double left,
                    double top = 0, double width = 30, double height = 4)
{
    Label *l = band.add<Label>(name, left, top, width, height);
    l->caption = caption;
    return l;
}

inline LayoutOptions fixedTime()
{
    LayoutOptions o;
    o.printDateTime = QDateTime(QDate(2026, 3, 5), QTime(14, 30, 0));
    return o;
}

// One value cell laid out alone, with the box, font, alignment and format of
// `design` (a data text or a calc of a real report) and `value` in it: what
// the page shows and where its ink runs.
struct FittedValue {
    QString text;
    QRectF box;
    double inkLeft = 0, inkRight = 0;
    float size = 0;
    bool clipped = false;
};

inline FittedValue fitValue(const Element &design, const QVariant &value)
{
    MemoryRowSource rows({"V"});
    rows.addRow({value});
    Report r;
    r.source = &rows;
    r.detail.height = design.height;
    DataText *t = dataText(r.detail, "v", "V", design.left, 0, design.width, design.height);
    if (design.kind() == ElementKind::Calc) {
        const auto &c = static_cast<const Calc &>(design);
        t->font = c.font;
        t->alignment = c.alignment;
        t->displayFormat = c.displayFormat;
    } else if (design.kind() == ElementKind::DataText) {
        const auto &d = static_cast<const DataText &>(design);
        t->font = d.font;
        t->alignment = d.alignment;
        t->displayFormat = d.displayFormat;
    }
    const PageModel m = layoutReport(r);
    const std::vector<Found> f = find(m, 0, "v");
    if (f.empty())
        return {};
    const Primitive &p = *f[0].p;
    const double width = TextShaper::instance().widthEm(p.face, f[0].text) * p.fontSize * kMmPerPoint;
    return {f[0].text, p.box, p.originX, p.originX + width, p.fontSize, p.clipped};
}

// `value` in a cell like `design` prints as `text`, whole inside the box, at
// 5 points or more and never cut.
inline void expectWholeInCell(const Element &design, const QVariant &value, const char *text)
{
    const FittedValue v = fitValue(design, value);
    EXPECT_EQ(v.text.toStdString(), text);
    EXPECT_FALSE(v.clipped);
    EXPECT_GE(v.inkLeft, v.box.left() - 0.001);
    EXPECT_LE(v.inkRight, v.box.right() + 0.001);
    EXPECT_GE(v.size, 5.0);
}

// A report of one text field "T" per row of `detailHeight` mm, a logo in the
// page header and "Página N de M" in the footer: many pages from few rows.
inline void pagedReport(Report &r, RowSource &rows, double detailHeight, double textWidth = 30)
{
    r.source = &rows;
    r.detail.height = detailHeight;
    dataText(r.detail, "t", "T", 10, 0, textWidth);
    r.pageHeader.height = 12;
    QImage logo(60, 20, QImage::Format_RGB32);
    logo.fill(QColor(30, 80, 160));
    r.pageHeader.add<Image>("logo", 0, 0, 30, 10)->picture = logo;
    r.pageFooter.height = 5;
    auto *n = r.pageFooter.add<SystemVariable>("page", 150, 0.5, 47, 4);
    n->variable = SystemVariableKind::PageNofM;
    n->alignment = Align::Right;
}

} // namespace enginetest
