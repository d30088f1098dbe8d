#pragma once

#include "Sorvanta/Core/FileUrl.h"
#include "Sorvanta/Core/Models.h"

#include <QList>
#include <QString>

namespace Sorvanta::Platform {

// One entry directly inside a listed folder, as the filesystem describes the entry itself (a
// symlink is described, not followed).
struct FolderEntry {
    FileUrl url;
    bool isFolder = false;
    qint64 size = 0;       // allocated bytes (blocks × 512), else the logical size, else 0
    OptionalDate birth;    // birth time, when the filesystem records one
    OptionalDate modified; // content modification time
};

// Every entry directly inside `folder`, of any type, in name order (byte order of the UTF-8
// names); hidden entries (a leading ".") and names that are not valid UTF-8 are left out. Each
// entry costs one statx with everything it needs. An entry whose attributes cannot be read is
// kept as a non-folder of size 0 without dates. Empty when the folder cannot be listed.
// Safe on any thread.
QList<FolderEntry> listFolderEntries(const FileUrl& folder);

} // namespace Sorvanta::Platform
