#pragma once
// Band layout: walks the rows of a report, runs its events and turns each
// band (with its regions, memos and sub-reports) into a block. Page layout
// places the blocks; band layout never sees a page. Internal to the engine.

#include "LayoutBlock.h"
#include "ReportDefinition.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QVariant>

#include <atomic>
#include <optional>

namespace engine::layout {

// A number no other layout or row walk of this process has had.
inline quint64 nextLayoutStamp()
{
    static std::atomic<quint64> last{0};
    return ++last;
}

// What band layout asks of the page layout that drives it.
class LayoutContext {
public:
    virtual ~LayoutContext() = default;
    // Index of an element's name and of an image in the page model.
    virtual int elementIndex(const Element *e) = 0;
    virtual int imageIndex(const QImage &img) = 0;
    virtual const QDateTime &printTime() const = 0;
    // Body height of a page without repeated headers: a sub-report kept
    // together up to this height.
    virtual double pageCapacity() const = 0;
    // The earliest row of `report` that laid-out work not yet on a finished
    // page still refers to; INT_MAX when none (or for a sub-report's rows).
    virtual int oldestRowInUse(const Report &report) const = 0;

    // Names this context in the elements' layout caches.
    const quint64 stamp = nextLayoutStamp();
};

// Walks the rows of one report (main or child) and turns its bands into blocks.
class Generator {
public:
    Generator(LayoutContext &context, Report &report, double originX, Sink &sink)
        : m_context(context), m_report(report), m_originX(originX), m_sink(sink)
    {
    }
    void run();
    std::optional<Block> buildBand(Band &band, int row);

private:
    struct Acc {
        double sum = 0;
        qint64 count = 0;
    };
    void collectCalcs(const ElementContainer &c);
    void send(Out::Kind kind, Block &&b = {}, bool reprint = false)
    {
        Out o;
        o.kind = kind;
        o.block = std::move(b);
        o.reprint = reprint;
        m_sink.put(std::move(o));
    }
    enum class Role { Other, Detail, GroupFooter };
    void emitBand(Band &band, int row, Role role = Role::Other)
    {
        if (auto b = buildBand(band, row)) {
            b->detail = role == Role::Detail;
            b->groupFooter = role == Role::GroupFooter;
            send(Out::Content, std::move(*b));
        }
    }

    // Element layout inside a band or region.
    struct Placed {
        const Element *element = nullptr;
        bool done = false, busy = false;
        double top = 0, height = 0;
        Block content; // relative to the element's top
    };
    double layoutContainer(const ElementContainer &container, double originX, double designHeight, bool grow,
                           Block &out);
    void measure(std::vector<Placed> &placed, size_t i, double originX);
    void buildElement(Placed &pl, double originX, double finalHeight, bool parentGrew, Block &out);
    // Where a placed element lands in its block and whether it prints again on
    // a continuation.
    struct Cell {
        double x = 0, y = 0, w = 0, h = 0;
        int element = 0;
        quint8 reprint = 0;
        QRectF box() const { return QRectF(x, y, w, h); }
    };
    void addBackground(Block &out, const Cell &cell, const QColor &background);
    void buildSystemVariable(const SystemVariable &s, const Cell &cell, Block &out);
    void buildShape(const Shape &s, const Cell &cell, Block &out);
    void buildLine(const Line &l, const Cell &cell, Block &out);
    void buildImage(const Image &im, const Cell &cell, Block &out);
    void buildRegion(const Region &r, const Block &content, const Cell &cell, Block &out);
    QString textOf(const Element &e) const;
    // Returns the number of lines laid out (0 for an empty text).
    // A caption wider than its box (by the metrics, a hair) prints whole; a
    // value (`clipValue`) prints smaller until it fits its cell.
    int addText(Block &b, const Element &e, const Font &font, const QString &text, QRectF box, Align align,
                 bool autoSize, bool wordWrap, quint8 flags, bool clipValue = true);

    // Field of the current row, the field's position looked up once.
    QVariant fieldValue(const Element &e, const QString &field, int row)
    {
        if (!m_report.source || row < 0)
            return {};
        Element::LayoutCache &c = e.layoutCache;
        if (c.generatorStamp != m_stamp || c.field.constData() != field.constData() || c.field.size() != field.size()) {
            auto it = m_fieldIndex.constFind(field);
            if (it == m_fieldIndex.cend())
                it = m_fieldIndex.insert(field, m_report.source->fieldIndex(field));
            c.generatorStamp = m_stamp;
            c.field = field;
            c.fieldIndex = *it;
        }
        return c.fieldIndex < 0 ? QVariant() : m_report.source->value(row, c.fieldIndex);
    }
    int elementIndex(const Element &e)
    {
        Element::LayoutCache &c = e.layoutCache;
        if (c.contextStamp != m_context.stamp) {
            c.contextStamp = m_context.stamp;
            c.elementIndex = m_context.elementIndex(&e);
        }
        return c.elementIndex;
    }

    LayoutContext &m_context;
    Report &m_report;
    double m_originX;
    QHash<QString, int> m_fieldIndex;
    const quint64 m_stamp = nextLayoutStamp(); // names this walk in the elements' field caches
    Sink &m_sink;
    std::vector<Calc *> m_calcs;
    QHash<const Calc *, Acc> m_acc;
};

// Collects a child report's blocks into one block, stacked.
class CollectSink : public Sink {
public:
    Block result;
    void put(Out &&o) override
    {
        switch (o.kind) {
        case Out::Content: {
            const double y = result.height;
            appendBlock(result, o.block, y);
            if (o.block.keepWhole)
                result.atoms.emplace_back(y, y + o.block.height);
            else
                for (auto [a, b] : o.block.atoms)
                    result.atoms.emplace_back(a + y, b + y);
            result.height += o.block.height;
            break;
        }
        case Out::KeepStart:
            m_keep.push_back(result.height);
            break;
        case Out::KeepEnd:
            if (!m_keep.empty()) {
                result.atoms.emplace_back(m_keep.back(), result.height);
                m_keep.pop_back();
            }
            break;
        case Out::GroupOpen:
        case Out::GroupClose:
        case Out::PageBreak:
            break; // a child report has no pages and repeats no headers
        }
    }

private:
    std::vector<double> m_keep;
};

} // namespace engine::layout
