#include "Sorvanta/Design/FileGlyphs.h"

#include "Sorvanta/Design/ThumbnailProvider.h"

namespace Sorvanta {

QString FileGlyphs::extensionOf(const QUrl& file)
{
    // As a path extension: after the last dot of the name, unless the name starts with it.
    const QString name = file.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.mid(dot + 1) : QString();
}

QUrl FileGlyphs::thumbnailSource(const QUrl& file)
{
    return ThumbnailProvider::source(file);
}

} // namespace Sorvanta
