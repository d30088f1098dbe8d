#pragma once

#include "Sorvanta/Core/ActivityLog.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QUuid>

#include <utility>

// What each logged operation placed (in the Trash, in a target folder, under a new name), kept
// apart from the activity log: putting an entry back acts only on a file that the entry's
// operation itself put where the entry says, so that a log edited by hand or by someone else
// cannot make the app move or trash anything else. It names places, not inodes: a file the user
// edited or re-saved there since (an editor's atomic save makes a new inode) is still the one the
// operation placed.
namespace Sorvanta {

class PlacedFiles {
public:
    // placed-files.json in the app's own folder, beside the log. Reads nothing.
    PlacedFiles();

    // The saved record; empty when it is missing, not a regular file of the user's own of a sane
    // size (readStateFile), or does not read in full.
    void load();

    // Adds what `entry` placed and writes the record, before the entry itself is logged. Entries
    // no longer in `log` (the store's whole list), or put back, are forgotten on the way.
    void record(const ActivityEntry& entry, const QList<ActivityEntry>& log);
    // Once the entry is put back, nothing of it is acted on again.
    void forget(const QUuid& entry);

    // The entry's moves whose `inTrash` its operation placed, coming from that `original`.
    QList<ActivityEntry::Move> placedBy(const ActivityEntry& entry) const;

private:
    using Pair = std::pair<FileUrl, FileUrl>; // original, placed
    void save() const;

    FileUrl m_file;
    QHash<QUuid, QSet<Pair>> m_entries;
};

} // namespace Sorvanta
