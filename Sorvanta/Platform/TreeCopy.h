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
// Every candidate must lie in the same folder.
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

// After the copy of `from` was placed at `landed`: removes at the source what the copy carried
// and is unchanged since, and nothing else (a file written or replaced meanwhile stays, and so
// does the folder holding it). What stayed at the source is then taken out of the copy again,
// so that every entry is in exactly one place. True when the copy still holds anything, that is
// when something really moved.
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
