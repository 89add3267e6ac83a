#include "AberturaCancelavel.h"

#include "Abort.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QScopeGuard>

namespace comum {

void AbreCancelavel(QWidget *janela, data::Connection &conexao, const std::function<void()> &abre)
{
    // A short opening shows no window; a long one shows it within half a second.
    constexpr qint64 kMostraAposMs = 400;
    constexpr qint64 kEventosACadaMs = 50;

    QProgressDialog progresso(QStringLiteral("Lendo os dados do relatório..."), QStringLiteral("Cancelar"), 0, 0, janela);
    progresso.setWindowTitle(janela ? janela->windowTitle() : QString());
    progresso.setWindowModality(Qt::ApplicationModal);
    progresso.setAutoReset(false);
    progresso.setAutoClose(false);
    progresso.reset(); // a new progress window shows itself after a while: the tick shows it
    // Esc and closing the window reject it: both cancel.
    QObject::connect(&progresso, &QDialog::rejected, &progresso, &QProgressDialog::cancel);

    bool cancelado = false;
    bool dentro = false;
    QElapsedTimer desdeInicio, desdeEventos;
    desdeInicio.start();
    desdeEventos.start();
    conexao.whileRunning = [&] {
        // Window events may run a handler that reaches this tick again: it waits.
        if (dentro || desdeEventos.elapsed() < kEventosACadaMs)
            return;
        dentro = true;
        const auto sai = qScopeGuard([&] { dentro = false; });
        if (!progresso.isVisible() && desdeInicio.elapsed() >= kMostraAposMs)
            progresso.show();
        QApplication::processEvents();
        desdeEventos.restart();
        if (progresso.wasCanceled() && !cancelado) {
            cancelado = true;
            conexao.interrupt();
        }
    };
    const auto solta = qScopeGuard([&conexao] { conexao.whileRunning = nullptr; });
    try {
        abre();
    } catch (...) {
        if (cancelado)
            throw Abort();
        throw;
    }
    if (cancelado)
        throw Abort();
}

} // namespace comum
