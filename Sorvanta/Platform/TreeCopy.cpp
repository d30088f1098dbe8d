#include "Sorvanta/Platform/TreeCopy.h"

#include "Sorvanta/Platform/FolderSteps.h"
#include "Sorvanta/Platform/UnfinishedCopies.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace Sorvanta::Platform {

using Steps::Fd;
using Steps::KeepErrno;
using Steps::Meta;
using Entry = CopiedTree::Entries::Entry;

CopiedTree::CopiedTree() : entries(std::make_unique<Entries>()) {}
CopiedTree::~CopiedTree() = default;
CopiedTree::CopiedTree(CopiedTree&&) noexcept = default;
CopiedTree& CopiedTree::operator=(CopiedTree&&) noexcept = default;

namespace {

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

// A free name can turn out taken; so can the next. Past this many the folder is being flooded.
constexpr int maxAttempts = 256;

bool stopped(const CopyOptions& options)
{
    if (!options.stop || !options.stop())
        return false;
    errno = ECANCELED;
    return true;
}

// Small blocks, so that a stop is seen soon also in the middle of a large file on slow media.
bool copyData(int in, int out, const CopyOptions& options)
{
    constexpr size_t rangeBlock = 8 << 20;
    for (;;) {
        if (stopped(options))
            return false;
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, rangeBlock, 0);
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
        if (stopped(options))
            return false;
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

void copyMetadata(int in, int out, const Meta& meta, const CopyOptions& options)
{
    copyXattrs(in, out);
    if (options.durable)
        (void)::fchown(out, meta.uid, meta.gid); // best effort: only root may give files away
    // A copy owned by someone else must not keep set-id bits.
    const mode_t keep = options.durable ? 07777 : 01777;
    ::fchmod(out, meta.mode & keep);
    const struct timespec times[2] = {meta.atime, meta.mtime};
    ::futimens(out, times);
}

void noteCopy(Entry& entry, int copyFd)
{
    Meta made;
    if (Steps::metaAt(copyFd, "", made)) {
        entry.copyDevice = made.dev;
        entry.copyInode = made.ino;
    }
}

// Opens a regular file to copy and reads its identity from the open file, before any byte:
// a change made while it is read then shows as a different size or modification time.
Fd openSource(int dir, const char* name, Meta& meta)
{
    Fd in(::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    Meta opened;
    if (!in.valid() || !Steps::metaAt(in.get(), "", opened))
        return {};
    if (!Steps::sameObject(opened, meta)) {
        errno = ESTALE;
        return {};
    }
    meta = opened;
    return in;
}

// Copies a file, symlink or FIFO to the new name `dstName` in `dstDir`; `created` tells whether
// that name was made, so that only what this call made is removed on failure.
bool copyLeaf(int srcDir, const char* srcName, Meta& meta, int dstDir, const char* dstName,
              const CopyOptions& options, Entry& entry, bool& created)
{
    if (S_ISREG(meta.mode)) {
        const Fd in = openSource(srcDir, srcName, meta);
        if (!in.valid())
            return false;
        const Fd out(::openat(dstDir, dstName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!out.valid())
            return false;
        created = true;
        noteCopy(entry, out.get());
        if (!copyData(in.get(), out.get(), options))
            return false;
        copyMetadata(in.get(), out.get(), meta, options);
        return !options.durable || ::fsync(out.get()) == 0;
    }
    if (S_ISLNK(meta.mode)) {
        QByteArray target(meta.size > 0 ? meta.size + 1 : 4096, Qt::Uninitialized);
        const ssize_t length = ::readlinkat(srcDir, srcName, target.data(), size_t(target.size()));
        if (length < 0 || length >= target.size())
            return false;
        target.truncate(length);
        if (::symlinkat(target.constData(), dstDir, dstName) != 0)
            return false;
        created = true;
        if (options.durable)
            (void)::fchownat(dstDir, dstName, meta.uid, meta.gid, AT_SYMLINK_NOFOLLOW);
        const struct timespec times[2] = {meta.atime, meta.mtime};
        ::utimensat(dstDir, dstName, times, AT_SYMLINK_NOFOLLOW);
    } else if (S_ISFIFO(meta.mode)) {
        if (::mkfifoat(dstDir, dstName, meta.mode & 0777) != 0)
            return false;
        created = true;
    } else {
        errno = ENOTSUP; // sockets and devices are not something to carry elsewhere
        return false;
    }
    Meta made;
    if (Steps::metaAt(dstDir, dstName, made)) {
        entry.copyDevice = made.dev;
        entry.copyInode = made.ino;
    }
    return true;
}

// Copies the folder `srcName` of `srcParent` with all its content to the new folder `dstName` of
// `dstParent`, one open folder per side at a time. An entry that vanished after its folder was
// listed is passed over (it is not carried, so a move leaves it alone); any other error fails.
bool copyFolderTree(int srcParent, const char* srcName, const Meta& top, int dstParent, const char* dstName,
                    const CopyOptions& options, std::vector<Entry>& list, bool& created)
{
    struct Frame {
        qsizetype index;
        QList<QByteArray> names;
        qsizetype next = 0;
    };
    std::vector<Frame> frames;
    Fd src, dst;
    const auto enter = [&](int srcDir, const char* sName, const Meta& meta, int dstDir, const char* dName) {
        Fd in = Steps::openFolderAt(srcDir, sName, meta);
        std::optional<QList<QByteArray>> names = in.valid() ? Steps::listFolder(in.get()) : std::nullopt;
        if (!names)
            return false;
        // Private while it fills; the source's own mode is set once the content is in.
        if (::mkdirat(dstDir, dName, 0700) != 0)
            return false;
        created = true;
        Fd out(::openat(dstDir, dName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!out.valid())
            return false;
        Entry entry{QByteArray(sName), meta};
        noteCopy(entry, out.get());
        list.push_back(std::move(entry));
        frames.push_back({qsizetype(list.size()) - 1, std::move(*names)});
        src = std::move(in);
        dst = std::move(out);
        return true;
    };
    if (!enter(srcParent, srcName, top, dstParent, dstName))
        return false;
    while (!frames.empty()) {
        Frame& frame = frames.back();
        if (frame.next < frame.names.size()) {
            if (stopped(options))
                return false;
            const QByteArray child = frame.names[frame.next++];
            Meta meta;
            if (!Steps::metaAt(src.get(), child.constData(), meta)) {
                if (errno == ENOENT)
                    continue;
                return false;
            }
            if (S_ISDIR(meta.mode)) {
                if (!Steps::sameFilesystem(meta, top)) {
                    errno = EXDEV; // a mounted filesystem is never carried along
                    return false;
                }
                if (!enter(src.get(), child.constData(), meta, dst.get(), child.constData()))
                    return false;
                continue;
            }
            Entry entry{child, meta};
            bool made = false;
            const bool ok = copyLeaf(src.get(), child.constData(), entry.source, dst.get(), child.constData(),
                                     options, entry, made);
            if (!ok) {
                if (errno == ENOENT && !made)
                    continue; // gone since the listing
                return false;
            }
            entry.end = qsizetype(list.size()) + 1;
            list.push_back(std::move(entry));
            continue;
        }
        Entry& done = list[size_t(frame.index)];
        done.end = qsizetype(list.size());
        copyMetadata(src.get(), dst.get(), done.source, options);
        if (options.durable && ::fsync(dst.get()) != 0)
            return false; // its entries must be on disk before the source goes
        frames.pop_back();
        if (frames.empty())
            return true;
        const Entry& parent = list[size_t(frames.back().index)];
        Meta parentCopy;
        parentCopy.dev = parent.copyDevice;
        parentCopy.ino = parent.copyInode;
        src = Steps::openParent(src.get(), parent.source);
        dst = Steps::openParent(dst.get(), parentCopy);
        if (!src.valid() || !dst.valid())
            return false; // moved away while it was copied
    }
    return true;
}

QByteArray temporaryName()
{
    const quint64 random = QRandomGenerator::global()->generate64();
    return temporaryPrefix + QByteArray::number(random, 16).rightJustified(16, '0');
}

// Gives `first` once, then the caller's next candidates: the first has not been found taken yet.
NextDestination firstThen(const QString& first, const NextDestination& next)
{
    return [first, next, offered = false]() mutable {
        if (!offered) {
            offered = true;
            return first;
        }
        return next();
    };
}

// Links an unnamed file into place; never replaces, like link(2).
int linkUnnamed(int fd, const QString& to)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, encoded(to).constData(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    if (errno != ENOENT)
        return -1;
    // Without /proc: the direct form, which needs the right to open any file by descriptor.
    return ::linkat(fd, "", AT_FDCWD, encoded(to).constData(), AT_EMPTY_PATH);
}

enum class Unnamed { placed, failed, notOffered };

// A regular file written as an unnamed file of the destination's filesystem: until it is linked
// into place it has no name, so an interrupted copy leaves nothing behind.
Unnamed copyUnnamed(int srcDir, const char* srcName, Meta& meta, int dstFolder, const NextDestination& next,
                    const CopyOptions& options, Entry& entry, QString& landed)
{
    const Fd in = openSource(srcDir, srcName, meta);
    if (!in.valid())
        return Unnamed::failed;
    const Fd out(::openat(dstFolder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (!out.valid())
        return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? Unnamed::notOffered : Unnamed::failed;
    noteCopy(entry, out.get());
    if (!copyData(in.get(), out.get(), options))
        return Unnamed::failed;
    copyMetadata(in.get(), out.get(), meta, options);
    if (options.durable && ::fsync(out.get()) != 0)
        return Unnamed::failed;
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        const QString to = next();
        if (to.isEmpty())
            return Unnamed::failed;
        if (linkUnnamed(out.get(), to) == 0) {
            landed = to;
            return Unnamed::placed;
        }
        if (errno == ENOENT && attempt == 0)
            return Unnamed::notOffered; // no way to name it here: the copy goes under a temporary name
        if (errno != EEXIST)
            return Unnamed::failed;
    }
    return Unnamed::failed;
}

// Any item copied under a recorded hidden name beside the destination, then renamed into place.
std::optional<QString> copyNamed(int srcDir, const char* srcName, Meta& meta, const QString& folder, int dstFolder,
                                 const NextDestination& next, const CopyOptions& options, std::vector<Entry>& list)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QByteArray name = temporaryName();
        const QString temporary = folder + QLatin1Char('/') + QFile::decodeName(name);
        const UnfinishedCopy record(temporary);
        list.clear();
        bool created = false;
        bool ok = false;
        if (S_ISDIR(meta.mode)) {
            ok = copyFolderTree(srcDir, srcName, meta, dstFolder, name.constData(), options, list, created);
        } else {
            Entry entry{QByteArray(srcName), meta};
            ok = copyLeaf(srcDir, srcName, entry.source, dstFolder, name.constData(), options, entry, created);
            entry.end = 1;
            list.push_back(std::move(entry));
        }
        if (!ok) {
            const KeepErrno keep;
            if (created)
                Steps::removeTreeAt(dstFolder, name.constData());
        }
        if (!ok && errno == EEXIST && !created)
            continue;
        if (!ok)
            return std::nullopt;
        QString landed;
        if (placeByRename(temporary, next, landed) != Placement::placed) {
            removeTree(temporary);
            return std::nullopt;
        }
        return landed;
    }
    return std::nullopt;
}

} // namespace

int renameNoReplace(const char* from, const char* to)
{
    return renameNoReplaceAt(AT_FDCWD, from, AT_FDCWD, to);
}

int renameNoReplaceAt(int fromFolder, const char* from, int toFolder, const char* to)
{
    if (::renameat2(fromFolder, from, toFolder, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return -1;
    // Without the flag: claim the name first so that the rename cannot meet a stranger. (EINVAL is
    // also a folder moved into itself; these steps fail on that too.)
    struct stat st;
    if (::fstatat(fromFolder, from, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return -1;
    if (S_ISDIR(st.st_mode)) {
        if (::mkdirat(toFolder, to, 0700) != 0)
            return -1;
        // Replaces only the empty placeholder just made; anything put into it meanwhile stops it.
        if (::renameat(fromFolder, from, toFolder, to) == 0)
            return 0;
        const KeepErrno keep;
        ::unlinkat(toFolder, to, AT_REMOVEDIR);
        return -1;
    }
    if (::linkat(fromFolder, from, toFolder, to, 0) != 0)
        return -1;
    if (::unlinkat(fromFolder, from, 0) == 0)
        return 0;
    const KeepErrno keep;
    ::unlinkat(toFolder, to, 0);
    return -1;
}

Placement placeByRename(const QString& from, const NextDestination& next, QString& landed)
{
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        const QString to = next();
        if (to.isEmpty())
            break;
        if (renameNoReplace(encoded(from).constData(), encoded(to).constData()) == 0) {
            landed = to;
            return Placement::placed;
        }
        if (errno == EXDEV) {
            landed = to;
            return Placement::crossDevice;
        }
        if (errno != EEXIST && errno != ENOTEMPTY)
            return Placement::failed;
    }
    return Placement::failed;
}

std::optional<QString> copyToFreeName(const QString& from, const QString& firstDestination,
                                      const NextDestination& next, const CopyOptions& options, CopiedTree* copied)
{
    const QByteArray source = encoded(from);
    const qsizetype slash = source.lastIndexOf('/');
    if (slash < 0)
        return std::nullopt;
    const QByteArray sourceFolder = slash == 0 ? QByteArray("/") : source.left(slash);
    const QByteArray sourceName = source.mid(slash + 1);
    const QString folder = folderOf(firstDestination);
    const Fd in(::open(sourceFolder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const Fd out(::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    Meta meta;
    if (!in.valid() || !out.valid() || !Steps::metaAt(in.get(), sourceName.constData(), meta))
        return std::nullopt;

    CopiedTree local;
    std::vector<Entry>& list = (copied ? copied : &local)->entries->list;
    list.clear();
    std::optional<QString> landed;
    if (S_ISREG(meta.mode)) {
        Entry entry{sourceName, meta};
        QString placed;
        switch (copyUnnamed(in.get(), sourceName.constData(), entry.source, out.get(),
                            firstThen(firstDestination, next), options, entry, placed)) {
        case Unnamed::placed:
            entry.end = 1;
            list.push_back(std::move(entry));
            landed = placed;
            break;
        case Unnamed::failed:
            return std::nullopt;
        case Unnamed::notOffered:
            break;
        }
    }
    if (!landed)
        landed = copyNamed(in.get(), sourceName.constData(), meta, folder, out.get(), firstThen(firstDestination, next),
                           options, list);
    if (landed && options.durable)
        ::fsync(out.get());
    return landed;
}

bool removeTree(const QString& path)
{
    return Steps::removeTreeAt(AT_FDCWD, encoded(path).constData());
}

void syncFolder(const QString& folder)
{
    const Fd fd(::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid())
        ::fsync(fd.get());
}

} // namespace Sorvanta::Platform
