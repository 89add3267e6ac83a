#include "DigestoLinhas.h"

#include <QDateTime>

namespace cli {

namespace {

QString escapado(QString t)
{
    t.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    t.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    t.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    t.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return t;
}

QDateTime comoDataHora(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().startOfDay();
    return v.toDateTime();
}

} // namespace

QString TextoCanonico(const QVariant &valor, TipoColuna tipo)
{
    if (valor.isNull())
        return QString();
    bool numero = false;
    const double n = valor.toDouble(&numero);
    switch (tipo) {
    case TipoColuna::Texto:
        return escapado(valor.toString());
    case TipoColuna::Inteiro:
        return numero ? QString::number(qint64(n)) : escapado(valor.toString());
    case TipoColuna::Peso:
        return numero ? QString::number(n, 'f', 3) : escapado(valor.toString());
    case TipoColuna::Data:
        return comoDataHora(valor).date().toString(Qt::ISODate);
    case TipoColuna::DataHora:
        return comoDataHora(valor).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    }
    return escapado(valor.toString());
}

FonteComDigesto::FonteComDigesto(engine::RowSource &fonte, const std::vector<ColunaTabela> &colunas, Linha linha)
    : m_fonte(fonte), m_colunas(colunas), m_linha(std::move(linha))
{
    QStringList cabecalho;
    for (const ColunaTabela &c : m_colunas) {
        m_campos.push_back(m_fonte.fieldIndex(c.campo));
        cabecalho << escapado(c.campo);
    }
    toma(cabecalho.join(QLatin1Char('\t')).toUtf8() + '\n');
}

void FonteComDigesto::toma(const QByteArray &linha)
{
    m_hash.addData(linha);
    if (m_linha)
        m_linha(linha);
}

void FonteComDigesto::setCurrentRow(int row)
{
    m_fonte.setCurrentRow(row);
    if (row != m_proxima)
        return;
    QStringList campos;
    for (size_t c = 0; c < m_colunas.size(); ++c)
        campos << (m_campos[c] < 0 ? QString() : TextoCanonico(m_fonte.value(row, m_campos[c]), m_colunas[c].tipo));
    toma(campos.join(QLatin1Char('\t')).toUtf8() + '\n');
    ++m_proxima;
}

QByteArray FonteComDigesto::conclui()
{
    const int total = m_fonte.rowCount();
    while (m_proxima < total)
        setCurrentRow(m_proxima);
    return m_hash.result().toHex();
}

} // namespace cli
