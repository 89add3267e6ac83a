#pragma once
// What desossa_relatorio tells while it works, on standard error: on a terminal
// a bar that follows the rows as the pages are laid out; otherwise nothing until
// the one summary line. Also the stop asked for by Ctrl+C or a termination
// signal: the work checks it between rows and pages and ends cleanly, and a
// statement still running is interrupted at once.

#include "RowSourceDecorator.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdio>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace cli {

class Interrompido : public std::runtime_error {
public:
    Interrompido() : std::runtime_error("interrompido") {}
};

class Andamento {
public:
    Andamento(std::FILE *saida, bool terminal);

    // Throws Interrompido when a signal asked to stop.
    static void confere();
    // The signal that asked to stop (SIGINT, SIGTERM), 0 when none did.
    static int sinal();

    void fase(const QString &texto);
    // Row `atual` (0-based) reached; `total` 0 when not known.
    void linha(int atual, int total);
    void pagina(int paginas);
    // Ends the bar; writes the summary line.
    void conclui(const QString &resumo);
    void limpa();

private:
    void desenha();

    std::FILE *m_saida;
    bool m_terminal;
    QString m_fase;
    int m_atual = 0, m_total = 0, m_paginas = 0;
    QElapsedTimer m_desenho;
    bool m_desenhado = false;
};

// While it lives, SIGINT and SIGTERM ask the work to stop (a second one ends the
// process at once) and a thread of its own runs `interrompe` as each arrives:
// a handler may do next to nothing, and stopping a statement is more than that.
class CapturaSinais {
public:
    CapturaSinais();
    ~CapturaSinais();
    CapturaSinais(const CapturaSinais &) = delete;
    CapturaSinais &operator=(const CapturaSinais &) = delete;

    // What stops the work in progress (the statement running on the connection).
    void aoSinal(std::function<void()> interrompe);

private:
    void vigia();

    int m_aviso[2] = {-1, -1}; // the handler writes, the thread reads
    std::mutex m_trava;
    std::function<void()> m_interrompe;
    std::thread m_vigia;
};

// The report's rows as the layout reads them, telling the progress of each row
// it reaches and stopping when asked.
class FonteComAndamento : public engine::RowSourceDecorator {
public:
    FonteComAndamento(engine::RowSource &fonte, Andamento &andamento)
        : engine::RowSourceDecorator(fonte), m_andamento(andamento)
    {
    }
    bool fetch(int row) override;
    // Rows handed out so far.
    int lidas() const { return m_lidas; }

private:
    Andamento &m_andamento;
    int m_lidas = 0;
};

} // namespace cli
