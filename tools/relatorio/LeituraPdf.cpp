#include "LeituraPdf.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <zlib.h>

namespace cli {

namespace {

// Qt 6.4's views have no mid() or left(): a part of `v`, clamped to it.
QByteArrayView meio(QByteArrayView v, qint64 pos, qint64 n = -1)
{
    if (pos < 0 || pos > v.size())
        return {};
    const qint64 resto = v.size() - pos;
    return v.sliced(pos, n < 0 || n > resto ? resto : n);
}

QByteArrayView esquerda(QByteArrayView v, qint64 n) { return meio(v, 0, n); }

int referencia(const QString &dict, const QString &chave)
{
    const QRegularExpressionMatch m = QRegularExpression(QRegularExpression::escape(chave) + QStringLiteral("\\s*(\\d+) 0 R")).match(dict);
    if (!m.hasMatch())
        throw ArquivoIlegivel(QStringLiteral("sem %1").arg(chave));
    return m.captured(1).toInt();
}

QString textoHex(const QString &hex)
{
    QString r;
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
        r += QChar(char16_t(hex.mid(i, 4).toUShort(nullptr, 16)));
    return r;
}

} // namespace

QByteArray Expande(QByteArrayView dados, qint64 limite)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        throw ArquivoIlegivel(QStringLiteral("zlib"));
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(dados.data()));
    z.avail_in = uInt(dados.size());
    QByteArray r;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        const qsizetype antes = r.size();
        if (antes >= limite) {
            inflateEnd(&z);
            throw ArquivoIlegivel(QStringLiteral("anexo grande demais"));
        }
        r.resize(antes + (1 << 20));
        z.next_out = reinterpret_cast<Bytef *>(r.data() + antes);
        z.avail_out = 1 << 20;
        status = inflate(&z, Z_NO_FLUSH);
        r.resize(r.size() - qsizetype(z.avail_out));
        if (status != Z_OK && status != Z_STREAM_END) {
            inflateEnd(&z);
            throw ArquivoIlegivel(QStringLiteral("dados compactados inválidos"));
        }
        if (status == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
            inflateEnd(&z);
            throw ArquivoIlegivel(QStringLiteral("dados compactados incompletos"));
        }
    }
    inflateEnd(&z);
    return r;
}

LeituraPdf::LeituraPdf(const QString &arquivo) : m_arquivo(arquivo)
{
    if (!m_arquivo.open(QIODevice::ReadOnly))
        throw ArquivoIlegivel(m_arquivo.errorString());
    const qint64 tamanho = m_arquivo.size();
    if (tamanho < 32)
        throw ArquivoIlegivel(QStringLiteral("não é um PDF"));
    const uchar *mapa = m_arquivo.map(0, tamanho);
    if (!mapa)
        throw ArquivoIlegivel(m_arquivo.errorString());
    m_dados = QByteArrayView(reinterpret_cast<const char *>(mapa), tamanho);
    if (!m_dados.startsWith("%PDF-"))
        throw ArquivoIlegivel(QStringLiteral("não é um PDF"));

    const qsizetype marca = m_dados.lastIndexOf(QByteArrayView("startxref\n"));
    if (marca < 0)
        throw ArquivoIlegivel(QStringLiteral("sem tabela de objetos"));
    bool ok = false;
    const QByteArrayView resto = meio(m_dados, marca + 10, 24);
    const qint64 xref = esquerda(resto, resto.indexOf('\n')).toByteArray().toLongLong(&ok);
    if (!ok || xref < 0 || xref >= tamanho || !meio(m_dados, xref).startsWith("xref\n0 "))
        throw ArquivoIlegivel(QStringLiteral("tabela de objetos inválida"));
    const QByteArrayView cabecalho = meio(m_dados, xref + 7, 16);
    const qsizetype fim = cabecalho.indexOf('\n');
    const int total = fim > 0 ? esquerda(cabecalho, fim).toByteArray().toInt(&ok) : 0;
    if (!ok || total < 1 || xref + 7 + fim + 1 + qint64(total) * 20 > tamanho)
        throw ArquivoIlegivel(QStringLiteral("tabela de objetos inválida"));
    qint64 pos = xref + 7 + fim + 1;
    for (int i = 0; i < total; ++i, pos += 20) {
        const qint64 p = meio(m_dados, pos, 10).toByteArray().toLongLong(&ok);
        m_posicoes.push_back(ok && p >= 0 && p < tamanho ? p : -1);
    }
    const QByteArrayView trailer = meio(m_dados, pos, std::min<qint64>(256, tamanho - pos));
    if (!trailer.startsWith("trailer\n"))
        throw ArquivoIlegivel(QStringLiteral("sem trailer"));
    const QString t = QString::fromLatin1(trailer);
    m_raiz = referencia(t, QStringLiteral("/Root"));
    m_info = referencia(t, QStringLiteral("/Info"));
}

QByteArrayView LeituraPdf::objeto(int numero) const
{
    if (numero <= 0 || size_t(numero) >= m_posicoes.size() || m_posicoes[size_t(numero)] < 0)
        throw ArquivoIlegivel(QStringLiteral("objeto %1 ausente").arg(numero));
    const QByteArray inicio = QByteArray::number(numero) + " 0 obj\n";
    const QByteArrayView o = meio(m_dados, m_posicoes[size_t(numero)]);
    if (!o.startsWith(inicio))
        throw ArquivoIlegivel(QStringLiteral("objeto %1 fora do lugar").arg(numero));
    return meio(o, inicio.size());
}

QString LeituraPdf::dicionario(int numero) const
{
    const QByteArrayView o = objeto(numero);
    qsizetype fim = o.indexOf(QByteArrayView(">>\nstream\n"));
    if (fim >= 0) {
        fim += 2;
    } else {
        fim = o.indexOf(QByteArrayView("endobj"));
    }
    if (fim < 0 || fim > (1 << 20))
        throw ArquivoIlegivel(QStringLiteral("objeto %1 incompleto").arg(numero));
    return QString::fromLatin1(esquerda(o, fim));
}

QByteArrayView LeituraPdf::fluxo(int numero) const
{
    const QByteArrayView o = objeto(numero);
    const qsizetype inicio = o.indexOf(QByteArrayView(">>\nstream\n"));
    if (inicio < 0)
        throw ArquivoIlegivel(QStringLiteral("objeto %1 sem fluxo").arg(numero));
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("/Length (\\d+)>>$"))
                                          .match(QString::fromLatin1(esquerda(o, inicio + 2)));
    bool ok = false;
    const qint64 tamanho = m.hasMatch() ? m.captured(1).toLongLong(&ok) : -1;
    const qint64 dados = inicio + 10;
    if (!ok || dados + tamanho + 10 > o.size() || !meio(o, dados + tamanho).startsWith("\nendstream"))
        throw ArquivoIlegivel(QStringLiteral("fluxo %1 com tamanho errado").arg(numero));
    return meio(o, dados, tamanho);
}

std::vector<std::pair<QString, QString>> LeituraPdf::informacao() const
{
    std::vector<std::pair<QString, QString>> r;
    const QString d = dicionario(m_info);
    static const QRegularExpression entrada(QStringLiteral("/(\\w+)<FEFF([0-9A-Fa-f]*)>"));
    for (const QRegularExpressionMatch &m : entrada.globalMatch(d))
        r.emplace_back(m.captured(1), textoHex(m.captured(2)));
    return r;
}

QByteArray LeituraPdf::digestoPaginas() const
{
    const int paginas = referencia(dicionario(m_raiz), QStringLiteral("/Pages"));
    const QRegularExpressionMatch kids = QRegularExpression(QStringLiteral("/Kids\\[([^\\]]*)\\]")).match(dicionario(paginas));
    if (!kids.hasMatch())
        throw ArquivoIlegivel(QStringLiteral("sem páginas"));
    QCryptographicHash h(QCryptographicHash::Sha256);
    static const QRegularExpression ref(QStringLiteral("(\\d+) 0 R"));
    for (const QRegularExpressionMatch &m : ref.globalMatch(kids.captured(1)))
        h.addData(fluxo(referencia(dicionario(m.captured(1).toInt()), QStringLiteral("/Contents"))));
    return h.result().toHex();
}

std::optional<QByteArray> LeituraPdf::anexo(const QString &nome) const
{
    const QRegularExpressionMatch nomes = QRegularExpression(QStringLiteral("/EmbeddedFiles<</Names\\[([^\\]]*)\\]"))
                                              .match(dicionario(m_raiz));
    if (!nomes.hasMatch())
        return std::nullopt;
    static const QRegularExpression entrada(QStringLiteral("<FEFF([0-9A-Fa-f]*)> (\\d+) 0 R"));
    for (const QRegularExpressionMatch &m : entrada.globalMatch(nomes.captured(1))) {
        if (textoHex(m.captured(1)) != nome)
            continue;
        const int dados = referencia(dicionario(m.captured(2).toInt()), QStringLiteral("/EF<</F"));
        return Expande(fluxo(dados), qint64(1) << 30);
    }
    return std::nullopt;
}

} // namespace cli
