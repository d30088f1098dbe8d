#pragma once

#include "Sorvanta/Core/FileUrl.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace Sorvanta {

// One logged file operation, so that it can be listed and put back.
struct ActivityEntry {
    enum class Kind { trash, move, copy, rename };

    // One handled file.
    struct Move {
        FileUrl original;
        // Where the operation put it: inside the Trash, in the target folder, or under its new name.
        FileUrl inTrash;
        qint64 size = 0;

        friend bool operator==(const Move&, const Move&) = default;
        friend size_t qHash(const Move& move, size_t seed = 0)
        {
            return qHashMulti(seed, move.original, move.inTrash, move.size);
        }
    };

    QUuid id;
    QDateTime date;
    QString title;
    QString source;
    QList<Move> moves;
    bool restored = false;
    std::optional<Kind> kind; // absent on trash entries

    // The file name of each move's original, in move order.
    QStringList names() const;

    static QString kindName(Kind kind);
    static std::optional<Kind> kindNamed(const QString& name);

    friend bool operator==(const ActivityEntry&, const ActivityEntry&) = default;
};

size_t qHash(const ActivityEntry& entry, size_t seed = 0);

// Owns the location of activity.json and writes the whole list there; the store keeps the only
// copy of the entries in memory.
class ActivityStore {
public:
    // At most this many entries, the newest, are written; the list in memory keeps them all.
    static constexpr qsizetype savedLimit = 500;

    // activity.json in the app's own folder (created 0700 when missing). Reads nothing.
    ActivityStore();
    explicit ActivityStore(FileUrl file);
    ActivityStore(const ActivityStore&) = delete;
    ActivityStore& operator=(const ActivityStore&) = delete;

    const FileUrl& file() const { return m_file; }

    // The saved list, newest first. Empty when the file is missing, unreadable, not a regular file
    // of the user's own of a sane size (readStateFile), or does not decode in full. Whatever is
    // there but does not read is moved aside (to
    // "activity.json.damaged-<UTC time>") before the next save writes over its name, so the
    // entries it may still hold are never lost.
    QList<ActivityEntry> load();

    // Writes the list (its first savedLimit entries) atomically, 0600. Failures are dropped: the
    // next save writes the whole list again.
    void save(const QList<ActivityEntry>& entries);

private:
    FileUrl m_file;
    bool m_setAsideBeforeSave = false;
};

} // namespace Sorvanta
