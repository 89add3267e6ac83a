/*
 * Three fixed word tables, each built on the first call to its function and then handed out by
 * reference, so lookups copy nothing and the references stay valid until the program ends. Words
 * and keys are stored in upper case and compared exactly, so a caller has to bring a word to upper
 * case before looking it up.
 */
#include "Vocabulary.h"

namespace db::translator {

const QSet<QString> &reservedWords()
{
    static const QSet<QString> words = {
        "SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "IN", "IS", "LIKE", "BETWEEN", "AS", "ON",
        "JOIN", "LEFT", "RIGHT", "INNER", "OUTER", "FULL", "CROSS", "GROUP", "BY", "ORDER", "HAVING",
        "UNION", "ALL", "DISTINCT", "INTERSECT", "EXCEPT", "MINUS", "WHEN", "THEN", "ELSE", "END",
        "CASE", "EXISTS", "ASC", "DESC", "NULLS", "FIRST", "LAST", "INTO", "VALUES", "SET", "UPDATE",
        "DELETE", "INSERT", "WITH", "ESCAPE", "OVER", "PARTITION", "ROWS", "RANGE", "USING", "ANY",
        "SOME", "UNBOUNDED", "PRECEDING", "FOLLOWING", "CURRENT", "ROW"};
    return words;
}

const QSet<QString> &knownFunctions()
{
    // A set lookup says that a name is known, not whether it is registered or built in; the two
    // sections matter to the reader alone.
    static const QSet<QString> names = {
        // registered with Oracle semantics
        "NVL", "NVL2", "DECODE", "TO_CHAR", "TO_DATE", "TO_NUMBER", "TRUNC", "SUBSTR", "ROUND",
        "TRIM", "LTRIM", "RTRIM", "UPPER", "LOWER", "INITCAP", "LPAD", "RPAD", "MOD", "FLOOR",
        "CEIL", "GREATEST", "LEAST", "ADD_MONTHS", "LAST_DAY", "CONCAT", "SYSDATE", "USER",
        "ORA_CONCAT", "ORA_DATE_TEXT", "ORA_DATE_LITERAL", "ORA_SET_ROLE", "REPLACE", "INSTR",
        "ORA_DIV", "ORA_COMPARE", "ORA_SCALAR", "ORA_ADD", "ORA_SUB", "ORA_MUL", "ORA_CAST_DATE",
        "ORA_NUMBER_BIND", "ORA_DATE_TO_TEXT",
        // SQLite built-ins that behave as in Oracle for our statements
        "COUNT", "SUM", "MIN", "MAX", "AVG", "ABS", "COALESCE", "NULLIF", "LENGTH", "ROW_NUMBER",
        "RANK", "DENSE_RANK", "SIGN", "CAST"};
    return names;
}

const QHash<QString, QString> &unsupportedWords()
{
    // Keys are single words, so FOR has to stand for both a locking clause and a loop. The values
    // are display text, in Portuguese where no Oracle keyword fits, and several keys may share
    // one, as NEXTVAL and CURRVAL do.
    static const QHash<QString, QString> words = {
        {"ROWNUM", "ROWNUM"}, {"CONNECT", "CONNECT BY"}, {"PRIOR", "CONNECT BY PRIOR"},
        {"NEXTVAL", "sequências"}, {"CURRVAL", "sequências"}, {"MERGE", "MERGE"},
        {"SYSTIMESTAMP", "SYSTIMESTAMP"}, {"ROWID", "ROWID"}, {"LEVEL", "LEVEL"},
        {"DECLARE", "blocos com declarações"}, {"KEEP", "KEEP (DENSE_RANK ...)"},
        {"PIVOT", "PIVOT"}, {"RETURNING", "RETURNING"}, {"FOR", "FOR UPDATE / laços"}};
    return words;
}

} // namespace db::translator
