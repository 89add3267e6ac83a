// The number and production-order parsers of the filter windows.
// - TNumEdit: a formatted value reads back to the same formatted value.
// - The OP list: one number per non-blank line, or the conversion message.

#include "ListaOrdensProducao.h"
#include "NumEdit.h"

#include <QLocale>
#include <QStringList>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const int decimais = data[0] % 20;
    const bool milhares = data[0] & 0x80;
    const QString texto = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    const long double valor = TNumEdit::parse(texto);
    const QString formatado = TNumEdit::format(valor, decimais, milhares);
    if (TNumEdit::format(TNumEdit::parse(formatado), decimais, milhares) != formatado)
        __builtin_trap();

    // Any bit pattern a double can hold, including infinities and NaN.
    if (size >= 1 + sizeof(double)) {
        double bruto;
        std::memcpy(&bruto, data + 1, sizeof bruto);
        (void)TNumEdit::format(bruto, decimais, milhares);
    }

    try {
        const r13::ListaOrdensProducao lista = r13::LeListaOrdensProducao(texto);
        QList<qint32> esperados;
        for (const QString &linha : texto.split(QLatin1Char('\n')))
            if (!linha.trimmed().isEmpty())
                esperados.append(linha.trimmed().toInt());
        if (lista.numeros != esperados || lista.legenda.isEmpty())
            __builtin_trap();
    } catch (const std::runtime_error &e) {
        if (!QString::fromUtf8(e.what()).contains(QStringLiteral("não é um valor inteiro válido")))
            __builtin_trap();
    }
    return 0;
}
