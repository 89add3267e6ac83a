/*
 * Builds and edits the SQL text of the search dialogs as a list of lines. Global or Relatorio
 * wraps the caller's SELECT and adds two markers; TrocaWhere and TrocaOrderBy later find the
 * markers and replace the lines that follow them. The markers are SQL comments, so the statement
 * can run before a condition is set, and they must stay in the list for later edits.
 */
#include "search/InstrucaoPesquisa.h"

#include <QRegularExpression>
#include <stdexcept>

namespace pesquisa {

QStringList Operadores()
{
    // DefaultOperator is a position in this list counted from 1, so 3 means Contendo; a new order
    // would change what callers get. The first three become LIKE, the rest are written as they
    // are.
    return {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
            QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
}

QString LiteralTexto(const QString &texto)
{
    // Doubling keeps an apostrophe inside the literal: D'Ouro becomes 'D''Ouro'.
    QString dobrado = texto;
    dobrado.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + dobrado + QLatin1Char('\'');
}

QString IdentificadorCitado(const QString &nome)
{
    QString dobrado = nome;
    dobrado.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + dobrado + QLatin1Char('"');
}

QString Predicado(const QString &operador, const QString &valor)
{
    // Contendo with " ana " gives LIKE '%ana%'. An empty word gives LIKE '%%', which matches
    // non-null texts and leaves out nulls.
    const QString w = valor.trimmed();
    if (operador == QLatin1String("Contendo"))
        return QStringLiteral("LIKE ") + LiteralTexto(QLatin1Char('%') + w + QLatin1Char('%')) + QLatin1Char(' ');
    if (operador == QLatin1String("Iniciado"))
        return QStringLiteral("LIKE ") + LiteralTexto(w + QLatin1Char('%')) + QLatin1Char(' ');
    if (operador == QLatin1String("Finalizado"))
        return QStringLiteral("LIKE ") + LiteralTexto(QLatin1Char('%') + w) + QLatin1Char(' ');
    // The operator is written into the statement as it stands: only the listed ones.
    if (!Operadores().contains(operador))
        throw std::invalid_argument("operador de pesquisa desconhecido: " + operador.toStdString());
    return operador + QLatin1Char(' ') + LiteralTexto(w) + QLatin1Char(' ');
}

QString LinhaWhere(const QString &coluna, RegraCaixa regra, const QString &operador,
                   const QString &palavra)
{
    const QString citada = IdentificadorCitado(coluna);
    QString expressao, valor;
    // Column and word get the same case change so that they can match: NOME, Maiusculas, Contendo
    // and ana give WHERE Upper("NOME") LIKE '%ANA%'. A new RegraCaixa value needs its own case,
    // since expressao would otherwise stay empty.
    switch (regra) {
    case RegraCaixa::Maiusculas:
        expressao = QStringLiteral("Upper(") + citada + QLatin1Char(')');
        valor = palavra.toUpper();
        break;
    case RegraCaixa::Minusculas:
        expressao = QStringLiteral("Lower(") + citada + QLatin1Char(')');
        valor = palavra.toLower();
        break;
    case RegraCaixa::Identico:
        expressao = citada;
        valor = palavra;
        break;
    }
    return QStringLiteral("WHERE ") + expressao + QLatin1Char(' ') + Predicado(operador, valor);
}

// Written bare, so that a missing column is an error rather than a text literal
// (SQLite takes an unknown quoted name for a string); hence only plain names pass.
QString LinhaAtivo(const QString &nomeCampoAtivo, bool ativos, bool inativos)
{
    static const QRegularExpression simples(QStringLiteral("^[A-Za-z][A-Za-z0-9_$#]*$"));
    // Checked before the flags are compared, so a bad name throws even when no condition results.
    // A qualified name such as T.ATIVO fails on the dot.
    if (!simples.match(nomeCampoAtivo).hasMatch())
        throw std::invalid_argument("nome inválido para a coluna de situação: " +
                                    nomeCampoAtivo.toStdString());
    if (ativos == inativos)
        return {};
    return QStringLiteral(" AND ") + nomeCampoAtivo.toUpper() +
           (ativos ? QStringLiteral(" = 1 ") : QStringLiteral(" = 0 "));
}

QString LinhaOrderBy(const QString &coluna)
{
    return QStringLiteral("ORDER BY ") + IdentificadorCitado(coluna);
}

InstrucaoPesquisa InstrucaoPesquisa::Global(const QString &sql, const QString &campoOrdem)
{
    InstrucaoPesquisa instrucao;
    instrucao.m_linhas = {QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"), MarcadorWhere,
                          MarcadorOrderBy};
    if (!campoOrdem.trimmed().isEmpty())
        instrucao.m_linhas.append(LinhaOrderBy(campoOrdem.trimmed()));
    return instrucao;
}

InstrucaoPesquisa InstrucaoPesquisa::Relatorio(const QString &sql)
{
    InstrucaoPesquisa instrucao;
    instrucao.m_linhas = {QStringLiteral("SELECT T.*  FROM ("), sql, QStringLiteral(") T "),
                          MarcadorWhere, MarcadorOrderBy};
    return instrucao;
}

// The markers are matched as whole lines: the caller's SELECT and the WHERE line
// (whose literal holds the user's word) are single entries that may contain the
// marker text without being a marker.
qsizetype InstrucaoPesquisa::ultimaLinha(const QString &marcador) const
{
    for (qsizetype i = m_linhas.size() - 1; i >= 0; --i)
        if (m_linhas.at(i) == marcador)
            return i;
    // Reached by a default-constructed object, which has no lines until Global or Relatorio
    // supplies them.
    throw std::logic_error("marcador ausente na instrução de pesquisa");
}

void InstrucaoPesquisa::TrocaWhere(const QString &linhaWhere)
{
    const qsizetype inicio = ultimaLinha(MarcadorWhere);
    const qsizetype fim = ultimaLinha(MarcadorOrderBy);
    m_linhas.remove(inicio, fim - inicio);
    m_linhas.insert(inicio, MarcadorWhere);
    m_linhas.insert(inicio + 1, linhaWhere);
}

void InstrucaoPesquisa::TrocaOrderBy(const QString &coluna)
{
    const qsizetype inicio = ultimaLinha(MarcadorOrderBy);
    // Cuts the list at the marker, so a line added after it with AdicionaLinha goes too and has to
    // be added again.
    m_linhas.resize(inicio);
    m_linhas.append(MarcadorOrderBy);
    m_linhas.append(LinhaOrderBy(coluna));
}

} // namespace pesquisa
