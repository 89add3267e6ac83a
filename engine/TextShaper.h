#pragma once
// Text measurement shared by layout and renderers: the report font names map to
// metric-compatible files (Arial -> Liberation Sans), glyphs and advances come
// from the font's own tables, without kerning, so a string has one width on
// every device.

#include "ReportDefinition.h"

#include <QRawFont>
#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

namespace engine {

class TextShaper {
public:
    // The process-wide catalogue (fonts load once). Needs a QGuiApplication.
    static TextShaper &instance();
    // Drops every loaded face (before the application object goes); faces load
    // again on next use, with new indexes.
    void releaseFonts();

    // Index of the face that serves `font` (family and style); loads it the
    // first time. Throws std::runtime_error when no font file serves it.
    int faceFor(const Font &font);
    int faceCount() const { return int(m_faces.size()); }
    const QString &faceFamily(int face) const { return m_faces[face]->family; }
    bool faceBold(int face) const { return m_faces[face]->bold; }
    bool faceItalic(int face) const { return m_faces[face]->italic; }
    const QString &faceFile(int face) const { return m_faces[face]->file; }
    // The raw font at pixel size = units per em (advances in font units).
    const QRawFont &rawFont(int face) const { return m_faces[face]->raw; }
    double unitsPerEm(int face) const { return m_faces[face]->upem; }

    // Font-wide metrics as fractions of the em.
    double ascent(int face) const { return m_faces[face]->ascent; }
    double descent(int face) const { return m_faces[face]->descent; }
    double lineHeight(int face) const { return m_faces[face]->ascent + m_faces[face]->descent; }

    // Width in em of a string.
    double widthEm(int face, QStringView text);
    // Appends glyph ids and pen offsets (mm, from 0) for `text` at `pointSize`;
    // returns the advance width in mm.
    double shape(int face, double pointSize, QStringView text, std::vector<quint32> &glyphs,
                 std::vector<float> &penX);

private:
    struct Face {
        QString family;
        bool bold = false, italic = false;
        QString file;
        QRawFont raw;
        double upem = 2048, ascent = 0.9, descent = 0.2;
        // glyph id and advance (em) per UTF-16 code unit, filled on first use
        std::vector<quint32> glyph;
        std::vector<float> advance;
    };
    void fill(Face &face, char16_t c);
    int loadFace(const Font &font);
    struct Known {
        QString family;
        bool bold, italic;
        int face;
    };
    std::vector<Known> m_known;
    std::vector<std::unique_ptr<Face>> m_faces;
};

} // namespace engine
