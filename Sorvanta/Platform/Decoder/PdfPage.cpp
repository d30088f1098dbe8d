#include "Sorvanta/Platform/Decoder/PdfPage.h"

#include "Sorvanta/Platform/Decoder/Sandbox.h"

#include <poppler/qt6/poppler-qt6.h>

#include <algorithm>

namespace Sorvanta::Decoder {

QImage pdfFirstPage(int fd, int longestSide)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(descriptorPath(fd));
    if (!document || document->isLocked() || document->numPages() < 1)
        return {};
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    const std::unique_ptr<Poppler::Page> page = document->page(0);
    if (!page)
        return {};
    const QSizeF points = page->pageSizeF(); // 72 to the inch
    const qreal longer = std::max(points.width(), points.height());
    if (!(longer > 0))
        return {};
    const qreal dpi = 72.0 * longestSide / longer;
    if (!withinPixelBudget(qint64(points.width() * dpi / 72.0) + 1, qint64(points.height() * dpi / 72.0) + 1))
        return {};
    // Rendered on opaque paper: without the unused alpha channel the picture is a quarter
    // smaller in the thumbnail cache and quicker to read back.
    return page->renderToImage(dpi, dpi).convertToFormat(QImage::Format_RGB32);
}

} // namespace Sorvanta::Decoder
