#pragma once
// The in-memory result of a query (the client dataset): typed fields, every row
// loaded, a current row with navigation, and in-memory edits of field values (for
// example the selection mark of the search dialogs). Field names are matched without
// regard to case.

#include "data/Error.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace data {

// Value types of a field. Whole-number fields hold int (Int8/16/32) or qint64 (Int64),
// Double a double, Text a QString, DateTime a QDateTime, Blob a QByteArray; a null
// value is an invalid QVariant.
enum class FieldType { Unknown, Int8, Int16, Int32, Int64, Double, Text, DateTime, Blob };

QString fieldTypeName(FieldType type);

struct FieldDef {
    QString name;
    FieldType type = FieldType::Unknown;
    int precision = 0; // declared precision of a number, length of a text
    int scale = 0;
};

// The type a result column gets from its declared database type ("NUMBER(10,3)",
// "VARCHAR2(60)", "DATE", "BLOB"; empty for an expression) and, for the Oracle
// driver, from the precision and scale the driver reports:
//   numbers with 1 to 38 decimals           -> Double
//   whole numbers of precision 1..2 / 3..4 / 5..8 -> Int8 / Int16 / Int32
//   whole numbers of precision 9..18         -> Int64
//   other numbers (expressions, no precision) -> Double
//   dates and time stamps                    -> DateTime
FieldType fieldTypeFromDeclared(const QString &declaredType, int *precision = nullptr,
                                int *scale = nullptr);
FieldType fieldTypeFromNumber(int precision, int scale);

class DataSet;

// A light handle on one column of a DataSet, reading and writing the current row.
class Field {
public:
    Field() = default;
    Field(DataSet *dataSet, int index) : m_dataSet(dataSet), m_index(index) {}

    bool isValid() const { return m_dataSet && m_index >= 0; }
    int index() const { return m_index; }
    QString name() const;
    FieldType type() const;

    const QVariant &value() const;
    bool isNull() const;
    // Conversions as the reports read them: a null reads as 0, "" or an invalid date.
    QString asString() const;
    double asFloat() const;
    int asInteger() const;
    qint64 asLargeInt() const;
    QDateTime asDateTime() const;
    QDate asDate() const;
    QByteArray asBytes() const;

    // In-memory edit of the current row; the value is converted to the field's type.
    void setValue(const QVariant &value) const;

private:
    DataSet *m_dataSet = nullptr;
    int m_index = -1;
};

class DataSet {
public:
    DataSet() = default;

    // Structure
    void clear();
    void setFields(const QList<FieldDef> &fields); // drops every row
    // Adds a column (filled with `initial` in existing rows); returns its index.
    int addField(const FieldDef &field, const QVariant &initial = QVariant());
    int fieldCount() const { return int(m_fields.size()); }
    const FieldDef &fieldDef(int index) const { return m_fields.at(index); }
    const QList<FieldDef> &fieldDefs() const { return m_fields; }
    int indexOf(const QString &name) const; // -1 when absent
    Field field(int index);
    Field findField(const QString &name); // invalid Field when absent
    Field fieldByName(const QString &name); // throws DatabaseError when absent

    // Rows
    int recordCount() const { return m_rows; }
    bool isEmpty() const { return m_rows == 0; }
    void reserve(int rows);
    // Appends a row of values already of the fields' types (no conversion).
    void appendRow(const QVariantList &values);
    const QVariant &value(int row, int column) const
    {
        return m_chunks[size_t(row) >> kChunkShift][size_t(row & kChunkMask) * m_fields.size() + size_t(column)];
    }
    void setValue(int row, int column, const QVariant &value); // converts to the field's type

    // Navigation (current row; eof after moving past the last row, bof before the first)
    int recNo() const { return m_current; } // 0-based, -1 when empty
    void first();
    void last();
    void next();
    void prior();
    void moveTo(int row);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }

    // Used by the loaders: a new row of null cells, fieldCount() of them, to fill in
    // place (values already of the fields' types).
    QVariant *appendEmptyRow();
    // The type of a column that the loader decided from its values.
    void setFieldType(int column, FieldType type) { m_fields[column].type = type; }

    static QVariant convert(const QVariant &value, FieldType type);

private:
    // Rows live in fixed blocks, so that loading never moves or re-touches what it
    // has already filled.
    static constexpr int kChunkShift = 10;
    static constexpr int kChunkMask = (1 << kChunkShift) - 1;
    QVariant *cell(int row, int column)
    {
        return &m_chunks[size_t(row) >> kChunkShift][size_t(row & kChunkMask) * m_fields.size() + size_t(column)];
    }

    QList<FieldDef> m_fields;
    std::vector<std::unique_ptr<QVariant[]>> m_chunks;
    int m_rows = 0;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
};

} // namespace data
