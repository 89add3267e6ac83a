#pragma once
// Printing a laid-out report through the engine's print dialog, which also
// offers a PDF file. Shared by the filter windows' Imprime and the preview,
// both of which keep their pages in a page store.

#include "DocumentMetadata.h"

class QWidget;

namespace engine {
class PageStore;
}

// Returns false when the user cancelled the dialog; throws
// std::runtime_error with the Portuguese message when the printer or the
// file fails.
// `currentPage` (1-based, 0 for none) lets the dialog offer the page on view;
// a PDF file printed to gets `metadata`.
bool printThroughDialog(const engine::PageStore &pages, QWidget *parent, int currentPage = 0,
                        const engine::PdfMetadataProvider &metadata = {});
