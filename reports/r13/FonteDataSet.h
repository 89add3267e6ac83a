#pragma once
// The rows of a client data set as the report engine reads them. The data set's
// current row follows the row being printed, as the report pipelines do.

#include "RowSource.h"
#include "data/DataSet.h"

namespace r13 {

class FonteDataSet : public engine::RowSource {
public:
    explicit FonteDataSet(data::DataSet &dataSet) : m_dataSet(dataSet) {}
    int rowCount() const override { return m_dataSet.recordCount(); }
    int fieldIndex(const QString &name) const override { return m_dataSet.indexOf(name); }
    QVariant value(int row, int field) const override { return m_dataSet.value(row, field); }
    void setCurrentRow(int row) override { m_dataSet.moveTo(row); }

private:
    data::DataSet &m_dataSet;
};

} // namespace r13
