/*
 * Reads a PDF through Poppler and cuts its text at a count of grapheme clusters. `pdfText` gathers
 * the pages one by one and asks `firstCharacters` after each whether the limit is passed, so a
 * long document stops early. The same helper then makes the final cut.
 */
#include "Sorvanta/Platform/Decoder/PdfText.h"

#include "Sorvanta/Platform/Decoder/Sandbox.h"

#include <QRectF>
#include <QTextBoundaryFinder>

#include <poppler/qt6/poppler-qt6.h>

#include <algorithm>

namespace Sorvanta::Decoder {

namespace {

constexpr int mostPages = 15;
constexpr int mostCharacters = 30000;

} // namespace

QString firstCharacters(const QString& text, int count, int* held)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    qsizetype cut = text.size();
    while (finder.toNextBoundary() >= 0) {
        ++seen;
        // Only a cluster beyond `count` proves there is something to drop. With `count` 3, "abcd"
        // sets `cut` to 3 and stops at 4; "abc" ends at 3 and comes back whole.
        if (seen == count)
            cut = finder.position();
        if (seen > count)
            break;
    }
    if (held)
        *held = seen;
    return seen > count ? text.left(cut) : text;
}

QString pdfText(int fd)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(descriptorPath(fd));
    if (!document || document->isLocked())
        return {};
    const int pages = std::min(document->numPages(), mostPages);
    QString text;
    for (int index = 0; index < pages; ++index) {
        if (const std::unique_ptr<Poppler::Page> page = document->page(index))
            text += page->text(QRectF());
        text += QLatin1Char('\n');
        int held = 0;
        firstCharacters(text, mostCharacters, &held);
        if (held > mostCharacters)
            break;
    }
    return firstCharacters(text, mostCharacters);
}

} // namespace Sorvanta::Decoder
