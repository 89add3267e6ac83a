#pragma once
// The rewrite passes over one level of the token tree, in the order the
// translator runs them.

#include "TokenTree.h"
#include "TranslationContext.h"

namespace db::translator {

// Oracle titles an unaliased expression by its text, upper case and without
// blanks; SQLite would show the rewritten text.
void addTitles(std::vector<Node> &items);
// CAST as TO_NUMBER or TO_CHAR converts; to DATE as the session reads dates.
void rewriteCasts(std::vector<Node> &items, Context &ctx);
// Arithmetic and || chains as calls of the exact decimal operations and of
// Oracle's concatenation, with Oracle's precedence.
void foldChains(std::vector<Node> &items, const Context &ctx);
// Texts compared with numbers or dates converted as Oracle converts them.
void convertTexts(std::vector<Node> &items, Context &ctx);
// Date ranges on known bounds told to SQLite's planner.
void hintDateRanges(std::vector<Node> &items, const Context &ctx);
// ORDER BY as Oracle's session sorts: NULLs and texts.
void orderAsOracle(std::vector<Node> &items, const Context &ctx);
// A subquery used as a value fails on a second row, as on Oracle.
void guardScalarSubqueries(std::vector<Node> &items, Context &ctx);

} // namespace db::translator
