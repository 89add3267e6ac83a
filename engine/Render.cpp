#include "Render.h"
#include "TextShaper.h"

#include <QDir>
#include <QFileInfo>
#include <QGlyphRun>
#include <QHash>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>

namespace engine {

namespace {

// Raw fonts at one pixel size, shared across the primitives of a page.
class FontCache {
public:
    const QRawFont &get(const PageModel &model, int face, double pixelSize)
    {
        auto &shaper = TextShaper::instance();
        const FontFace &f = model.faces[face];
        Font spec;
        spec.family = f.family;
        spec.bold = f.bold;
        spec.italic = f.italic;
        const int shaped = shaper.faceFor(spec);
        const qint64 key = (qint64(shaped) << 32) | qint64(pixelSize * 1000.0 + 0.5);
        auto it = m_fonts.find(key);
        if (it != m_fonts.end())
            return *it;
        // The same file through the font database when it serves it, so that
        // PDF and printer devices can embed the font instead of drawing outlines.
        QRawFont raw = shaper.rawFont(shaped);
        QFont qfont(raw.familyName());
        qfont.setStyleName(raw.styleName());
        qfont.setHintingPreference(QFont::PreferNoHinting);
        qfont.setKerning(false);
        const QRawFont system = QRawFont::fromFont(qfont);
        if (system.isValid() && system.familyName() == raw.familyName() && system.styleName() == raw.styleName()
            && system.fontTable("maxp") == raw.fontTable("maxp"))
            raw = system;
        raw.setPixelSize(pixelSize);
        return *m_fonts.insert(key, raw);
    }

private:
    QHash<qint64, QRawFont> m_fonts;
};

} // namespace

void renderPage(const PageModel &model, int pageIndex, QPainter &painter, double k)
{
    if (pageIndex < 0 || pageIndex >= model.pageCount())
        return;
    const Page &page = model.pages[pageIndex];
    // One cache for the process: the UI thread is the only caller, and a PDF
    // or printer device embeds a font once per distinct raw font.
    static FontCache fonts;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    QList<quint32> ids;
    QList<QPointF> positions;
    for (const Primitive &p : page.items) {
        const QRectF box(p.box.x() * k, p.box.y() * k, p.box.width() * k, p.box.height() * k);
        switch (p.kind) {
        case PrimitiveKind::Rect: {
            if (qAlpha(p.fill))
                painter.fillRect(box, QColor::fromRgba(p.fill));
            if (p.border) {
                QPen pen(QColor::fromRgba(p.color), qMax(p.weight * kMmPerPoint * k, 1.0));
                pen.setJoinStyle(Qt::MiterJoin);
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(box);
            }
            break;
        }
        case PrimitiveKind::Line: {
            QPen pen(QColor::fromRgba(p.color), qMax(p.weight * kMmPerPoint * k, 1.0));
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(box.topLeft(), box.bottomRight());
            break;
        }
        case PrimitiveKind::Image:
            if (p.image >= 0 && p.image < int(model.images.size()))
                painter.drawImage(box, model.images[p.image]);
            break;
        case PrimitiveKind::Text: {
            if (!p.glyphCount)
                break;
            const QRawFont &raw = fonts.get(model, p.face, p.fontSize * kMmPerPoint * k);
            const auto g = page.glyphsOf(p);
            const auto x = page.glyphXOf(p);
            ids.resize(qsizetype(g.size()));
            positions.resize(qsizetype(g.size()));
            for (size_t i = 0; i < g.size(); ++i) {
                ids[qsizetype(i)] = g[i];
                positions[qsizetype(i)] = QPointF((p.originX + x[i]) * k, p.baseline * k);
            }
            QGlyphRun run;
            run.setRawFont(raw);
            run.setGlyphIndexes(ids);
            run.setPositions(positions);
            painter.setPen(QColor::fromRgba(p.color));
            if (p.clipped) {
                const QRectF area = clipArea(p);
                painter.save();
                painter.setClipRect(QRectF(area.x() * k, area.y() * k, area.width() * k, area.height() * k),
                                    Qt::IntersectClip);
                painter.drawGlyphRun(QPointF(0, 0), run);
                painter.restore();
            } else {
                painter.drawGlyphRun(QPointF(0, 0), run);
            }
            break;
        }
        }
    }
    painter.restore();
}

QImage renderPageImage(const PageModel &model, int pageIndex, double dpi)
{
    const double k = dpi / kMmPerInch;
    QImage image(qMax(1, qRound(model.pageWidth * k)), qMax(1, qRound(model.pageHeight * k)),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    renderPage(model, pageIndex, painter, k);
    painter.end();
    return image;
}

static ExportResult notWritable(const QString &path)
{
    return {ExportStatus::NotWritable, QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(path)};
}

ExportResult checkExportTarget(const QString &path)
{
    const QFileInfo target(path);
    if (!target.exists() || target.isFile()) // a link counts as what it points to
        return {};
    return {ExportStatus::NotWritable,
            QStringLiteral("\"%1\" não é um arquivo comum: escolha outro nome de arquivo.").arg(path)};
}

ExportResult exportPng(const PageModel &model, int pageIndex, const QString &path, double dpi,
                       const DocumentMetadata &metadata)
{
    if (pageIndex < 0 || pageIndex >= model.pageCount())
        return {ExportStatus::Failed, QStringLiteral("Página %1 inexistente.").arg(pageIndex + 1)};
    if (const ExportResult alvo = checkExportTarget(path); !alvo.ok())
        return alvo;
    QImageWriter writer(path, "png");
    for (const auto &[key, value] : metadata.fields)
        writer.setText(key, value);
    if (!writer.write(renderPageImage(model, pageIndex, dpi)))
        return notWritable(path);
    return {};
}

ExportResult exportPdfQt(const PageModel &model, const QString &path)
{
    if (const ExportResult alvo = checkExportTarget(path); !alvo.ok())
        return alvo;
    QPdfWriter writer(path);
    writer.setTitle(model.documentName);
    writer.setCreator(QStringLiteral("Relatórios Desossa"));
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QSizeF(model.pageWidth, model.pageHeight), QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer))
        return notWritable(path);
    const double k = writer.resolution() / kMmPerInch;
    for (int i = 0; i < model.pageCount(); ++i) {
        if (i > 0)
            writer.newPage();
        renderPage(model, i, painter, k);
    }
    if (!painter.end())
        return notWritable(path);
    return {};
}

QString defaultPdfPath(const QString &documentName)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dir.isEmpty())
        dir = QDir::homePath();
    const QString name = documentName.isEmpty() ? QStringLiteral("Report") : documentName;
    return QDir(dir).filePath(name + QStringLiteral(".pdf"));
}

} // namespace engine
