#pragma once
// Layout: runs a report definition over its rows and produces the page model,
// whole or page by page. "Page N of M" is exact either way; nothing is drawn
// here.

#include "PageModel.h"
#include "ReportDefinition.h"

#include <QDateTime>

#include <functional>
#include <span>
#include <stdexcept>

namespace engine {

struct LayoutOptions {
    // Called after each finished page with the number of pages done; return
    // false to cancel (layout then throws LayoutCancelled).
    std::function<bool(int pagesDone)> progress;
    // The "print date and time" of system variables; invalid: now.
    QDateTime printDateTime;
};

class LayoutCancelled : public std::runtime_error {
public:
    LayoutCancelled() : std::runtime_error("layout cancelled") {}
};

// Runs the report's events, reads every row and lays out all pages. With no
// rows the result is one page (page header and footer only). Exceptions thrown
// by event handlers or row sources propagate unchanged.
PageModel layoutReport(Report &report, const LayoutOptions &options = {});

// Takes the pages of a streamed layout one by one, so that a long report never
// holds them all. A page comes final except its "page N of M" texts: the count
// is only known at the end. Those items are listed with the page, with no text
// yet; fillPageNumber (PageModel.h) gives them their text once the count is known.
class PageConsumer {
public:
    virtual ~PageConsumer() = default;
    // Page `number` (1-based). `document` holds what pages refer to (faces,
    // images, element names) as far as layout has come.
    virtual void page(const PageModel &document, Page &&page, int number, std::span<const int> countItems) = 0;
    // Every page was handed over.
    virtual void finish(const PageModel &document, int pageCount) = 0;
};

// The same layout, each page handed to `consumer` as soon as it is complete
// and then dropped: memory stays flat in the page count. Returns the count.
int layoutReport(Report &report, PageConsumer &consumer, const LayoutOptions &options = {});

} // namespace engine
