#pragma once
// Passes over the flat token list, before the tree is built.

#include "EmbeddedDatabase.h"
#include "Tokens.h"
#include "TranslationContext.h"

#include <vector>

namespace db::translator {

// Token by token: binds, empty texts, schema paths, pseudo-columns, upper-cased
// identifiers and the words that cannot be run.
std::vector<Token> rewriteTokens(const std::vector<Token> &in, Context &ctx);

// Decides each "(:NAME = number OR rest)" whose NAME is known before the run.
void decideSwitches(std::vector<Token> &tokens, const KnownNumbers &known);

} // namespace db::translator
