#pragma once
// The text of a search dialog's statement: the caller's SELECT wrapped as an inline
// view, with comment markers that anchor the WHERE and ORDER BY lines so that a
// search or a title click replaces only its own line.
//
// Everything the user types reaches the statement only as a quoted literal, and a
// column name only as a quoted identifier, so no word can change its structure.

#include <QString>
#include <QStringList>

namespace pesquisa {

inline const QString MarcadorWhere = QStringLiteral("/* Clausula WHERE */");
inline const QString MarcadorOrderBy = QStringLiteral("/* Clausula ORDER BY */");

// The operators of the word search, in the order of the drop-down list.
QStringList Operadores();

// Case rule of the word search (the three radio buttons).
enum class RegraCaixa { Maiusculas, Minusculas, Identico };

// 'text' with every apostrophe doubled.
QString LiteralTexto(const QString &texto);
// "name" with every double quote doubled.
QString IdentificadorCitado(const QString &nome);

// The comparison that follows the column expression in the WHERE line. The word is
// trimmed and always written as a text literal. Throws std::invalid_argument for an
// operator that is not one of Operadores().
QString Predicado(const QString &operador, const QString &valor);

// "WHERE <expression> <predicate>" for the search column, the case rule, the
// operator and the word as typed.
QString LinhaWhere(const QString &coluna, RegraCaixa regra, const QString &operador,
                   const QString &palavra);

// The active-flag condition that continues the WHERE line: " AND <flag> = 1 " with
// only the actives, " AND <flag> = 0 " with only the inactives, empty with both.
// The flag's name must be a plain identifier (std::invalid_argument otherwise).
QString LinhaAtivo(const QString &nomeCampoAtivo, bool ativos, bool inativos);

// "ORDER BY <quoted column>".
QString LinhaOrderBy(const QString &coluna);

// The statement as a list of lines.
class InstrucaoPesquisa {
public:
    // "SELECT * FROM (", sql, ")", WHERE marker, ORDER BY marker and, when
    // campoOrdem is not blank, the ORDER BY line.
    static InstrucaoPesquisa Global(const QString &sql, const QString &campoOrdem = {});
    // "SELECT T.*  FROM (", sql, ") T ", WHERE marker, ORDER BY marker.
    static InstrucaoPesquisa Relatorio(const QString &sql);

    // Replaces whatever stands between the WHERE marker and the ORDER BY marker
    // with the marker and linhaWhere.
    void TrocaWhere(const QString &linhaWhere);
    // Replaces the ORDER BY marker and everything after it with the marker and the
    // ORDER BY line of the column.
    void TrocaOrderBy(const QString &coluna);
    void AdicionaLinha(const QString &linha) { m_linhas.append(linha); }

    const QStringList &linhas() const { return m_linhas; }
    QString texto() const { return m_linhas.join(QLatin1Char('\n')); }

private:
    qsizetype ultimaLinha(const QString &marcador) const;
    QStringList m_linhas;
};

} // namespace pesquisa
