#include "PageModel.h"
#include "FitText.h"
#include "TextShaper.h"

namespace engine {

namespace {

QString mm(double v)
{
    return QString::number(v, 'f', 2);
}

const char *alignName(Align a)
{
    switch (a) {
    case Align::Left:
        return "left";
    case Align::Center:
        return "center";
    case Align::Right:
        return "right";
    }
    return "";
}

QString colour(QRgb c)
{
    return QColor::fromRgba(c).name(QColor::HexRgb);
}

} // namespace

void fillPageNumber(Page &page, Primitive &p, SystemVariableKind variable, int number, int pageCount)
{
    const QString text = variable == SystemVariableKind::PageNofM
                             ? (pageCount > 0 ? QStringLiteral("Página %1 de %2").arg(number).arg(pageCount)
                                              : QStringLiteral("Página %1 de …").arg(number))
                             : QString::number(number);
    p.glyphStart = qint32(page.glyphs.size());
    p.textStart = qint32(page.text.size());
    auto &shaper = TextShaper::instance();
    // filled again (the preview's "de …" once the count is known): from its own size
    const float design = p.weight > 0 ? p.weight : p.fontSize;
    double w = shaper.shape(p.face, design, text, page.glyphs, page.glyphX);
    const double size = fittingPointSize(design, w, p.box.width());
    p.fontSize = design;
    p.weight = 0;
    if (size < design) {
        page.glyphs.resize(size_t(p.glyphStart));
        page.glyphX.resize(size_t(p.glyphStart));
        w = shaper.shape(p.face, size, text, page.glyphs, page.glyphX);
        p.fontSize = float(size);
        p.weight = design;
    }
    p.glyphCount = qint32(page.glyphs.size()) - p.glyphStart;
    page.text += text;
    p.textLength = qint32(text.size());
    p.clipped = w > p.box.width() + 0.001;
    if (p.align == Align::Right)
        p.originX = float(p.box.right() - w);
    else if (p.align == Align::Center)
        p.originX = float(p.box.left() + (p.box.width() - w) / 2);
}

QString dumpPageModel(const PageModel &model)
{
    QString out;
    out.reserve(int(model.pages.size()) * 2048);
    for (size_t n = 0; n < model.pages.size(); ++n)
        dumpPage(model, int(n), out);
    return out;
}

void dumpPage(const PageModel &model, int index, QString &out)
{
    const Page &page = model.pages[size_t(index)];
    out += QStringLiteral("page %1\n").arg(index + 1);
    for (const Primitive &p : page.items) {
        const QString name = model.elementName(p);
        switch (p.kind) {
        case PrimitiveKind::Text: {
            const FontFace &f = model.faces[p.face];
            QString style;
            if (f.bold)
                style += QStringLiteral(" bold");
            if (f.italic)
                style += QStringLiteral(" italic");
            out += QStringLiteral("text  %1 x=%2 y=%3 w=%4 h=%5 %6 %7 %8%9 \"%10\"%11\n")
                       .arg(name, mm(p.box.x()), mm(p.box.y()), mm(p.box.width()), mm(p.box.height()),
                            QLatin1String(alignName(p.align)), f.family, QString::number(p.fontSize), style,
                            page.textOf(p).toString(), p.clipped ? QStringLiteral(" clip") : QString());
            break;
        }
        case PrimitiveKind::Rect:
            out += QStringLiteral("rect  %1 x=%2 y=%3 w=%4 h=%5 fill=%6 border=%7\n")
                       .arg(name, mm(p.box.x()), mm(p.box.y()), mm(p.box.width()), mm(p.box.height()),
                            qAlpha(p.fill) ? colour(p.fill) : QStringLiteral("none"),
                            p.border ? QString::number(p.weight) : QStringLiteral("none"));
            break;
        case PrimitiveKind::Line:
            out += QStringLiteral("line  %1 x1=%2 y1=%3 x2=%4 y2=%5 w=%6\n")
                       .arg(name, mm(p.box.left()), mm(p.box.top()), mm(p.box.right()), mm(p.box.bottom()),
                            QString::number(p.weight));
            break;
        case PrimitiveKind::Image: {
            const QImage &img = model.images[p.image];
            out += QStringLiteral("image %1 x=%2 y=%3 w=%4 h=%5 %6x%7\n")
                       .arg(name, mm(p.box.x()), mm(p.box.y()), mm(p.box.width()), mm(p.box.height()))
                       .arg(img.width())
                       .arg(img.height());
            break;
        }
        }
    }
}

} // namespace engine
