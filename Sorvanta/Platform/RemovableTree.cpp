// Whether this user may remove a whole tree, found out before a move across filesystems copies
// it: a copy whose source then could not leave would be made for nothing.
#include "Sorvanta/Platform/FolderSteps.h"

#include <fcntl.h>
#include <unistd.h>

namespace Sorvanta::Platform {

namespace {

using Steps::Fd;
using Steps::Meta;

// unlink and rmdir take write and search permission on the folder (the kernel's own answer, so
// that ACLs and a read-only mount count), and a folder that is neither immutable nor append-only.
bool mayRemoveEntries(int folder, const Meta& meta)
{
    return !meta.pinned && ::faccessat(folder, ".", W_OK | X_OK, AT_EACCESS) == 0;
}

// An entry that is neither immutable nor append-only; in a sticky folder, one of the user's own
// or in a folder of the user's own (root passes, as the kernel lets it).
bool mayRemoveEntry(const Meta& folder, const Meta& entry)
{
    const uid_t user = ::geteuid();
    return !entry.pinned && (!(folder.mode & S_ISVTX) || user == 0 || folder.uid == user || entry.uid == user);
}

} // namespace

bool mayRemoveWhole(const QString& path)
{
    Fd parent;
    QByteArray name;
    Meta holder, top;
    if (!Steps::openParentOf(path, parent, name) || !Steps::metaAt(parent.get(), "", holder)
        || !Steps::metaAt(parent.get(), name.constData(), top) || !mayRemoveEntries(parent.get(), holder)
        || !mayRemoveEntry(holder, top)) {
        return false;
    }
    if (!S_ISDIR(top.mode))
        return true;

    // One open folder at a time, climbing back through "..", as the copy walks.
    struct Frame {
        Meta meta;
        QList<QByteArray> names;
        qsizetype next = 0;
    };
    std::vector<Frame> frames;
    Fd current;
    const auto enter = [&](int dir, const char* folderName, const Meta& meta) {
        Fd folder = Steps::openFolderAt(dir, folderName, meta);
        std::optional<QList<QByteArray>> names = folder.valid() ? Steps::listFolder(folder.get()) : std::nullopt;
        // An empty folder goes with its parent's permission alone.
        if (!names || (!names->isEmpty() && !mayRemoveEntries(folder.get(), meta)))
            return false;
        frames.push_back({meta, std::move(*names)});
        current = std::move(folder);
        return true;
    };
    if (!enter(parent.get(), name.constData(), top))
        return false;
    while (!frames.empty()) {
        Frame& frame = frames.back();
        if (frame.next < frame.names.size()) {
            const QByteArray child = frame.names[frame.next++];
            Meta meta;
            if (!Steps::metaAt(current.get(), child.constData(), meta)) {
                if (errno == ENOENT)
                    continue; // gone since the listing: nothing to remove
                return false;
            }
            if (!mayRemoveEntry(frame.meta, meta))
                return false;
            // A mounted filesystem inside is never carried along, so the item could not go.
            if (S_ISDIR(meta.mode)
                && (!Steps::sameFilesystem(meta, top) || !enter(current.get(), child.constData(), meta)))
                return false;
            continue;
        }
        frames.pop_back();
        if (frames.empty())
            return true;
        current = Steps::openParent(current.get(), frames.back().meta);
        if (!current.valid())
            return false; // moved away meanwhile
    }
    return true;
}

} // namespace Sorvanta::Platform
