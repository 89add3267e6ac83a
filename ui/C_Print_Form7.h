#pragma once
// TCF_Print_Form7: the report filter window. Adds the commands Visualiza,
// Imprime and Sair. Both report commands reach the derived window's one
// report handler, Relatorio(sender), through a guard that first takes the
// focus off the current field (so its exit check runs), refuses a second
// command while one is running and always clears the busy flag.
//
// A derived window builds its filter controls with setupForm(ui), does its
// start-up work in its show handler, and overrides Relatorio:
//
//     void Relatorio(QObject *sender) override {
//         ... validate (show a message and throw Abort to stop) ...
//         if (sender == B_Visualiza) Preview(sender, report); else print;
//     }

#include "C_Global_Form7.h"

#include <functional>

class QToolButton;

namespace engine {
class Report;
}

namespace Ui {
class TCF_Print_Form7;
}

class TCF_Print_Form7 : public TCF_Global_Form7 {
    Q_OBJECT

public:
    explicit TCF_Print_Form7(QWidget *parent = nullptr);
    ~TCF_Print_Form7() override;

    QToolButton *B_Visualiza = nullptr;
    QToolButton *B_Imprime = nullptr;
    QToolButton *B_Sair = nullptr;

    // True while a report command is running.
    bool BotaoClicado = false;

    // The handlers the two commands reach through the guards. Both call
    // Relatorio; a derived window may clear one to leave that command
    // without effect.
    std::function<void(QObject *sender)> EventoVisualizaFilho;
    std::function<void(QObject *sender)> EventoImprimeFilho;

    // The guards the two buttons call (errors go to the error box).
    void ExecutaVisualiza();
    void ExecutaImprime();

protected:
    // The derived window's presets, run each time the window is shown (errors
    // go to the error box). The base does nothing.
    virtual void FormShow() {}
    void showEvent(QShowEvent *event) override;

    // The derived window's report handler; sender is B_Visualiza (preview)
    // or B_Imprime (printer). The base does nothing.
    virtual void Relatorio(QObject *sender);

    // Closes the window: a modal one ends its modal loop.
    void B_SairClick();

    // Shows the report in the preview window; returns when the user closes it.
    void Preview(QObject *sender, engine::Report &report);
    // Lays the report out and prints it through the print dialog (which also
    // offers a PDF file); nothing happens when the user cancels the dialog.
    void Print(engine::Report &report);

private:
    void execute(QObject *sender, const std::function<void(QObject *)> &handler);

    std::unique_ptr<Ui::TCF_Print_Form7> ui;
};
