#pragma once
// Layout: runs a report definition over its rows and produces the page model.
// The page count is final before the function returns, so "page N of M" is
// exact; nothing is drawn here.

#include "PageModel.h"
#include "ReportDefinition.h"

#include <QDateTime>

#include <functional>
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

} // namespace engine
