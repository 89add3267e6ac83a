#pragma once
// The opening of a report's statement (its sort can take seconds on a month) behind
// a modal progress window with "Cancelar": the window stays responsive, and
// "Cancelar", Esc or closing it interrupts the statement and ends the command in the
// silent Abort, before anything was shown or written.

#include "data/Connection.h"

#include <QWidget>
#include <functional>

namespace comum {

// Runs `abre` (a run's Prepara), whose statements run on `conexao`. Throws Abort when
// the user cancelled; any other error of `abre` passes through.
void AbreCancelavel(QWidget *janela, data::Connection &conexao, const std::function<void()> &abre);

} // namespace comum
