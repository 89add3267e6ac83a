// The shared search dialogs are created with the owner window and released by
// LibExit.

#include "module/Modulo.h"

#include "search/C_PesquisaGlobal7.h"
#include "search/C_PesquisaGlobal7Report.h"

void CriaDialogosCompartilhados(QWidget *dona)
{
    if (!F_PesquisaGlobal7)
        F_PesquisaGlobal7 = new TF_PesquisaGlobal7(dona);
    if (!F_PesquisaGlobal7Report)
        F_PesquisaGlobal7Report = new TF_PesquisaGlobal7Report(dona);
}

void LiberaDialogosCompartilhados()
{
    TF_PesquisaGlobal7 *pesquisa = F_PesquisaGlobal7;
    F_PesquisaGlobal7 = nullptr;
    delete pesquisa;
    TF_PesquisaGlobal7Report *pesquisaRelatorio = F_PesquisaGlobal7Report;
    F_PesquisaGlobal7Report = nullptr;
    delete pesquisaRelatorio;
}
