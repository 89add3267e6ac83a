#pragma once
// A row source over rows held in memory: tests, benchmarks, and reports that
// build a small list themselves.

#include "RowSource.h"

#include <QStringList>
#include <QVariant>

#include <vector>

namespace engine {

class MemoryRowSource : public RowSource {
public:
    MemoryRowSource() = default;
    explicit MemoryRowSource(QStringList fields) : m_fields(std::move(fields)) {}

    void setFields(QStringList fields) { m_fields = std::move(fields); }
    void addRow(std::vector<QVariant> row) { m_rows.push_back(std::move(row)); }
    void clear() { m_rows.clear(); }

    int rowCount() const { return int(m_rows.size()); }
    bool fetch(int row) override { return row >= 0 && row < rowCount(); }
    int fieldIndex(const QString &name) const override
    {
        for (int i = 0; i < m_fields.size(); ++i)
            if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    QVariant value(int row, int field) const override
    {
        if (row < 0 || row >= rowCount() || field < 0 || size_t(field) >= m_rows[size_t(row)].size())
            return {};
        return m_rows[size_t(row)][size_t(field)];
    }
    void setCurrentRow(int row) override { m_current = row; }
    int currentRow() const { return m_current; }

private:
    QStringList m_fields;
    std::vector<std::vector<QVariant>> m_rows;
    int m_current = -1;
};

} // namespace engine
