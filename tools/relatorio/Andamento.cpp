#include "Andamento.h"

#include <QLocale>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace cli {

namespace {

volatile std::sig_atomic_t g_sinal = 0;
volatile std::sig_atomic_t g_aviso = -1; // where the handler tells the watching thread

extern "C" void tratadorDeSinal(int sinal)
{
    const int erro = errno;
    g_sinal = sinal;
    std::signal(sinal, SIG_DFL);
    if (const int fd = g_aviso; fd >= 0) {
        const char s = 's';
        [[maybe_unused]] const ssize_t n = ::write(fd, &s, 1);
    }
    errno = erro;
}

} // namespace

Andamento::Andamento(std::FILE *saida, bool terminal) : m_saida(saida), m_terminal(terminal)
{
    m_desenho.start();
}

void Andamento::confere()
{
    if (g_sinal)
        throw Interrompido();
}

int Andamento::sinal()
{
    return g_sinal;
}

CapturaSinais::CapturaSinais()
{
    if (::pipe2(m_aviso, O_CLOEXEC) == 0) {
        g_aviso = m_aviso[1];
        m_vigia = std::thread([this] { vigia(); });
    }
    std::signal(SIGINT, tratadorDeSinal);
    std::signal(SIGTERM, tratadorDeSinal);
}

CapturaSinais::~CapturaSinais()
{
    if (m_vigia.joinable()) {
        g_aviso = -1;
        const char fim = 'f';
        [[maybe_unused]] const ssize_t n = ::write(m_aviso[1], &fim, 1);
        m_vigia.join();
        ::close(m_aviso[0]);
        ::close(m_aviso[1]);
    }
}

void CapturaSinais::aoSinal(std::function<void()> interrompe)
{
    const std::lock_guard<std::mutex> trava(m_trava);
    m_interrompe = std::move(interrompe);
}

void CapturaSinais::vigia()
{
    // An interrupt stops only the statement running as it arrives: until the
    // work ends it is repeated, so that one begun later stops too.
    bool interrompendo = false;
    for (;;) {
        pollfd aviso{m_aviso[0], POLLIN, 0};
        const int n = ::poll(&aviso, 1, interrompendo ? 50 : -1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return;
        if (n > 0) {
            char c = 0;
            if (::read(m_aviso[0], &c, 1) <= 0 || c == 'f')
                return;
            interrompendo = true;
        }
        const std::lock_guard<std::mutex> trava(m_trava);
        if (m_interrompe)
            m_interrompe();
    }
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
