#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The low-level steps of moving and copying that never replace anything, shared by the moves
// between folders and the Trash.
namespace Sorvanta::Platform {

// rename(2) that fails with EEXIST instead of replacing an existing entry (renameat2 with
// RENAME_NOREPLACE; on a filesystem without it, a hard link or a placeholder folder takes the
// name first). Returns 0 or -1 with errno set, like rename(2).
int renameNoReplace(const char* from, const char* to);

// The same with each name relative to an open folder (or AT_FDCWD), as renameat2 takes them.
int renameNoReplaceAt(int fromFolder, const char* from, int toFolder, const char* to);

// Gives the destination to try first, and a later one each time the previous turned out taken.
// Every candidate must lie in the same folder; an empty path means there is no other.
using NextDestination = std::function<QString()>;

// Asked between files and between blocks of a large file; true abandons the copy in progress.
using StopRequested = std::function<bool()>;

// Renames the item to the first candidate that is free at that moment. An EXDEV stops the
// search and is reported, with the candidate it met, so that the caller can copy instead.
enum class Placement { placed, crossDevice, failed };
Placement placeByRename(const QString& from, const NextDestination& next, QString& landed);

// What one copy carried over: every entry with the identity (device, inode, size, modification
// time) its source had when it was read, so that a move removes exactly that at the source.
class CopiedTree {
public:
    CopiedTree();
    ~CopiedTree();
    CopiedTree(CopiedTree&&) noexcept;
    CopiedTree& operator=(CopiedTree&&) noexcept;

    struct Entries;
    std::unique_ptr<Entries> entries;
};

struct CopyOptions {
    bool durable = false; // flush every file and keep the owner: the copy is about to replace its source
    StopRequested stop;
};

// Copies the file, symlink, FIFO or whole folder (permissions, times and user extended
// attributes kept) and places it at the first free candidate, `firstDestination` first. A file
// is written unnamed (O_TMPFILE) and linked into place when complete; elsewhere the copy fills a
// hidden temporary name that is recorded in the app's data folder until it is placed, so that
// an interrupted run leaves nothing behind for long (see removeInterruptedCopies). The copy never
// enters another filesystem: a folder holding a mount point fails. Any error, and a stop,
// fails the whole item and leaves nothing of the copy. Returns where the copy landed.
std::optional<QString> copyToFreeName(const QString& from, const QString& firstDestination,
                                      const NextDestination& next, const CopyOptions& options,
                                      CopiedTree* copied = nullptr);

// True when this user may remove the item with everything in it, as a move across filesystems
// must once its copy is placed: the folder holding it and every folder in it that holds anything
// let the user remove entries (write and search permission; in a sticky folder that is not the
// user's, only the user's own entries), nothing in it is immutable or append-only, and no other
// filesystem is mounted inside. Asked before anything is copied; what changes after the answer
// is met by removeCopiedSource.
bool mayRemoveWhole(const QString& path);

// After the copy of `from` was placed at `landed`: removes at the source what the copy carried,
// entry by entry, each only while it is unchanged since it was copied. The item moves whole or
// not at all: at the first entry that cannot go (written, replaced, added to or gone meanwhile,
// or refused), the removal stops, what it took is put back in its place from the copy, and the
// copy is removed. True when the whole source went. (Should putting back fail too, the copy is
// kept whole, so that nothing exists nowhere.)
bool removeCopiedSource(const QString& from, const QString& landed, CopiedTree& copied);

// Removes the file, symlink or folder with everything in it, never following a symlink and
// never entering another filesystem (a mount point inside makes it fail).
bool removeTree(const QString& path);

// Removes the temporaries that a copy interrupted by a crash or a kill left behind, as recorded
// in the app's data folder. Run at start, before any copy of this run begins.
void removeInterruptedCopies();

// Flushes the folder's entries to disk.
void syncFolder(const QString& folder);

// The folder part of an absolute, clean path ("/" for an item at the top) and the last component.
inline QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

inline QString nameOf(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

} // namespace Sorvanta::Platform
