// The shared search dialogs are created with the owner window and released by
// LibExit. Until the search area provides them there is nothing to create.

#include "module/Modulo.h"

void CriaDialogosCompartilhados(QWidget *)
{
}

void LiberaDialogosCompartilhados()
{
}
