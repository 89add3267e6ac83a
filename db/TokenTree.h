#pragma once
// The token tree the rewrite passes walk: parentheses and CASE ... END are groups.
// Helpers to read a level of it (terms, operators, select items) and to render it.

#include "Schema.h"
#include "Tokens.h"

#include <utility>
#include <vector>

namespace db::translator {

struct Node {
    Token tok;                       // the token, or the opening token of a group
    std::vector<Node> children;      // group content
    Token close;                     // closing token of a group
    bool group = false;
    bool rendered = false;           // tok.text already holds the final text
    // Of a rendered arithmetic chain: whether it reads no column, and its type.
    bool constant = false;
    ColumnKind kind = ColumnKind::Unknown;
};

std::vector<Node> buildTree(const std::vector<Token> &tokens, size_t &pos, const char *closer, const QString &sql,
                            int depth = 0);

QString render(const std::vector<Node> &items, size_t from, size_t to, bool withFirstTrivia = true);
// The text the statement wrote for the node (column titles).
QString originalText(const Node &n);
// Replaces a node's text by function(firstArgument, text).
void wrapText(Node &n, const QString &function, const QString &firstArgument = {});

bool isOperand(const Node &n);
// End (exclusive) of the term that starts at i, or i when none starts there.
size_t parseTerm(const std::vector<Node> &items, size_t i);
bool isArith(const Node &n, bool withConcat);
bool isSetOperator(const Node &n);
bool isComparison(const Node &n);
bool isAggregateCall(const std::vector<Node> &items, size_t i);
// [first, last) of each item of the select list of this level.
std::vector<std::pair<size_t, size_t>> selectItems(const std::vector<Node> &items);
// The clause of this level that position k belongs to.
QString clauseAt(const std::vector<Node> &items, size_t k);

} // namespace db::translator
