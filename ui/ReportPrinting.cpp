#include "ReportPrinting.h"

#include "PageModel.h"
#include "print/PrintReport.h"

#include <stdexcept>

bool printThroughDialog(const engine::PageModel &model, QWidget *parent, int currentPage,
                        const engine::PdfMetadataProvider &metadata)
{
    const engine::ExportResult result = engine::printWithDialog(model, parent, currentPage, metadata);
    if (result.status == engine::ExportStatus::Cancelled)
        return false;
    if (!result.ok())
        throw std::runtime_error(result.message.toStdString());
    return true;
}
