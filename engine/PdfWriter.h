#pragma once
// Our own PDF writer for the page model (see exportPdf in Render.h).

#include "PageModel.h"

#include <QIODevice>

namespace engine {

// Writes the whole model to `device`; throws std::runtime_error on a write error.
void writePdf(const PageModel &model, QIODevice &device);

} // namespace engine
