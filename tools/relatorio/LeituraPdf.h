#pragma once
// Reads back what our PDF writer puts in a file: the information dictionary's
// text entries, the digest of the page content streams and an embedded file.
// Only the writer's own layout is understood: another program's PDF, or one
// that a program rewrote, is ArquivoIlegivel.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace cli {

class ArquivoIlegivel : public std::runtime_error {
public:
    explicit ArquivoIlegivel(const QString &motivo) : std::runtime_error(motivo.toStdString()) {}
};

class LeituraPdf {
public:
    explicit LeituraPdf(const QString &arquivo); // throws ArquivoIlegivel

    std::vector<std::pair<QString, QString>> informacao() const;
    // SHA-256 (hex) of the page content streams, in page order.
    QByteArray digestoPaginas() const;
    // The embedded file of that name, expanded; nothing when the PDF has none.
    std::optional<QByteArray> anexo(const QString &nome) const;

private:
    QByteArrayView objeto(int numero) const; // from "N 0 obj" to its end
    QString dicionario(int numero) const;
    QByteArrayView fluxo(int numero) const;

    QFile m_arquivo;
    QByteArrayView m_dados;
    std::vector<qint64> m_posicoes; // by object number
    int m_raiz = -1, m_info = -1;
};

// zlib data expanded, up to `limite` bytes (throws ArquivoIlegivel beyond it or on bad data).
QByteArray Expande(QByteArrayView dados, qint64 limite);

} // namespace cli
