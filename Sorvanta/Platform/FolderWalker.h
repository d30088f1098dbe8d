#pragma once

#include "Sorvanta/Core/FileUrl.h"
#include "Sorvanta/Core/Models.h"
#include "Sorvanta/Platform/ContentHasher.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Sorvanta::Platform {

// One regular file met by a walk, with what the filesystem says of it.
struct WalkedFile {
    FileUrl url;           // the folder's path (one text shared by the files of a folder) and the entry name
    qint64 size = 0;       // allocated bytes (blocks × 512), else the logical size
    OptionalDate modified; // content modification time
    OptionalDate birth;    // birth time, when the filesystem records one
    bool topLevel = false; // directly inside the walked folder
};

// A folder met by a walk, opened but not yet walked into.
struct WalkedFolder {
    QString path;
    QString name;
    FileIdentity identity;  // device and inode: the same folder under any path
    QStringList entryNames; // all its entries in name order, hidden ones included
};

// What a walk asks of its caller.
class FolderVisitor {
public:
    virtual ~FolderVisitor() = default;
    // A folder below the walked one (names that are not UTF-8 left out of its entries): true to
    // walk into it. A walk on several threads asks from any of them, several at once and ahead
    // of the files, so the answer must depend on the folder alone.
    virtual bool enter(const WalkedFolder& folder) = 0;
    // Each file, on the thread that called the walk, in walk order.
    virtual void file(const WalkedFile& file) = 0;
    // Looked at on the thread that called the walk whenever the walk comes to a folder, in walk
    // order: once true, no further folder is walked into (the files of those already entered
    // still come).
    virtual bool stopped() const { return false; }
};

// Walks `folder` depth first in one pass, the entries of each folder in name order (byte order of
// the UTF-8 names). Only regular files are reported; symlinks, FIFOs, sockets and devices are not,
// and a symlinked folder is never entered. Hidden entries (a leading ".") are neither reported nor
// entered, nor is an entry whose name is not valid UTF-8. A subfolder that cannot be opened is
// passed over, and so is an entry whose whole path is too long for the system to take (4,096
// bytes or more in UTF-8, with no room left for the terminating zero): nothing could reach it by
// path. `folder` itself may
// be a symlink to a folder. False when `folder` cannot be opened. With `threads` above one,
// folders are read on that many threads; the files reach the visitor exactly as from one.
bool walkFolder(const FileUrl& folder, FolderVisitor& visitor, int threads = 1);

// The regular files directly inside `folder`, in name order, hidden ones left out; empty when it
// cannot be listed.
QList<WalkedFile> topLevelFiles(const FileUrl& folder);

// The identity of the folder at `url`, a symlink followed; none when it is no folder.
std::optional<FileIdentity> folderIdentity(const FileUrl& url);

} // namespace Sorvanta::Platform
