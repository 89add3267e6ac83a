#pragma once
// A row source that watches another one pass (progress, a digest): everything
// goes through to the source it wraps; a decorator overrides what it watches.

#include "RowSource.h"

namespace engine {

class RowSourceDecorator : public RowSource {
public:
    explicit RowSourceDecorator(RowSource &source) : m_source(source) {}
    void rewind() override { m_source.rewind(); }
    bool fetch(int row) override { return m_source.fetch(row); }
    int fieldIndex(const QString &name) const override { return m_source.fieldIndex(name); }
    QVariant value(int row, int field) const override { return m_source.value(row, field); }
    void release(int row) override { m_source.release(row); }
    void setCurrentRow(int row) override { m_source.setCurrentRow(row); }

protected:
    RowSource &source() const { return m_source; }

private:
    RowSource &m_source;
};

} // namespace engine
