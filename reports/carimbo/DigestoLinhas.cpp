#include "DigestoLinhas.h"

#include <QDateTime>

#include <cstdio>

namespace carimbo {

namespace {

void escapado(QByteArray &out, const QString &texto)
{
    const QByteArray t = texto.toUtf8();
    for (const char c : t) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
}

QDateTime comoDataHora(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().startOfDay();
    return v.toDateTime();
}

void acrescentaData(QByteArray &out, const QDate &d)
{
    char b[16];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    out += b;
}

} // namespace

// Formatted by hand: a month of rows passes here, and Qt's date formatting
// costs more than the rest of the line.
void AcrescentaCanonico(QByteArray &out, const QVariant &valor, TipoColuna tipo)
{
    if (valor.isNull())
        return;
    // Only number columns read the value as a number: for a text that is a parse
    // of every cell, and the dearest step of the line.
    bool numero = false;
    const bool ehNumero = tipo == TipoColuna::Inteiro || tipo == TipoColuna::Peso;
    const double n = ehNumero ? valor.toDouble(&numero) : 0.0;
    switch (tipo) {
    case TipoColuna::Texto:
        escapado(out, valor.toString());
        return;
    case TipoColuna::Inteiro:
        if (numero)
            out += QByteArray::number(qint64(n));
        else
            escapado(out, valor.toString());
        return;
    case TipoColuna::Peso:
        if (numero)
            out += QByteArray::number(n, 'f', 3);
        else
            escapado(out, valor.toString());
        return;
    case TipoColuna::Data:
        acrescentaData(out, comoDataHora(valor).date());
        return;
    case TipoColuna::DataHora: {
        const QDateTime dt = comoDataHora(valor);
        acrescentaData(out, dt.date());
        const QTime t = dt.time();
        char b[16];
        std::snprintf(b, sizeof b, "T%02d:%02d:%02d", t.hour(), t.minute(), t.second());
        out += b;
        return;
    }
    }
}

QByteArray CabecalhoCanonico(const std::vector<ColunaTabela> &colunas)
{
    QByteArray cabecalho;
    for (const ColunaTabela &c : colunas) {
        if (!cabecalho.isEmpty())
            cabecalho += '\t';
        escapado(cabecalho, c.campo);
    }
    return cabecalho + '\n';
}

QString TextoCanonico(const QVariant &valor, TipoColuna tipo)
{
    QByteArray b;
    AcrescentaCanonico(b, valor, tipo);
    return QString::fromUtf8(b);
}

FonteComDigesto::FonteComDigesto(engine::RowSource &fonte, const std::vector<ColunaTabela> &colunas, Linha linha)
    : engine::RowSourceDecorator(fonte), m_colunas(colunas), m_linha(std::move(linha))
{
    for (const ColunaTabela &c : m_colunas)
        m_campos.push_back(source().fieldIndex(c.campo));
    toma(CabecalhoCanonico(m_colunas));
}

void FonteComDigesto::toma(const QByteArray &linha)
{
    m_hash.add(linha);
    if (m_linha)
        m_linha(linha);
}

bool FonteComDigesto::fetch(int row)
{
    if (!source().fetch(row))
        return false;
    if (row != m_proxima)
        return true;
    m_linhaAtual.clear();
    for (size_t c = 0; c < m_colunas.size(); ++c) {
        if (c > 0)
            m_linhaAtual += '\t';
        if (m_campos[c] >= 0)
            AcrescentaCanonico(m_linhaAtual, source().value(row, m_campos[c]), m_colunas[c].tipo);
    }
    m_linhaAtual += '\n';
    toma(m_linhaAtual);
    if (m_secao) {
        m_secao->abre(source(), row, [this](const QByteArray &l) {
            m_hashSecao.add(l);
            ++m_linhasSecao;
            if (m_linhaSecao)
                m_linhaSecao(l);
        });
    }
    ++m_proxima;
    return true;
}

void FonteComDigesto::comSecao(SecaoSecundaria &secao, Linha linha)
{
    m_secao = &secao;
    m_linhaSecao = std::move(linha);
    const QByteArray cabecalho = CabecalhoCanonico(secao.colunas());
    m_hashSecao.add(cabecalho);
    if (m_linhaSecao)
        m_linhaSecao(cabecalho);
}

QByteArray FonteComDigesto::conclui()
{
    while (fetch(m_proxima))
        source().release(m_proxima);
    return m_hash.hex();
}

} // namespace carimbo
