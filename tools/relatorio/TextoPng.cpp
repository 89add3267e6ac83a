/*
 * Puts a compressed file into a finished PNG as a text chunk, and reads the text chunks of a PNG
 * back. Both halves rest on the same chunk layout: length, type, data, and a checksum over type
 * and data. The writer overwrites the image's closing chunk with the new one and writes the
 * closing chunk again after it. The reader walks the chunks once in its constructor, expanding the
 * stamp's fields at once but keeping compressed ".tsv" chunks as they are until anexo asks for
 * one. Writing fails with ErroSaida, reading with ArquivoIlegivel.
 */
#include "TextoPng.h"

#include "LeituraPdf.h"
#include "Saida.h"

#include <QFile>
#include <QtEndian>

#include <zlib.h>

namespace cli {

namespace {

constexpr char kAssinatura[] = "\x89PNG\r\n\x1a\n";
// The image's end: its length, "IEND" and its checksum.
constexpr char kFim[] = "\0\0\0\0IEND\xae\x42\x60\x82";
// The largest expanded rows and text a page is read with.
constexpr qint64 kLimite = qint64(1) << 30;

[[noreturn]] void falha(const QString &, const QString &motivo)
{
    throw ErroSaida(motivo);
}

QByteArray grande(quint32 n)
{
    QByteArray b(4, '\0');
    qToBigEndian(n, b.data());
    return b;
}

} // namespace

void AcrescentaTextoCompactadoPng(const QString &png, const QString &chave, const QString &zlib)
{
    QFile dados(zlib);
    if (!dados.open(QIODevice::ReadOnly))
        falha(png, dados.errorString());
    QFile imagem(png);
    if (!imagem.open(QIODevice::ReadWrite))
        falha(png, imagem.errorString());
    // sizeof counts the literal's own terminator, so 13 - 1 = 12 bytes are compared: a 100-byte
    // image gives fim = 88. A fim below 8 would fall inside the signature. kFim starts with NUL,
    // so its length must be given explicitly.
    const qint64 fim = imagem.size() - qint64(sizeof kFim - 1);
    if (fim < 8 || !imagem.seek(fim) || imagem.read(sizeof kFim - 1) != QByteArray(kFim, sizeof kFim - 1))
        falha(png, QStringLiteral("a imagem não termina como um PNG"));
    // keyword, NUL, compressed, zlib, no language, no translated keyword
    const QByteArray cabeca = QByteArrayLiteral("iTXt") + chave.toLatin1() + QByteArray("\0\1\0\0\0", 5);
    // The chunk's length leaves out the 4 type bytes in cabeca. For "linhas.tsv" cabeca has 4 + 10
    // + 5 = 19 bytes, so 100 bytes of zlib data give 115.
    const qint64 tamanho = cabeca.size() - 4 + dados.size();
    // PNG lengths stop at 2^31 - 1. The test comes before the first write, so a refused file
    // leaves the image untouched.
    if (tamanho > 0x7fffffff)
        falha(png, QStringLiteral("linhas demais para uma imagem"));
    // The read above moved the position past the end chunk; going back makes the new chunk
    // overwrite it. The checksum starts at the type, not at the length.
    imagem.seek(fim);
    uLong crc = crc32(0, reinterpret_cast<const Bytef *>(cabeca.constData()), uInt(cabeca.size()));
    bool ok = imagem.write(grande(quint32(tamanho))) == 4 && imagem.write(cabeca) == cabeca.size();
    while (ok && !dados.atEnd()) {
        const QByteArray bloco = dados.read(1 << 20);
        crc = crc32(crc, reinterpret_cast<const Bytef *>(bloco.constData()), uInt(bloco.size()));
        ok = imagem.write(bloco) == bloco.size();
    }
    // The flush belongs to the test: a buffered write may fail only when it reaches the disk.
    ok = ok && imagem.write(grande(quint32(crc))) == 4 && imagem.write(kFim, sizeof kFim - 1) == sizeof kFim - 1
         && imagem.flush();
    if (!ok)
        falha(png, imagem.errorString());
}

LeituraPng::LeituraPng(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ArquivoIlegivel(f.errorString());
    if (f.read(8) != QByteArray(kAssinatura, 8))
        throw ArquivoIlegivel(QStringLiteral("não é um PNG"));
    while (!f.atEnd()) {
        const QByteArray cabeca = f.read(8);
        if (cabeca.size() != 8)
            throw ArquivoIlegivel(QStringLiteral("PNG truncado"));
        const quint32 n = qFromBigEndian<quint32>(cabeca.constData());
        const QByteArray tipo = cabeca.mid(4);
        // Bounds the allocation made by read(n) below, and keeps n + 4 from overflowing.
        if (n > 0x7fffffff || n > f.size() - f.pos())
            throw ArquivoIlegivel(QStringLiteral("PNG truncado"));
        if (tipo == "IEND")
            break;
        if (tipo != "tEXt" && tipo != "zTXt" && tipo != "iTXt") {
            f.skip(n + 4);
            continue;
        }
        const QByteArray dados = f.read(n);
        const QByteArray crc = f.read(4);
        // The checksum runs over the type and then the data, as the writer computes it.
        if (crc.size() != 4
            || qFromBigEndian<quint32>(crc.constData())
                   != crc32(crc32(0, reinterpret_cast<const Bytef *>(tipo.constData()), 4),
                            reinterpret_cast<const Bytef *>(dados.constData()), uInt(dados.size())))
            throw ArquivoIlegivel(QStringLiteral("PNG danificado"));
        const qsizetype nul = dados.indexOf('\0');
        // Catches both a missing separator (-1) and an empty keyword (0).
        if (nul < 1)
            throw ArquivoIlegivel(QStringLiteral("PNG danificado"));
        const QString chave = QString::fromLatin1(dados.left(nul));
        // A view into dados, which lives for one turn of the loop; whatever is kept must be copied
        // out.
        QByteArrayView resto = QByteArrayView(dados).sliced(nul + 1);
        if (tipo == "tEXt") {
            m_textos.emplace_back(chave, QString::fromLatin1(resto));
            continue;
        }
        if (tipo == "zTXt") {
            if (resto.isEmpty())
                throw ArquivoIlegivel(QStringLiteral("PNG danificado"));
            m_textos.emplace_back(chave, QString::fromLatin1(Expande(resto.sliced(1), kLimite)));
            continue;
        }
        // iTXt: compressed?, method, language NUL, translated keyword NUL, text
        if (resto.size() < 2)
            throw ArquivoIlegivel(QStringLiteral("PNG danificado"));
        const bool compactado = resto[0] != 0;
        resto = resto.sliced(2);
        for (int campo = 0; campo < 2; ++campo) {
            const qsizetype fim = resto.indexOf('\0');
            if (fim < 0)
                throw ArquivoIlegivel(QStringLiteral("PNG danificado"));
            resto = resto.sliced(fim + 1);
        }
        // Both conditions count: a ".tsv" chunk that is not compressed goes to the texts.
        if (chave.endsWith(QLatin1String(".tsv")) && compactado) {
            m_anexos.emplace_back(chave, resto.toByteArray());
            continue;
        }
        m_textos.emplace_back(chave, QString::fromUtf8(compactado ? Expande(resto, kLimite) : resto.toByteArray()));
    }
}

// Expands anew on each call, so callers should keep the result. With repeated names the first
// chunk wins.
std::optional<QByteArray> LeituraPng::anexo(const QString &nome) const
{
    for (const auto &[chave, dados] : m_anexos)
        if (chave == nome)
            return Expande(dados, kLimite);
    return std::nullopt;
}

} // namespace cli
