#include "Sorvanta/Platform/TreeCopy.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace Sorvanta::Platform {

namespace {

// Closes the descriptor on every path out.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

// Keeps errno across clean-up calls that may change it.
class KeepErrno {
public:
    KeepErrno() : m_saved(errno) {}
    ~KeepErrno() { errno = m_saved; }

private:
    int m_saved;
};

bool removeTreeAt(int dir, const char* name);

QList<QByteArray> entryNames(int folderFd)
{
    QList<QByteArray> names;
    const int copy = ::dup(folderFd);
    if (copy < 0)
        return names;
    DIR* listing = ::fdopendir(copy);
    if (!listing) {
        ::close(copy);
        return names;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(listing);
    return names;
}

bool removeTreeAt(int dir, const char* name)
{
    struct stat st;
    if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(dir, name, 0) == 0 || errno == ENOENT;
    bool ok = true;
    {
        const Fd folder(::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!folder.valid())
            return false;
        for (const QByteArray& child : entryNames(folder.get()))
            ok = removeTreeAt(folder.get(), child.constData()) && ok;
    }
    return ::unlinkat(dir, name, AT_REMOVEDIR) == 0 && ok;
}

bool copyData(int in, int out)
{
    for (;;) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (n > 0)
            continue;
        if (n == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF)
            break; // not offered here: plain reads and writes go on from the same offsets
        return false;
    }
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), size_t(buffer.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer.constData() + done, size_t(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return false;
            done += put;
        }
    }
}

// The download address and the like live in user extended attributes; a move keeps them.
void copyXattrs(int in, int out)
{
    const ssize_t length = ::flistxattr(in, nullptr, 0);
    if (length <= 0)
        return;
    QByteArray names(length, Qt::Uninitialized);
    const ssize_t got = ::flistxattr(in, names.data(), size_t(names.size()));
    if (got <= 0)
        return;
    for (const QByteArray& name : names.left(got).split('\0')) {
        if (!name.startsWith("user."))
            continue;
        const ssize_t size = ::fgetxattr(in, name.constData(), nullptr, 0);
        if (size < 0)
            continue;
        QByteArray value(size, Qt::Uninitialized);
        const ssize_t read = ::fgetxattr(in, name.constData(), value.data(), size_t(value.size()));
        if (read >= 0)
            ::fsetxattr(out, name.constData(), value.constData(), size_t(read), 0);
    }
}

struct CopyRules {
    bool durable = false; // flush files, keep the owner: the copy is about to replace its source
};

void copyMetadata(int in, int out, const struct stat& st, const CopyRules& rules)
{
    copyXattrs(in, out);
    if (rules.durable)
        (void)::fchown(out, st.st_uid, st.st_gid); // best effort: only root may give files away
    // A copy owned by someone else must not keep set-id bits.
    const mode_t keep = rules.durable ? 07777 : 01777;
    ::fchmod(out, st.st_mode & keep);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out, times);
}

bool copyEntry(int srcDir, const char* srcName, int dstDir, const char* dstName, const CopyRules& rules);

bool copyFile(int srcDir, const char* srcName, int dstDir, const char* dstName, const struct stat& st,
              const CopyRules& rules, bool& created)
{
    const Fd in(::openat(srcDir, srcName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!in.valid())
        return false;
    const Fd out(::openat(dstDir, dstName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!out.valid())
        return false;
    created = true;
    bool ok = copyData(in.get(), out.get());
    if (ok) {
        copyMetadata(in.get(), out.get(), st, rules);
        ok = !rules.durable || ::fsync(out.get()) == 0;
    }
    return ok;
}

bool copyFolder(int srcDir, const char* srcName, int dstDir, const char* dstName, const struct stat& st,
                const CopyRules& rules, bool& created)
{
    const Fd in(::openat(srcDir, srcName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!in.valid())
        return false;
    // Private while it fills; the source's own mode is set once the content is in.
    if (::mkdirat(dstDir, dstName, 0700) != 0)
        return false;
    created = true;
    const Fd out(::openat(dstDir, dstName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!out.valid())
        return false;
    for (const QByteArray& child : entryNames(in.get())) {
        if (!copyEntry(in.get(), child.constData(), out.get(), child.constData(), rules))
            return false;
    }
    copyMetadata(in.get(), out.get(), st, rules);
    return true;
}

bool copyLink(int srcDir, const char* srcName, int dstDir, const char* dstName, const struct stat& st,
              const CopyRules& rules, bool& created)
{
    QByteArray target(st.st_size > 0 ? st.st_size + 1 : 4096, Qt::Uninitialized);
    const ssize_t length = ::readlinkat(srcDir, srcName, target.data(), size_t(target.size()));
    if (length < 0 || length >= target.size())
        return false;
    target.truncate(length);
    if (::symlinkat(target.constData(), dstDir, dstName) != 0)
        return false;
    created = true;
    if (rules.durable)
        (void)::fchownat(dstDir, dstName, st.st_uid, st.st_gid, AT_SYMLINK_NOFOLLOW);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(dstDir, dstName, times, AT_SYMLINK_NOFOLLOW);
    return true;
}

// Copies one entry; whatever it created is gone again when it fails.
bool copyEntry(int srcDir, const char* srcName, int dstDir, const char* dstName, const CopyRules& rules)
{
    struct stat st;
    if (::fstatat(srcDir, srcName, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    bool ok = false;
    bool created = false;
    if (S_ISREG(st.st_mode)) {
        ok = copyFile(srcDir, srcName, dstDir, dstName, st, rules, created);
    } else if (S_ISDIR(st.st_mode)) {
        ok = copyFolder(srcDir, srcName, dstDir, dstName, st, rules, created);
    } else if (S_ISLNK(st.st_mode)) {
        ok = copyLink(srcDir, srcName, dstDir, dstName, st, rules, created);
    } else if (S_ISFIFO(st.st_mode)) {
        ok = ::mkfifoat(dstDir, dstName, st.st_mode & 0777) == 0;
    } else {
        errno = ENOTSUP; // sockets and devices are not something to carry elsewhere
        return false;
    }
    // Only what this call made is removed: a name that was already taken belongs to someone else.
    if (!ok && created) {
        const KeepErrno keep;
        removeTreeAt(dstDir, dstName);
    }
    return ok;
}

QByteArray temporaryName()
{
    const quint64 random = QRandomGenerator::global()->generate64();
    return ".sorvanta-partial-" + QByteArray::number(random, 16).rightJustified(16, '0');
}

} // namespace

int renameNoReplace(const char* from, const char* to)
{
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return -1;
    // Without the flag: claim the name first so that the rename cannot meet a stranger. (EINVAL is
    // also a folder moved into itself; these steps fail on that too.)
    struct stat st;
    if (::lstat(from, &st) != 0)
        return -1;
    if (S_ISDIR(st.st_mode)) {
        if (::mkdir(to, 0700) != 0)
            return -1;
        // Replaces only the empty placeholder just made; anything put into it meanwhile stops it.
        if (::rename(from, to) == 0)
            return 0;
        const KeepErrno keep;
        ::rmdir(to);
        return -1;
    }
    if (::linkat(AT_FDCWD, from, AT_FDCWD, to, 0) != 0)
        return -1;
    if (::unlink(from) == 0)
        return 0;
    const KeepErrno keep;
    ::unlink(to);
    return -1;
}

std::optional<QString> copyTreeToTemporary(const QString& from, const QString& folder, bool durable)
{
    const QByteArray source = QFile::encodeName(from);
    const qsizetype slash = source.lastIndexOf('/');
    if (slash < 0)
        return std::nullopt;
    const QByteArray sourceFolder = slash == 0 ? QByteArray("/") : source.left(slash);
    const QByteArray sourceName = source.mid(slash + 1);
    const Fd in(::open(sourceFolder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const Fd out(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!in.valid() || !out.valid())
        return std::nullopt;
    CopyRules rules;
    rules.durable = durable;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QByteArray name = temporaryName();
        if (copyEntry(in.get(), sourceName.constData(), out.get(), name.constData(), rules))
            return folder + QLatin1Char('/') + QFile::decodeName(name);
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

bool removeTree(const QString& path)
{
    return removeTreeAt(AT_FDCWD, QFile::encodeName(path).constData());
}

void syncFolder(const QString& folder)
{
    const Fd fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid())
        ::fsync(fd.get());
}

} // namespace Sorvanta::Platform
