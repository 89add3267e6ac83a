// The Oracle dialect adapter: a tokenizer and a rewriter over the token tree.
// Strings, quoted identifiers and comments pass through untouched; only the
// constructs SQLite lacks or reads differently are rewritten.

#include "CatalogCheck.h"
#include "EmbeddedDatabase.h"
#include "OperandTypes.h"
#include "TokenPasses.h"
#include "TokenTree.h"
#include "TranslationError.h"
#include "TreePasses.h"

#include <QRegularExpression>
#include <cmath>

namespace db {

namespace translator {

namespace {

// One level of the tree, its groups first.
void rewriteLevel(std::vector<Node> &items, Context &ctx)
{
    // Titles are handled on the way down, while the groups below are still unrewritten. The passes
    // after the loop run on the way back up and find the content of each group already rewritten.
    addTitles(items);
    // buildTree's nesting limit also bounds this recursion.
    for (Node &n : items)
        if (n.group) rewriteLevel(n.children, ctx);
    rewriteCasts(items, ctx);
    foldChains(items, ctx);
    convertTexts(items, ctx);
    hintDateRanges(items, ctx);
    orderAsOracle(items, ctx);
    guardScalarSubqueries(items, ctx);
}

QString translateExpression(std::vector<Token> tokens, Context &ctx)
{
    // ctx outlives the call, so numbering goes on across the calls of a block: "BEGIN P(:A);
    // Q(:B); END" gives ?1 and ?2 with parameters A, B.
    std::vector<Token> rewritten = rewriteTokens(tokens, ctx);
    size_t pos = 0;
    collectAliases(rewritten, ctx);
    std::vector<Node> tree = buildTree(rewritten, pos, nullptr, ctx.sql);
    rewriteLevel(tree, ctx);
    // Trimming matters to the block branch, whose pattern allows no blank before the call name.
    return render(tree, 0, tree.size(), true).trimmed();
}

// Doubles quotes so that the text stays one SQL literal: a'b becomes 'a''b'.
QString literal(const QString &text)
{
    QString s = text;
    s.replace(u'\'', QStringLiteral("''"));
    return u'\'' + s + u'\'';
}

Translated translateUnchecked(const QString &oracleSql, const KnownNumbers &known)
{
    // ctx keeps a reference to oracleSql, not a copy, so the statement must live as long as ctx
    // does.
    Context ctx{oracleSql, {}};
    std::vector<Token> tokens = significant(tokenize(oracleSql));
    // SQLite binds NaN as NULL, where Oracle would compare a number: refused, not answered otherwise.
    for (const Token &t : tokens) {
        if (t.kind != Kind::Bind) continue;
        // Names in known are looked up in upper case. Infinities are refused here along with NaN.
        const QVariant v = known.value(upper(t.text));
        if (v.typeId() == QMetaType::Double && !std::isfinite(v.toDouble()))
            oracleError(QStringLiteral("Banco embutido: o parâmetro :%1 não é um número finito (%2).")
                            .arg(upper(t.text), QString::number(v.toDouble())),
                        oracleSql);
    }
    // Has to run while binds still carry their names; rewriteTokens replaces them with numbers and
    // records them as parameters.
    decideSwitches(tokens, known);
    // A trailing ";" ends the one statement.
    while (!tokens.empty() && isPunct(tokens.back(), ";")) tokens.pop_back();
    // A statement of blanks, comments or semicolons ends here, so tokens[0] and tokens.back()
    // exist below.
    if (tokens.empty()) fail(QStringLiteral("instrução vazia"), oracleSql);

    for (size_t i = 0; i + 2 < tokens.size(); ++i)
        if (isPunct(tokens[i], "(") && isPunct(tokens[i + 1], "+") && isPunct(tokens[i + 2], ")"))
            fail(QStringLiteral("junção externa (+); use LEFT JOIN"), oracleSql);

    Translated result;
    if (isIdent(tokens[0], "SET") && tokens.size() > 1 && isIdent(tokens[1], "ROLE")) {
        // SET ROLE name IDENTIFIED BY password. Passwords compare with their case; an
        // unquoted one must be a name (a letter first).
        static const QRegularExpression form(
            QStringLiteral("^\\s*SET\\s+ROLE\\s+(\\w+)\\s+IDENTIFIED\\s+BY\\s+(?:\"([^\"]*)\"|([^\\s;\"]+))\\s*;?\\s*$"),
            QRegularExpression::CaseInsensitiveOption);
        // Matches the statement as written, not the tokens, so the password keeps its exact
        // characters.
        const auto m = form.match(oracleSql);
        if (!m.hasMatch())
            fail(QStringLiteral("SET ROLE sem a forma 'SET ROLE papel IDENTIFIED BY senha'"), oracleSql);
        static const QRegularExpression name(QStringLiteral("^[A-Za-z][A-Za-z0-9_$#]*$"));
        // Group 3 is the unquoted form and group 2 the quoted one; the name rule applies to the
        // unquoted form alone.
        if (m.capturedLength(3) > 0 && !name.match(m.captured(3)).hasMatch())
            oracleError(QStringLiteral("ORA-00988: senha(s) ausente(s) ou inválida(s)"), oracleSql);
        const QString password = m.capturedLength(3) > 0 ? m.captured(3) : m.captured(2);
        // The role name goes in upper case and the password as written, both as literals, so this
        // result has no parameters.
        result.sql = QStringLiteral("SELECT ORA_SET_ROLE(%1, %2)").arg(literal(upper(m.captured(1))), literal(password));
        return result;
    }
    if (isIdent(tokens[0], "BEGIN")) {
        // An anonymous block of procedure calls: each call becomes a column of one SELECT.
        if (!isIdent(tokens.back(), "END"))
            fail(QStringLiteral("bloco sem END"), oracleSql);
        QStringList calls;
        std::vector<Token> current;
        // The bounds leave out BEGIN and END. Empty stretches, as between two semicolons, are
        // skipped.
        for (size_t i = 1; i + 1 < tokens.size(); ++i) {
            if (isPunct(tokens[i], ";")) {
                if (!current.empty()) calls << translateExpression(current, ctx);
                current.clear();
            } else {
                current.push_back(tokens[i]);
            }
        }
        // Picks up a last call that has no semicolon before END.
        if (!current.empty()) calls << translateExpression(current, ctx);
        if (calls.isEmpty()) fail(QStringLiteral("bloco vazio"), oracleSql);
        for (const QString &call : calls) {
            // NULL is PL/SQL's empty statement. A schema routine already reads S__P(...) by now,
            // without dots, so \w+ covers its name; the dot option lets arguments span lines.
            static const QRegularExpression callForm(QStringLiteral("^(NULL|\\w+(\\s*\\(.*\\))?)$"),
                                                     QRegularExpression::DotMatchesEverythingOption);
            if (!callForm.match(call).hasMatch())
                fail(QStringLiteral("bloco PL/SQL com algo além de chamadas de procedimento"), oracleSql);
        }
        result.sql = QStringLiteral("SELECT ") + calls.join(QStringLiteral(", "));
        result.parameters = ctx.parameters;
        return result;
    }
    if (isIdent(tokens[0], "DELETE") && tokens.size() > 1 && !isIdent(tokens[1], "FROM")) {
        // Oracle accepts "DELETE t", while SQLite requires FROM. The single blank as trivia keeps
        // the two words apart when rendered.
        Token from{Kind::Ident, QStringLiteral("FROM"), QStringLiteral(" ")};
        tokens.insert(tokens.begin() + 1, from);
    }
    result.sql = translateExpression(tokens, ctx);
    result.parameters = ctx.parameters;
    return result;
}

} // namespace

} // namespace translator

Translated translate(const QString &oracleSql) { return translate(oracleSql, {}); }

Translated translate(const QString &oracleSql, const KnownNumbers &known)
{
    // Role changes and blocks pass through checked as well, since translateUnchecked returns all
    // three forms here.
    return translator::checked(translator::translateUnchecked(oracleSql, known), oracleSql);
}

// Reads the statement before any switch is decided and keeps repeats, so ":a = :A" gives A, A. An
// unterminated text or comment makes tokenize throw here too.
QStringList bindVariables(const QString &oracleSql)
{
    QStringList names;
    for (const translator::Token &t : translator::tokenize(oracleSql))
        if (t.kind == translator::Kind::Bind) names << t.text.toUpper();
    return names;
}

} // namespace db
