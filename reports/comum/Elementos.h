#pragma once
// The one builder of the reports' definitions: short calls, so that a band reads
// as its layout table (name, left, top, width, height in millimetres, then
// content, font and alignment), and the formats and colours every report uses.

#include "ReportDefinition.h"

#include <QColor>
#include <QString>

namespace relatorios {

inline const QString kFormatoPeso = QStringLiteral("#,0.000;-#,0.000");
inline const QString kFormatoContagem = QStringLiteral("#,0;-#,0");
inline const QString kFormatoData = QStringLiteral("dd/mm/yyyy");
inline const QColor kCinzaClaro{0xEE, 0xEE, 0xEE}; // behind the report code
inline const QColor kCinzaFaixa{0xEF, 0xEF, 0xEF}; // title strips
inline const QColor kPrata{0xC0, 0xC0, 0xC0};

inline engine::Label *label(engine::ElementContainer &c, const QString &name, double l, double t, double w,
                            double h, const QString &caption, const engine::Font &font,
                            engine::Align align = engine::Align::Left)
{
    auto *e = c.add<engine::Label>(name, l, t, w, h);
    e->caption = caption;
    e->font = font;
    e->alignment = align;
    return e;
}

// A label that sizes itself to its text from its left edge.
inline engine::Label *labelAuto(engine::ElementContainer &c, const QString &name, double l, double t, double h,
                                const QString &caption, const engine::Font &font)
{
    auto *e = label(c, name, l, t, 0, h, caption, font);
    e->autoSize = true;
    return e;
}

inline engine::DataText *dbText(engine::ElementContainer &c, const QString &name, double l, double t, double w,
                                double h, const QString &field, const engine::Font &font,
                                engine::Align align = engine::Align::Left, const QString &format = QString())
{
    auto *e = c.add<engine::DataText>(name, l, t, w, h);
    e->field = field;
    e->font = font;
    e->alignment = align;
    e->displayFormat = format;
    return e;
}

inline engine::Memo *dbMemo(engine::ElementContainer &c, const QString &name, double l, double t, double w, double h,
                            const QString &field, const engine::Font &font)
{
    auto *e = c.add<engine::Memo>(name, l, t, w, h);
    e->field = field;
    e->font = font;
    e->wordWrap = true;
    e->stretch = true;
    return e;
}

inline engine::Shape *shape(engine::ElementContainer &c, const QString &name, double l, double t, double w, double h,
                            QColor fill = Qt::white, bool border = true)
{
    auto *e = c.add<engine::Shape>(name, l, t, w, h);
    e->fill = fill;
    e->border = border;
    return e;
}

inline engine::Line *linha(engine::ElementContainer &c, const QString &name, double l, double t, double w,
                           double h = 0, double weight = 0.75)
{
    auto *e = c.add<engine::Line>(name, l, t, w, h);
    e->weight = weight;
    return e;
}

// A vertical rule; `edge` says which side of its box it runs along.
inline engine::Line *regua(engine::ElementContainer &c, const QString &name, double l, double t, double w, double h,
                           double weight, engine::LineEdge edge = engine::LineEdge::Left)
{
    auto *e = c.add<engine::Line>(name, l, t, w, h);
    e->setVertical(edge);
    e->weight = weight;
    return e;
}

inline engine::Calc *calc(engine::ElementContainer &c, const QString &name, double l, double t, double w, double h,
                          engine::CalcKind kind, const QString &field, engine::Group *reset,
                          const engine::Font &font, engine::Align align, const QString &format)
{
    auto *e = c.add<engine::Calc>(name, l, t, w, h);
    e->calc = kind;
    e->field = field;
    e->resetGroup = reset;
    e->font = font;
    e->alignment = align;
    e->displayFormat = format;
    return e;
}

} // namespace relatorios
