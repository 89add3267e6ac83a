#include "TextShaper.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {

QString fontDirectory()
{
    const QByteArray env = qgetenv("DESOSSA_FONT_DIR");
    return env.isEmpty() ? QStringLiteral("/usr/share/fonts/truetype/liberation") : QString::fromLocal8Bit(env);
}

// Report fonts are given by their Windows names; the Liberation families have
// the same advance widths.
QString fileFor(const QString &family, bool bold, bool italic)
{
    const QString f = family.toLower();
    QString base = QStringLiteral("LiberationSans");
    if (f.contains(u"courier") || f.contains(u"mono"))
        base = QStringLiteral("LiberationMono");
    else if (f.contains(u"times") || f.contains(u"serif"))
        base = QStringLiteral("LiberationSerif");
    else if (f.contains(u"narrow"))
        base = QStringLiteral("LiberationSansNarrow");
    QString style = bold && italic ? QStringLiteral("BoldItalic")
                    : bold         ? QStringLiteral("Bold")
                    : italic       ? QStringLiteral("Italic")
                                   : QStringLiteral("Regular");
    return fontDirectory() + u'/' + base + u'-' + style + QStringLiteral(".ttf");
}

} // namespace

// Never destroyed by the exit handlers: its fonts must not be released after Qt's own
// font caches are gone, which is what happens when a program ends without tearing
// its application down first. releaseFonts() gives them back while Qt is still there.
TextShaper &TextShaper::instance()
{
    static TextShaper *shaper = new TextShaper;
    return *shaper;
}

void TextShaper::releaseFonts()
{
    m_known.clear();
    m_faces.clear();
}

int TextShaper::faceFor(const Font &font)
{
    for (const Known &k : m_known)
        if (k.bold == font.bold && k.italic == font.italic
            && (k.family.constData() == font.family.constData() ? k.family.size() == font.family.size()
                                                                : k.family == font.family))
            return k.face;
    const int face = loadFace(font);
    m_known.push_back({font.family, font.bold, font.italic, face});
    return face;
}

int TextShaper::loadFace(const Font &font)
{
    const QString file = fileFor(font.family, font.bold, font.italic);
    for (size_t i = 0; i < m_faces.size(); ++i)
        if (m_faces[i]->file == file)
            return int(i);
    auto face = std::make_unique<Face>();
    face->family = font.family.isEmpty() ? QStringLiteral("Arial") : font.family;
    face->bold = font.bold;
    face->italic = font.italic;
    face->file = file;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error("font file not found: " + file.toStdString());
    const QByteArray data = in.readAll();
    QRawFont probe(data, 1000);
    if (!probe.isValid())
        throw std::runtime_error("font file not readable: " + file.toStdString());
    face->upem = probe.unitsPerEm();
    face->raw = QRawFont(data, face->upem, QFont::PreferNoHinting);
    // Line spacing as the layouts were designed: the Windows ascent and descent
    // of the OS/2 table.
    const QByteArray os2 = face->raw.fontTable("OS/2");
    if (os2.size() >= 78) {
        auto u16 = [&](int at) { return (quint8(os2[at]) << 8) | quint8(os2[at + 1]); };
        face->ascent = u16(74) / face->upem;
        face->descent = u16(76) / face->upem;
    } else {
        face->ascent = face->raw.ascent() / face->upem;
        face->descent = face->raw.descent() / face->upem;
    }
    face->glyph.assign(65536, 0);
    face->advance.assign(65536, -1.0f);
    m_faces.push_back(std::move(face));
    return int(m_faces.size() - 1);
}

void TextShaper::fill(Face &face, char16_t c)
{
    // Tabs and other control characters typed into a memo print as a blank
    // rather than as the font's missing-glyph box.
    const QChar ch(c < 0x20 || c == 0x7f ? char16_t(u' ') : c);
    quint32 id = 0;
    int count = 1;
    face.raw.glyphIndexesForChars(&ch, 1, &id, &count);
    QPointF adv;
    face.raw.advancesForGlyphIndexes(&id, &adv, 1, QRawFont::UseDesignMetrics);
    face.glyph[c] = id;
    face.advance[c] = float(adv.x() / face.upem);
}

double TextShaper::widthEm(int faceIndex, QStringView text)
{
    Face &face = *m_faces[faceIndex];
    double w = 0;
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (face.advance[c] < 0)
            fill(face, c);
        w += face.advance[c];
    }
    return w;
}

double TextShaper::shape(int faceIndex, double pointSize, QStringView text, std::vector<quint32> &glyphs,
                         std::vector<float> &penX)
{
    Face &face = *m_faces[faceIndex];
    const double scale = pointSize * kMmPerPoint;
    // The pools grow by many short runs: grown ahead, not a glyph at a time.
    const size_t at = glyphs.size(), need = at + size_t(text.size());
    if (need > glyphs.capacity())
        glyphs.reserve(std::max<size_t>({need, 2 * glyphs.capacity(), 64}));
    if (need > penX.capacity())
        penX.reserve(std::max<size_t>({need, 2 * penX.capacity(), 64}));
    glyphs.resize(need);
    penX.resize(need);
    quint32 *g = glyphs.data() + at;
    float *x = penX.data() + at;
    double em = 0;
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (face.advance[c] < 0)
            fill(face, c);
        *g++ = face.glyph[c];
        *x++ = float(em * scale);
        em += face.advance[c];
    }
    return em * scale;
}

} // namespace engine
