#pragma once
// A PNG's text chunks: the stamp's fields, written by the image writer, and files
// carried by the page, the rows in canonical form that a page-1 PNG holds so that
// verificar can name the rows that changed: compressed international-text chunks
// whose keyword is the file's name ("linhas.tsv"). Such a chunk is copied in from
// the compressed file, never held in memory.

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace cli {

// Adds the chunk `chave` with the zlib data of file `zlib` before the image's end.
// Throws ErroSaida with the reason alone; the caller names the page.
void AcrescentaTextoCompactadoPng(const QString &png, const QString &chave, const QString &zlib);

class LeituraPng {
public:
    explicit LeituraPng(const QString &arquivo); // throws ArquivoIlegivel

    // Every text chunk but the files, in file order.
    const std::vector<std::pair<QString, QString>> &textos() const { return m_textos; }
    // The file of that name expanded; nothing when the page has none.
    std::optional<QByteArray> anexo(const QString &nome) const;

private:
    std::vector<std::pair<QString, QString>> m_textos;
    std::vector<std::pair<QString, QByteArray>> m_anexos; // compressed
};

} // namespace cli
