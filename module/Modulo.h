#pragma once
// The module's lifecycle and its module-wide objects.
//
// Load: the field maps and Global_Library are built, the locale is set; nothing
// touches the database or creates a window. The first entry point that needs windows
// makes sure there is a Qt application (the host's, or one of the module's own), gives
// Qt's own dialogs their Portuguese texts and creates the hidden owner window and the
// shared search dialogs. LibExit releases all
// of it; unloading then releases the field maps.

#include <QPointer>
#include <QString>
#include <QWidget>

// The window most recently created by each report entry point.
extern QPointer<QWidget> F_RMapeamentoDesossaV6;
extern QPointer<QWidget> F_RMapeamentoDesossaV7;
extern QPointer<QWidget> F_RRastreabilidadeSinteseDesossaV7;
extern QPointer<QWidget> F_RRastreio;

void CarregaModulo();   // at load
void DescarregaModulo(); // at unload

// The owner of every window the module shows; creates the Qt application when the
// host has none. Throws when there is no display to show windows on.
QWidget *JanelaDona();

// The steps of the entry points (errors are exceptions; the C layer catches them).
void ConectaBanco(const char *configuracao);
void TrocaEmpresa(double empresa);
enum class Relatorio { MapeamentoV6, MapeamentoV7, RastreabilidadeSinteseV7, Rastreio };
void ExibeRelatorio(Relatorio relatorio, bool modal);
void FinalizaModulo(); // LibExit

bool ModuloFinalizado();

// Creation and release of the shared search dialogs (F_PesquisaGlobal7,
// F_PesquisaGlobal7Report) with the owner window.
void CriaDialogosCompartilhados(QWidget *dona);
void LiberaDialogosCompartilhados();
