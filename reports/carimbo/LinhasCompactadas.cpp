#include "LinhasCompactadas.h"

#include <stdexcept>

namespace carimbo {

LinhasCompactadas::LinhasCompactadas(const QString &arquivo, Falha falha) : m_arquivo(arquivo), m_falha(std::move(falha))
{
    if (!m_arquivo.open(QIODevice::WriteOnly))
        falha(m_arquivo.errorString());
    // The fastest level: the rows of a month compress well enough, and the
    // pages must not wait for them.
    if (deflateInit(&m_z, 1) != Z_OK)
        falha(QString());
    m_aberto = true;
}

LinhasCompactadas::~LinhasCompactadas()
{
    if (m_aberto)
        deflateEnd(&m_z);
}

void LinhasCompactadas::falha(const QString &detalhe)
{
    if (m_falha)
        m_falha(detalhe);
    throw std::runtime_error(detalhe.isEmpty() ? "não foi possível compactar as linhas"
                                               : QStringLiteral("as linhas do carimbo: %1").arg(detalhe).toStdString());
}

void LinhasCompactadas::escreve(int modo)
{
    char saida[1 << 16];
    do {
        m_z.next_out = reinterpret_cast<Bytef *>(saida);
        m_z.avail_out = sizeof saida;
        if (deflate(&m_z, modo) == Z_STREAM_ERROR)
            falha(QString());
        const qint64 n = qint64(sizeof saida - m_z.avail_out);
        if (n > 0 && m_arquivo.write(saida, n) != n)
            falha(m_arquivo.errorString());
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
    if (!m_arquivo.isOpen())
        return; // concluded already: a second file saved from the same run
    m_z.next_in = nullptr;
    m_z.avail_in = 0;
    escreve(Z_FINISH);
    if (!m_arquivo.flush())
        falha(m_arquivo.errorString());
    m_arquivo.close();
}

} // namespace carimbo
