// The second half of a move across filesystems: the source gives up what the copy carried, and
// only that; when any of it cannot go, what went comes back and the copy goes instead.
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

// Removes at the source, in walk order, what the copy carried while each entry is unchanged
// since it was copied and goes. At the first that does not, the removal stops: that entry and
// every one not reached yet stay as they are.
void removeSource(int topParent, const QByteArray& topName, std::vector<Entry>& list)
{
    bool stopped = false;
    walk(topParent, topName, list, Side::source,
         [&](int folder, const QByteArray& name, Entry& entry) {
             Meta now;
             entry.stayed = stopped || !Steps::metaAt(folder, name.constData(), now)
                 || !Steps::unchanged(entry.source, now) || ::unlinkat(folder, name.constData(), 0) != 0;
             stopped = entry.stayed;
         },
         [&](int folder, const QByteArray& name, Entry& entry) {
             // Only an emptied folder goes: one that holds anything new stays.
             Meta now;
             entry.stayed = stopped || !Steps::metaAt(folder, name.constData(), now)
                 || !Steps::sameObject(entry.source, now) || ::unlinkat(folder, name.constData(), AT_REMOVEDIR) != 0;
             stopped = entry.stayed;
         },
         [&](Entry& entry) {
             entry.stayed = true;
             stopped = true;
         });
}

// Puts back at the source, from the copy, what the removal took before it stopped: each entry
// that went from a folder that stayed comes back under its own name, with all it held (never
// over anything that took the name meanwhile). True when all of it came back.
bool restoreFromCopy(const QString& from, const QString& landed, const std::vector<Entry>& list)
{
    std::vector<QString> relative(list.size());
    std::vector<size_t> folders{0}; // the folders holding the entry at hand, the top first
    bool whole = true;
    for (size_t i = 1; i < list.size(); ++i) {
        while (qsizetype(i) >= list[folders.back()].end)
            folders.pop_back();
        const size_t parent = folders.back();
        relative[i] = (parent == 0 ? QString() : relative[parent] + QLatin1Char('/')) + QFile::decodeName(list[i].name);
        if (S_ISDIR(list[i].source.mode))
            folders.push_back(i);
        if (list[i].stayed || !list[parent].stayed)
            continue;
        const QString place = from + QLatin1Char('/') + relative[i];
        whole = copyToFreeName(landed + QLatin1Char('/') + relative[i], place, [] { return QString(); },
                               {true, {}})
                    .has_value()
            && whole;
    }
    return whole;
}

// Removes the copy: every entry that is still the object the copy made, and each folder that
// this leaves empty (one that holds anything else stays).
void removeCopy(int topParent, const QByteArray& topName, std::vector<Entry>& list)
{
    walk(topParent, topName, list, Side::copy,
         [](int folder, const QByteArray& name, Entry& entry) {
             Meta now;
             if (Steps::metaAt(folder, name.constData(), now) && Steps::sameObject(now, expected(entry, Side::copy)))
                 Steps::removeFromOwnCopy(folder, name.constData(), 0);
         },
         [](int folder, const QByteArray& name, Entry&) {
             Steps::removeFromOwnCopy(folder, name.constData(), AT_REMOVEDIR);
         },
         [](Entry&) {});
}

} // namespace

bool removeCopiedSource(const QString& from, const QString& landed, CopiedTree& copied)
{
    std::vector<Entry>& list = copied.entries->list;
    if (list.empty())
        return false;
    Fd sourceFolder, copyFolder;
    QByteArray sourceName, copyName;
    if (Steps::openParentOf(from, sourceFolder, sourceName)) {
        removeSource(sourceFolder.get(), sourceName, list);
    } else {
        for (Entry& entry : list)
            entry.stayed = true;
    }
    if (std::none_of(list.begin(), list.end(), [](const Entry& entry) { return entry.stayed; }))
        return true;

    // Part of it could not go: the item has not moved, and its source is made whole again.
    if (restoreFromCopy(from, landed, list) && Steps::openParentOf(landed, copyFolder, copyName))
        removeCopy(copyFolder.get(), copyName, list);
    return false;
}

} // namespace Sorvanta::Platform
