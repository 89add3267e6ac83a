#include "DigestoLinhas.h"

#include <QDateTime>

#include <charconv>
#include <cstdio>

namespace carimbo {

namespace {

bool especial(char16_t c)
{
    return c == u'\\' || c == u'\t' || c == u'\n' || c == u'\r';
}

void escapaUtf8(QByteArray &out, const QByteArray &t)
{
    const char *p = t.constData(), *fim = p + t.size();
    while (p < fim) {
        const char *inicio = p;
        while (p < fim && !especial(char16_t(uchar(*p))))
            ++p;
        out.append(inicio, p - inicio);
        if (p == fim)
            return;
        switch (*p) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        default: out += "\\r"; break;
        }
        ++p;
    }
}

// Most cells are plain ASCII: copied as they stand, with no UTF-8 copy of the
// text and no append per character.
void escapado(QByteArray &out, QStringView texto)
{
    const qsizetype n = texto.size();
    const char16_t *u = texto.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        if (u[i] >= 0x80 || especial(u[i])) {
            escapaUtf8(out, texto.toUtf8());
            return;
        }
    }
    const qsizetype em = out.size();
    out.resize(em + n);
    char *d = out.data() + em;
    for (qsizetype i = 0; i < n; ++i)
        d[i] = char(u[i]);
}

QDateTime comoDataHora(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().startOfDay();
    return v.toDateTime();
}

// `n` digits of `v` at `p`, zeros in front.
char *digitos(char *p, int v, int n)
{
    for (int i = n - 1; i >= 0; --i) {
        p[i] = char('0' + v % 10);
        v /= 10;
    }
    return p + n;
}

void acrescentaData(QByteArray &out, const QDate &d)
{
    const int ano = d.year();
    if (ano < 0 || ano > 9999) {
        char b[24];
        std::snprintf(b, sizeof b, "%04d-%02d-%02d", ano, d.month(), d.day());
        out += b;
        return;
    }
    char b[10];
    char *p = digitos(b, ano, 4);
    *p++ = '-';
    p = digitos(p, d.month(), 2);
    *p++ = '-';
    digitos(p, d.day(), 2);
    out.append(b, sizeof b);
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
        if (numero) {
            char b[24];
            out.append(b, std::to_chars(b, b + sizeof b, qint64(n)).ptr - b);
        } else {
            escapado(out, valor.toString());
        }
        return;
    case TipoColuna::Peso:
        if (numero)
            out += QByteArray::number(n, 'f', 3);
        else
            escapado(out, valor.toString());
        return;
    case TipoColuna::Data:
        // A date is the day itself; only other values go through a date-time.
        acrescentaData(out, valor.metaType().id() == QMetaType::QDate ? valor.toDate() : comoDataHora(valor).date());
        return;
    case TipoColuna::DataHora: {
        const QDateTime dt =
            valor.metaType().id() == QMetaType::QDateTime ? valor.toDateTime() : comoDataHora(valor);
        acrescentaData(out, dt.date());
        const QTime t = dt.time();
        if (!t.isValid()) { // what a value that is no date-time has always given
            char b[24];
            std::snprintf(b, sizeof b, "T%02d:%02d:%02d", t.hour(), t.minute(), t.second());
            out += b;
            return;
        }
        char b[9] = {'T'};
        char *p = digitos(b + 1, t.hour(), 2);
        *p++ = ':';
        p = digitos(p, t.minute(), 2);
        *p++ = ':';
        digitos(p, t.second(), 2);
        out.append(b, sizeof b);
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
    m_linhaAtual.truncate(0); // keeps its capacity, unlike clear()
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
