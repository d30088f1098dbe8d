/*
 * Keeps, for each logged operation, the set of original and placed address pairs, in memory and as
 * a JSON file. Loading replaces the memory copy with the file's content; recording and forgetting
 * change the memory copy first and then rewrite the whole file from it. Lookups read memory alone,
 * so they find nothing from an earlier run until the file has been loaded.
 */
#include "Sorvanta/Core/PlacedFiles.h"

#include "Sorvanta/Platform/AppData.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Sorvanta {

namespace {

QString idText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

} // namespace

PlacedFiles::PlacedFiles()
    : m_file(FileUrl::fromPath(QDir(Platform::appDataFolder()).filePath(QStringLiteral("placed-files.json"))))
{
}

// {"<entry id>": [["<original>", "<placed>"], …], …}, the URLs as the log writes them.
void PlacedFiles::load()
{
    // Cleared before any check, so each early return below leaves an empty record.
    m_entries.clear();
    // The pairs of the log's entries not yet put back, two addresses a file: smaller than the log,
    // whose bound it shares.
    constexpr qint64 largestFile = qint64(256) << 20;
    const std::optional<QByteArray> bytes = Platform::readStateFile(m_file.path(), largestFile);
    if (!bytes)
        return;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes);
    if (!document.isObject())
        return;
    // Filled apart from the member and moved in at the end: one malformed entry discards the whole
    // file instead of leaving half of it in force.
    QHash<QUuid, QSet<Pair>> entries;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QUuid id = QUuid::fromString(it.key());
        if (id.isNull() || !it.value().isArray())
            return;
        QSet<Pair>& pairs = entries[id];
        for (const QJsonValue& item : it.value().toArray()) {
            const QJsonArray pair = item.toArray();
            // A value that is not an array reads as an empty one, so this size test refuses it
            // too.
            if (pair.size() != 2)
                return;
            const std::optional<FileUrl> original = localFileFromUrl(pair.at(0).toString());
            const std::optional<FileUrl> placed = localFileFromUrl(pair.at(1).toString());
            if (!original || !placed)
                return;
            pairs.insert({*original, *placed});
        }
    }
    m_entries = std::move(entries);
}

void PlacedFiles::record(const ActivityEntry& entry, const QList<ActivityEntry>& log)
{
    QSet<QUuid> kept;
    for (const ActivityEntry& logged : log)
        if (!logged.restored)
            kept.insert(logged.id);
    // Pruning comes before the new pairs are added: the entry is not in the log yet, so it would
    // be erased here. With X restored and Y not, recording Z drops X and keeps Y and Z.
    for (auto it = m_entries.begin(); it != m_entries.end();)
        it = kept.contains(it.key()) ? std::next(it) : m_entries.erase(it);
    QSet<Pair>& pairs = m_entries[entry.id];
    for (const ActivityEntry::Move& move : entry.moves)
        pairs.insert({move.original, move.inTrash});
    save();
}

void PlacedFiles::forget(const QUuid& entry)
{
    // The file is rewritten only when there was something to remove.
    if (m_entries.remove(entry))
        save();
}

QList<ActivityEntry::Move> PlacedFiles::placedBy(const ActivityEntry& entry) const
{
    QList<ActivityEntry::Move> out;
    const auto it = m_entries.constFind(entry.id);
    if (it == m_entries.constEnd())
        return out;
    // Both addresses must match a recorded pair, so a move whose original was changed in the log
    // is left out. The entry's own order is kept.
    for (const ActivityEntry::Move& move : entry.moves)
        if (it->contains({move.original, move.inTrash}))
            out.append(move);
    return out;
}

void PlacedFiles::save() const
{
    QJsonObject object;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        QJsonArray pairs;
        for (const Pair& pair : *it)
            pairs.append(QJsonArray{pair.first.toEncodedString(), pair.second.toEncodedString()});
        object.insert(idText(it.key()), pairs);
    }
    // Failures are dropped: an entry whose record did not reach the disk can be put back only
    // until the app ends.
    Platform::writeFileAtomically(m_file.path(), QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace Sorvanta
