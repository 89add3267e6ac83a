// Any bytes as a file that verificar reads: a PDF's stamp, page digest and
// attached rows, a workbook's properties and cells, a PNG's text chunks and
// carried rows, a ".carimbo" text and the stamped filters. Each reader answers
// or refuses with its own error; a stamp that reads back writes the same text.

#include "Carimbo.h"
#include "LeituraPdf.h"
#include "LeituraXlsx.h"
#include "TextoPng.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    static QTemporaryDir pasta;
    const auto grava = [&](const QString &nome) {
        const QString arquivo = pasta.filePath(nome);
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            __builtin_trap();
        return arquivo;
    };
    const QString arquivo = grava(QStringLiteral("f.pdf"));
    try {
        const cli::LeituraPdf pdf(arquivo);
        (void)pdf.informacao();
        (void)pdf.digestoPaginas();
        (void)pdf.anexo(QString::fromLatin1(carimbo::kAnexoLinhas));
    } catch (const cli::ArquivoIlegivel &) {
    }
    try {
        cli::LeituraXlsx planilha(grava(QStringLiteral("f.xlsx")));
        (void)planilha.propriedades();
        planilha.percorreLinhas([](const std::vector<QVariant> &celulas) {
            for (const QVariant &celula : celulas) {
                for (const cli::TipoColuna tipo : {cli::TipoColuna::Texto, cli::TipoColuna::Inteiro, cli::TipoColuna::Peso,
                                                   cli::TipoColuna::Data, cli::TipoColuna::DataHora})
                    (void)carimbo::TextoCanonico(cli::ValorCelula(celula, tipo), tipo);
            }
        });
    } catch (const cli::ArquivoIlegivel &) {
    }
    try {
        const cli::LeituraPng png(grava(QStringLiteral("f.png")));
        (void)png.textos();
        (void)png.anexo(QString::fromLatin1(carimbo::kAnexoLinhas));
        (void)png.anexo(QString::fromLatin1(carimbo::kAnexoEntradas));
    } catch (const cli::ArquivoIlegivel &) {
    }

    if (const std::optional<carimbo::Carimbo> c = carimbo::Carimbo::doTexto(bytes)) {
        const std::optional<carimbo::Carimbo> denovo = carimbo::Carimbo::doTexto(c->texto());
        if (!denovo || denovo->texto() != c->texto())
            __builtin_trap();
        const QStringList args = carimbo::SeparaArgumentos(c->filtros);
        if (carimbo::SeparaArgumentos(carimbo::JuntaArgumentos(args)) != args)
            __builtin_trap();
    }
    return 0;
}
