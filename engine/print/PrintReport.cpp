#include "PrintReport.h"

#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

#include <functional>

namespace engine {

namespace {

// The file last printed to, proposed again for the rest of the session.
QString &lastPdfFile()
{
    static QString file;
    return file;
}

} // namespace

namespace {

// The page of `index` (0-based) in a document that has it in memory.
using PageAt = std::function<const PageModel &(int index)>;

ExportResult printRange(const PageModel &model, int pageCount, const PageAt &at, QPrinter &printer, int fromPage,
                        int toPage)
{
    const int count = qMax(1, pageCount);
    const int first = qBound(1, fromPage > 0 ? fromPage : 1, count);
    const int last = qBound(first, toPage > 0 ? toPage : count, count);
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QSizeF(model.pageWidth, model.pageHeight), QPageSize::Millimeter));
    printer.setPageOrientation(model.pageWidth > model.pageHeight ? QPageLayout::Landscape
                                                                  : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer.setDocName(model.documentName);
    QPainter painter;
    if (!painter.begin(&printer))
        return {ExportStatus::PrinterError, QStringLiteral("Não foi possível iniciar a impressão.")};
    const double k = printer.resolution() / kMmPerInch;
    for (int page = first; page <= last; ++page) {
        if (page > first && !printer.newPage()) {
            painter.end();
            return {ExportStatus::PrinterError, QStringLiteral("Erro da impressora ao avançar a página.")};
        }
        if (printer.printerState() == QPrinter::Aborted) {
            painter.end();
            return {ExportStatus::Cancelled, QString()};
        }
        renderPage(at(page - 1), page - 1, painter, k);
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return {ExportStatus::PrinterError, QStringLiteral("Erro da impressora ao imprimir.")};
    return {};
}

// Writes pages [from, to] (1-based; 0 for all) to a PDF file.
using PdfTo = std::function<ExportResult(const QString &path, int from, int to)>;

ExportResult printThroughDialog(const PageModel &model, int pageCount, const PageAt &at, const PdfTo &pdf,
                                QWidget *parent, int currentPage)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(model.documentName);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(1, qMax(1, pageCount));
    dialog.setFromTo(1, qMax(1, pageCount));
    const bool hasCurrent = currentPage >= 1 && currentPage <= pageCount;
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, hasCurrent);

    // Printing to a file proposes the file printed to last in this session,
    // at first Report.pdf in the user's documents folder. The dialog fills in
    // a proposal of its own as it shows (a folder, or on X11 the document's
    // name in the working folder), so ours replaces whatever it put there.
    const QString proposal = lastPdfFile().isEmpty() ? defaultPdfPath(model.documentName) : lastPdfFile();
    QMetaObject::invokeMethod(
        &dialog,
        [&dialog, proposal] {
            if (auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("filename")))
                edit->setText(proposal);
        },
        Qt::QueuedConnection);
    const int answer = dialog.exec();
    if (answer != QDialog::Accepted)
        return {ExportStatus::Cancelled, QString()};

    int from = 0, to = 0;
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    } else if (hasCurrent && printer.printRange() == QPrinter::CurrentPage) {
        from = to = currentPage;
    }
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // Printing to a file: our own writer, the range as chosen.
        lastPdfFile() = printer.outputFileName();
        return pdf(printer.outputFileName(), from, to);
    }
    return printRange(model, pageCount, at, printer, from, to);
}

} // namespace

ExportResult printPages(const PageModel &model, QPrinter &printer, int fromPage, int toPage)
{
    return printRange(model, model.pageCount(), [&](int) -> const PageModel & { return model; }, printer, fromPage,
                      toPage);
}

ExportResult printPages(const PageStore &pages, QPrinter &printer, int fromPage, int toPage)
{
    return printRange(pages.document(), pages.pageCount(),
                      [&](int index) -> const PageModel & { return pages.withPage(index); }, printer, fromPage,
                      toPage);
}

ExportResult printWithDialog(const PageModel &model, QWidget *parent, int currentPage, const PdfMetadataProvider &metadata)
{
    const auto pdf = [&](const QString &path, int from, int to) {
        if (from == 0)
            return exportPdf(model, path, metadata);
        PageModel part;
        part.pageWidth = model.pageWidth;
        part.pageHeight = model.pageHeight;
        part.documentName = model.documentName;
        part.faces = model.faces;
        part.images = model.images;
        part.elementNames = model.elementNames;
        const int count = model.pageCount();
        for (int p = qBound(1, from, count); p <= qBound(1, to, count); ++p)
            part.pages.push_back(model.pages[size_t(p - 1)]);
        return exportPdf(part, path, metadata);
    };
    return printThroughDialog(model, model.pageCount(), [&](int) -> const PageModel & { return model; }, pdf, parent,
                              currentPage);
}

ExportResult printWithDialog(const PageStore &pages, QWidget *parent, int currentPage,
                             const PdfMetadataProvider &metadata)
{
    const auto pdf = [&](const QString &path, int from, int to) {
        const int count = pages.pageCount();
        return exportPdf(pages, path, from == 0 ? 1 : qBound(1, from, count), to == 0 ? count : qBound(1, to, count),
                         metadata);
    };
    return printThroughDialog(pages.document(), pages.pageCount(),
                              [&](int index) -> const PageModel & { return pages.withPage(index); }, pdf, parent,
                              currentPage);
}

} // namespace engine
