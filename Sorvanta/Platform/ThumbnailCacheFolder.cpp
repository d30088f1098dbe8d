#include "Sorvanta/Platform/ThumbnailCacheFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Sorvanta::Platform::ThumbnailCacheFolder {

namespace {

// Makes the folder and any missing parents, each new one private to the owner.
bool makePrivateFolders(const QByteArray& folder)
{
    struct stat info;
    if (::stat(folder.constData(), &info) == 0)
        return S_ISDIR(info.st_mode);
    const qsizetype slash = folder.lastIndexOf('/');
    if (slash > 0 && !makePrivateFolders(folder.left(slash)))
        return false;
    return ::mkdir(folder.constData(), 0700) == 0 || errno == EEXIST;
}

// The folder `name` inside the open folder `parent`, opened, when it is a real folder (not a link
// to one) of the user's own; with `create`, made private to the owner when missing. -1 otherwise.
// Closes `parent`.
int openOwnFolder(int parent, const char* name, bool create)
{
    if (parent < 0)
        return -1;
    if (create && ::mkdirat(parent, name, 0700) != 0 && errno != EEXIST) {
        ::close(parent);
        return -1;
    }
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    ::close(parent);
    struct stat info;
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

QString cacheHome()
{
    const QByteArray configured = qgetenv("XDG_CACHE_HOME");
    if (!configured.isEmpty() && configured.startsWith('/'))
        return QFile::decodeName(configured);
    return QDir::homePath() + QStringLiteral("/.cache");
}

QByteArray uriOf(const QString& path)
{
    return QUrl::fromLocalFile(path).toEncoded();
}

QByteArray entryNameFor(const QString& path)
{
    return QCryptographicHash::hash(uriOf(path), QCryptographicHash::Md5).toHex() + ".png";
}

int openLargeEntries(bool create)
{
    const QByteArray home = QFile::encodeName(cacheHome());
    if (create && !makePrivateFolders(home))
        return -1;
    const int cache = ::open(home.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return openOwnFolder(openOwnFolder(cache, "thumbnails", create), "x-large", create);
}

} // namespace Sorvanta::Platform::ThumbnailCacheFolder
