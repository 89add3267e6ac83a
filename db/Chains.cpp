#include "TreePasses.h"

#include "OperandTypes.h"
#include "Vocabulary.h"

#include <algorithm>

namespace db::translator {

namespace {

// SQLite takes at most 127 arguments to a function, and its parser nests calls only
// so deep: a longer concatenation is a balanced tree of calls of at most 100.
constexpr size_t kMaxConcatOperands = 100;

QString joined(const std::vector<QString> &parts, size_t from, size_t to)
{
    QString s;
    for (size_t k = from; k < to; ++k) s += (k == from ? QString() : QStringLiteral(", ")) + parts[k];
    return s;
}

// A left-deep chain of calls, f(g(x, a), b, c), written out once at the end:
// wrapping the text so far at each operator would copy a long chain once per term.
class CallChain {
public:
    explicit CallChain(QString first) : m_first(std::move(first)) {}
    void call(const QString &function, QString argument) { m_calls.push_back({function, {std::move(argument)}}); }
    void extend(QString argument) { m_calls.back().arguments.push_back(std::move(argument)); }
    QString text() const
    {
        std::vector<std::pair<QString, QString>> around;  // each call's text before and after the inner one
        qsizetype size = m_first.size();
        for (const Call &c : m_calls) {
            around.push_back(c.function == QLatin1String("ORA_CONCAT") ? concatenation(c.arguments)
                                                                        : plain(c.function, c.arguments));
            size += around.back().first.size() + around.back().second.size();
        }
        QString s;
        s.reserve(size);
        for (auto c = around.rbegin(); c != around.rend(); ++c) s += c->first;
        s += m_first;
        for (const auto &c : around) s += c.second;
        return s;
    }

private:
    static std::pair<QString, QString> plain(const QString &function, const std::vector<QString> &arguments)
    {
        return {function + u'(', QStringLiteral(", ") + joined(arguments, 0, arguments.size()) + u')'};
    }
    // ORA_CONCAT(inner, a1, ..., an), grouped level by level when it holds too many operands.
    static std::pair<QString, QString> concatenation(std::vector<QString> rest)
    {
        QString before, after;
        for (;;) {
            before.prepend(QStringLiteral("ORA_CONCAT("));
            if (rest.size() + 1 <= kMaxConcatOperands) {
                after += QStringLiteral(", ") + joined(rest, 0, rest.size()) + u')';
                return {before, after};
            }
            after += QStringLiteral(", ") + joined(rest, 0, kMaxConcatOperands - 1) + u')';
            std::vector<QString> groups;
            for (size_t k = kMaxConcatOperands - 1; k < rest.size(); k += kMaxConcatOperands)
                groups.push_back(QStringLiteral("ORA_CONCAT(") + joined(rest, k, std::min(rest.size(), k + kMaxConcatOperands))
                                 + u')');
            rest = std::move(groups);
        }
    }

    struct Call {
        QString function;
        std::vector<QString> arguments;
    };
    QString m_first;
    std::vector<Call> m_calls;
};

// Whether the next item of this level continues a select list.
bool inSelectList(const std::vector<Node> &out)
{
    for (auto it = out.rbegin(); it != out.rend(); ++it) {
        if (it->group) continue;
        if (isIdent(it->tok, "SELECT")) return true;
        if (it->tok.kind == Kind::Ident && reservedWords().contains(it->tok.text) && !isIdent(it->tok, "DISTINCT")
            && !isIdent(it->tok, "ALL") && !isIdent(it->tok, "AS"))
            return false;
    }
    return false;
}

} // namespace

// Oracle's || has the precedence of + and -, reads NULL as empty text and turns
// numbers into their shortest text; SQLite's binds tighter and yields NULL. Each
// expression chain that holds || is rebuilt with ORA_CONCAT.
void foldChains(std::vector<Node> &items, const Context &ctx)
{
    std::vector<Node> out;
    size_t i = 0;
    const size_t n = items.size();
    while (i < n) {
        size_t e = parseTerm(items, i);
        if (e == i) {
            out.push_back(std::move(items[i]));
            ++i;
            continue;
        }
        // chain: term (op term)*
        std::vector<std::pair<size_t, size_t>> terms{{i, e}};
        std::vector<QString> ops;
        size_t j = e;
        while (j < n && isArith(items[j], true)) {
            const size_t te = parseTerm(items, j + 1);
            if (te == j + 1) break;
            ops.push_back(items[j].tok.text);
            terms.push_back({j + 1, te});
            j = te;
        }
        if (ops.empty()) {
            // A bare SYSDATE or USER in a select list is named as Oracle names it.
            if (j == i + 1 && !items[i].group
                && (items[i].tok.text == QLatin1String("SYSDATE()") || items[i].tok.text == QLatin1String("USER()"))
                && inSelectList(out) && !out.back().group
                && (isIdent(out.back().tok, "SELECT") || isIdent(out.back().tok, "DISTINCT") || isPunct(out.back().tok, ","))
                && (j == n || isPunct(items[j].tok, ",") || isIdent(items[j].tok, "FROM"))) {
                items[i].tok.text += QStringLiteral(" AS ") + items[i].tok.text.chopped(2);
            }
            for (size_t k = i; k < j; ++k) out.push_back(std::move(items[k]));
            i = j;
            continue;
        }
        // Oracle's NUMBER arithmetic is decimal: each operation is a call of the exact
        // one. Folded with Oracle precedence: * and / first, then + - || from the left.
        bool constant = true;
        std::vector<ColumnKind> kinds;
        for (const auto &[first, last] : terms) {
            constant = constant && isRunConstant(items, first, last);
            kinds.push_back(operandKind(items, first, last, ctx, true));
        }
        std::vector<QString> factors;
        std::vector<QString> lowOps;
        std::vector<ColumnKind> factorKinds;
        CallChain current(render(items, terms[0].first, terms[0].second, false));
        ColumnKind currentKind = kinds[0];
        for (size_t k = 0; k < ops.size(); ++k) {
            QString rhs = render(items, terms[k + 1].first, terms[k + 1].second, false);
            if (ops[k] == QLatin1String("/") || ops[k] == QLatin1String("*")) {
                current.call(ops[k] == QLatin1String("/") ? QStringLiteral("ORA_DIV") : QStringLiteral("ORA_MUL"),
                             std::move(rhs));
                currentKind = ColumnKind::Number;
            } else {
                factors.push_back(current.text());
                factorKinds.push_back(currentKind);
                lowOps.push_back(ops[k]);
                current = CallChain(std::move(rhs));
                currentKind = kinds[k + 1];
            }
        }
        factors.push_back(current.text());
        factorKinds.push_back(currentKind);
        CallChain expr(std::move(factors[0]));
        ColumnKind kind = factorKinds[0];
        bool concatenating = false;  // the last call is an ORA_CONCAT that || continues
        for (size_t k = 0; k < lowOps.size(); ++k) {
            if (lowOps[k] == QLatin1String("||")) {
                if (concatenating) expr.extend(std::move(factors[k + 1]));
                else expr.call(QStringLiteral("ORA_CONCAT"), std::move(factors[k + 1]));
                concatenating = true;
                kind = ColumnKind::Text;
            } else {
                concatenating = false;
                const bool add = lowOps[k] == QLatin1String("+");
                expr.call(add ? QStringLiteral("ORA_ADD") : QStringLiteral("ORA_SUB"), std::move(factors[k + 1]));
                // a date moved by days is a date; the days between two dates a number
                const bool leftDate = kind == ColumnKind::Date, rightDate = factorKinds[k + 1] == ColumnKind::Date;
                kind = leftDate != rightDate && (add || leftDate) ? ColumnKind::Date : ColumnKind::Number;
            }
        }
        Node synthetic;
        synthetic.tok = {Kind::Synthetic, expr.text(), items[i].tok.trivia};
        synthetic.rendered = true;
        synthetic.constant = constant;
        synthetic.kind = kind;
        out.push_back(std::move(synthetic));
        i = j;
    }
    items = std::move(out);
}

} // namespace db::translator
