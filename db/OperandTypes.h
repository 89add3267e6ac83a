#pragma once
// What the statement's text shows of an operand's type, as Oracle would type it.

#include "TokenTree.h"
#include "TranslationContext.h"

namespace db::translator {

// Records the type of each "column AS alias" of the statement.
void collectAliases(const std::vector<Token> &tokens, Context &ctx);
// The type an operand [first, last) has for Oracle, as far as the text shows it;
// `alone` when it is read outside the arithmetic chain around it.
ColumnKind operandKind(const std::vector<Node> &items, size_t first, size_t last, const Context &ctx,
                       bool alone = false);
// Whether [first, last) holds no column: binds, literals, arithmetic and calls on them.
bool isRunConstant(const std::vector<Node> &items, size_t first, size_t last);

} // namespace db::translator
