#pragma once
// Printing the page model: straight to a configured QPrinter, or through the
// print dialog, which also offers printing to a PDF file ("Report.pdf" in the
// user's documents folder at first, then the file printed to last).

#include "../PageModel.h"
#include "../PageStore.h"
#include "../Render.h"

class QPrinter;
class QWidget;

namespace engine {

// Prints pages [fromPage, toPage] (1-based; 0 for all) on `printer`.
ExportResult printPages(const PageModel &model, QPrinter &printer, int fromPage = 0, int toPage = 0);
ExportResult printPages(const PageStore &pages, QPrinter &printer, int fromPage = 0, int toPage = 0);

// Shows the print dialog; prints to the chosen printer or, when the user picks
// printing to a file, writes the PDF with our own writer. With a current page
// (1-based) the dialog also offers printing that page alone. A PDF file gets
// `metadata` (the report's stamp), whatever range of pages it holds.
ExportResult printWithDialog(const PageModel &model, QWidget *parent = nullptr, int currentPage = 0,
                             const PdfMetadataProvider &metadata = {});
// The same over pages kept out of memory; a PDF file gets the pages as the
// layout gave them, like a PDF written straight from the report.
ExportResult printWithDialog(const PageStore &pages, QWidget *parent = nullptr, int currentPage = 0,
                             const PdfMetadataProvider &metadata = {});

} // namespace engine
