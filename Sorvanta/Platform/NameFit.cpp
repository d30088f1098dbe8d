/*
 * Cuts a name to a byte budget by summing the UTF-8 size of one grapheme after another, stopping
 * before the sum overflows.
 */
#include "Sorvanta/Platform/NameFit.h"

#include <QTextBoundaryFinder>

namespace Sorvanta::Platform {

QString fitStem(const QString& stem, qsizetype reservedBytes)
{
    const qsizetype room = nameLimit - reservedBytes;
    if (room <= 0)
        return {};
    if (stem.toUtf8().size() <= room)
        return stem;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, stem);
    qsizetype kept = 0;
    qsizetype bytes = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end > 0; end = graphemes.toNextBoundary()) {
        // With room 4, "abéé" adds 1, 1, 2 and 2 bytes: the last breaks, leaving three characters.
        bytes += QStringView(stem).sliced(kept, end - kept).toUtf8().size();
        if (bytes > room)
            break;
        kept = end;
    }
    return stem.left(kept);
}

} // namespace Sorvanta::Platform
