#pragma once
// Our own PDF writer (see exportPdf and exportReportPdf in Render.h): each page
// is encoded and written as soon as it comes, "page N of M" texts become small
// forms written at the end, fonts are subset once every glyph is known.

#include "DocumentMetadata.h"
#include "Layout.h"
#include "PageModel.h"

#include <QIODevice>

#include <memory>

namespace engine {

// Takes the pages of a streamed layout; throws std::runtime_error on a write
// error.
class PdfWriter : public PageConsumer {
public:
    explicit PdfWriter(QIODevice &device);
    ~PdfWriter() override;
    void page(const PageModel &document, Page &&page, int number, std::span<const int> countItems) override;
    void finish(const PageModel &document, int pageCount) override;
    // Fields for the information dictionary and an XMP packet, asked for at the end.
    void setMetadata(PdfMetadataProvider provider);

private:
    struct State;
    std::unique_ptr<State> m;
};

// Writes a whole page model to `device` through the same writer.
void writePdf(const PageModel &model, QIODevice &device, const PdfMetadataProvider &metadata = {});

} // namespace engine
