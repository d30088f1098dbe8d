/*
 * Reads, opens, lists and removes entries relative to open folder handles, so that a walk does not
 * depend on long paths staying valid. An entry is first described by metaAt; openFolderAt then
 * opens it and compares the handle with that description, which catches a folder swapped in
 * between. removeTreeAt combines these steps into a depth-first removal. Failures of the system
 * calls are told apart through errno, so clean-up calls must not disturb it.
 */
#include "Sorvanta/Platform/FolderSteps.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace Sorvanta::Platform::Steps {

void Fd::reset()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Marks the descriptor as given up, so a second reset or the destructor cannot close a number
    // the system has since reused.
    m_fd = -1;
}

bool metaAt(int dir, const char* name, Meta& out)
{
    struct statx stx;
    // With an empty name, AT_EMPTY_PATH makes statx describe `dir` itself; without the flag the
    // call would fail.
    const int flags = AT_SYMLINK_NOFOLLOW | (*name ? 0 : AT_EMPTY_PATH);
    if (::statx(dir, name, flags, STATX_BASIC_STATS | STATX_MNT_ID, &stx) != 0)
        return false;
    out.mode = stx.stx_mode;
    out.uid = stx.stx_uid;
    out.gid = stx.stx_gid;
    out.size = off_t(stx.stx_size);
    out.atime = {time_t(stx.stx_atime.tv_sec), long(stx.stx_atime.tv_nsec)};
    out.mtime = {time_t(stx.stx_mtime.tv_sec), long(stx.stx_mtime.tv_nsec)};
    out.dev = makedev(stx.stx_dev_major, stx.stx_dev_minor);
    out.ino = ino_t(stx.stx_ino);
    out.hasMount = stx.stx_mask & STATX_MNT_ID;
    out.mount = out.hasMount ? stx.stx_mnt_id : 0;
    // An attribute bit counts only when the filesystem reports that it supports it and that it is
    // set.
    out.pinned = stx.stx_attributes_mask & stx.stx_attributes & (STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND);
    return true;
}

bool sameObject(const Meta& a, const Meta& b)
{
    return a.dev == b.dev && a.ino == b.ino;
}

bool sameFilesystem(const Meta& a, const Meta& b)
{
    // When either mount id is unknown, the device alone decides.
    return a.dev == b.dev && (!a.hasMount || !b.hasMount || a.mount == b.mount);
}

bool unchanged(const Meta& before, const Meta& now)
{
    // Permission bits, owner and access time are not compared, so a chmod still passes as
    // unchanged.
    return sameObject(before, now) && (before.mode & S_IFMT) == (now.mode & S_IFMT) && before.size == now.size
        && before.mtime.tv_sec == now.mtime.tv_sec && before.mtime.tv_nsec == now.mtime.tv_nsec;
}

std::optional<QList<QByteArray>> listFolder(int folder)
{
    // closedir closes the descriptor it was given, so the listing gets one of its own and the
    // caller's stays open. Opening "." afresh, unlike dup, also gives it a separate read position,
    // starting at the first entry.
    const int copy = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (copy < 0)
        return std::nullopt;
    DIR* listing = ::fdopendir(copy);
    if (!listing) {
        const KeepErrno keep;
        ::close(copy);
        return std::nullopt;
    }
    QList<QByteArray> names;
    for (;;) {
        // readdir returns null both at the end and on an error; only errno, cleared beforehand,
        // tells them apart.
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (!entry)
            break;
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    const int error = errno;
    ::closedir(listing);
    if (error != 0) {
        errno = error;
        return std::nullopt; // the end of a listing that failed is not the end of the folder
    }
    return names;
}

Fd openFolderAt(int dir, const char* name, const Meta& expected)
{
    Fd folder(::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    Meta found;
    if (!folder.valid() || !metaAt(folder.get(), "", found))
        return {};
    if (!sameObject(found, expected)) {
        errno = ESTALE; // replaced since it was looked at
        return {};
    }
    return folder;
}

Fd openParent(int folder, const Meta& expected)
{
    // ".." leads to wherever the folder lies now; if it was moved, the parent differs from
    // `expected` and the result is invalid.
    return openFolderAt(folder, "..", expected);
}

bool openParentOf(const QString& path, Fd& folder, QByteArray& name)
{
    const QByteArray bytes = QFile::encodeName(path);
    const qsizetype slash = bytes.lastIndexOf('/');
    if (slash < 0)
        return false;
    // "/a/b" opens "/a" and leaves the name "b"; "/a" opens "/" and leaves "a".
    folder = Fd(::open(slash == 0 ? "/" : bytes.left(slash).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    name = bytes.mid(slash + 1);
    return folder.valid();
}

bool removeFromOwnCopy(int folder, const char* name, int flags)
{
    if (::unlinkat(folder, name, flags) == 0)
        return true;
    struct stat st;
    // A retry makes sense only after a permission error in a folder whose owner lacks write or
    // search permission; with both present, something else refuses the removal.
    if ((errno != EACCES && errno != EPERM) || ::fstat(folder, &st) != 0
        || (st.st_mode & (S_IWUSR | S_IXUSR)) == (S_IWUSR | S_IXUSR)) {
        return false;
    }
    const mode_t mode = st.st_mode & 07777;
    // A folder of mode 0555 is 0755 for the one removal, then 0555 again.
    if (::fchmod(folder, mode | S_IWUSR | S_IXUSR) != 0)
        return false;
    const bool removed = ::unlinkat(folder, name, flags) == 0;
    const KeepErrno keep;
    ::fchmod(folder, mode);
    return removed;
}

bool removeTreeAt(int dir, const char* name)
{
    Meta top;
    // An entry that is already gone counts as removed.
    if (!metaAt(dir, name, top))
        return errno == ENOENT;
    if (!S_ISDIR(top.mode))
        return ::unlinkat(dir, name, 0) == 0 || errno == ENOENT;

    struct Frame {
        QByteArray name;
        Meta meta;
        QList<QByteArray> children;
        qsizetype next = 0;
    };
    // Only the innermost folder, `current`, is open, and it always belongs to the last frame; the
    // outer frames keep just their names and remaining children.
    std::vector<Frame> frames;
    Fd current = openFolderAt(dir, name, top);
    std::optional<QList<QByteArray>> names = current.valid() ? listFolder(current.get()) : std::nullopt;
    if (!names)
        return false;
    frames.push_back({QByteArray(name), top, std::move(*names)});
    bool ok = true;
    while (!frames.empty()) {
        Frame& frame = frames.back();
        if (frame.next < frame.children.size()) {
            const QByteArray child = frame.children[frame.next++];
            Meta meta;
            if (!metaAt(current.get(), child.constData(), meta)) {
                ok = ok && errno == ENOENT;
                continue;
            }
            if (!S_ISDIR(meta.mode)) {
                // The removal comes before `ok` in the condition, so an earlier failure does not
                // stop the remaining entries from being tried.
                ok = (removeFromOwnCopy(current.get(), child.constData(), 0) || errno == ENOENT) && ok;
                continue;
            }
            if (!sameFilesystem(meta, top)) {
                ok = false; // a mounted filesystem is not ours to empty
                continue;
            }
            Fd inner = openFolderAt(current.get(), child.constData(), meta);
            names = inner.valid() ? listFolder(inner.get()) : std::nullopt;
            if (!names) {
                ok = false;
                continue;
            }
            // Adding a frame may move the others in memory, so `frame` must not be used after
            // this.
            frames.push_back({child, meta, std::move(*names)});
            current = std::move(inner);
            continue;
        }
        // Copied because the name is still needed after its frame is gone.
        const QByteArray done = frame.name;
        frames.pop_back();
        if (frames.empty())
            return ::unlinkat(dir, done.constData(), AT_REMOVEDIR) == 0 && ok;
        // The climb has to come before the removal, since the parent is found through the ".." of
        // the folder just emptied.
        current = openParent(current.get(), frames.back().meta);
        if (!current.valid())
            return false; // moved away meanwhile: what is left of it stays
        ok = removeFromOwnCopy(current.get(), done.constData(), AT_REMOVEDIR) && ok;
    }
    return ok;
}

} // namespace Sorvanta::Platform::Steps
