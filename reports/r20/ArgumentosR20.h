#pragma once
// The command-line options that give an R20 filter value again, presets
// resolved: the stamp's record of a run and verificar's rerun.

#include "FiltrosR20.h"

namespace r20 {

QStringList ArgumentosR20(const FiltrosR20 &filtros);

} // namespace r20
