#pragma once
// Renderers of the page model: QPainter (screen, images, printer), PNG files and
// PDF files. All place the glyphs that layout shaped; none measures text again.
// Like layout, they run on the user-interface thread (fonts are cached there).

#include "DocumentMetadata.h"
#include "Layout.h"
#include "PageModel.h"
#include "PageStore.h"

#include <QImage>
#include <QString>

class QPainter;
class QPaintDevice;

namespace engine {

enum class ExportStatus {
    Ok,
    NotWritable,  // the file could not be created or written
    Cancelled,    // the user cancelled (print dialog, file dialog, layout)
    PrinterError, // the printer refused the job or failed while printing
    Failed        // anything else (message says what)
};

struct ExportResult {
    ExportStatus status = ExportStatus::Ok;
    QString message; // Portuguese, for the user; empty when Ok
    bool ok() const { return status == ExportStatus::Ok; }
};

// Exports write only to a regular file or to a new path, never to a device, a pipe,
// a socket or a folder that happens to sit at the path (as root, a report would
// otherwise replace /dev/null). Ok, or NotWritable with the message.
ExportResult checkExportTarget(const QString &path);

// Draws page `pageIndex` on `painter` with the page's top-left corner at the
// painter's current origin, at `pixelsPerMm` device pixels per millimetre.
void renderPage(const PageModel &model, int pageIndex, QPainter &painter, double pixelsPerMm);

// The page as an image at `dotsPerInch` (96 is 100 % on a usual screen), white
// background.
QImage renderPageImage(const PageModel &model, int pageIndex, double dotsPerInch);

// `metadata`'s fields go into text chunks.
ExportResult exportPng(const PageModel &model, int pageIndex, const QString &path, double dotsPerInch = 150,
                       const DocumentMetadata &metadata = {});

// Our own PDF writer: embedded font subsets, ToUnicode maps, compressed
// streams, each page written as soon as it is encoded. `metadata` as for
// exportReportPdf.
ExportResult exportPdf(const PageModel &model, const QString &path, const PdfMetadataProvider &metadata = {});
// Pages [first, last] (1-based) of a page store, written as from the layout.
ExportResult exportPdf(const PageStore &pages, const QString &path, int first, int last,
                       const PdfMetadataProvider &metadata = {});

// Lays out `report` straight into a PDF file, page by page: memory stays flat
// however many pages it has. Cancelling through the layout's progress gives
// Cancelled and no file.
ExportResult exportReportPdf(Report &report, const QString &path, const LayoutOptions &options = {},
                             int *pageCount = nullptr, const PdfMetadataProvider &metadata = {});

// The same page model through Qt's QPdfWriter (kept for comparison).
ExportResult exportPdfQt(const PageModel &model, const QString &path);

// "<Documents>/Report.pdf" (the document name of the model when given).
QString defaultPdfPath(const QString &documentName = QStringLiteral("Report"));

} // namespace engine
