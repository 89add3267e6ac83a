/*
 * Turns the text typed in the filter into order numbers and a printable caption, stopping with an
 * exception at the first line that does not convert.
 */
#include "ListaOrdensProducao.h"

#include <stdexcept>

namespace r13 {

int ParaInteiro(const QString &texto)
{
    bool ok = false;
    // Spaces around the number are accepted, but a value beyond the range of int fails like any
    // other bad text.
    const int n = texto.trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error(
            QStringLiteral("'%1' não é um valor inteiro válido.").arg(texto).toStdString());
    return n;
}

ListaOrdensProducao LeListaOrdensProducao(const QString &texto, const std::function<void(qint32)> &aCadaNumero)
{
    ListaOrdensProducao lista;
    for (const QString &linha : texto.split(QLatin1Char('\n'))) {
        if (linha.trimmed().isEmpty())
            continue;
        lista.numeros.append(qint32(ParaInteiro(linha)));
        if (aCadaNumero)
            aCadaNumero(lista.numeros.last());
        if (!lista.legenda.isEmpty())
            lista.legenda += QStringLiteral(", ");
        lista.legenda += linha;
    }
    if (lista.numeros.isEmpty())
        lista.legenda = QStringLiteral("<Todas>");
    return lista;
}

} // namespace r13
