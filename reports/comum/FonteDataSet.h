#pragma once
// The rows of a client data set as the report engine reads them: the small
// lists a sub-report reopens for each row that prints it. The data set's
// current row follows the row being printed, as the report pipelines do.

#include "RowSource.h"
#include "data/DataSet.h"

namespace relatorios {

class FonteDataSet : public engine::RowSource {
public:
    explicit FonteDataSet(data::DataSet &dataSet) : m_dataSet(dataSet) {}
    bool fetch(int row) override { return row >= 0 && row < m_dataSet.recordCount(); }
    int fieldIndex(const QString &name) const override { return m_dataSet.indexOf(name); }
    QVariant value(int row, int field) const override
    {
        if (row < 0 || row >= m_dataSet.recordCount() || field < 0 || field >= m_dataSet.fieldCount())
            return {};
        return m_dataSet.value(row, field);
    }
    void setCurrentRow(int row) override { m_dataSet.moveTo(row); }

private:
    data::DataSet &m_dataSet;
};

} // namespace relatorios
