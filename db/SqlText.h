#pragma once
// The outer structure of an Oracle statement's text: what is code, what is a text
// literal, a quoted name or a comment, and where the bind variables are. The one
// scan both the dialect adapter's tokenizer and the data layer's binding rely on.
//
// A bind variable is ":NAME" (letters, digits, _ $ #) in code, never right after
// another ":" (Qt's placeholder scan skips "::NAME" too). Names compare without
// case. A statement has one bind position per occurrence (Qt hands a positional
// driver one per occurrence, SQLite numbers each) and one value per name (Qt and
// Oracle bind by name once).

#include <QString>
#include <QStringList>
#include <vector>

namespace db::sqltext {

enum class Region { Code, Text, QuotedName, LineComment, BlockComment, Bind };

struct Piece {
    Region region;
    qsizetype start;
    qsizetype length;
};

struct Scan {
    std::vector<Piece> pieces;  // in order, covering the text up to an unterminated region
    // Empty, or what was left open ("texto sem apóstrofo final", ...): Oracle refuses
    // such a statement; Qt's scan reads the rest as quoted and finds no bind in it.
    QString unterminated;
};

bool isNamePart(QChar c);
Scan scan(const QString &sql);

// Every occurrence in order, as written (without the colon).
QStringList bindOccurrences(const QString &sql);
// Each name once, as first written, in order of first appearance.
QStringList bindNames(const QString &sql);

} // namespace db::sqltext
