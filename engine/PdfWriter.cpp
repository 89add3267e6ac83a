/*
 * Turns laid-out pages into a PDF while they arrive. Each page's primitives become a compressed
 * content stream and a page object at once; fonts, page tree, metadata and cross-reference table
 * wait for finish(), when the glyphs used and the page count are known. Writer hands out object
 * numbers before the objects exist, so a page can point to what is written later, such as the form
 * that draws its "page N of M". The order is setMetadata(), then page() for each page, then
 * finish() once. The export functions at the end feed this from a model, a PageStore or the layout
 * itself.
 */
#include "PdfWriter.h"

#include <algorithm>
#include "Layout.h"
#include "Render.h"
#include "Sha256.h"
#include "TextShaper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <hb-subset.h>
#include <hb.h>
#include <libdeflate.h>
#include <zlib.h>

#include <charconv>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

namespace {

// Points per millimetre: a page 210 wide comes out as 595.28 points.
constexpr double kPt = 72.0 / 25.4;

// Appends a number with at most `decimals` decimals, without trailing zeros.
void num(std::string &out, double v, int decimals = 2)
{
    // PDF has no way to write NaN or infinity, so they become 0.
    if (!std::isfinite(v))
        v = 0;
    char buf[48];
    char *end;
    static constexpr long long kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    // Below 1e9 and with at most six decimals the scaled value stays within about 1e15, which a
    // long long holds.
    if (decimals >= 0 && decimals <= 6 && std::fabs(v) < 1e9) {
        // Integers are several times cheaper than to_chars with a precision, on
        // every coordinate of every page; ties round to even, as to_chars does.
        const long long scaled = (long long)std::nearbyint(v * double(kScale[decimals]));
        // Negated as unsigned, so that the digits below are worked out without a sign. For -12.5
        // with two decimals, scaled is -1250 and a is 1250: 12 is the whole part and 50 the
        // fraction, which loses its zero and gives "-12.5 ".
        const unsigned long long a = scaled < 0 ? 0ULL - (unsigned long long)scaled : (unsigned long long)scaled;
        char *p = buf;
        if (scaled < 0)
            *p++ = '-';
        p = std::to_chars(p, buf + sizeof buf, a / (unsigned long long)kScale[decimals]).ptr;
        // Trailing zeros of the decimals are never written.
        unsigned long long frac = a % (unsigned long long)kScale[decimals];
        int digits = frac ? decimals : 0;
        while (digits > 0 && frac % 10 == 0) {
            frac /= 10;
            --digits;
        }
        if (digits > 0) {
            *p++ = '.';
            // Filled from the right so that leading zeros of the fraction survive: 3.05 has frac 5
            // and two digits, written as 5 and then 0 before it.
            for (int k = digits - 1; k >= 0; --k) {
                p[k] = char('0' + frac % 10);
                frac /= 10;
            }
            p += digits;
        }
        end = p;
    } else {
        end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals).ptr;
        char *dot = std::find(buf, end, '.');
        if (dot != end) {
            while (end > dot + 1 && end[-1] == '0')
                --end;
            if (end == dot + 1)
                end = dot;
        }
    }
    // The integer branch takes its sign from the rounded value and so cannot give -0; to_chars
    // can, for a tiny negative with more than six decimals.
    if (end - buf == 2 && buf[0] == '-' && buf[1] == '0')
        end = buf + 1, buf[0] = '0';
    *end++ = ' ';
    // The closing space separates operands, so callers can append the next number or an operator
    // directly.
    out.append(buf, end);
}

// Alpha is ignored. Three decimals are enough to keep the 256 levels apart, since one step is
// about 0.0039: 128 becomes 0.502.
void colour(std::string &out, QRgb c, const char *op)
{
    num(out, qRed(c) / 255.0, 3);
    num(out, qGreen(c) / 255.0, 3);
    num(out, qBlue(c) / 255.0, 3);
    out += op;
    out += '\n';
}

std::string deflate(const char *data, size_t size, int level)
{
    // `bound` goes in as the room available and comes back as the bytes really written, hence the
    // resize afterwards.
    uLongf bound = compressBound(uLong(size));
    std::string out(bound, '\0');
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &bound, reinterpret_cast<const Bytef *>(data), uLong(size),
                  level)
        != Z_OK)
        throw std::runtime_error("compression failed");
    out.resize(bound);
    return out;
}

// Writes UTF-16, high byte first, in hex after the FEFF mark. Nothing needs escaping this way, and
// a character beyond 16 bits goes out as its two surrogates. "ç" becomes 00E7.
std::string pdfTextString(const QString &s)
{
    std::string out = "<FEFF";
    static const char hex[] = "0123456789ABCDEF";
    for (QChar c : s) {
        const ushort u = c.unicode();
        out += hex[(u >> 12) & 15];
        out += hex[(u >> 8) & 15];
        out += hex[(u >> 4) & 15];
        out += hex[u & 15];
    }
    out += '>';
    return out;
}

// A key as a PDF name: anything but a plain letter or digit as #xx.
std::string pdfName(const QString &key)
{
    std::string out;
    char esc[4];
    // Works on the UTF-8 bytes, so an accented letter gives two escapes. "text/xml" becomes
    // "text#2Fxml".
    for (const char c : key.toUtf8()) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_') {
            out += c;
        } else {
            std::snprintf(esc, sizeof esc, "#%02X", u);
            out += esc;
        }
    }
    return out;
}

// Escapes the double quote as well, which the namespace needs because it goes inside an attribute.
std::string xmlEscaped(const QString &s)
{
    return s.toHtmlEscaped().toStdString();
}

// Title, producer and every field in one rdf:Description, as metadata readers
// (exiftool, pdfinfo -meta) show them.
std::string xmpPacket(const QString &title, const QString &producer, const DocumentMetadata &meta)
{
    // The prefix and the field keys become element names and are inserted as they are, so they
    // must already be valid XML names; only the values are escaped.
    const std::string p = meta.xmpPrefix.toStdString();
    std::string x = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                    "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                    "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
                    " xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" xmlns:"
                    + p + "=\"" + xmlEscaped(meta.xmpNamespace) + "\">\n";
    x += "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" + xmlEscaped(title) + "</rdf:li></rdf:Alt></dc:title>\n";
    x += "<pdf:Producer>" + xmlEscaped(producer) + "</pdf:Producer>\n";
    for (const auto &[key, value] : meta.fields) {
        const std::string k = key.toStdString();
        x += '<' + p + ':' + k + '>' + xmlEscaped(value) + "</" + p + ':' + k + ">\n";
    }
    x += "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
    return x;
}

// Buffers the output and records where each object starts. At any moment m_written plus the
// buffer's size is the offset of the next byte, counted from the first one written here. Only one
// object can be open at a time: finish one with end() before beginning another.
class Writer {
public:
    explicit Writer(QIODevice &device) : m_device(device) {}

    // Gives out an object number whose offset stays -1 until begin() is called for it; trailer()
    // refuses to finish while one is still -1.
    int reserve()
    {
        m_offsets.push_back(-1);
        return int(m_offsets.size()) - 1;
    }
    void begin(int obj)
    {
        // Flushing between objects keeps the buffer near 1 MiB plus the object being built. It
        // does not disturb the offset, since the bytes only move from the buffer to m_written.
        flushIfLarge();
        m_offsets[size_t(obj)] = m_written + qint64(m_buffer.size());
        m_buffer += std::to_string(obj);
        m_buffer += " 0 obj\n";
    }
    void end() { m_buffer += "endobj\n"; }
    std::string &out() { return m_buffer; }
    void stream(int obj, const std::string &dict, std::string_view data)
    {
        begin(obj);
        m_buffer += "<<";
        m_buffer += dict;
        m_buffer += "/Length ";
        // The length counts the data alone, not the line break put before endstream.
        m_buffer += std::to_string(data.size());
        m_buffer += ">>\nstream\n";
        m_buffer += data;
        m_buffer += "\nendstream\n";
        end();
    }
    // A stream whose bytes come from a file, in chunks.
    void streamFile(int obj, const std::string &dict, QFile &file)
    {
        begin(obj);
        m_buffer += "<<" + dict + "/Length " + std::to_string(file.size()) + ">>\nstream\n";
        // The chunks below go straight to the device, so the buffered bytes must get there first
        // or the file would be out of order.
        flush();
        QByteArray chunk;
        while (!(chunk = file.read(1 << 20)).isEmpty()) {
            if (m_device.write(chunk) != chunk.size())
                throw std::runtime_error("write failed");
            m_written += chunk.size();
        }
        // An empty chunk means either the end or a read error; only the error state tells them
        // apart.
        if (file.error() != QFileDevice::NoError)
            throw std::runtime_error("attachment unreadable");
        m_buffer += "\nendstream\n";
        end();
    }
    void header()
    {
        // Takes index 0, so the first reserve() returns 1. It must therefore run before any
        // reservation.
        m_offsets.push_back(0); // object 0
        // The bytes above 127 in the second line mark the file as binary for programs that would
        // otherwise treat it as text.
        m_buffer += "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    }
    void trailer(int root, int info)
    {
        // Taken before the table is appended, because startxref must point to the word xref
        // itself.
        const qint64 xref = m_written + qint64(m_buffer.size());
        m_buffer += "xref\n0 " + std::to_string(m_offsets.size()) + "\n";
        m_buffer += "0000000000 65535 f \n";
        char line[32];
        for (size_t i = 1; i < m_offsets.size(); ++i) {
            if (m_offsets[i] < 0)
                throw std::logic_error("PDF object never written");
            // Readers jump to an entry by its number, so each must be exactly 20 bytes: ten
            // digits, five digits, the letter, the spaces and the line break. Offset 1234 is
            // written as 0000001234.
            std::snprintf(line, sizeof line, "%010lld 00000 n \n", static_cast<long long>(m_offsets[i]));
            m_buffer += line;
        }
        m_buffer += "trailer\n<</Size " + std::to_string(m_offsets.size()) + "/Root " + std::to_string(root)
                    + " 0 R/Info " + std::to_string(info) + " 0 R>>\nstartxref\n" + std::to_string(xref)
                    + "\n%%EOF\n";
        flush();
    }
    void flush()
    {
        if (m_buffer.empty())
            return;
        if (m_device.write(m_buffer.data(), qint64(m_buffer.size())) != qint64(m_buffer.size()))
            throw std::runtime_error("write failed");
        m_written += qint64(m_buffer.size());
        m_buffer.clear();
    }

private:
    void flushIfLarge()
    {
        if (m_buffer.size() > (1 << 20))
            flush();
    }
    QIODevice &m_device;
    std::string m_buffer;
    qint64 m_written = 0;
    std::vector<qint64> m_offsets;
};

// What the document has used of one face so far. textRun() fills it page by page, and writeFont()
// turns it into the subset, the widths and the text mapping; obj stays -1 for a face without
// glyphs.
struct FontUse {
    int shaperFace = -1;
    int obj = -1;
    std::vector<char16_t> unicode; // per glyph id, 0 when unused
    std::vector<bool> used;
};

void writeImage(Writer &w, int obj, const QImage &source)
{
    const bool alpha = source.hasAlphaChannel();
    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    std::string pixels;
    pixels.reserve(size_t(rgb.width()) * rgb.height() * 3);
    // Copied row by row because QImage pads its rows to four bytes: a row 5 pixels wide has 15
    // bytes of colour in 16 of memory.
    for (int y = 0; y < rgb.height(); ++y)
        pixels.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), size_t(rgb.width()) * 3);
    int smask = -1;
    // An RGB image in a PDF has no alpha channel, so transparency goes into a separate grey image
    // that the main one names as its soft mask. It is written whole before the main object begins.
    if (alpha) {
        const QImage a = source.convertToFormat(QImage::Format_Alpha8);
        std::string mask;
        for (int y = 0; y < a.height(); ++y)
            mask.append(reinterpret_cast<const char *>(a.constScanLine(y)), size_t(a.width()));
        smask = w.reserve();
        w.stream(smask,
                 "/Type/XObject/Subtype/Image/Width " + std::to_string(a.width()) + "/Height "
                     + std::to_string(a.height()) + "/ColorSpace/DeviceGray/BitsPerComponent 8/Filter/FlateDecode",
                 deflate(mask.data(), mask.size(), 9));
    }
    std::string dict = "/Type/XObject/Subtype/Image/Width " + std::to_string(rgb.width()) + "/Height "
                       + std::to_string(rgb.height()) + "/ColorSpace/DeviceRGB/BitsPerComponent 8/Filter/FlateDecode";
    if (smask > 0)
        dict += "/SMask " + std::to_string(smask) + " 0 R";
    w.stream(obj, dict, deflate(pixels.data(), pixels.size(), 9));
}

std::string subsetFont(const QString &file, const std::vector<bool> &used)
{
    const QByteArray path = QFile::encodeName(file);
    hb_blob_t *blob = hb_blob_create_from_file_or_fail(path.constData());
    if (!blob)
        throw std::runtime_error("font file not readable: " + file.toStdString());
    hb_face_t *face = hb_face_create(blob, 0);
    // The face holds its own reference to the blob, so ours can go now.
    hb_blob_destroy(blob);
    hb_subset_input_t *input = hb_subset_input_create_or_fail();
    if (!input) {
        hb_face_destroy(face);
        throw std::runtime_error("font subset failed");
    }
    hb_set_t *glyphs = hb_subset_input_glyph_set(input);
    // Glyph 0 is the shape for missing characters, and a font must have it even when no text used
    // it.
    hb_set_add(glyphs, 0);
    for (size_t g = 0; g < used.size(); ++g)
        if (used[g])
            hb_set_add(glyphs, hb_codepoint_t(g));
    // Glyph ids stay as layout shaped them, so the content streams need no map.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
    hb_face_t *subset = hb_subset_or_fail(face, input);
    // Both are released before the result is checked, so the throw below leaks nothing.
    hb_subset_input_destroy(input);
    hb_face_destroy(face);
    if (!subset)
        throw std::runtime_error("font subset failed");
    hb_blob_t *out = hb_face_reference_blob(subset);
    unsigned length = 0;
    const char *data = hb_blob_get_data(out, &length);
    // The data belongs to the blob, so it is copied before the blob is released.
    std::string bytes(data, length);
    hb_blob_destroy(out);
    hb_face_destroy(subset);
    return bytes;
}

// Writes the five objects of one face: the composite font that pages name, its descendant with the
// widths, the descriptor, the embedded subset and the map back to text. It must run after the last
// textRun(), since glyphs marked later would be absent from the subset.
void writeFont(Writer &w, const FontUse &use, int index)
{
    auto &shaper = TextShaper::instance();
    const int face = use.shaperFace;
    const QRawFont &raw = shaper.rawFont(face);
    const double upem = shaper.unitsPerEm(face);
    // PDF measures glyphs in thousandths of the em: with 2048 units per em, an advance of 1024
    // becomes 500.
    const double scale = 1000.0 / upem;
    std::string name = QFileInfo(shaper.faceFile(face)).completeBaseName().toStdString();
    // A space would end the PDF name.
    for (char &c : name)
        if (c == ' ')
            c = '-';
    std::string tag = "AAAAAA";
    // A subset's name starts with six capital letters that set it apart from other subsets of the
    // same font. They are base-26 digits, lowest first: index 0 gives 12345 and so VGSAAA, index 1
    // gives 20264 and so KZDBAA.
    for (int i = 0, v = index * 7919 + 12345; i < 6; ++i, v /= 26)
        tag[size_t(i)] = char('A' + v % 26);
    const std::string base = tag + "+" + name;

    // Reserved together because the objects refer to one another before they are written.
    const int descendant = w.reserve(), descriptor = w.reserve(), file = w.reserve(), cmap = w.reserve();

    // widths of the glyphs used
    std::vector<quint32> ids;
    for (size_t g = 0; g < use.used.size(); ++g)
        if (use.used[g])
            ids.push_back(quint32(g));
    std::vector<QPointF> adv(ids.size());
    if (!ids.empty())
        raw.advancesForGlyphIndexes(ids.data(), adv.data(), int(ids.size()), QRawFont::UseDesignMetrics);
    std::string widths = "[";
    // Neighbouring ids share one entry that gives the first id and then the widths in order. Ids
    // 3, 4, 5 and 9 make two entries, one starting at 3 with three widths and one at 9 with a
    // single width.
    for (size_t i = 0; i < ids.size();) {
        size_t j = i;
        widths += std::to_string(ids[i]) + "[";
        while (j < ids.size() && ids[j] == ids[i] + (j - i)) {
            num(widths, adv[j].x() * scale, 3);
            ++j;
        }
        widths += "]";
        i = j;
    }
    widths += "]";

    w.begin(use.obj);
    w.out() += "<</Type/Font/Subtype/Type0/BaseFont/" + base + "/Encoding/Identity-H/DescendantFonts["
               + std::to_string(descendant) + " 0 R]/ToUnicode " + std::to_string(cmap) + " 0 R>>\n";
    w.end();
    w.begin(descendant);
    w.out() += "<</Type/Font/Subtype/CIDFontType2/BaseFont/" + base
               + "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor "
               + std::to_string(descriptor) + " 0 R/CIDToGIDMap/Identity/W " + widths + ">>\n";
    w.end();

    const QByteArray head = raw.fontTable("head");
    // Reads a signed 16-bit number, high byte first, as font tables store them; past the end of
    // the table it gives 0.
    auto s16 = [&](int at) { return at + 1 < head.size() ? qint16((quint8(head[at]) << 8) | quint8(head[at + 1])) : 0; };
    std::string bbox = "[";
    // The head table keeps the font's bounding box at these offsets: left, bottom, right and top.
    for (int at : {36, 38, 40, 42})
        num(bbox, s16(at) * scale, 0);
    bbox += "]";
    std::string d = "<</Type/FontDescriptor/FontName/" + base + "/Flags "
                    + std::to_string(32 + (shaper.faceItalic(face) ? 64 : 0)) + "/FontBBox" + bbox + "/ItalicAngle "
                    + (shaper.faceItalic(face) ? "-12" : "0") + "/Ascent ";
    num(d, shaper.ascent(face) * 1000, 0);
    // The minus sign is written here because the shaper's descent is taken as a positive part of
    // the em: 0.21 becomes -210.
    d += "/Descent -";
    num(d, shaper.descent(face) * 1000, 0);
    d += "/CapHeight 716/StemV " + std::string(shaper.faceBold(face) ? "120" : "80") + "/FontFile2 "
         + std::to_string(file) + " 0 R>>\n";
    w.begin(descriptor);
    w.out() += d;
    w.end();

    const std::string font = subsetFont(shaper.faceFile(face), use.used);
    // Length1 is the size of the font before compression, while stream() adds the compressed
    // length itself.
    w.stream(file, "/Length1 " + std::to_string(font.size()) + "/Filter/FlateDecode",
             deflate(font.data(), font.size(), 6));

    // Lets a reader copy and search the text, since the content streams hold only glyph ids.
    std::string cm = "/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
                     "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n";
    std::vector<std::pair<quint32, char16_t>> pairs;
    // Glyphs without a known character are left out, so they are drawn but have no text.
    for (quint32 g : ids)
        if (g < use.unicode.size() && use.unicode[g])
            pairs.emplace_back(g, use.unicode[g]);
    char line[32];
    // One block may hold at most 100 entries, so 250 pairs go out as 100, 100 and 50.
    for (size_t i = 0; i < pairs.size(); i += 100) {
        const size_t n = std::min<size_t>(100, pairs.size() - i);
        cm += std::to_string(n) + " beginbfchar\n";
        for (size_t k = i; k < i + n; ++k) {
            std::snprintf(line, sizeof line, "<%04X><%04X>\n", pairs[k].first, unsigned(pairs[k].second));
            cm += line;
        }
        cm += "endbfchar\n";
    }
    cm += "endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n";
    w.stream(cmap, "/Filter/FlateDecode", deflate(cm.data(), cm.size(), 6));
}

} // namespace

namespace {

// Page streams go through libdeflate (zlib format, level 1): one compressor for
// every page, about twice as fast as zlib at its own fastest level.
class Deflater {
public:
    Deflater() : m_c(libdeflate_alloc_compressor(1))
    {
        if (!m_c)
            throw std::runtime_error("compression failed");
    }
    ~Deflater() { libdeflate_free_compressor(m_c); }
    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;

    // Valid until the next call.
    std::string_view pack(const std::string &data)
    {
        const size_t bound = libdeflate_zlib_compress_bound(m_c, data.size());
        // The buffer only grows, so after the largest page no more memory is allocated.
        if (m_out.size() < bound)
            m_out.resize(bound);
        const size_t n = libdeflate_zlib_compress(m_c, data.data(), data.size(), m_out.data(), m_out.size());
        if (n == 0)
            throw std::runtime_error("compression failed");
        return std::string_view(m_out.data(), n);
    }

private:
    libdeflate_compressor *m_c;
    std::string m_out;
};


} // namespace

// What lasts from one page to the next. Fonts and images are indexed as in the page model, so the
// number in /F2 or /Im2 is the model's own index.
struct PdfWriter::State {
    explicit State(QIODevice &device) : w(device) {}
    Writer w;
    Deflater deflater;
    int catalog = -1, pages = -1, fontDict = -1, info = -1;
    std::vector<FontUse> fonts;     // by face of the page model
    std::vector<int> imageObj;      // by image of the page model; -1 until written
    std::vector<int> pageObjs;
    // "page N of M" texts, written at the end as one small form per page
    struct Deferred {
        int obj;
        int number;
        Page page; // the item alone, without text
    };
    std::vector<Deferred> deferred;
    // Kept here so that its memory is reused from page to page.
    std::string content;
    double pageWidth = 210, pageHeight = 297;
    PdfMetadataProvider metadata;
    Sha256 contentHash; // of the page streams, for the stamp only
};

namespace {

// Adds entries up to `face`, so asking for face 2 first creates 0, 1 and 2. This relies on the
// document's faces only being appended to. The reference is good until a later call adds a face,
// because the vector may move.
FontUse &fontFor(std::vector<FontUse> &fonts, const PageModel &doc, int face)
{
    while (fonts.size() <= size_t(face)) {
        const FontFace &ff = doc.faces[fonts.size()];
        Font spec;
        spec.family = ff.family;
        spec.bold = ff.bold;
        spec.italic = ff.italic;
        auto &shaper = TextShaper::instance();
        FontUse use;
        use.shaperFace = shaper.faceFor(spec);
        const QByteArray maxp = shaper.rawFont(use.shaperFace).fontTable("maxp");
        // Bytes 4 and 5 of maxp hold the number of glyphs. Without that table there is room for
        // each 16-bit id.
        const int glyphCount = maxp.size() >= 6 ? (quint8(maxp[4]) << 8) | quint8(maxp[5]) : 65536;
        use.unicode.assign(size_t(glyphCount), 0);
        use.used.assign(size_t(glyphCount), false);
        fonts.push_back(std::move(use));
    }
    return fonts[size_t(face)];
}

// Graphics state already set in a content stream, so that runs of the same
// colour, width and font say it once.
struct PenState {
    int face = -1;
    float size = -1;
    // This value has a bit above the 24 of a stored colour, so it means nothing set yet; black,
    // which is 0, is still written the first time.
    QRgb fill = 0x01000000, stroke = 0x01000000;
    double width = -1;
};

void fillColour(std::string &content, PenState &st, QRgb c)
{
    if ((c & 0xffffff) != (st.fill & 0xffffff) || st.fill == 0x01000000) {
        colour(content, c, "rg");
        st.fill = c & 0xffffff;
    }
}

void strokeColour(std::string &content, PenState &st, QRgb c, double width)
{
    if ((c & 0xffffff) != (st.stroke & 0xffffff) || st.stroke == 0x01000000) {
        colour(content, c, "RG");
        st.stroke = c & 0xffffff;
    }
    // The width goes out without kPt, so it counts as points already.
    if (width != st.width) {
        num(content, width);
        content += "w\n";
        st.width = width;
    }
}

// Draws one run from its origin. The positions in glyphX are not written: a reader advances by the
// widths that writeFont() stores. Each glyph drawn is also marked in `use`, which decides what the
// subset contains.
void textRun(std::string &content, PenState &st, FontUse &use, const Page &page, const Primitive &p, double H)
{
    static const char hex[] = "0123456789ABCDEF";
    const auto g = page.glyphsOf(p);
    const QStringView text = page.textOf(p);
    // Glyphs are paired with characters only when there are as many of one as of the other. In a
    // run where "fi" became a single glyph the counts differ, and the run adds nothing to the map.
    const bool oneToOne = text.size() == qsizetype(g.size());
    // A clipped text keeps every glyph in the text layer; the clip only hides
    // what passes the box's sides.
    const PenState saved = st;
    if (p.clipped) {
        const QRectF area = clipArea(p);
        content += "q ";
        num(content, area.x() * kPt), num(content, (H - area.bottom()) * kPt);
        num(content, area.width() * kPt), num(content, area.height() * kPt);
        // Makes the rectangle the clip without painting it; the q before it lets Q lift the clip
        // again.
        content += "re W n\n";
    }
    fillColour(content, st, p.color);
    content += "BT ";
    // The font outlives ET, so a following run with the same face and size need not name it again.
    if (p.face != st.face || p.fontSize != st.size) {
        char name[16] = "/F";
        char *end = std::to_chars(name + 2, name + sizeof name - 1, int(p.face)).ptr;
        *end++ = ' ';
        content.append(name, end);
        num(content, p.fontSize, 3);
        content += "Tf ";
        st.face = p.face;
        st.size = p.fontSize;
    }
    // BT resets the text position, which makes these offsets absolute on the page.
    num(content, p.originX * kPt, 3);
    num(content, (H - p.baseline) * kPt, 3);
    content += "Td <";
    const size_t at = content.size();
    // Makes room for four hex digits per glyph at once and fills them in place: glyph 36 becomes
    // 0024.
    content.resize(at + 4 * g.size());
    char *o = content.data() + at;
    for (size_t i = 0; i < g.size(); ++i) {
        const quint32 id = g[i] & 0xffff;
        o[0] = hex[(id >> 12) & 15];
        o[1] = hex[(id >> 8) & 15];
        o[2] = hex[(id >> 4) & 15];
        o[3] = hex[id & 15];
        o += 4;
        if (id < use.used.size()) {
            use.used[id] = true;
            // The first character seen for a glyph stays, and glyph 0 gets none because it stands
            // for any missing character.
            if (oneToOne && id != 0 && !use.unicode[id])
                use.unicode[id] = text[qsizetype(i)].unicode();
        }
    }
    content += ">Tj ET\n";
    if (p.clipped) {
        content += "Q\n"; // restores the font and colour set before q
        st = saved;
    }
}

} // namespace

PdfWriter::PdfWriter(QIODevice &device) : m(std::make_unique<State>(device))
{
    // The header comes first so that the reservations start at 1. The catalog, page tree, font
    // dictionary and info objects can then be named by pages long before finish() writes them.
    m->w.header();
    m->catalog = m->w.reserve();
    m->pages = m->w.reserve();
    m->fontDict = m->w.reserve();
    m->info = m->w.reserve();
}

PdfWriter::~PdfWriter() = default;

// Builds the content stream in drawing order, later primitives on top. Images are written as they
// are met, which works because the page's own objects begin only after the loop.
void PdfWriter::page(const PageModel &doc, Page &&page, int number, std::span<const int> countItems)
{
    State &s = *m;
    s.pageWidth = doc.pageWidth;
    s.pageHeight = doc.pageHeight;
    const double H = doc.pageHeight;
    std::string &content = s.content;
    content.clear();
    PenState st;
    std::string xobjects;
    size_t nextCount = 0;
    for (size_t index = 0; index < page.items.size(); ++index) {
        const Primitive &p = page.items[index];
        // Walks both lists together, so countItems must be in ascending order; an index that comes
        // after a larger one would not be matched.
        if (nextCount < countItems.size() && size_t(countItems[nextCount]) == index) {
            // Drawn by a form written once the page count is known.
            ++nextCount;
            State::Deferred d;
            d.obj = s.w.reserve();
            d.number = number;
            d.page.items.push_back(p);
            // Numbered over the whole document, not per page, and taken before the push so the
            // first is /Pc0.
            const std::string name = "/Pc" + std::to_string(s.deferred.size());
            xobjects += name + ' ' + std::to_string(d.obj) + " 0 R";
            content += name + " Do\n";
            s.deferred.push_back(std::move(d));
            fontFor(s.fonts, doc, p.face);
            st = PenState(); // the form may leave any state behind
            continue;
        }
        switch (p.kind) {
        case PrimitiveKind::Rect: {
            // Layout measures down from the top and PDF up from the bottom, and a PDF rectangle
            // starts at its lower corner. On a page 297 high, a box ending at 20 starts at 277, or
            // 785.2 points.
            const double x = p.box.x() * kPt, y = (H - p.box.bottom()) * kPt;
            const double wd = p.box.width() * kPt, ht = p.box.height() * kPt;
            // Alpha only decides whether the box is filled; any value above 0 paints the solid
            // colour. The border follows so that it lies over the fill.
            if (qAlpha(p.fill)) {
                fillColour(content, st, p.fill);
                num(content, x), num(content, y), num(content, wd), num(content, ht);
                content += "re f\n";
            }
            if (p.border) {
                strokeColour(content, st, p.color, p.weight);
                num(content, x), num(content, y), num(content, wd), num(content, ht);
                content += "re S\n";
            }
            break;
        }
        case PrimitiveKind::Line:
            strokeColour(content, st, p.color, p.weight);
            num(content, p.box.left() * kPt), num(content, (H - p.box.top()) * kPt);
            content += "m ";
            num(content, p.box.right() * kPt), num(content, (H - p.box.bottom()) * kPt);
            content += "l S\n";
            break;
        case PrimitiveKind::Image: {
            // A primitive without a valid image draws nothing.
            if (p.image < 0 || p.image >= int(doc.images.size()))
                break;
            if (s.imageObj.size() < doc.images.size())
                s.imageObj.resize(doc.images.size(), -1);
            int &obj = s.imageObj[size_t(p.image)];
            // An image is written once, when first drawn, and later pages point to the same
            // object.
            if (obj < 0) {
                obj = s.w.reserve();
                writeImage(s.w, obj, doc.images[size_t(p.image)]);
            }
            const std::string name = "/Im" + std::to_string(p.image);
            // The space in the search keeps /Im1 from being found inside /Im12.
            if (xobjects.find(name + ' ') == std::string::npos)
                xobjects += name + ' ' + std::to_string(obj) + " 0 R";
            content += "q ";
            // Images are drawn in a square of side 1, so this matrix stretches the square to the
            // box and moves it into place; q and Q confine the change to this image.
            num(content, p.box.width() * kPt), content += "0 0 ", num(content, p.box.height() * kPt);
            num(content, p.box.x() * kPt), num(content, (H - p.box.bottom()) * kPt);
            content += "cm " + name + " Do Q\n";
            break;
        }
        case PrimitiveKind::Text:
            if (p.glyphCount)
                textRun(content, st, fontFor(s.fonts, doc, p.face), page, p, H);
            break;
        }
    }
    const int contentObj = s.w.reserve();
    const auto packed = s.deflater.pack(content);
    // The hash takes in pages as they pass, so a provider set after the first page would get a
    // hash that lacks the earlier ones.
    if (s.metadata)
        s.contentHash.add(packed);
    s.w.stream(contentObj, "/Filter/FlateDecode", packed);
    const int pageObj = s.w.reserve();
    s.w.begin(pageObj);
    std::string &out = s.w.out();
    // The page names the shared font dictionary and gives no size of its own: it inherits the
    // MediaBox written on the page tree.
    out += "<</Type/Page/Parent " + std::to_string(s.pages) + " 0 R/Resources<</ProcSet[/PDF/Text/ImageC]/Font "
           + std::to_string(s.fontDict) + " 0 R";
    if (!xobjects.empty())
        out += "/XObject<<" + xobjects + ">>";
    out += ">>/Contents " + std::to_string(contentObj) + " 0 R>>\n";
    s.w.end();
    s.pageObjs.push_back(pageObj);
}

// The order matters: the forms mark their glyphs first, the fonts are subset from those marks, and
// the catalog and info come after the metadata they name.
void PdfWriter::finish(const PageModel &doc, int pageCount)
{
    State &s = *m;
    const double H = s.pageHeight;
    std::string bbox = "[0 0 ";
    num(bbox, s.pageWidth * kPt);
    num(bbox, s.pageHeight * kPt);
    bbox += "]";
    for (State::Deferred &d : s.deferred) {
        Primitive &p = d.page.items.front();
        // Only now does the item get its glyphs and text, with the page's own number and the final
        // count.
        fillPageNumber(d.page, p, SystemVariableKind::PageNofM, d.number, pageCount);
        std::string form;
        PenState st;
        if (p.glyphCount)
            textRun(form, st, fontFor(s.fonts, doc, p.face), d.page, p, H);
        s.w.stream(d.obj,
                   "/Type/XObject/Subtype/Form/BBox" + bbox + "/Resources<</Font " + std::to_string(s.fontDict)
                       + " 0 R>>",
                   form);
    }
    s.deferred.clear();

    std::string res = "<<";
    for (size_t f = 0; f < s.fonts.size(); ++f) {
        // A face that no run has drawn with gets no object and no entry in the dictionary.
        if (std::find(s.fonts[f].used.begin(), s.fonts[f].used.end(), true) == s.fonts[f].used.end())
            continue;
        s.fonts[f].obj = s.w.reserve();
        writeFont(s.w, s.fonts[f], int(f));
        res += "/F" + std::to_string(f) + ' ' + std::to_string(s.fonts[f].obj) + " 0 R";
    }
    res += ">>\n";
    s.w.begin(s.fontDict);
    s.w.out() += res;
    s.w.end();

    s.w.begin(s.pages);
    std::string kids = "<</Type/Pages/Count " + std::to_string(s.pageObjs.size()) + "/MediaBox[0 0 ";
    num(kids, doc.pageWidth * kPt);
    num(kids, doc.pageHeight * kPt);
    kids += "]/Kids[";
    for (int p : s.pageObjs)
        kids += std::to_string(p) + " 0 R ";
    kids += "]>>\n";
    s.w.out() += kids;
    s.w.end();

    const QString producer = QStringLiteral("Relatórios Desossa");
    // Without a provider this stays empty: no XMP stream, no attachments, and an info object with
    // only the title and producer.
    DocumentMetadata meta;
    if (s.metadata)
        meta = s.metadata(s.contentHash.hex());
    int xmpObj = -1;
    if (!meta.fields.empty()) {
        xmpObj = s.w.reserve();
        // Stored without compression, so tools can find the packet by scanning the file.
        s.w.stream(xmpObj, "/Type/Metadata/Subtype/XML", xmpPacket(doc.documentName, producer, meta));
    }
    // A name tree's keys go in order: readers search it.
    std::vector<Attachment> attachments = meta.attachments;
    // Names compare by their UTF-16 units, the same order as the big-endian bytes pdfTextString()
    // writes.
    std::sort(attachments.begin(), attachments.end(),
              [](const Attachment &a, const Attachment &b) { return a.name < b.name; });
    std::string names;
    for (const Attachment &a : attachments) {
        QFile file(a.zlibPath);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("attachment unreadable");
        const int data = s.w.reserve(), spec = s.w.reserve();
        // The file already holds zlib data, so it is copied as it is and only labelled
        // FlateDecode.
        s.w.streamFile(data, "/Type/EmbeddedFile/Subtype/" + pdfName(a.mimeType) + "/Filter/FlateDecode", file);
        s.w.begin(spec);
        s.w.out() += "<</Type/Filespec/F" + pdfTextString(a.name) + "/UF" + pdfTextString(a.name) + "/Desc"
                     + pdfTextString(a.description) + "/EF<</F " + std::to_string(data) + " 0 R>>>>\n";
        s.w.end();
        names += pdfTextString(a.name) + ' ' + std::to_string(spec) + " 0 R ";
    }
    s.w.begin(s.catalog);
    s.w.out() += "<</Type/Catalog/Pages " + std::to_string(s.pages) + " 0 R";
    if (xmpObj >= 0)
        s.w.out() += "/Metadata " + std::to_string(xmpObj) + " 0 R";
    if (!names.empty())
        s.w.out() += "/Names<</EmbeddedFiles<</Names[" + names + "]>>>>";
    s.w.out() += ">>\n";
    s.w.end();
    s.w.begin(s.info);
    s.w.out() += "<</Title" + pdfTextString(doc.documentName) + "/Producer" + pdfTextString(producer);
    // The fields are repeated here for readers that look at the info object and not at the XMP.
    for (const auto &[key, value] : meta.fields)
        s.w.out() += '/' + pdfName(key) + pdfTextString(value);
    s.w.out() += ">>\n";
    s.w.end();
    s.w.trailer(s.catalog, s.info);
}

void PdfWriter::setMetadata(PdfMetadataProvider provider)
{
    m->metadata = std::move(provider);
}

void writePdf(const PageModel &model, QIODevice &device, const PdfMetadataProvider &metadata)
{
    PdfWriter writer(device);
    writer.setMetadata(metadata);
    for (size_t n = 0; n < model.pages.size(); ++n) {
        Page copy = model.pages[n];
        // page() takes ownership, so the constant model's page is copied. No count items are
        // passed, so any page numbers must already be filled in the model.
        writer.page(model, std::move(copy), int(n) + 1, {});
    }
    writer.finish(model, model.pageCount());
}

namespace {

// Written beside the target and renamed at the end: a failed export leaves no
// half-written file behind.
template <class Write>
ExportResult writePdfFile(const QString &path, Write write)
{
    // A target that does not pass the check is reported before any file is opened.
    if (const ExportResult alvo = checkExportTarget(path); !alvo.ok())
        return alvo;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {ExportStatus::NotWritable, QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(path)};
    try {
        write(file);
    } catch (const LayoutCancelled &) {
        file.cancelWriting();
        return {ExportStatus::Cancelled, QString()};
    } catch (const std::exception &e) {
        file.cancelWriting();
        if (file.error() != QFileDevice::NoError)
            return {ExportStatus::NotWritable, QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(path)};
        return {ExportStatus::Failed, QStringLiteral("Erro ao gerar o PDF: %1").arg(QString::fromUtf8(e.what()))};
    }
    // Nothing appears under `path` until this succeeds.
    if (!file.commit())
        return {ExportStatus::NotWritable, QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(path)};
    return {};
}

} // namespace

ExportResult exportPdf(const PageModel &model, const QString &path, const PdfMetadataProvider &metadata)
{
    return writePdfFile(path, [&](QIODevice &file) { writePdf(model, file, metadata); });
}

// Exports a range of stored pages, read back one at a time. They keep their report numbers and the
// whole count, so a page 3 exported alone still says 3.
ExportResult exportPdf(const PageStore &pages, const QString &path, int first, int last,
                       const PdfMetadataProvider &metadata)
{
    return writePdfFile(path, [&](QIODevice &file) {
        PdfWriter writer(file);
        writer.setMetadata(metadata);
        pages.replay(writer, first, last);
    });
}

ExportResult exportReportPdf(Report &report, const QString &path, const LayoutOptions &options, int *pageCount,
                             const PdfMetadataProvider &metadata)
{
    return writePdfFile(path, [&](QIODevice &file) {
        PdfWriter writer(file);
        writer.setMetadata(metadata);
        // Pages go from the layout to the file as they are made, so the report is never held whole
        // as a page model. The caller's count is left untouched when the layout throws.
        const int pages = layoutReport(report, writer, options);
        if (pageCount)
            *pageCount = pages;
    });
}

} // namespace engine
