#pragma once

#include "Sorvanta/Core/ActivityLog.h"
#include "Sorvanta/Core/Cancellation.h"
#include "Sorvanta/Core/FileUrl.h"

#include <QList>
#include <QString>

#include <optional>

// Stateless, synchronous file primitives: free names, and moving or copying into a folder. None
// of them ever replaces an existing file or folder.
namespace Sorvanta::FileOps {

// The first location in `folder` for `name` at which nothing exists: the name itself, then
// "base (2).ext", "base (3).ext"… (only the last extension follows the number; "Notes (2)" for a
// name without one). Nothing is reserved: only the moment of each test counts.
FileUrl freeURL(const FileUrl& folder, const QString& name);

// Moves the item at `from` into `folder` under `name`, or under the next free number when that
// is taken, also when it is taken between the test and the move. Works across filesystems (see
// Platform::moveItem). Returns where the item landed; nothing when it could not be moved.
std::optional<FileUrl> moveToFreeName(const FileUrl& from, const FileUrl& folder, const QString& name);

// Moves (copy false) or copies (copy true) each item, file or whole folder, into `folder` under a
// free name, one by one in list order. An item already in that folder, one that no longer
// exists, a folder asked to go into itself or one of its own subfolders, and an item that cannot
// be moved or copied are skipped without a record. `size` of a record is the source's allocated
// size read just before (0 for a folder or when unreadable). A cancel stops at the next file:
// the copy in progress is abandoned and the records of the items already handled are returned.
// Blocking: run it off the GUI thread.
QList<ActivityEntry::Move> transfer(const QList<FileUrl>& urls, const FileUrl& folder, bool copy,
                                    const CancelToken& cancel = {});

} // namespace Sorvanta::FileOps
