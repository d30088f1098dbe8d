#include "Sorvanta/Platform/FolderListing.h"

#include <QFile>
#include <QTimeZone>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Sorvanta::Platform {

namespace {

OptionalDate dateOf(const statx_timestamp& t)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000, QTimeZone::utc());
}

FileItem entry(int dirFd, const char* name, const QString& folder)
{
    FileItem item;
    item.setUrl(FileUrl::fromPath(folder + u'/' + QFile::decodeName(name)));
    struct statx sx {};
    // The entry itself, not what a link points at; and no automount of what it may name.
    if (::statx(dirFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                STATX_TYPE | STATX_SIZE | STATX_BLOCKS | STATX_MTIME | STATX_BTIME, &sx) != 0)
        return item;
    // A folder's own blocks hold only its names, not what it contains: a folder counts 0 bytes,
    // as it would where no size is known for folders.
    const bool folderEntry = (sx.stx_mask & STATX_TYPE) && S_ISDIR(sx.stx_mode);
    if (folderEntry)
        item.setSize(0);
    else if (sx.stx_mask & STATX_BLOCKS)
        item.setSize(qint64(sx.stx_blocks) * 512);
    else if (sx.stx_mask & STATX_SIZE)
        item.setSize(qint64(sx.stx_size));
    if (sx.stx_mask & STATX_MTIME)
        item.setModified(dateOf(sx.stx_mtime));
    if (sx.stx_mask & STATX_BTIME)
        item.setAdded(dateOf(sx.stx_btime));
    return item;
}

} // namespace

QList<FileItem> listFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return {};
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return {};
    }
    QList<FileItem> items;
    while (const dirent* d = ::readdir(dir)) {
        if (d->d_name[0] == '.') // hidden, and "." and ".."
            continue;
        items.append(entry(fd, d->d_name, folder));
    }
    ::closedir(dir);
    return items;
}

} // namespace Sorvanta::Platform
