#include "TokenPasses.h"

#include "Decimal.h"

#include <cmath>
#include <optional>

namespace db::translator {

namespace {

std::optional<Decimal> knownDecimal(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::Short:
    case QMetaType::UShort: case QMetaType::Long: case QMetaType::Bool:
        return Decimal::fromInteger(value.toLongLong());
    case QMetaType::Double: case QMetaType::Float: {
        const double d = value.toDouble();
        if (!std::isfinite(d)) return std::nullopt;
        return Decimal::fromDouble(d);
    }
    default:
        return std::nullopt;
    }
}

} // namespace

// "(:NAME = number OR rest)" with NAME's value known: SQLite cannot use an index
// for any term of such an OR, so a report's optional date filter would read the
// whole table. Decided here, the group keeps Oracle's truth in every case (TRUE OR
// x is TRUE, FALSE OR x is x, NULLs included) and rest's terms become indexable.
void decideSwitches(std::vector<Token> &tokens, const KnownNumbers &known)
{
    if (known.isEmpty()) return;
    for (size_t i = 0; i + 4 < tokens.size(); ++i) {
        if (!isPunct(tokens[i], "(") || tokens[i + 1].kind != Kind::Bind || !isPunct(tokens[i + 2], "=")
            || tokens[i + 3].kind != Kind::Number || !isIdent(tokens[i + 4], "OR"))
            continue;
        const auto value = known.constFind(upper(tokens[i + 1].text));
        if (value == known.constEnd()) continue;
        const std::optional<Decimal> bound = knownDecimal(*value);
        const std::optional<Decimal> literal = Decimal::fromLiteral(tokens[i + 3].text.toLatin1().constData());
        if (!bound || !literal) continue;  // only an exact comparison is decided
        size_t close = i + 1;
        for (int depth = 1; close < tokens.size(); ++close) {
            if (isPunct(tokens[close], "(")) ++depth;
            else if (isPunct(tokens[close], ")") && --depth == 0) break;
        }
        if (close >= tokens.size()) return;  // unbalanced: the tree builder says so
        const QString trivia = tokens[i + 1].trivia;
        if (*bound == *literal) {
            const Token one{Kind::Number, QStringLiteral("1"), trivia};
            const Token equals{Kind::Punct, QStringLiteral("="), QStringLiteral(" ")};
            tokens.erase(tokens.begin() + std::ptrdiff_t(i + 1), tokens.begin() + std::ptrdiff_t(close));
            tokens.insert(tokens.begin() + std::ptrdiff_t(i + 1), {one, equals, {Kind::Number, QStringLiteral("1"), QStringLiteral(" ")}});
        } else {
            tokens.erase(tokens.begin() + std::ptrdiff_t(i + 1), tokens.begin() + std::ptrdiff_t(i + 5));
            tokens[i + 1].trivia = trivia;
        }
    }
}

} // namespace db::translator
