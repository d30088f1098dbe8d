#pragma once

#include <QList>
#include <QString>

#include <optional>

// The freedesktop Trash, the one the file managers and trash-cli show: an item lives in the
// trash's files/ folder and its info/<name>.trashinfo records where it came from and when.
namespace Sorvanta::Platform {

// $XDG_DATA_HOME/Trash (~/.local/share/Trash), looked up at each call.
QString homeTrashFolder();

// Moves the item (file, symlink or folder) into the Trash of its filesystem: the home trash when
// it lies on the same filesystem, else the trash at the top of its own (.Trash/<uid> when the
// administrator made one, else .Trash-<uid>). Nothing is ever copied: when no usable trash lies
// on the item's filesystem it stays where it is and the result is absent. Returns the item's path
// inside the trash's files/ folder.
std::optional<QString> moveToTrash(const QString& path);

// Moves each item as moveToTrash does, in list order, with the info files of all of them made
// durable together before any item moves. One result per path, in the same order.
QList<std::optional<QString>> moveToTrash(const QList<QString>& paths);

// What the Trash knows of an item in one of its files/ folders.
struct TrashedItem {
    QString infoFile;
    // The absolute path the item was trashed from, as its info file says now; absent when the
    // info file is missing or does not name a path.
    std::optional<QString> originalPath;
};

// The trash record of the item at `path` when that path lies in a files/ folder of the home
// trash or of a trash of ours at the top of a filesystem; absent for any other path.
std::optional<TrashedItem> trashedItem(const QString& path);

// Drops the info file once the item has gone back, so that no trash listing shows it any more.
bool forgetTrashedItem(const TrashedItem& item);

} // namespace Sorvanta::Platform
