#include "Sorvanta/Platform/ThumbnailCacheEntry.h"

#include "Sorvanta/Platform/FolderSteps.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QUrl>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Sorvanta::Platform {

namespace {

using Steps::Fd;

QString cacheHome()
{
    const QByteArray configured = qgetenv("XDG_CACHE_HOME");
    if (!configured.isEmpty() && configured.startsWith('/'))
        return QFile::decodeName(configured);
    return QDir::homePath() + QStringLiteral("/.cache");
}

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

// The folder `name` inside `parent`, made private to the owner when missing; invalid when it is
// a link or anything but a folder of the owner's own.
Fd ownFolderAt(int parent, const char* name)
{
    if (::mkdirat(parent, name, 0700) != 0 && errno != EEXIST)
        return {};
    Fd folder(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info;
    if (!folder.valid() || ::fstat(folder.get(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return {};
    return folder;
}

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
    const QString cache = cacheHome();
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    if (png.isEmpty() || uri.startsWith(QUrl::fromLocalFile(cache + QStringLiteral("/thumbnails")).toEncoded() + '/'))
        return false;
    const QByteArray cacheFolder = QFile::encodeName(cache);
    if (!makePrivateFolders(cacheFolder))
        return false;
    const Fd home(::open(cacheFolder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!home.valid())
        return false;
    const Fd thumbnails = ownFolderAt(home.get(), "thumbnails");
    const Fd large = thumbnails.valid() ? ownFolderAt(thumbnails.get(), "x-large") : Fd();
    if (!large.valid())
        return false;
    const QByteArray entry = QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex() + ".png";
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
