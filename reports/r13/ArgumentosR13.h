#pragma once
// The command-line options that give an R13 filter value again, presets
// resolved: the stamp's record of a run and verificar's rerun.

#include "FiltrosR13.h"

namespace r13 {

QStringList ArgumentosR13(Versao versao, const FiltrosR13 &filtros);

} // namespace r13
