#include "OperandTypes.h"

#include "Vocabulary.h"

#include <QRegularExpression>
#include <QSet>

namespace db::translator {

void collectAliases(const std::vector<Token> &tokens, Context &ctx)
{
    for (size_t k = 1; k + 1 < tokens.size(); ++k) {
        if (!isIdent(tokens[k], "AS") || tokens[k - 1].kind != Kind::Ident || reservedWords().contains(tokens[k - 1].text))
            continue;
        const Token &alias = tokens[k + 1];
        if (alias.kind != Kind::Ident && alias.kind != Kind::Quoted) continue;
        const QString key = alias.kind == Kind::Quoted ? alias.text.mid(1, alias.text.size() - 2) : upper(alias.text);
        const ColumnKind kind = columnKind(tokens[k - 1].text);
        const auto known = ctx.aliasKinds.constFind(key);
        ctx.aliasKinds.insert(key, known == ctx.aliasKinds.constEnd() || *known == kind ? kind : ColumnKind::Unknown);
    }
}

ColumnKind operandKind(const std::vector<Node> &items, size_t first, size_t last, const Context &ctx,
                       bool alone)
{
    if (first >= last) return ColumnKind::Unknown;
    if (!alone && ((first > 0 && isArith(items[first - 1], false)) || (last < items.size() && isArith(items[last], false))))
        return ColumnKind::Number;  // part of an arithmetic chain
    const Node &head = items[first];
    if (last - first == 1 && !head.group && head.kind != ColumnKind::Unknown) return head.kind;
    if (last - first == 1 && !head.group) {
        switch (head.tok.kind) {
        case Kind::Number: return ColumnKind::Number;
        case Kind::String: return ColumnKind::Text;
        case Kind::Quoted: {
            const QString name = head.tok.text.mid(1, head.tok.text.size() - 2);
            return ctx.aliasKinds.contains(name) ? ctx.aliasKinds.value(name) : columnKind(name);
        }
        case Kind::Ident:
            if (head.tok.text == QLatin1String("SYSDATE()")) return ColumnKind::Date;
            return ctx.aliasKinds.contains(head.tok.text) ? ctx.aliasKinds.value(head.tok.text) : columnKind(head.tok.text);
        case Kind::Synthetic:
            if (head.tok.text.startsWith(QLatin1String("ORA_DIV("))) return ColumnKind::Number;
            if (head.tok.text.startsWith(QLatin1String("ORA_CONCAT("))) return ColumnKind::Text;
            if (head.tok.text.startsWith(QLatin1String("TO_NUMBER("))) return ColumnKind::Number;
            return ColumnKind::Unknown;
        default: return ColumnKind::Unknown;
        }
    }
    // ALIAS.COLUMN
    if (last - first == 3 && isPunct(items[first + 1].tok, ".") && items[first + 2].tok.kind == Kind::Ident)
        return columnKind(items[first + 2].tok.text);
    // a call
    if (last - first == 2 && !head.group && head.tok.kind == Kind::Ident && items[first + 1].group) {
        static const QSet<QString> dates = {"TO_DATE", "ADD_MONTHS", "LAST_DAY", "ORA_DATE_TEXT", "ORA_DATE_LITERAL",
                                            "ORA_CAST_DATE"};
        static const QSet<QString> numbers = {"TO_NUMBER", "COUNT", "SUM", "AVG", "LENGTH", "MOD", "ABS", "FLOOR",
                                              "CEIL", "INSTR", "SIGN", "ORA_DIV"};
        static const QSet<QString> texts = {"TO_CHAR", "SUBSTR", "UPPER", "LOWER", "INITCAP", "TRIM", "LTRIM", "RTRIM",
                                            "LPAD", "RPAD", "REPLACE", "CONCAT", "ORA_CONCAT"};
        const QString &f = head.tok.text;
        if (dates.contains(f)) return ColumnKind::Date;
        if (numbers.contains(f)) return ColumnKind::Number;
        if (texts.contains(f)) return ColumnKind::Text;
        if (f == QLatin1String("TRUNC") || f == QLatin1String("ROUND")) {
            const std::vector<Node> &args = items[first + 1].children;
            size_t comma = 0;
            while (comma < args.size() && !isPunct(args[comma].tok, ",")) ++comma;
            return operandKind(args, 0, comma, ctx) == ColumnKind::Date ? ColumnKind::Date : ColumnKind::Number;
        }
    }
    return ColumnKind::Unknown;
}

bool isRunConstant(const std::vector<Node> &items, size_t first, size_t last)
{
    static const QRegularExpression wrappedLiteral(QStringLiteral("^[A-Z_]+\\('[^']*'\\)$"));
    for (size_t k = first; k < last; ++k) {
        const Node &n = items[k];
        if (n.group) {
            if (!isRunConstant(n.children, 0, n.children.size())) return false;
            continue;
        }
        switch (n.tok.kind) {
        case Kind::Number: case Kind::String: continue;
        case Kind::Punct:
            if (isArith(n, true) || isPunct(n.tok, ",")) continue;
            return false;
        case Kind::Synthetic:
            if ((n.tok.text.startsWith(u'?') && !n.rendered) || n.constant || wrappedLiteral.match(n.tok.text).hasMatch())
                continue;
            return false;
        case Kind::Ident:  // a function's name, or SYSDATE
            if (n.tok.text == QLatin1String("SYSDATE()") || (k + 1 < last && items[k + 1].group && !isIdent(n.tok, "CASE")))
                continue;
            return false;
        case Kind::Quoted: case Kind::Bind: return false;
        }
        return false;
    }
    return true;
}

} // namespace db::translator
