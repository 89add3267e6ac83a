/*
 * Runs Oracle-style statements on either an Oracle or an SQLite connection. execute, open and
 * openCursor all go through run, which closes the previous result, translates the text for SQLite,
 * prepares, binds by parameter name and executes. execute returns the affected row count, open
 * loads the rows into m_dataSet, and openCursor hands the unread rows to the caller. Set the text
 * first and the parameters after it, because setSql clears their values.
 */
#include "data/Query.h"

#include "data/CodePage.h"
#include "data/Dialect.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

namespace data {

// Parameter

void Parameter::setFloat(double value)
{
    m_type = ParamType::Float;
    m_value = value;
}

void Parameter::setInteger(int value)
{
    m_type = ParamType::Integer;
    m_value = value;
}

void Parameter::setDate(const QDate &value)
{
    m_type = ParamType::Date;
    // An invalid date becomes a null that still has the Date type.
    m_value = value.isValid() ? QVariant(value) : QVariant();
}

void Parameter::setDateTime(const QDateTime &value)
{
    m_type = ParamType::DateTime;
    m_value = value.isValid() ? QVariant(value) : QVariant();
}

void Parameter::setText(const QString &value)
{
    m_type = ParamType::Text;
    m_value = value;
}

void Parameter::setNull(ParamType type)
{
    m_type = type;
    m_value = QVariant();
}

void Parameter::setValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        // Only the value is dropped; the parameter keeps the type it had, unlike setNull, which
        // sets one.
        m_value = QVariant();
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        setInteger(value.toInt());
        return;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        // Not passed to setInteger, whose int argument would cut a 64-bit value.
        m_type = ParamType::Integer;
        m_value = value.toLongLong();
        return;
    case QMetaType::Bool:
        setInteger(value.toBool() ? 1 : 0);
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        setFloat(value.toDouble());
        return;
    case QMetaType::QDate:
        setDate(value.toDate());
        return;
    case QMetaType::QDateTime:
        setDateTime(value.toDateTime());
        return;
    case QMetaType::QString:
        setText(value.toString());
        return;
    case QMetaType::QByteArray:
        setText(fromHostCodePage(value.toByteArray()));
        return;
    // Thrown before anything is assigned, so the parameter keeps its former type and value.
    default:
        throw DatabaseError(QStringLiteral("Tipo de parâmetro não suportado: %1.")
                                .arg(QString::fromLatin1(value.typeName())));
    }
}

// Query

namespace {

QVariant boundValue(const Parameter &p, bool sqlite)
{
    const QVariant &v = p.value();
    if (v.isNull())
        return QVariant();
    // The declared parameter type decides, not the type inside the variant. SQLite gets dates as
    // day numbers, a Date counted from the start of its day; the other driver gets the Qt date
    // itself.
    switch (p.type()) {
    case ParamType::Date:
        if (sqlite)
            return dialect::toDayNumber(v.toDate().startOfDay());
        return v.toDate();
    case ParamType::DateTime:
        if (sqlite)
            return dialect::toDayNumber(v.toDateTime());
        return v.toDateTime();
    case ParamType::Text:
        // Oracle binds the empty text as NULL; the embedded database would keep it.
        if (sqlite && v.toString().isEmpty())
            return QVariant();
        return v;
    default:
        return v;
    }
}

QString errorText(const QSqlError &error, const QString &statement)
{
    // The database's own words come first, then Qt's text, then a fixed sentence, so the message
    // is not left empty.
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("Erro ao executar o comando no banco de dados.");
    Q_UNUSED(statement);
    return text;
}

FieldType oracleFieldType(const QSqlField &f)
{
    // The Oracle driver reports the native column type; the value type alone cannot
    // tell a NUMBER read as text from a VARCHAR2.
    switch (f.typeID()) {
    case 2:   // NUMBER
    case 3:   // INTEGER
    case 4:   // FLOAT
    case 21:  // BINARY_FLOAT
    case 22:  // BINARY_DOUBLE
        // A NUMBER(10,3) arrives with length 10 and precision 3 and becomes Double; a NUMBER(4)
        // arrives as 4 and 0 and becomes Int16.
        return fieldTypeFromNumber(f.length(), f.precision());
    case 12:  // DATE
    case 187: // TIMESTAMP
    case 188: // TIMESTAMP WITH TIME ZONE
    case 232: // TIMESTAMP WITH LOCAL TIME ZONE
        return FieldType::DateTime;
    case 23:  // RAW
    case 24:  // LONG RAW
    case 113: // BLOB
        return FieldType::Blob;
    default:
        break;
    }
    // Reached for type numbers not listed above; the Qt value type then decides, with Text as the
    // last resort.
    switch (f.metaType().id()) {
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return FieldType::DateTime;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        // The driver reports the declared precision as length and the scale as
        // precision.
        return fieldTypeFromNumber(f.length(), f.precision());
    default:
        return FieldType::Text;
    }
}

} // namespace

Query::Query(Connection &connection) : m_connection(connection) {}

Query::~Query() = default;

void Query::setSql(const QString &text)
{
    close();
    m_sql = text.split(QLatin1Char('\n'));
    for (QString &line : m_sql) {
        // Removing the carriage return lets texts with Windows line ends give the same lines as
        // others.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // The parameters stay in the list with their values cleared, so a value set before setSql does
    // not reach the new statement.
    for (Parameter &p : m_params)
        p.clear();
}

Parameter *Query::findParam(const QString &name)
{
    for (Parameter &p : m_params) {
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    }
    return nullptr;
}

Parameter &Query::param(const QString &name)
{
    if (Parameter *p = findParam(name))
        return *p;
    // An unknown name is added, not refused. run() binds only names found in the statement, so a
    // misspelt parameter has no effect and the real one goes in as NULL. Use the returned
    // reference at once, since adding another parameter can move the list.
    m_params.append(Parameter(name));
    return m_params.last();
}

void Query::setFieldType(const QString &column, FieldType type)
{
    // Stored in upper case because run() looks the column up that way. Call it before opening; it
    // takes precedence over the type the database reports.
    m_fieldTypes.insert(column.toUpper(), type);
}

int Query::execute()
{
    run(false);
    return m_rowsAffected;
}

void Query::open()
{
    Cursor rows = run(true);
    // The width of a row comes from the field list, so it must be in place before the first
    // appendEmptyRow.
    m_dataSet.setFields(rows.fields());
    const int width = rows.fieldCount();
    try {
        while (rows.next()) {
            QVariant *row = m_dataSet.appendEmptyRow();
            const QVariant *cells = rows.row();
            for (int c = 0; c < width; ++c)
                row[c] = cells[c];
        }
    } catch (...) {
        close(); // no half result is left behind
        throw;
    }
    // Columns without a declared type took the type of their first value.
    for (int c = 0; c < width; ++c) {
        if (m_dataSet.fieldDef(c).type == FieldType::Unknown) {
            // Read again from the cursor because its types may have been settled while rows were
            // read. A column that was null in every row is still Unknown and becomes Text.
            const FieldType type = rows.fields().at(c).type;
            m_dataSet.setFieldType(c, type == FieldType::Unknown ? FieldType::Text : type);
        }
    }
    m_dataSet.first();
    // Set only once every row is in, so a failed load does not count as open.
    m_active = true;
}

Cursor Query::openCursor()
{
    // m_dataSet stays empty on this path, because run() clears it and the rows go to the caller
    // one at a time.
    return run(true);
}

void Query::close()
{
    m_dataSet.clear();
    m_active = false;
}

Cursor Query::run(bool withResult)
{
    close();
    const QString oracle = text();
    if (m_connection.trace)
        m_connection.trace(maskSecrets(oracle));

    QSqlDatabase db = m_connection.sqlDatabase();
    const bool sqlite = m_connection.isSqlite();
    QString sql;
    QStringList order;
    if (sqlite) {
        dialect::KnownNumbers known;
        for (const Parameter &p : m_params) {
            // Only numbers that are set are passed on, under upper-case names as translate
            // expects; a null one is left for binding.
            if (!p.isNull() && (p.type() == ParamType::Integer || p.type() == ParamType::Float))
                known.insert(p.name().toUpper(), p.value());
        }
        dialect::Translated t = dialect::translate(oracle, known);
        sql = std::move(t.sql);
        order = std::move(t.parameters);
    } else {
        sql = oracle;
        order = bindVariableNames(oracle);
    }

    QSqlQuery q(db);
    // Has to be set before execution. Rows are read once from first to last, so the driver need
    // not keep those already passed.
    q.setForwardOnly(true);
    const auto failure = [&](const QSqlError &error) {
        const QString text = errorText(error, oracle);
        return sqlite ? dialect::runFailure(db, error, text) : text;
    };
    // Asks the driver for numbers as double rather than as text, and must come before the
    // statement is executed.
    if (!sqlite)
        q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!q.prepare(sql))
        throw DatabaseError(failure(q.lastError()));
    for (int i = 0; i < order.size(); ++i) {
        // A name without a parameter is bound as NULL. SQLite takes values by position, so
        // order[0] goes to ?1; Oracle takes them by name, and a name used twice in the text is
        // bound once.
        const Parameter *p = findParam(order.at(i));
        const QVariant v = p ? boundValue(*p, sqlite) : QVariant();
        if (sqlite)
            q.bindValue(i, v);
        else
            q.bindValue(QLatin1Char(':') + order.at(i), v);
    }
    if (!q.exec())
        throw DatabaseError(failure(q.lastError()));

    if (!withResult) {
        // Qt gives -1 here when the driver cannot tell the number of rows.
        m_rowsAffected = q.numRowsAffected();
        return {};
    }

    const QSqlRecord record = q.record();
    const int width = record.count();
    const QStringList declared =
        sqlite ? dialect::declaredColumnTypes(q.result()->handle()) : QStringList();
    QList<FieldDef> fields;
    fields.reserve(width);
    for (int c = 0; c < width; ++c) {
        FieldDef f;
        f.name = record.fieldName(c);
        // A type set through setFieldType wins and leaves precision and scale at 0. Otherwise
        // SQLite columns go by their declared type, where a missing entry counts as empty and
        // gives Unknown, and Oracle columns by what the driver reports.
        const auto declaredType = m_fieldTypes.constFind(f.name.toUpper());
        if (declaredType != m_fieldTypes.constEnd())
            f.type = *declaredType;
        else if (sqlite)
            f.type = fieldTypeFromDeclared(c < declared.size() ? declared.at(c) : QString(),
                                           &f.precision, &f.scale);
        else
            f.type = oracleFieldType(record.field(c));
        fields.append(f);
    }

    // A failure while reading rows is reported as one at execution would be.
    return Cursor(std::move(q), sqlite, fields, [db, oracle, sqlite](const QSqlError &error) {
        // This handler has its own copies of the connection, text and flag, because the cursor can
        // outlive run(); the failure lambda above refers to locals and serves only inside it.
        const QString text = errorText(error, oracle);
        return sqlite ? dialect::runFailure(db, error, text) : text;
    });
}

QStringList bindVariableNames(const QString &oracleSql) { return dialect::bindVariableNames(oracleSql); }

} // namespace data
