// The second half of a move across filesystems: the source gives up what the copy carried, and
// only that.
#include "Sorvanta/Platform/FolderSteps.h"

#include <QFile>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

namespace Sorvanta::Platform {

namespace {

using Steps::Fd;
using Steps::Meta;
using Entry = CopiedTree::Entries::Entry;

enum class Side { source, copy };

Meta expected(const Entry& entry, Side side)
{
    if (side == Side::source)
        return entry.source;
    Meta meta;
    meta.dev = entry.copyDevice;
    meta.ino = entry.copyInode;
    return meta;
}

// Visits every entry of one side in walk order, each with the open folder that holds it: `leaf`
// for a file, symlink or FIFO, `leave` for a folder once its content was visited. A folder that
// cannot be entered as the object the copy met is not visited at all (`unreachable` gets its
// entries). One folder is open at a time; the walk climbs back through "..".
template <typename Leaf, typename Leave, typename Unreachable>
void walk(int topParent, const QByteArray& topName, std::vector<Entry>& list, Side side, Leaf leaf, Leave leave,
          Unreachable unreachable)
{
    const auto nameAt = [&](size_t i) { return i == 0 ? topName : list[i].name; };
    std::vector<size_t> open; // the folders entered, outermost first
    Fd current;
    const auto folderFd = [&] { return open.empty() ? topParent : current.get(); };
    const auto climb = [&] {
        const size_t done = open.back();
        open.pop_back();
        current = open.empty() ? Fd() : Steps::openParent(current.get(), expected(list[open.back()], side));
        if (!open.empty() && !current.valid()) {
            unreachable(list[done]);
            return false;
        }
        leave(folderFd(), nameAt(done), list[done]);
        return true;
    };
    for (size_t i = 0; i < list.size();) {
        while (!open.empty() && qsizetype(i) >= list[open.back()].end) {
            if (!climb()) {
                // Moved away meanwhile: what is still to visit stays as it is.
                for (size_t j = i; j < list.size(); ++j)
                    unreachable(list[j]);
                for (const size_t folder : open)
                    unreachable(list[folder]);
                return;
            }
        }
        Entry& entry = list[i];
        if (!S_ISDIR(entry.source.mode)) {
            leaf(folderFd(), nameAt(i), entry);
            ++i;
            continue;
        }
        Fd inner = Steps::openFolderAt(folderFd(), nameAt(i).constData(), expected(entry, side));
        if (!inner.valid()) {
            for (size_t j = i; j < size_t(entry.end); ++j)
                unreachable(list[j]);
            i = size_t(entry.end);
            continue;
        }
        open.push_back(i);
        current = std::move(inner);
        ++i;
    }
    while (!open.empty()) {
        if (!climb()) {
            for (const size_t folder : open)
                unreachable(list[folder]);
            return;
        }
    }
}

// The parent folder of a path, open, and the path's last component.
bool openParentOf(const QString& path, Fd& folder, QByteArray& name)
{
    const QByteArray bytes = QFile::encodeName(path);
    const qsizetype slash = bytes.lastIndexOf('/');
    if (slash < 0)
        return false;
    folder = Fd(::open(slash == 0 ? "/" : bytes.left(slash).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    name = bytes.mid(slash + 1);
    return folder.valid();
}

} // namespace

bool removeCopiedSource(const QString& from, const QString& landed, CopiedTree& copied)
{
    std::vector<Entry>& list = copied.entries->list;
    if (list.empty())
        return false;
    Fd sourceFolder, copyFolder;
    QByteArray sourceName, copyName;
    if (!openParentOf(from, sourceFolder, sourceName) || !openParentOf(landed, copyFolder, copyName)) {
        for (Entry& entry : list)
            entry.stayed = true;
    } else {
        const auto stays = [](Entry& entry) { entry.stayed = true; };
        walk(sourceFolder.get(), sourceName, list, Side::source,
             [](int folder, const QByteArray& name, Entry& entry) {
                 Meta now;
                 entry.stayed = !Steps::metaAt(folder, name.constData(), now) || !Steps::unchanged(entry.source, now)
                     || ::unlinkat(folder, name.constData(), 0) != 0;
             },
             [](int folder, const QByteArray& name, Entry& entry) {
                 // Only an emptied folder goes: one that holds anything new or changed stays.
                 Meta now;
                 entry.stayed = !Steps::metaAt(folder, name.constData(), now)
                     || !Steps::sameObject(entry.source, now)
                     || ::unlinkat(folder, name.constData(), AT_REMOVEDIR) != 0;
             },
             stays);
    }
    if (std::none_of(list.begin(), list.end(), [](const Entry& entry) { return entry.stayed; }))
        return true;

    // What stayed at the source leaves the copy, so that nothing is in two places afterwards. When
    // anything of it cannot leave, the item has not moved: it is reported as failed.
    bool takenBack = true;
    walk(copyFolder.get(), copyName, list, Side::copy,
         [&](int folder, const QByteArray& name, Entry& entry) {
             Meta now;
             if (entry.stayed && Steps::metaAt(folder, name.constData(), now)
                 && Steps::sameObject(now, expected(entry, Side::copy)) && !Steps::removeFromOwnCopy(folder, name.constData(), 0))
                 takenBack = false;
         },
         [&](int folder, const QByteArray& name, Entry& entry) {
             // Kept while it holds what moved.
             if (entry.stayed && !Steps::removeFromOwnCopy(folder, name.constData(), AT_REMOVEDIR) && errno != ENOTEMPTY
                 && errno != EEXIST && errno != ENOENT)
                 takenBack = false;
         },
         [&](Entry& entry) {
             if (entry.stayed)
                 takenBack = false;
         });
    if (!takenBack)
        return false;
    Meta top;
    return Steps::metaAt(copyFolder.get(), copyName.constData(), top)
        && Steps::sameObject(top, expected(list.front(), Side::copy));
}

} // namespace Sorvanta::Platform
