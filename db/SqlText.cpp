/*
 * Cuts a statement's text into code, literals, quoted names, comments and binds in one
 * left-to-right pass, and derives the bind lists from that cut, so a colon inside a literal or a
 * comment is not taken for a bind. bindNames builds on bindOccurrences, which runs the scan afresh
 * at each call; nothing is kept between calls.
 */
#include "SqlText.h"

namespace db::sqltext {

bool isNamePart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#'; }

Scan scan(const QString &sql)
{
    Scan out;
    const qsizetype n = sql.size();
    qsizetype code = 0;  // start of the pending run of code
    // Emits the code pending before a region, then the region, and moves the start of pending code
    // past it, which keeps the pieces in order and without gaps. For "a = :X" it pushes Code at 0
    // with length 4, then Bind at 4 with length 2.
    auto piece = [&](Region region, qsizetype start, qsizetype end) {
        if (start > code) out.pieces.push_back({Region::Code, code, start - code});
        out.pieces.push_back({region, start, end - start});
        code = end;
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (c == u'\'') {
            qsizetype j = i + 1;
            for (;; ++j) {
                if (j >= n) {
                    out.unterminated = QStringLiteral("texto sem apóstrofo final");
                    break;
                }
                if (sql[j] == u'\'') {
                    // A doubled apostrophe stays inside the literal: 'it''s' is one Text piece of
                    // seven characters.
                    if (j + 1 < n && sql[j + 1] == u'\'') { ++j; continue; }
                    break;
                }
            }
            // The break above left only the inner loop. i still points at the opening apostrophe,
            // and the pieces end there.
            if (!out.unterminated.isEmpty()) break;
            piece(Region::Text, i, j + 1);
            i = j + 1;
        } else if (c == u'"') {
            const qsizetype j = sql.indexOf(u'"', i + 1);
            if (j < 0) {
                out.unterminated = QStringLiteral("identificador sem aspas finais");
                break;
            }
            piece(Region::QuotedName, i, j + 1);
            i = j + 1;
        } else if (c == u'-' && next == u'-') {
            qsizetype e = sql.indexOf(u'\n', i);
            if (e < 0) e = n;
            piece(Region::LineComment, i, e);
            i = e;
        } else if (c == u'/' && next == u'*') {
            const qsizetype e = sql.indexOf(QLatin1String("*/"), i + 2);
            if (e < 0) {
                out.unterminated = QStringLiteral("comentário sem fim");
                break;
            }
            piece(Region::BlockComment, i, e + 2);
            i = e + 2;
        } else if (c == u':' && i + 1 < n && isNamePart(next) && !(i > 0 && sql[i - 1] == u':')) {
            qsizetype j = i + 1;
            while (j < n && isNamePart(sql[j])) ++j;
            piece(Region::Bind, i, j);
            i = j;
        } else {
            ++i;
        }
    }
    const qsizetype end = out.unterminated.isEmpty() ? n : i;
    if (end > code) out.pieces.push_back({Region::Code, code, end - code});
    return out;
}

QStringList bindOccurrences(const QString &sql)
{
    QStringList names;
    for (const Piece &p : scan(sql).pieces)
        if (p.region == Region::Bind) names << sql.mid(p.start + 1, p.length - 1);
    return names;
}

QStringList bindNames(const QString &sql)
{
    QStringList names;
    for (const QString &name : bindOccurrences(sql)) {
        bool seen = false;
        // The first spelling wins: :Data followed by :DATA yields just "Data".
        for (const QString &known : std::as_const(names)) seen = seen || known.compare(name, Qt::CaseInsensitive) == 0;
        if (!seen) names << name;
    }
    return names;
}

} // namespace db::sqltext
