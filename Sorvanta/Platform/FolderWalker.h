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
    QString path;          // absolute: the walked folder's path, "/" and the entry names below it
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
    // walk into it.
    virtual bool enter(const WalkedFolder& folder) = 0;
    virtual void file(const WalkedFile& file) = 0;
};

// Walks `folder` depth first in one pass, the entries of each folder in name order (byte order of
// the UTF-8 names). Only regular files are reported; symlinks, FIFOs, sockets and devices are not,
// and a symlinked folder is never entered. Hidden entries (a leading ".") are neither reported nor
// entered, nor is an entry whose name is not valid UTF-8. A subfolder that cannot be opened is
// passed over. `folder` itself may be a symlink to a folder. False when `folder` cannot be opened.
bool walkFolder(const FileUrl& folder, FolderVisitor& visitor);

// The regular files directly inside `folder`, in name order, hidden ones left out; empty when it
// cannot be listed.
QList<WalkedFile> topLevelFiles(const FileUrl& folder);

// The identity of the folder at `url`, a symlink followed; none when it is no folder.
std::optional<FileIdentity> folderIdentity(const FileUrl& url);

} // namespace Sorvanta::Platform
