/*
 * Maps database column types to value types and keeps a query's rows in memory behind a current
 * row. Cells lie row by row in blocks of 1024 rows, with the field count as the stride, so the
 * fields must be set before rows are appended. A loader calls setFields, then appendEmptyRow or
 * appendRow; readers walk the rows with first, next and eof. A Field holds just a DataSet pointer
 * and a column index, so what it reads follows the navigation, and it must not outlive its
 * DataSet. Edits pass through convert, while appended rows are stored as given.
 */
#include "data/DataSet.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace data {

QString fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Unknown: return QStringLiteral("Unknown");
    case FieldType::Int8: return QStringLiteral("Int8");
    case FieldType::Int16: return QStringLiteral("Int16");
    case FieldType::Int32: return QStringLiteral("Int32");
    case FieldType::Int64: return QStringLiteral("Int64");
    case FieldType::Double: return QStringLiteral("Double");
    case FieldType::Text: return QStringLiteral("Text");
    case FieldType::DateTime: return QStringLiteral("DateTime");
    case FieldType::Blob: return QStringLiteral("Blob");
    }
    return QString();
}

FieldType fieldTypeFromNumber(int precision, int scale)
{
    if (scale >= 1 && scale <= 38)
        return FieldType::Double;
    // The bands stay within what each integer can hold: 8 digits fit an int and 18 digits a
    // qint64. So (5, 0) gives Int32 and (18, 0) gives Int64, while (19, 0), (0, 0) or a negative
    // scale falls through to Double.
    if (scale == 0) {
        if (precision >= 1 && precision <= 2)
            return FieldType::Int8;
        if (precision >= 3 && precision <= 4)
            return FieldType::Int16;
        if (precision >= 5 && precision <= 8)
            return FieldType::Int32;
        if (precision >= 9 && precision <= 18)
            return FieldType::Int64;
    }
    return FieldType::Double;
}

FieldType fieldTypeFromDeclared(const QString &declaredType, int *precision, int *scale)
{
    // Group 1 is the type name, group 2 the precision or a star, group 3 the scale: "NUMBER(10,3)"
    // gives NUMBER, 10 and 3. The name is matched lazily so that trailing blanks stay out of it.
    static const QRegularExpression sized(
        QStringLiteral("^\\s*([A-Z_ 0-9]*?)\\s*(?:\\(\\s*(\\d+|\\*)\\s*(?:,\\s*(-?\\d+)\\s*)?\\))?\\s*$"));
    const QString upper = declaredType.toUpper();
    const QRegularExpressionMatch m = sized.match(upper);
    // "TIMESTAMP(6) WITH TIME ZONE" has text after the bracket and does not match, so the whole
    // text becomes the base; the prefix tests below still recognise it.
    const QString base = m.hasMatch() ? m.captured(1) : upper.trimmed();
    const bool hasPrecision = m.hasMatch() && m.capturedLength(2) > 0;
    // A star is not a number and reads as 0, so NUMBER(*,0) reaches fieldTypeFromNumber as (0, 0)
    // and becomes Double.
    const int p = hasPrecision ? m.captured(2).toInt() : 0;
    const bool hasScale = m.hasMatch() && m.capturedLength(3) > 0;
    const int s = hasScale ? m.captured(3).toInt() : 0;
    if (precision)
        *precision = p;
    if (scale)
        *scale = s;

    if (base.isEmpty())
        return FieldType::Unknown;
    if (base == QLatin1String("NUMBER") || base == QLatin1String("NUMERIC")
        || base == QLatin1String("DECIMAL")) {
        if (!hasPrecision)
            return FieldType::Double;
        return fieldTypeFromNumber(p, s);
    }
    // SMALLINT and BIGINT both arrive here by their ending. SQLite keeps integers of up to 64 bits
    // whatever the declared name, so the widest type is used.
    if (base.startsWith(QLatin1String("INT")) || base.endsWith(QLatin1String("INT"))
        || base == QLatin1String("INTEGER"))
        return FieldType::Int64;
    if (base == QLatin1String("REAL") || base == QLatin1String("FLOAT")
        || base.startsWith(QLatin1String("DOUBLE")) || base.startsWith(QLatin1String("BINARY_")))
        return FieldType::Double;
    if (base == QLatin1String("DATE") || base.startsWith(QLatin1String("TIMESTAMP"))
        || base == QLatin1String("DATETIME"))
        return FieldType::DateTime;
    if (base == QLatin1String("BLOB") || base == QLatin1String("RAW")
        || base == QLatin1String("LONG RAW"))
        return FieldType::Blob;
    return FieldType::Text; // VARCHAR2, CHAR, CLOB, TEXT, ...
}

// Field

QString Field::name() const { return m_dataSet->fieldDef(m_index).name; }
FieldType Field::type() const { return m_dataSet->fieldDef(m_index).type; }

// The result refers to the DataSet's own cell: a later edit shows through it, and it is good only
// until clear() or addField() frees the block.
const QVariant &Field::value() const
{
    static const QVariant null;
    if (!isValid() || m_dataSet->recNo() < 0)
        return null;
    return m_dataSet->value(m_dataSet->recNo(), m_index);
}

bool Field::isNull() const { return value().isNull(); }

QString Field::asString() const
{
    const QVariant &v = value();
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        // A time of exactly midnight is taken for a plain date, so only the day is shown.
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    if (v.typeId() == QMetaType::Double) {
        // Whole numbers read without a decimal part, as the database shows them.
        const double d = v.toDouble();
        // Below 1e15 the cast to qint64 is exact, so 1200.0 reads "1200". Infinity equals its own
        // truncation, hence the isfinite test before the cast.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 reads as 0.3, written
        // with the default locale's decimal sign.
        return locale.toString(d, 'g', 15);
    }
    return v.toString();
}

double Field::asFloat() const
{
    const QVariant &v = value();
    return v.isNull() ? 0.0 : v.toDouble();
}

int Field::asInteger() const
{
    const QVariant &v = value();
    if (v.isNull())
        return 0;
    // llround takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (v.typeId() == QMetaType::Double)
        return int(std::llround(v.toDouble()));
    return v.toInt();
}

qint64 Field::asLargeInt() const
{
    const QVariant &v = value();
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::Double)
        return std::llround(v.toDouble());
    return v.toLongLong();
}

QDateTime Field::asDateTime() const
{
    const QVariant &v = value();
    return v.isNull() ? QDateTime() : v.toDateTime();
}

QDate Field::asDate() const { return asDateTime().date(); }

QByteArray Field::asBytes() const
{
    const QVariant &v = value();
    return v.isNull() ? QByteArray() : v.toByteArray();
}

void Field::setValue(const QVariant &value) const
{
    // Reading without a current row answers null, but an edit is refused, so that it is not lost
    // silently.
    if (!isValid() || m_dataSet->recNo() < 0)
        throw DatabaseError(QStringLiteral("Não há registro corrente para alterar."));
    m_dataSet->setValue(m_dataSet->recNo(), m_index, value);
}

// DataSet

void DataSet::clear()
{
    m_fields.clear();
    m_chunks.clear();
    m_rows = 0;
    m_current = -1;
    // With both flags true, a loop on !eof() does not start on an empty set.
    m_eof = m_bof = true;
}

void DataSet::setFields(const QList<FieldDef> &fields)
{
    clear();
    m_fields = fields;
}

int DataSet::addField(const FieldDef &field, const QVariant &initial)
{
    const QVariant value = convert(initial, field.type);
    const size_t oldWidth = size_t(m_fields.size());
    const size_t newWidth = oldWidth + 1;
    std::vector<std::unique_ptr<QVariant[]>> chunks;
    chunks.reserve(m_chunks.size());
    for (auto &chunk : m_chunks) {
        // The stride is part of a cell's address, so wider rows need new blocks: when 3 columns
        // grow to 4, row 2 column 1 moves from 2*3+1 = 7 to 2*4+1 = 9. Pointers to old cells end
        // here; Field handles hold indexes and stay usable.
        std::unique_ptr<QVariant[]> wider(new QVariant[size_t(kChunkMask + 1) * newWidth]);
        for (size_t r = 0; r <= size_t(kChunkMask); ++r) {
            for (size_t c = 0; c < oldWidth; ++c)
                wider[r * newWidth + c] = std::move(chunk[r * oldWidth + c]);
        }
        chunks.push_back(std::move(wider));
    }
    m_chunks = std::move(chunks);
    // cell() multiplies by m_fields.size(), so the field must be in the list before the new column
    // is filled.
    m_fields.append(field);
    const int column = int(newWidth) - 1;
    for (int r = 0; r < m_rows; ++r)
        *cell(r, column) = value;
    return column;
}

int DataSet::indexOf(const QString &name) const
{
    // When two columns share a name, the first one is found.
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

Field DataSet::field(int index)
{
    if (index < 0 || index >= m_fields.size())
        throw DatabaseError(QStringLiteral("Campo de índice %1 não existe.").arg(index));
    return Field(this, index);
}

Field DataSet::findField(const QString &name)
{
    const int i = indexOf(name);
    return i < 0 ? Field() : Field(this, i);
}

Field DataSet::fieldByName(const QString &name)
{
    const int i = indexOf(name);
    if (i < 0)
        throw DatabaseError(QStringLiteral("Campo '%1' não encontrado.").arg(name));
    return Field(this, i);
}

void DataSet::reserve(int rows)
{
    // Makes room for block pointers, not for cells: 5000 rows need (5000 >> 10) + 1 = 5 entries.
    m_chunks.reserve((size_t(rows) >> kChunkShift) + 1);
}

QVariant *DataSet::appendEmptyRow()
{
    // A block is due when the row number is a multiple of 1024: for row 1024, 1024 & 1023 is 0 and
    // the block index is 1, which a single existing block does not cover.
    if ((m_rows & kChunkMask) == 0 && size_t(m_rows >> kChunkShift) >= m_chunks.size())
        m_chunks.emplace_back(new QVariant[size_t(kChunkMask + 1) * m_fields.size()]);
    QVariant *row = cell(m_rows, 0);
    ++m_rows;
    // The first row appended becomes the current one, which also turns eof off.
    if (m_current < 0)
        first();
    return row;
}

void DataSet::appendRow(const QVariantList &values)
{
    const int width = int(m_fields.size());
    QVariant *row = appendEmptyRow();
    // Missing values leave their cells null and surplus values are ignored.
    for (int c = 0; c < width && c < values.size(); ++c)
        row[c] = values.at(c);
}

void DataSet::setValue(int row, int column, const QVariant &value)
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_fields.size())
        throw DatabaseError(QStringLiteral("Posição fora do conjunto de dados."));
    *cell(row, column) = convert(value, m_fields.at(column).type);
}

void DataSet::first()
{
    m_current = m_rows > 0 ? 0 : -1;
    m_eof = (m_rows == 0);
    m_bof = true;
}

void DataSet::last()
{
    m_current = m_rows - 1;
    // eof is already true while standing on the last row; stepping back with prior() clears it.
    m_eof = true;
    m_bof = (m_rows == 0);
}

void DataSet::next()
{
    // Passing the end keeps the last row current: with 2 rows, the second next() after first()
    // stays on row 1 and sets eof.
    if (m_rows == 0 || m_current >= m_rows - 1) {
        m_eof = true;
        return;
    }
    ++m_current;
    m_bof = false;
    m_eof = false;
}

void DataSet::prior()
{
    if (m_rows == 0 || m_current <= 0) {
        m_bof = true;
        return;
    }
    --m_current;
    m_eof = false;
    m_bof = false;
}

void DataSet::moveTo(int row)
{
    if (m_rows == 0) {
        first();
        return;
    }
    // A row out of range goes to the nearest end: with 5 rows, 9 lands on 4 and -3 on 0. Both
    // flags are cleared even there.
    m_current = std::clamp(row, 0, m_rows - 1);
    m_eof = false;
    m_bof = false;
}

QVariant DataSet::convert(const QVariant &value, FieldType type)
{
    // A typed null loses its type here, so a null cell looks the same in every column.
    if (value.isNull() || !value.isValid())
        return QVariant();
    switch (type) {
    case FieldType::Int8:
    case FieldType::Int16:
    case FieldType::Int32:
        if (value.typeId() == QMetaType::Int)
            return value;
        // The three small types share int and are not cut to their range: 300 stays 300 in an Int8
        // column.
        if (value.typeId() == QMetaType::Double)
            return QVariant(int(std::llround(value.toDouble())));
        return QVariant(value.toInt());
    case FieldType::Int64:
        if (value.typeId() == QMetaType::LongLong)
            return value;
        if (value.typeId() == QMetaType::Double)
            return QVariant(qint64(std::llround(value.toDouble())));
        return QVariant(value.toLongLong());
    case FieldType::Double:
        return value.typeId() == QMetaType::Double ? value : QVariant(value.toDouble());
    case FieldType::Text:
        return value.typeId() == QMetaType::QString ? value : QVariant(value.toString());
    case FieldType::DateTime:
        if (value.typeId() == QMetaType::QDateTime)
            return value;
        if (value.typeId() == QMetaType::QDate)
            return QVariant(value.toDate().startOfDay());
        return QVariant(value.toDateTime());
    case FieldType::Blob:
        return value.typeId() == QMetaType::QByteArray ? value : QVariant(value.toByteArray());
    case FieldType::Unknown:
        break;
    }
    return value;
}

} // namespace data
