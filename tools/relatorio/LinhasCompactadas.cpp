/*
 * Deflates rows into a file as they arrive, as one zlib stream. Each acrescenta hands its bytes to
 * escreve, which writes out what zlib has ready; conclui must come last, since it ends the stream
 * and closes the file.
 */
#include "LinhasCompactadas.h"

#include "Saida.h"

namespace cli {

LinhasCompactadas::LinhasCompactadas(const QString &arquivo, const QString &destino)
    : m_arquivo(arquivo), m_destino(destino.isEmpty() ? arquivo : destino)
{
    if (!m_arquivo.open(QIODevice::WriteOnly))
        throw FalhaDeGravacao(m_destino, m_arquivo.errorString());
    // The fastest level: the rows of a month compress well enough, and the
    // pages must not wait for them.
    if (deflateInit(&m_z, 1) != Z_OK)
        throw ErroSaida(QStringLiteral("não foi possível compactar as linhas"));
    m_aberto = true;
}

LinhasCompactadas::~LinhasCompactadas()
{
    if (m_aberto)
        deflateEnd(&m_z);
}

void LinhasCompactadas::escreve(int modo)
{
    char saida[1 << 16];
    // A full buffer may mean that more output is waiting, so the loop ends only when deflate
    // leaves room in it. By then the input has been used up and the row's bytes may go away.
    do {
        m_z.next_out = reinterpret_cast<Bytef *>(saida);
        m_z.avail_out = sizeof saida;
        if (deflate(&m_z, modo) == Z_STREAM_ERROR)
            throw ErroSaida(QStringLiteral("não foi possível compactar as linhas"));
        const qint64 n = qint64(sizeof saida - m_z.avail_out);
        if (n > 0 && m_arquivo.write(saida, n) != n)
            throw FalhaDeGravacao(m_destino, m_arquivo.errorString());
    } while (m_z.avail_out == 0);
}

void LinhasCompactadas::acrescenta(const QByteArray &linha)
{
    m_z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(linha.constData()));
    m_z.avail_in = uInt(linha.size());
    escreve(Z_NO_FLUSH);
}

void LinhasCompactadas::conclui()
{
    m_z.next_in = nullptr;
    m_z.avail_in = 0;
    // Z_FINISH writes out what zlib still holds and the stream's trailer.
    escreve(Z_FINISH);
    if (!m_arquivo.flush())
        throw FalhaDeGravacao(m_destino, m_arquivo.errorString());
    m_arquivo.close();
}

} // namespace cli
