#include "Sorvanta/Platform/ThumbnailCacheEntry.h"

#include "Sorvanta/Platform/FolderSteps.h"
#include "Sorvanta/Platform/ThumbnailCacheFolder.h"

#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace Sorvanta::Platform {

namespace {

using Steps::Fd;

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

} // namespace

bool storeThumbnailCacheEntry(const QString& path, const QByteArray& png)
{
    namespace Folder = ThumbnailCacheFolder;
    const QByteArray uri = Folder::uriOf(path);
    if (png.isEmpty() || uri.startsWith(Folder::uriOf(Folder::cacheHome() + QStringLiteral("/thumbnails")) + '/'))
        return false;
    const Fd large(Folder::openLargeEntries(true));
    if (!large.valid())
        return false;
    const QByteArray entry = Folder::entryNameFor(path);
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 8; ++attempt) {
        temporary = ".sorvanta-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        fd = ::openat(large.get(), temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, png) && ::fchmod(fd, 0600) == 0;
    const bool closed = ::close(fd) == 0;
    if (written && closed && ::renameat(large.get(), temporary.constData(), large.get(), entry.constData()) == 0)
        return true;
    ::unlinkat(large.get(), temporary.constData(), 0);
    return false;
}

} // namespace Sorvanta::Platform
