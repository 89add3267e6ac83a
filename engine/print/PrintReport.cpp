#include "PrintReport.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace engine {

ExportResult printPages(const PageModel &model, QPrinter &printer, int fromPage, int toPage)
{
    const int first = qBound(1, fromPage > 0 ? fromPage : 1, qMax(1, model.pageCount()));
    const int last = qBound(first, toPage > 0 ? toPage : model.pageCount(), qMax(1, model.pageCount()));
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QSizeF(model.pageWidth, model.pageHeight), QPageSize::Millimeter));
    printer.setPageOrientation(model.pageWidth > model.pageHeight ? QPageLayout::Landscape
                                                                  : QPageLayout::Portrait);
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
        renderPage(model, page - 1, painter, k);
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return {ExportStatus::PrinterError, QStringLiteral("Erro da impressora ao imprimir.")};
    return {};
}

ExportResult printWithDialog(const PageModel &model, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(model.documentName);
    printer.setOutputFileName(QString());
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(1, qMax(1, model.pageCount()));
    dialog.setFromTo(1, qMax(1, model.pageCount()));
    if (dialog.exec() != QDialog::Accepted)
        return {ExportStatus::Cancelled, QString()};
    int from = 0, to = 0;
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    }
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()
        && from == 0)
        return exportPdf(model, printer.outputFileName());
    return printPages(model, printer, from, to);
}

} // namespace engine
