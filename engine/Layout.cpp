#include "Layout.h"

namespace engine {

PageModel layoutReport(Report &report, const LayoutOptions &)
{
    PageModel model;
    model.pageWidth = report.page.pageWidth();
    model.pageHeight = report.page.pageHeight();
    model.pages.emplace_back();
    return model;
}

} // namespace engine
