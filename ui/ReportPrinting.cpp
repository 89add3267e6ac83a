#include "ReportPrinting.h"

#include "PageModel.h"
#include "print/PrintReport.h"

#include <stdexcept>

namespace {

bool answer(const engine::ExportResult &result)
{
    if (result.status == engine::ExportStatus::Cancelled)
        return false;
    if (!result.ok())
        throw std::runtime_error(result.message.toStdString());
    return true;
}

} // namespace

bool printThroughDialog(const engine::PageModel &model, QWidget *parent, int currentPage,
                        const engine::PdfMetadataProvider &metadata)
{
    return answer(engine::printWithDialog(model, parent, currentPage, metadata));
}

bool printThroughDialog(const engine::PageStore &pages, QWidget *parent, int currentPage,
                        const engine::PdfMetadataProvider &metadata)
{
    return answer(engine::printWithDialog(pages, parent, currentPage, metadata));
}
