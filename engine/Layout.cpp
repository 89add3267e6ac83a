#include "Layout.h"
#include "PageLayout.h"

namespace engine {

PageModel layoutReport(Report &report, const LayoutOptions &options)
{
    layout::PageLayout pages(report, options);
    return pages.run();
}

int layoutReport(Report &report, PageConsumer &consumer, const LayoutOptions &options)
{
    layout::PageLayout pages(report, options);
    return pages.run(consumer);
}

} // namespace engine
