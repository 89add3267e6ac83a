#include "PdfWriter.h"
#include "Render.h"

namespace engine {

void writePdf(const PageModel &, QIODevice &)
{
}

ExportResult exportPdf(const PageModel &, const QString &)
{
    return {ExportStatus::Failed, QStringLiteral("not ready")};
}

} // namespace engine
