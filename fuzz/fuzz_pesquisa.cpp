// The search dialogs' statement: whatever the user types as the word, and whatever a
// column is called, the statement keeps its structure. With every text literal and
// quoted identifier emptied, it reads the same as with a harmless word and column.

#include "search/InstrucaoPesquisa.h"

#include <QStringList>
#include <cstdint>

namespace {

// The statement with the inside of every '...' and "..." removed (quotes doubled
// inside them, as Oracle writes them).
QString esqueleto(const QString &sql)
{
    QString out;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        out += c;
        if (c != u'\'' && c != u'"')
            continue;
        qsizetype j = i + 1;
        for (;;) {
            if (j >= sql.size())
                return out + QStringLiteral("<sem fim>");
            if (sql[j] == c) {
                if (j + 1 < sql.size() && sql[j + 1] == c) {
                    j += 2;
                    continue;
                }
                break;
            }
            ++j;
        }
        out += c;
        i = j;
    }
    return out;
}

QString instrucao(const QString &coluna, pesquisa::RegraCaixa regra, const QString &operador,
                  const QString &palavra)
{
    auto i = pesquisa::InstrucaoPesquisa::Global(QStringLiteral("SELECT CODIGO, DESCRICAO FROM VELTO_PCP.FAMILIA"),
                                                 coluna);
    i.TrocaWhere(pesquisa::LinhaWhere(coluna, regra, operador, palavra)
                 + pesquisa::LinhaAtivo(QStringLiteral("ATIVO"), true, false));
    i.TrocaOrderBy(coluna);
    return i.texto();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QStringList operadores = pesquisa::Operadores();
    const QString operador = operadores[data[0] % operadores.size()];
    const auto regra = static_cast<pesquisa::RegraCaixa>((data[0] / operadores.size()) % 3);
    const QString resto = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    // Column and word, separated by the first new line.
    const qsizetype corte = resto.indexOf(QLatin1Char('\n'));
    const QString coluna = corte < 0 ? QStringLiteral("DESCRICAO") : resto.left(corte);
    const QString palavra = corte < 0 ? resto : resto.mid(corte + 1);
    if (coluna.trimmed().isEmpty())
        return 0;

    const QString hostil = instrucao(coluna, regra, operador, palavra);
    const QString inofensiva = instrucao(QStringLiteral("C"), regra, operador, QStringLiteral("x"));
    if (esqueleto(hostil) != esqueleto(inofensiva))
        __builtin_trap();
    return 0;
}
