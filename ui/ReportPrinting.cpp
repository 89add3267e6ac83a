#include "ReportPrinting.h"

#include "PageStore.h"
#include "print/PrintReport.h"

#include <stdexcept>

bool printThroughDialog(const engine::PageStore &pages, QWidget *parent, int currentPage,
                        const engine::PdfMetadataProvider &metadata)
{
    const engine::ExportResult result = engine::printWithDialog(pages, parent, currentPage, metadata);
    if (result.status == engine::ExportStatus::Cancelled)
        return false;
    if (!result.ok())
        throw std::runtime_error(result.message.toStdString());
    return true;
}
