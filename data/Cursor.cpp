#include "data/Cursor.h"

#include "data/Dialect.h"

#include <QSqlError>
#include <QSqlQuery>

#include <limits>
#include <vector>

namespace data {

namespace {

FieldType typeOfValue(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
        return FieldType::Double;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return FieldType::DateTime;
    default:
        return FieldType::Text;
    }
}

const QVariant kNull;

} // namespace

struct Cursor::State {
    QSqlQuery query;
    bool sqlite = false;
    bool open = true;
    bool onRow = false;
    QList<FieldDef> fields;
    std::vector<QVariant> row;
    struct DateCache {
        double day = 0;
        QVariant value;
        bool valid = false;
    };
    std::vector<DateCache> dateCache;
    // Sorted results repeat a text row after row (line, OP, inspection text):
    // equal texts in a column share one copy instead of one each.
    std::vector<QVariant> lastText;
    Failure failure;

    State(QSqlQuery &&q, bool isSqlite, const QList<FieldDef> &defs)
        : query(std::move(q)), sqlite(isSqlite), fields(defs), row(size_t(defs.size())),
          dateCache(size_t(defs.size())), lastText(size_t(defs.size()))
    {
    }

    void convert(int c, QVariant &&v)
    {
        QVariant &cell = row[size_t(c)];
        if (v.isNull()) {
            cell = QVariant();
            return;
        }
        FieldType type = fields[c].type;
        if (type == FieldType::Unknown) {
            type = typeOfValue(v);
            fields[c].type = type;
        }
        if (type == FieldType::DateTime && sqlite && v.typeId() != QMetaType::QString) {
            // Local date-times are costly to build; sorted results repeat them.
            const double day = v.toDouble();
            DateCache &cache = dateCache[size_t(c)];
            if (!cache.valid || cache.day != day) {
                cache.value = QVariant(dialect::fromDayNumber(day));
                cache.day = day;
                cache.valid = true;
            }
            cell = cache.value;
        } else if (type == FieldType::DateTime && v.typeId() == QMetaType::QString) {
            cell = QDateTime::fromString(v.toString(), Qt::ISODate);
        } else if (type == FieldType::Text && v.typeId() == QMetaType::QString) {
            QVariant &last = lastText[size_t(c)];
            if (!last.isValid()
                || *static_cast<const QString *>(last.constData()) != *static_cast<const QString *>(v.constData()))
                last = DataSet::convert(v, type);
            cell = last;
        } else if (v.typeId() == QMetaType::LongLong && isNumber(type)) {
            // The driver's whole numbers, converted without the generic conversion.
            const qint64 n = *static_cast<const qint64 *>(v.constData());
            switch (type) {
            case FieldType::Double: cell = QVariant(double(n)); return;
            case FieldType::Int64: cell = std::move(v); return;
            case FieldType::Int8:
            case FieldType::Int16:
            case FieldType::Int32:
                if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) {
                    cell = QVariant(int(n));
                    return;
                }
                break;
            case FieldType::Text:
            case FieldType::DateTime:
            case FieldType::Blob:
            case FieldType::Unknown:
                break;
            }
            cell = DataSet::convert(v, type);
        } else {
            cell = DataSet::convert(v, type);
        }
    }

    static bool isNumber(FieldType type)
    {
        return type == FieldType::Double || type == FieldType::Int64 || type == FieldType::Int32
               || type == FieldType::Int16 || type == FieldType::Int8;
    }
};

Cursor::Cursor() = default;
Cursor::~Cursor() = default;
Cursor::Cursor(Cursor &&) noexcept = default;
Cursor &Cursor::operator=(Cursor &&) noexcept = default;

Cursor::Cursor(QSqlQuery &&query, bool sqlite, const QList<FieldDef> &fields, Failure failure)
    : d(std::make_unique<State>(std::move(query), sqlite, fields))
{
    d->failure = std::move(failure);
}

bool Cursor::isOpen() const { return d && d->open; }

const QList<FieldDef> &Cursor::fields() const
{
    static const QList<FieldDef> none;
    return d ? d->fields : none;
}

int Cursor::fieldCount() const { return d ? int(d->fields.size()) : 0; }

int Cursor::indexOf(const QString &name) const
{
    if (!d)
        return -1;
    for (int i = 0; i < d->fields.size(); ++i)
        if (d->fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool Cursor::next()
{
    if (!isOpen())
        return false;
    if (!d->query.next()) {
        d->onRow = false;
        // The end of the rows and a failure while reading them (an interrupted
        // statement, a lost connection) look alike until the error is asked.
        const QSqlError error = d->query.lastError();
        if (error.isValid()) {
            const QString message = d->failure ? d->failure(error) : error.text().trimmed();
            close();
            throw DatabaseError(message);
        }
        close();
        return false;
    }
    d->onRow = true;
    const int width = int(d->fields.size());
    for (int c = 0; c < width; ++c)
        d->convert(c, d->query.value(c));
    return true;
}

const QVariant &Cursor::value(int column) const
{
    if (!d || !d->onRow || column < 0 || size_t(column) >= d->row.size())
        return kNull;
    return d->row[size_t(column)];
}

const QVariant *Cursor::row() const { return d && d->onRow ? d->row.data() : nullptr; }

void Cursor::close()
{
    if (!d || !d->open)
        return;
    d->open = false;
    d->onRow = false;
    d->query.finish();
    d->query.clear();
}

} // namespace data
