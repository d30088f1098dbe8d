#pragma once

#include <QByteArray>
#include <QString>

// Where the freedesktop thumbnail cache keeps a file's x-large entry, and the one way to reach
// that folder, shared by the decoder (which reads entries) and the app (which writes them).
namespace Sorvanta::Platform::ThumbnailCacheFolder {

// $XDG_CACHE_HOME when it is absolute, else ~/.cache.
QString cacheHome();

// The file's URI as the cache names it, and its entry's name: the URI's MD5 in hex, ".png".
QByteArray uriOf(const QString& path);
QByteArray entryNameFor(const QString& path);

// The x-large folder, opened. The cache home may be a link (people move it to another disk), but
// `thumbnails/` and `x-large/` must be real folders of the user's own: through a link or a folder
// of someone else's, entries would be read from or written to a place another chose. With
// `create`, missing folders are made private to the owner. -1 when they are not what they should
// be, or (without `create`) are missing.
int openLargeEntries(bool create);

} // namespace Sorvanta::Platform::ThumbnailCacheFolder
