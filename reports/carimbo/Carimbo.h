#pragma once
// The audit stamp every output carries: which report, filters, user, company and
// database produced it, when, how many rows and their digest (DigestoLinhas.h).
// The same fields, in the same order, in every format: the PDF's information
// dictionary and XMP packet, the spreadsheet's custom properties, PNG text
// chunks, the ".carimbo" file beside a CSV (and its first line with --carimbo).

#include "DocumentMetadata.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace carimbo {

struct Carimbo {
    QString relatorio; // as typed: "r13v7"
    QString titulo;
    QString programa;  // "desossa_relatorio 7.0", or the module from a window
    // The filter value as options that give it again ("--linha 2 --abate todas ...").
    QString filtros;
    QString usuario;
    QString empresa;
    QString banco;     // server name, or the embedded database's file name
    QDateTime geradoEm;
    qint64 linhas = 0;
    QString linhasSha256;
    QString paginasSha256; // PDF: the digest of the page content streams
    // The second section (R20's entries), when the report has one.
    qint64 entradas = 0;
    QString entradasSha256;

    std::vector<std::pair<QString, QString>> campos() const;
    // Nothing when a field the stamp must have is missing or malformed.
    static std::optional<Carimbo> dosCampos(const std::vector<std::pair<QString, QString>> &campos);

    engine::DocumentMetadata metadados() const;
    // "chave=valor" lines (LF), the file beside a CSV.
    QByteArray texto() const;
    static std::optional<Carimbo> doTexto(const QByteArray &texto);
    // The CSV's first line with --carimbo.
    QString linhaComentario() const;
};

// Options and their values, quoted where a value holds a blank or a quote.
QString JuntaArgumentos(const QStringList &args);
// The inverse of JuntaArgumentos.
QStringList SeparaArgumentos(const QString &texto);

// The PDF's embedded files, and the PNG's first-page chunks, with the rows and
// the second section in canonical form.
inline constexpr const char *kAnexoLinhas = "linhas.tsv";
inline constexpr const char *kAnexoEntradas = "entradas.tsv";

// The embedded file of the rows (kAnexoLinhas) or of the second section
// (kAnexoEntradas), its zlib data in `caminhoZlib`.
engine::Attachment AnexoLinhas(const QString &caminhoZlib);
engine::Attachment AnexoEntradas(const QString &caminhoZlib);

// The stamp's `banco` for a connection's database: an embedded database by its
// file's name (never its folder), a server by its name.
QString BancoDoCarimbo(const QString &database);

// The XMP namespace of the stamp's fields.
inline constexpr const char *kNamespaceCarimbo = "urn:desossa-relatorios:carimbo:1";

} // namespace carimbo
