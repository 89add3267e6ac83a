#include "ReportPrinting.h"

#include "PageModel.h"
#include "Render.h"
#include "print/PrintReport.h"

#include <QPrintDialog>
#include <QPrinter>
#include <stdexcept>

bool printWithDialog(const engine::PageModel &model, QWidget *parent, int currentPage)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(model.documentName);
    printer.setOutputFileName(QString());
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
    const int last = std::max(1, model.pageCount());
    dialog.setMinMax(1, last);
    dialog.setFromTo(1, last);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    printOnPrinter(model, printer, currentPage);
    return true;
}

void printOnPrinter(const engine::PageModel &model, QPrinter &printer, int currentPage)
{
    int from = 0;
    int to = 0;
    if (printer.printRange() == QPrinter::CurrentPage) {
        from = to = currentPage;
    } else if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    }
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    const engine::ExportResult result = toFile && from == 0 ? engine::exportPdf(model, printer.outputFileName())
                                                            : engine::printPages(model, printer, from, to);
    if (!result.ok() && result.status != engine::ExportStatus::Cancelled)
        throw std::runtime_error(result.message.toStdString());
}
