#include "TreePasses.h"

#include "OperandTypes.h"
#include "Vocabulary.h"

namespace db::translator {

namespace {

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
        QString current = render(items, terms[0].first, terms[0].second, false);
        ColumnKind currentKind = kinds[0];
        for (size_t k = 0; k < ops.size(); ++k) {
            const QString rhs = render(items, terms[k + 1].first, terms[k + 1].second, false);
            if (ops[k] == QLatin1String("/") || ops[k] == QLatin1String("*")) {
                current = (ops[k] == QLatin1String("/") ? QStringLiteral("ORA_DIV(") : QStringLiteral("ORA_MUL("))
                          + current + QStringLiteral(", ") + rhs + QStringLiteral(")");
                currentKind = ColumnKind::Number;
            } else {
                factors.push_back(current);
                factorKinds.push_back(currentKind);
                lowOps.push_back(ops[k]);
                current = rhs;
                currentKind = kinds[k + 1];
            }
        }
        factors.push_back(current);
        factorKinds.push_back(currentKind);
        QString expr = factors[0];
        ColumnKind kind = factorKinds[0];
        QStringList concatArgs;
        for (size_t k = 0; k < lowOps.size(); ++k) {
            if (lowOps[k] == QLatin1String("||")) {
                if (concatArgs.isEmpty()) concatArgs << expr;
                concatArgs << factors[k + 1];
                expr = QStringLiteral("ORA_CONCAT(") + concatArgs.join(QStringLiteral(", ")) + QStringLiteral(")");
                kind = ColumnKind::Text;
            } else {
                concatArgs.clear();
                const bool add = lowOps[k] == QLatin1String("+");
                expr = (add ? QStringLiteral("ORA_ADD(") : QStringLiteral("ORA_SUB(")) + expr + QStringLiteral(", ")
                       + factors[k + 1] + QStringLiteral(")");
                // a date moved by days is a date; the days between two dates a number
                const bool leftDate = kind == ColumnKind::Date, rightDate = factorKinds[k + 1] == ColumnKind::Date;
                kind = leftDate != rightDate && (add || leftDate) ? ColumnKind::Date : ColumnKind::Number;
            }
        }
        Node synthetic;
        synthetic.tok = {Kind::Synthetic, expr, items[i].tok.trivia};
        synthetic.rendered = true;
        synthetic.constant = constant;
        synthetic.kind = kind;
        out.push_back(std::move(synthetic));
        i = j;
    }
    items = std::move(out);
}

} // namespace db::translator
