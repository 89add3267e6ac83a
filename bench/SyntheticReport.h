#pragma once
// A report shaped like the deboning map: logo and filter block in the page
// header, four nested groups with counts and sums, a ten-column detail with a
// wrapping memo and vertical rules, page N of M in the footer, and a summary
// with a legend sub-report and an observation box.

#include "MemoryRowSource.h"
#include "ReportDefinition.h"

#include <memory>

namespace bench {

struct SyntheticReport {
    engine::Report report;
    engine::MemoryRowSource rows;
    engine::MemoryRowSource legend;
};

// `rowCount` detail rows, deterministic content.
std::unique_ptr<SyntheticReport> makeSyntheticReport(int rowCount);

} // namespace bench
