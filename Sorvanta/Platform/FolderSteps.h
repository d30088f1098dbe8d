#pragma once

// The steps the tree copy and removal are built from, private to the platform layer. A walk
// holds one open folder per side at a time and climbs back through "..", checking each folder it
// reaches by device and inode, so that depth is bounded by memory and not by the open-file limit.
#include "Sorvanta/Platform/TreeCopy.h"

#include <QByteArray>
#include <QList>

#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace Sorvanta::Platform::Steps {

// Closes the descriptor on every path out.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(Fd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Fd& operator=(Fd&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    void reset();

private:
    int m_fd = -1;
};

// Keeps errno across clean-up calls that may change it.
class KeepErrno {
public:
    KeepErrno() : m_saved(errno) {}
    ~KeepErrno() { errno = m_saved; }

private:
    int m_saved;
};

// What a walk needs to know of an entry, read without following a symlink.
struct Meta {
    mode_t mode = 0;
    uid_t uid = 0;
    gid_t gid = 0;
    off_t size = 0;
    struct timespec atime {};
    struct timespec mtime {};
    dev_t dev = 0;
    ino_t ino = 0;
    quint64 mount = 0; // the mount's id, where the kernel tells it: bind mounts share a device
    bool hasMount = false;
    bool pinned = false; // immutable or append-only: no one may remove it, nor (a folder) what it holds
};

// The entry `name` in folder `dir`; an empty name reads `dir` itself.
bool metaAt(int dir, const char* name, Meta& out);
bool sameObject(const Meta& a, const Meta& b);
bool sameFilesystem(const Meta& a, const Meta& b);
// The same object with the same size and modification time: nothing was written to it since.
bool unchanged(const Meta& before, const Meta& now);

// Every name in the folder but "." and ".."; absent on any error, a failing read included.
std::optional<QList<QByteArray>> listFolder(int folder);

// Opens the folder `name` in `dir` (never through a symlink) when it is still the object
// `expected` describes; an invalid descriptor otherwise.
Fd openFolderAt(int dir, const char* name, const Meta& expected);
// The folder holding `folder`, when it is the object `expected` describes.
Fd openParent(int folder, const Meta& expected);
// The folder holding the path, open, and the path's last component.
bool openParentOf(const QString& path, Fd& folder, QByteArray& name);

// unlinkat(2) for an entry of a tree the app copied itself, also in a folder to which the copy
// gave its source's read-only mode: the folder gets its owner's write permission for that
// moment, then its mode back. False, with errno, when the entry is still there.
bool removeFromOwnCopy(int folder, const char* name, int flags);

// Removes the entry and everything in it (a copy of the app's own: see removeFromOwnCopy); fails
// on a mount point inside instead of entering it.
bool removeTreeAt(int dir, const char* name);

} // namespace Sorvanta::Platform::Steps

namespace Sorvanta::Platform {

// One entry a copy made, in walk order (a folder before its content).
struct CopiedTree::Entries {
    struct Entry {
        QByteArray name;         // its name at the source (the top's copy has a name of its own)
        Steps::Meta source;      // as it was when the copy read it
        dev_t copyDevice = 0;
        ino_t copyInode = 0;
        qsizetype end = 0;       // one past its last descendant in `list`
        bool stayed = false;     // still at the source after the removal
    };
    std::vector<Entry> list;
};

} // namespace Sorvanta::Platform
