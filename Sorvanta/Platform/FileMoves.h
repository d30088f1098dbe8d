#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace Sorvanta::Platform {

// True when anything is at the path, a dangling symlink included: a name is only free when a
// rename into it cannot meet an existing entry.
bool itemExists(const QString& path);

// True for a real folder; a symlink to a folder is not one.
bool isFolder(const QString& path);

// The item's allocated size (blocks × 512) for a file or symlink; absent when it cannot be read
// and for folders, whose own block count says nothing about their content.
std::optional<qint64> allocatedSize(const QString& path);

// The path with every symlink resolved; empty when it does not exist.
QString realPath(const QString& path);

// True when both name the same folder on disk (same device and inode).
bool sameFolder(const QString& a, const QString& b);

// True when both paths name one location: equal as written, or equal names in folders that
// resolve to the same place.
bool sameLocation(const QString& a, const QString& b);

// Creates the folder and any missing parents with `mode` less the umask (only the ones created).
bool makeFolders(const QString& path, unsigned mode);

// Gives the destination to try first, and a later one each time the previous turned out taken.
// Every candidate must lie in the same folder.
using NextDestination = std::function<QString()>;

// Moves the item (file, symlink or whole folder) to the first candidate that is still free when
// the move happens: an existing entry is never replaced, a name taken meanwhile is passed over.
// Across filesystems the item is copied to a hidden temporary name beside the destination,
// renamed into place and only then removed at its source; a failure leaves the source whole and
// nothing under the destination name. Returns where it landed.
std::optional<QString> moveItem(const QString& from, const NextDestination& next);

// Copies the item (a folder with all its content) the same careful way: written under a
// temporary name, then renamed to the first free candidate. Returns where the copy landed.
std::optional<QString> copyItem(const QString& from, const NextDestination& next);

} // namespace Sorvanta::Platform
