#pragma once
// A statement on a Connection: SQL text as a list of lines, written in Oracle SQL with
// bind variables :NAME; named parameters with declared types, matched without regard
// to case; execution (no result), opening (every row loaded into dataSet()) and
// reading forward (openCursor).

#include "data/Connection.h"
#include "data/Cursor.h"
#include "data/DataSet.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace data {

enum class ParamType { Unknown, Float, Integer, Date, DateTime, Text };

class Parameter {
public:
    Parameter() = default;
    explicit Parameter(const QString &name) : m_name(name) {}

    QString name() const { return m_name; }
    ParamType type() const { return m_type; }
    const QVariant &value() const { return m_value; }
    bool isNull() const { return m_value.isNull(); }

    void setFloat(double value);
    void setInteger(int value);
    void setDate(const QDate &value);
    void setDateTime(const QDateTime &value);
    void setText(const QString &value);
    // A value with its own type: whole numbers bind as Integer, other numbers as
    // Float, QDate as Date, QDateTime as DateTime, texts as Text. Throws
    // DatabaseError for any other kind of value.
    void setValue(const QVariant &value);
    // Null of a declared type.
    void setNull(ParamType type);
    void clear() { m_value = QVariant(); }

private:
    QString m_name;
    ParamType m_type = ParamType::Unknown;
    QVariant m_value;
};

class Query {
public:
    explicit Query(Connection &connection);
    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    Connection &connection() const { return m_connection; }

    // SQL text as lines; the statement is the lines joined by line breaks.
    QStringList &sql() { return m_sql; }
    const QStringList &sql() const { return m_sql; }
    void setSql(const QString &text); // replaces the lines; clears the parameters' values
    void addSql(const QString &line) { m_sql.append(line); }
    QString text() const { return m_sql.join(QLatin1Char('\n')); }

    // The parameter of that name (case-insensitive); declared on first use. A bind
    // variable of the statement that has no value binds null.
    Parameter &param(const QString &name);
    Parameter *findParam(const QString &name);
    void clearParams() { m_params.clear(); }

    // Declared field types for result columns that the database cannot describe
    // (expressions), like persistent fields: they win over the mapping rules.
    void setFieldType(const QString &column, FieldType type);

    // Runs a statement without result (DML, anonymous block, SET ROLE); returns the
    // rows affected when the driver knows them, else -1.
    int execute();
    // Runs a SELECT and loads every row into dataSet(); the first row is current.
    void open();
    // Runs a SELECT and hands its rows out forward, one at a time; dataSet()
    // stays empty. A report's rows go this way, whatever their number.
    Cursor openCursor();
    void close();
    bool isActive() const { return m_active; }

    DataSet &dataSet() { return m_dataSet; }
    const DataSet &dataSet() const { return m_dataSet; }

    // Shortcuts on the result, as the routines read it.
    Field fieldByName(const QString &name) { return m_dataSet.fieldByName(name); }
    Field field(int index) { return m_dataSet.field(index); }
    bool eof() const { return m_dataSet.eof(); }
    void next() { m_dataSet.next(); }
    void first() { m_dataSet.first(); }
    int recordCount() const { return m_dataSet.recordCount(); }
    bool isEmpty() const { return m_dataSet.isEmpty(); }

private:
    Cursor run(bool withResult);

    Connection &m_connection;
    QStringList m_sql;
    QList<Parameter> m_params;
    QHash<QString, FieldType> m_fieldTypes; // upper-case column name -> type
    DataSet m_dataSet;
    bool m_active = false;
    int m_rowsAffected = -1;
};

// Names of the bind variables (:NAME) of an Oracle statement, as written, in order of
// appearance, outside quotes and comments; a name used twice appears once.
QStringList bindVariableNames(const QString &oracleSql);

} // namespace data
