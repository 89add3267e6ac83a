#pragma once
// The rows of an open statement, read forward one at a time and converted as
// the client data set would hold them (date columns as dates whatever the
// driver returned, texts shared while they repeat). Nothing but the current
// row is held, so a report of any period reads in the memory of one row.

#include "data/DataSet.h"

#include <QList>
#include <QVariant>

#include <functional>
#include <memory>

class QSqlError;
class QSqlQuery;

namespace data {

class Cursor {
public:
    Cursor();
    ~Cursor();
    Cursor(Cursor &&) noexcept;
    Cursor &operator=(Cursor &&) noexcept;

    bool isOpen() const;
    // Column types of undecided expressions are settled by their first value.
    const QList<FieldDef> &fields() const;
    int fieldCount() const;
    int indexOf(const QString &name) const; // case-insensitive; -1 when absent

    // Moves to the next row; false at the end, where the statement is closed.
    bool next();
    // A cell of the current row (null outside it).
    const QVariant &value(int column) const;
    // The current row's cells, fieldCount() of them.
    const QVariant *row() const;

    // Ends the statement; its memory and locks go back at once.
    void close();

private:
    friend class Query;
    struct State;
    // The message of a failure while reading rows.
    using Failure = std::function<QString(const QSqlError &)>;
    // An executed statement and its columns (types as far as declared).
    Cursor(QSqlQuery &&query, bool sqlite, const QList<FieldDef> &fields, Failure failure);
    std::unique_ptr<State> d;
};

} // namespace data
