#pragma once
// How the engine reads rows: a small interface that the data layer (or a test)
// implements. The engine never sees a database; it asks for a row count, field
// positions and values, and tells the source which row is current so that event
// handlers reading the underlying data set see the row being printed.

#include <QString>
#include <QVariant>

namespace engine {

class RowSource {
public:
    virtual ~RowSource() = default;

    // Number of rows. Called when a report or sub-report starts printing, so a
    // source that an event re-opened is read afresh.
    virtual int rowCount() const = 0;

    // Position of a field by name (case-insensitive), -1 when unknown.
    virtual int fieldIndex(const QString &name) const = 0;

    // Value of field `field` in row `row` (0-based). A null QVariant for NULL.
    virtual QVariant value(int row, int field) const = 0;

    // The engine moves to the row it is about to print. Sources that wrap a data
    // set with a current row follow it here; the default does nothing.
    virtual void setCurrentRow(int row) { (void)row; }
};

} // namespace engine
