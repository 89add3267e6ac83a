#pragma once
// Small helpers to build report fixtures and read the page model back.

#include "Layout.h"
#include "MemoryRowSource.h"
#include "PageModel.h"
#include "ReportDefinition.h"

#include <QStringList>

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

} // namespace enginetest
