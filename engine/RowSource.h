#pragma once
// How the engine reads rows: forward, as a statement hands them out. The
// engine asks for rows in order and says which ones it no longer needs, so a
// source over an open statement holds only the rows of the page being laid
// out, whatever the period. Event handlers that read the current row see the
// row being printed.

#include <QString>
#include <QVariant>

namespace engine {

class RowSource {
public:
    virtual ~RowSource() = default;

    // Starts the rows from the first one. Called when a report or sub-report
    // starts printing, so a source that an event re-opened is read afresh.
    virtual void rewind() {}

    // Makes row `row` (0-based) readable. Rows are asked in order: at most one
    // past the last one read. False: the rows ended before it.
    virtual bool fetch(int row) = 0;

    // Position of a field by name (case-insensitive), -1 when unknown.
    virtual int fieldIndex(const QString &name) const = 0;

    // Value of field `field` in a row fetched and not yet released. A null
    // QVariant for NULL and for a row outside that range.
    virtual QVariant value(int row, int field) const = 0;

    // Rows before `row` will not be asked for again.
    virtual void release(int row) { (void)row; }

    // The engine moves to the row it is about to print; the default does nothing.
    virtual void setCurrentRow(int row) { (void)row; }
};

} // namespace engine
