#pragma once
// R13 on the command line: its arguments read into the same filter value the
// window fills.

#include "Argumentos.h"
#include "FiltrosR13.h"

#include <QDateTime>

namespace cli {

// What the window presets from the database when it is shown.
struct PresetsR13 {
    QDateTime servidor; // the server's date and time
    double primeiraLinha = 0; // first line of the list; 0 when empty
};
PresetsR13 PresetsR13DoBanco();

// The filters of the arguments, the presets for what was left out. Descriptions
// of the family and qualification are left at "<Todas>": they come from the
// database (DescricoesR13).
r13::FiltrosR13 FiltrosR13DosArgumentos(r13::Versao versao, const Argumentos &args, const PresetsR13 &presets);
// The family's and qualification's descriptions as the window's labels show
// them; a code not in the system is an ErroArgumento naming the option. The
// line must be one the window lists.
void DescricoesR13(r13::FiltrosR13 &filtros);

} // namespace cli
