#include "Andamento.h"

#include <QLocale>

#include <csignal>

namespace cli {

namespace {

volatile std::sig_atomic_t g_interrompido = 0;

extern "C" void aoSinal(int sinal)
{
    g_interrompido = 1;
    std::signal(sinal, SIG_DFL);
}

} // namespace

Andamento::Andamento(std::FILE *saida, bool terminal) : m_saida(saida), m_terminal(terminal)
{
    m_desenho.start();
}

void Andamento::capturaSinais()
{
    std::signal(SIGINT, aoSinal);
    std::signal(SIGTERM, aoSinal);
}

void Andamento::confere()
{
    if (g_interrompido)
        throw Interrompido();
}

void Andamento::fase(const QString &texto)
{
    m_fase = texto;
    m_atual = m_total = 0;
    desenha();
}

void Andamento::linha(int atual, int total)
{
    m_atual = atual;
    m_total = total;
    if (m_desenho.elapsed() >= 100)
        desenha();
}

void Andamento::pagina(int paginas)
{
    m_paginas = paginas;
}

void Andamento::desenha()
{
    if (!m_terminal)
        return;
    m_desenho.restart();
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    QString texto = m_fase;
    if (m_total > 0) {
        constexpr int largura = 30;
        const int cheio = int(qint64(largura) * (m_atual + 1) / m_total);
        texto += QStringLiteral(" [%1%2] %3% %4/%5 linhas")
                     .arg(QString(qMin(cheio, largura), QLatin1Char('#')), QString(largura - qMin(cheio, largura), QLatin1Char('.')))
                     .arg(int(qint64(100) * (m_atual + 1) / m_total))
                     .arg(br.toString(m_atual + 1), br.toString(m_total));
        if (m_paginas > 0)
            texto += QStringLiteral(", %1 páginas").arg(br.toString(m_paginas));
    } else if (m_atual > 0) {
        texto += QStringLiteral(" %1 linhas").arg(br.toString(m_atual + 1));
        if (m_paginas > 0)
            texto += QStringLiteral(", %1 páginas").arg(br.toString(m_paginas));
    }
    std::fprintf(m_saida, "\r\033[K%s", texto.toUtf8().constData());
    std::fflush(m_saida);
    m_desenhado = true;
}

void Andamento::limpa()
{
    if (m_terminal && m_desenhado) {
        std::fputs("\r\033[K", m_saida);
        std::fflush(m_saida);
        m_desenhado = false;
    }
}

void Andamento::conclui(const QString &resumo)
{
    limpa();
    std::fprintf(m_saida, "%s\n", resumo.toUtf8().constData());
    std::fflush(m_saida);
}

bool FonteComAndamento::fetch(int row)
{
    Andamento::confere();
    if (!source().fetch(row))
        return false;
    if (row >= m_lidas) {
        m_lidas = row + 1;
        m_andamento.linha(row, 0);
    }
    return true;
}

} // namespace cli
