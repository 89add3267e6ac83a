#pragma once
// What a file says about itself beside its pages: key and value pairs that the
// PDF writer puts in the information dictionary and in an XMP packet, and the
// PNG writer in text chunks. The printed page never changes.

#include <QByteArray>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A file carried inside a PDF (an embedded file; the PNG pages leave them to
// their caller), its bytes already in zlib format in the file at `zlibPath`,
// copied in without being held in memory.
struct Attachment {
    QString name;        // "linhas.tsv"
    QString mimeType;    // "text/tab-separated-values"
    QString description;
    QString zlibPath;
};

struct DocumentMetadata {
    // Keys are plain words (letters, digits, "_"): PDF names and XML elements as they stand.
    std::vector<std::pair<QString, QString>> fields;
    // The XMP namespace and prefix of the fields.
    QString xmpNamespace;
    QString xmpPrefix;
    std::vector<Attachment> attachments;
};

// Asked once every page is written, with the hex SHA-256 of the pages' content
// streams in page order (the bytes between "stream" and "endstream"), so that
// the metadata can record it.
using PdfMetadataProvider = std::function<DocumentMetadata(const QByteArray &contentSha256)>;

} // namespace engine
