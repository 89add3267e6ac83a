#pragma once
// The launch routine shared by the three report entry points.

#include <QDateTime>
#include <QString>
#include <functional>

class QWidget;

// Clocks and the warning of the launch routine; tests replace them.
struct AmbienteAbertura {
    std::function<QDateTime()> relogioServidor; // default: DataHoraServidor
    std::function<QDateTime()> relogioLocal;    // default: the local clock
    std::function<void(QWidget *dona, const QString &texto)> aviso; // default: a warning box
};
AmbienteAbertura &AmbienteAbreRelatorio();
void RestauraAmbienteAbreRelatorio();

extern const QString kAvisoRelogio; // "Data/hora do servidor é muito diferente ..."

// True when the two clocks differ by at most 0.125 day (3 hours, inclusive).
bool RelogiosProximos(const QDateTime &servidor, const QDateTime &local);

// Reads the server clock in both modes. Non-modal: shows the window and returns (it
// lives until the module is released). Modal: when the clocks are close, shows the
// window and waits until the user closes it; otherwise warns and shows nothing; the
// window is freed in both cases. If the server clock cannot be read, the error
// propagates and the window stays hidden (owned by its parent).
void AbreRelatorio(QWidget *janela, bool modal);
