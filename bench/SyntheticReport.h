#pragma once
// A report shaped like the deboning map: logo and filter block in the page
// header, four nested groups with counts and sums, a ten-column detail with a
// wrapping memo and vertical rules, page N of M in the footer, and a summary
// with a legend sub-report and an observation box.

#include "MemoryRowSource.h"
#include "ReportDefinition.h"
#include "RowWindow.h"

#include <memory>

namespace bench {

// The detail rows, made one at a time as the layout reads them, the way a
// statement hands them out: the report's memory is the page's, not the rows'.
class SyntheticRows : public engine::RowWindow {
public:
    explicit SyntheticRows(int count = 0) : m_count(count) {}
    int fieldIndex(const QString &name) const override;

protected:
    void restart() override { m_next = 0; }
    bool readNext(std::vector<QVariant> &row) override;

private:
    int m_count, m_next = 0;
    int m_op = -1;
    QString m_opText;
};

struct SyntheticReport {
    explicit SyntheticReport(int rowCount) : rows(rowCount) {}
    engine::Report report;
    SyntheticRows rows;
    engine::MemoryRowSource legend;
};

// `rowCount` detail rows, deterministic content.
std::unique_ptr<SyntheticReport> makeSyntheticReport(int rowCount);

} // namespace bench
