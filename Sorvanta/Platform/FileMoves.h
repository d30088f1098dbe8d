#pragma once

#include "Sorvanta/Platform/TreeCopy.h"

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

// Moves the item (file, symlink or whole folder) to the first candidate that is still free when
// the move happens: an existing entry is never replaced, a name taken meanwhile is passed over.
// Across filesystems it moves whole or not at all: an item this user could not remove in full
// is not copied (see mayRemoveWhole); otherwise it is copied (see copyToFreeName), placed, and
// only then removed at its source, entry by entry and only while the source is unchanged since
// it was copied, or put back together when any of it cannot go (see removeCopiedSource); a
// folder holding a mount point is not moved. A failure or a stop leaves the source whole and
// nothing under the destination name. Returns where it landed.
std::optional<QString> moveItem(const QString& from, const NextDestination& next, const StopRequested& stop = {});

// Copies the item (a folder with all its content) the same careful way, to the first free
// candidate. Returns where the copy landed.
std::optional<QString> copyItem(const QString& from, const NextDestination& next, const StopRequested& stop = {});

} // namespace Sorvanta::Platform
