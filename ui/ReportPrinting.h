#pragma once
// Printing a laid-out report through the print dialog, which also offers a
// PDF file. Shared by the filter windows' Imprime and the preview.

class QPrinter;
class QWidget;

namespace engine {
struct PageModel;
}

// Shows the print dialog (all pages, a range, or `currentPage`) and prints.
// Returns false when the user cancelled; throws std::runtime_error with the
// Portuguese message when the printer or the file fails.
bool printWithDialog(const engine::PageModel &model, QWidget *parent, int currentPage = 1);

// Prints on a printer the dialog has set up: its range (all, from-to, the
// current page) on the printer, or the whole report as a PDF file when the
// printer is a file.
void printOnPrinter(const engine::PageModel &model, QPrinter &printer, int currentPage);
