#pragma once
// A report definition is data: page setup, bands, groups and elements with
// positions in millimetres. Event handlers may change any of it at print time
// (positions, widths, captions, visibility); layout reads the values current at
// the moment each band is generated.

#include "DocumentMetadata.h"
#include "RowSource.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace engine {

constexpr double kMmPerInch = 25.4;
constexpr double kMmPerPoint = 25.4 / 72.0;
inline constexpr double inchToMm(double inches) { return inches * kMmPerInch; }
inline constexpr double mmToInch(double mm) { return mm / kMmPerInch; }

enum class Orientation { Portrait, Landscape };

struct PageSetup {
    // Paper size as printed in portrait; orientation swaps the two.
    double paperWidth = 210.0;
    double paperHeight = 297.0;
    Orientation orientation = Orientation::Portrait;
    double marginLeft = 6.35, marginTop = 6.35, marginRight = 6.35, marginBottom = 6.35;
    QString documentName = QStringLiteral("Report");

    double pageWidth() const { return orientation == Orientation::Portrait ? paperWidth : paperHeight; }
    double pageHeight() const { return orientation == Orientation::Portrait ? paperHeight : paperWidth; }
    double printableWidth() const { return pageWidth() - marginLeft - marginRight; }
    double printableHeight() const { return pageHeight() - marginTop - marginBottom; }
};

enum class Align : quint8 { Left, Center, Right };

struct Font {
    QString family = QStringLiteral("Arial");
    double pointSize = 8;
    bool bold = false;
    bool italic = false;
    QColor color = Qt::black;
};

inline Font makeFont(double pointSize, bool bold = false, bool italic = false)
{
    Font f;
    f.pointSize = pointSize;
    f.bold = bold;
    f.italic = italic;
    return f;
}

enum class ElementKind { Label, DataText, Memo, Image, Shape, Line, SystemVariable, Calc, Region, SubReport };

class Report;
class Group;
class Region;

// Every printed element: a name, a box in millimetres relative to its band (or
// region), and a visibility.
class Element {
public:
    explicit Element(QString name) : m_name(std::move(name)) {}
    virtual ~Element() = default;
    Element(const Element &) = delete;
    Element &operator=(const Element &) = delete;

    virtual ElementKind kind() const = 0;
    const QString &name() const { return m_name; }

    double left = 0, top = 0, width = 0, height = 0;
    bool visible = true;

    // Placed under this sibling (same band or region) whatever the sibling's
    // final height: the design gap between the two is kept. A hidden sibling
    // counts as zero high at its top.
    Element *placedBelow = nullptr;

    // Shapes, lines and regions: keep their design height while the band or
    // region that holds them keeps its own; when it grows, they reach its
    // bottom (vertical rules of a growing row, a frame around a memo).
    bool stretchWithParent = false;

    // Printed again at the top of the continuation when its band overflows
    // onto the next page (a row's key column, the shading behind titles).
    bool reprintOnOverflow = false;

    // Free use by report code (a once-flag for a logo, for instance).
    int tag = 0;

    // What the layout running now looked up for this element, so that the rows
    // of a long report find it without a hash lookup each; a stamp names the
    // layout (or the row walk) the value belongs to. Not part of the design.
    struct LayoutCache {
        quint64 contextStamp = 0;
        int elementIndex = -1;
        quint64 generatorStamp = 0;
        QString field; // shares the looked-up name's data: same pointer, same name
        int fieldIndex = -1;
    };
    mutable LayoutCache layoutCache;

    void setLeftInch(double v) { left = inchToMm(v); }
    void setTopInch(double v) { top = inchToMm(v); }
    void setWidthInch(double v) { width = inchToMm(v); }
    void setHeightInch(double v) { height = inchToMm(v); }
    double right() const { return left + width; }
    double bottom() const { return top + height; }

private:
    QString m_name;
};

class Label : public Element {
public:
    using Element::Element;
    ElementKind kind() const override { return ElementKind::Label; }
    QString caption;
    Font font;
    Align alignment = Align::Left;
    // Sized to its text: a left-aligned label grows to the right, a
    // right-aligned one keeps its right edge and grows to the left, a centred
    // one keeps its centre.
    bool autoSize = false;
    bool wordWrap = false;
    QColor background; // invalid: transparent
};

class DataText : public Element {
public:
    using Element::Element;
    ElementKind kind() const override { return ElementKind::DataText; }
    QString field;
    // Number formats "#,0.000;-#,0.000", "#,0;-#,0"; date formats
    // "dd/mm/yyyy", "dd/mm/yyyy hh:nn". Empty: the value's natural form.
    QString displayFormat;
    bool blankWhenZero = false;
    Font font;
    Align alignment = Align::Left;
    bool autoSize = false;
    bool wordWrap = false;
    QColor background;
};

enum class MemoOverflow {
    Split,     // lines that do not fit continue on the next page
    KeepWhole  // the memo moves whole to the next page when it fits on one
};

class Memo : public Element {
public:
    using Element::Element;
    ElementKind kind() const override { return ElementKind::Memo; }
    QString field;      // empty: print `text`
    QString text;       // lines separated by '\n'
    Font font;
    Align alignment = Align::Left;
    bool wordWrap = true;
    bool stretch = true;        // grows downwards with its lines
    bool keepEmptyLines = true; // false drops blank lines
    MemoOverflow overflow = MemoOverflow::Split;
};

class Image : public Element {
public:
    using Element::Element;
    ElementKind kind() const override { return ElementKind::Image; }
    QImage picture;
    bool stretch = true;    // scaled to the box (else natural size at 96 dpi)
    bool keepAspect = true; // with stretch: fit inside the box
    bool center = true;
};

class Shape : public Element {
public:
    using Element::Element;
    ElementKind kind() const override { return ElementKind::Shape; }
    QColor fill = Qt::white; // invalid: no fill
    bool border = true;
    QColor borderColor = Qt::black;
    double borderWeight = 0.75; // points
};

enum class LineOrientation { Horizontal, Vertical };
enum class LineEdge { Top, Bottom, Left, Right }; // where in its box the line runs

class Line : public Element {
public:
    using Element::Element;
    ElementKind kind() const override { return ElementKind::Line; }
    LineOrientation orientation = LineOrientation::Horizontal;
    // Default: Top for a horizontal line, Left for a vertical one.
    LineEdge edge = LineEdge::Top;
    double weight = 0.75; // points
    QColor color = Qt::black;

    void setVertical(LineEdge e = LineEdge::Left)
    {
        orientation = LineOrientation::Vertical;
        edge = e;
    }
};

enum class SystemVariableKind {
    PrintDateTime, // "dd/mm/yyyy hh:nn:ss" unless displayFormat says otherwise
    PrintDate,
    PageNumber,
    PageNofM       // "Página N de M"
};

class SystemVariable : public Element {
public:
    using Element::Element;
    ElementKind kind() const override { return ElementKind::SystemVariable; }
    SystemVariableKind variable = SystemVariableKind::PageNumber;
    QString displayFormat;
    Font font;
    Align alignment = Align::Left;
    bool autoSize = false;
};

enum class CalcKind { Sum, Count };

// A running total over the detail rows of its report, restarted when
// `resetGroup` breaks (nullptr: the whole report). A count counts rows,
// whatever the field's values.
class Calc : public Element {
public:
    using Element::Element;
    ElementKind kind() const override { return ElementKind::Calc; }
    CalcKind calc = CalcKind::Sum;
    QString field;
    Group *resetGroup = nullptr;
    QString displayFormat;
    bool blankWhenZero = false;
    Font font;
    Align alignment = Align::Left;
    bool autoSize = false;
};

// Owner of elements: bands and regions.
class ElementContainer {
public:
    template <class T>
    T *add(const QString &name, double left, double top, double width, double height)
    {
        auto owned = std::make_unique<T>(name);
        T *e = owned.get();
        e->left = left;
        e->top = top;
        e->width = width;
        e->height = height;
        m_elements.push_back(std::move(owned));
        onAdded(e);
        return e;
    }
    // In z-order: the first is drawn first, underneath.
    const std::vector<std::unique_ptr<Element>> &elements() const { return m_elements; }

protected:
    virtual ~ElementContainer() = default;
    virtual void onAdded(Element *) {}

private:
    std::vector<std::unique_ptr<Element>> m_elements;
};

// A container that stretches with its content and may have a border.
class Region : public Element, public ElementContainer {
public:
    using Element::Element;
    ElementKind kind() const override { return ElementKind::Region; }
    bool border = false;
    QColor borderColor = Qt::black;
    double borderWeight = 0.75;
    bool stretch = true; // grows with its content
    // Moves whole to the next page when it fits on one rather than here.
    bool keepTogether = true;
};

// A child report over its own rows, printed where the element sits; stretches
// the band (or region) that holds it. Kept together on one page when it fits.
// The child prints its title, groups, detail and summary; its page setup, page
// header and page footer are not used. It prints nothing when it has no rows.
class SubReport : public Element {
public:
    explicit SubReport(QString name);
    ~SubReport() override;
    ElementKind kind() const override { return ElementKind::SubReport; }
    Report &report() { return *m_report; }
    const Report &report() const { return *m_report; }
    bool keepTogether = true;

private:
    std::unique_ptr<Report> m_report;
};

enum class BandKind { Title, PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

class Band : public ElementContainer {
public:
    explicit Band(BandKind kind) : m_kind(kind) {}
    BandKind kind() const { return m_kind; }
    double height = 0;
    bool canGrow = false; // grows with its content (memos, regions, sub-reports)
    bool visible = true;
    // Runs before each print of the band; for the detail band, before each row.
    std::function<void()> beforePrint;

private:
    BandKind m_kind;
};

class Group {
public:
    explicit Group(QString name) : m_name(std::move(name)) {}
    const QString &name() const { return m_name; }
    QString breakField;
    bool newPage = false;       // every group but the first on the page starts a page
    bool keepTogether = false;  // moves to a new page when it fits there but not here
    bool reprintHeader = false; // header again on each page the group continues on
    Band header{BandKind::GroupHeader};
    Band footer{BandKind::GroupFooter};
    // Runs before the header is generated for a new group (the group's first
    // row is current).
    std::function<void()> beforeGenerate;

private:
    QString m_name;
};

class Report {
public:
    Report();
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    PageSetup page;
    RowSource *source = nullptr; // not owned; nullptr: no rows

    Band title{BandKind::Title};
    Band pageHeader{BandKind::PageHeader};
    Band detail{BandKind::Detail};
    Band summary{BandKind::Summary}; // follows the last detail, grows with its content
    Band pageFooter{BandKind::PageFooter};

    // Outermost first; an outer break breaks every inner group.
    Group *addGroup(const QString &name, const QString &breakField);
    const std::vector<std::unique_ptr<Group>> &groups() const { return m_groups; }
    Group *group(const QString &name) const;

    // Runs once at the start of every layout of this report.
    std::function<void()> beforePrint;

    // What a PDF file of this report's pages says about itself, for whoever
    // writes one from a page model (the preview, the print dialog); empty: nothing.
    PdfMetadataProvider pdfMetadata;

    // Element by name anywhere in this report (not in its sub-reports' reports);
    // nullptr when absent or of another type.
    Element *element(const QString &name) const;
    template <class T>
    T *find(const QString &name) const { return dynamic_cast<T *>(element(name)); }
    // Like find, but throws std::invalid_argument naming the element.
    template <class T>
    T &get(const QString &name) const
    {
        T *e = find<T>(name);
        if (!e)
            throwMissing(name);
        return *e;
    }

    // The row being printed, for event handlers; -1 before the first.
    int currentRow() const { return m_currentRow; }
    // Field of the current row (null when no source, no row or no such field).
    QVariant value(const QString &field) const;
    QVariant value(int row, const QString &field) const;
    // Used by layout.
    void setCurrentRow(int row);

private:
    [[noreturn]] static void throwMissing(const QString &name);
    std::vector<std::unique_ptr<Group>> m_groups;
    int m_currentRow = -1;
};

} // namespace engine
