#include "Sorvanta/Platform/RegularFile.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Sorvanta::Platform {

namespace {

// Why opening failed, from its error.
FileRefusal refusalOf(int error)
{
    switch (error) {
    case ENOENT: return FileRefusal::missing;
    case ELOOP: return FileRefusal::link; // O_NOFOLLOW met a link
    case ENXIO: return FileRefusal::notRegular; // a socket
    default: return FileRefusal::unreadable;
    }
}

} // namespace

std::optional<RegularFileState> regularFileState(const FileUrl& url)
{
    // Asked the way the folder walk asks (statx), so that the two agree on the time: a library
    // preloaded to pin the clock also shifts the times stat() reports, and not statx's.
    struct statx sx {};
    if (url.isEmpty()
        || ::statx(AT_FDCWD, QFile::encodeName(url.path()).constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                   STATX_TYPE | STATX_SIZE | STATX_MTIME, &sx) != 0
        || !(sx.stx_mask & STATX_TYPE) || !S_ISREG(sx.stx_mode) || !(sx.stx_mask & STATX_MTIME))
        return std::nullopt;
    const qint64 ms = qint64(sx.stx_mtime.tv_sec) * 1000 + sx.stx_mtime.tv_nsec / 1'000'000;
    return RegularFileState{qint64(sx.stx_size), QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)};
}

int openOwnRegularFile(int folder, const QByteArray& name, qint64 largest, FileRefusal* refusal)
{
    FileRefusal why = FileRefusal::none;
    const int fd = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0)
        why = refusalOf(errno);
    else if (::fstat(fd, &st) != 0)
        why = FileRefusal::unreadable;
    else if (!S_ISREG(st.st_mode))
        why = FileRefusal::notRegular;
    else if (st.st_uid != ::geteuid())
        why = FileRefusal::notOwn;
    else if (st.st_size > largest)
        why = FileRefusal::tooLarge;
    if (refusal)
        *refusal = why;
    if (why == FileRefusal::none)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

int openRegularFileToRead(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace Sorvanta::Platform
