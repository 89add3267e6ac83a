#pragma once
// A row source over anything read forward (an open statement): it keeps the
// rows fetched and not yet released, in order, so the layout may look back as
// far as the page it is building and no further.

#include "RowSource.h"

#include <QStringList>

#include <deque>
#include <vector>

namespace engine {

class RowWindow : public RowSource {
public:
    // Rows read from the first one on are still the first rows: only a source
    // that let rows go reads them again.
    void rewind() override
    {
        if (m_first == 0)
            return;
        clearRows();
        restart();
    }
    bool fetch(int row) override
    {
        while (!m_ended && row >= m_first + int(m_rows.size())) {
            std::vector<QVariant> next;
            if (!readNext(next)) {
                m_ended = true;
                break;
            }
            m_rows.push_back(std::move(next));
        }
        return row >= m_first && row < m_first + int(m_rows.size());
    }
    QVariant value(int row, int field) const override
    {
        const int i = row - m_first;
        if (i < 0 || i >= int(m_rows.size()) || field < 0 || size_t(field) >= m_rows[size_t(i)].size())
            return {};
        return m_rows[size_t(i)][size_t(field)];
    }
    void release(int row) override
    {
        while (!m_rows.empty() && m_first < row) {
            m_rows.pop_front();
            ++m_first;
        }
    }
    // Rows held now: what the layout may still look back at.
    int held() const { return int(m_rows.size()); }
    // Rows read since the first one.
    int rowsRead() const { return m_first + int(m_rows.size()); }

protected:
    void clearRows()
    {
        m_rows.clear();
        m_first = 0;
        m_ended = false;
    }
    // Starts reading from the first row again.
    virtual void restart() = 0;
    // The next row's cells, in field order; false at the end.
    virtual bool readNext(std::vector<QVariant> &row) = 0;

private:
    std::deque<std::vector<QVariant>> m_rows;
    int m_first = 0;
    bool m_ended = false;
};

} // namespace engine
