// Any bytes as a file that verificar reads: a PDF's stamp, page digest and
// attached rows, a ".carimbo" text and the stamped filters. Each reader answers
// or refuses with its own error; a stamp that reads back writes the same text.

#include "Carimbo.h"
#include "LeituraPdf.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    static QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("f.pdf"));
    {
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            __builtin_trap();
    }
    try {
        const cli::LeituraPdf pdf(arquivo);
        (void)pdf.informacao();
        (void)pdf.digestoPaginas();
        (void)pdf.anexo(QString::fromLatin1(cli::kAnexoLinhas));
    } catch (const cli::ArquivoIlegivel &) {
    }

    if (const std::optional<cli::Carimbo> c = cli::Carimbo::doTexto(bytes)) {
        const std::optional<cli::Carimbo> denovo = cli::Carimbo::doTexto(c->texto());
        if (!denovo || denovo->texto() != c->texto())
            __builtin_trap();
        const QStringList args = cli::SeparaArgumentos(c->filtros);
        if (cli::SeparaArgumentos(cli::JuntaArgumentos(args)) != args)
            __builtin_trap();
    }
    return 0;
}
