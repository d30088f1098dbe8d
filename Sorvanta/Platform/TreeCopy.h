#pragma once

#include <QString>

#include <optional>

// The low-level steps of moving and copying that never replace anything, shared by the moves
// between folders and the Trash.
namespace Sorvanta::Platform {

// rename(2) that fails with EEXIST instead of replacing an existing entry (renameat2 with
// RENAME_NOREPLACE; on a filesystem without it, a hard link or a placeholder folder takes the
// name first). Returns 0 or -1 with errno set, like rename(2).
int renameNoReplace(const char* from, const char* to);

// Copies the file, symlink, FIFO or whole folder to a fresh hidden name inside `folder`, keeping
// permissions, times and user extended attributes. `durable` flushes every file to disk before
// returning, for a move that removes the source next. Returns the temporary path; on failure
// nothing of the copy is left behind.
std::optional<QString> copyTreeToTemporary(const QString& from, const QString& folder, bool durable);

// Removes the file, symlink or folder with everything in it, never following a symlink.
bool removeTree(const QString& path);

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
