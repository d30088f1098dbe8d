#include "Sorvanta/Platform/ThumbnailCacheEntry.h"

#include "Sorvanta/Platform/AppData.h"
#include "Sorvanta/Platform/FolderSteps.h"
#include "Sorvanta/Platform/ThumbnailCacheFolder.h"
#include "Sorvanta/Platform/ThumbnailPng.h"

#include <QFile>

#include <sys/stat.h>

namespace Sorvanta::Platform {

bool storeThumbnailCacheEntry(const QString& path, const QByteArray& png)
{
    namespace Folder = ThumbnailCacheFolder;
    const QByteArray uri = Folder::uriOf(path);
    if (png.isEmpty() || uri.startsWith(Folder::uriOf(Folder::cacheHome() + QStringLiteral("/thumbnails")) + '/'))
        return false;
    // Only an entry of the file as it is now: the worker read it by the same call (a file changed
    // since then has a newer time, and its entry would be stale the moment it was stored).
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode)
        || !ThumbnailPng::isEntryOf(png, uri, qint64(info.st_mtim.tv_sec)))
        return false;
    const Steps::Fd large(Folder::openLargeEntries(true));
    if (!large.valid())
        return false;
    // A cache: losing an entry to a crash costs one picture made again, so it is not flushed.
    return writeFileAtomicallyAt(large.get(), Folder::entryNameFor(path), png, false);
}

} // namespace Sorvanta::Platform
