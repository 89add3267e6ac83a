#include "Layout.h"
#include "PageLayout.h"

namespace engine {

PageModel layoutReport(Report &report, const LayoutOptions &options)
{
    layout::PageLayout pages(report, options);
    return pages.run();
}

} // namespace engine
