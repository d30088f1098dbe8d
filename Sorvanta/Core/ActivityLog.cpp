#include "Sorvanta/Core/ActivityLog.h"

#include "Sorvanta/Core/ActivityLogFormat.h"
#include "Sorvanta/Platform/AppData.h"
#include "Sorvanta/Platform/Clock.h"
#include "Sorvanta/Platform/FileMoves.h"

#include <QDir>

#include <array>

namespace Sorvanta {

namespace {

// Indexed by the value of Kind, so the order must match the enum. These names are also stored in
// the log: after changing one, older logs that hold it no longer decode.
constexpr std::array<const char*, 4> kindNames = {"trash", "move", "copy", "rename"};

} // namespace

QStringList ActivityEntry::names() const
{
    QStringList out;
    out.reserve(moves.size());
    for (const Move& move : moves)
        out.append(move.original.fileName());
    return out;
}

QString ActivityEntry::kindName(Kind kind)
{
    return QString::fromLatin1(kindNames[static_cast<size_t>(kind)]);
}

std::optional<ActivityEntry::Kind> ActivityEntry::kindNamed(const QString& name)
{
    for (size_t i = 0; i < kindNames.size(); ++i) {
        if (name == QLatin1String(kindNames[i]))
            return static_cast<Kind>(i);
    }
    return std::nullopt;
}

size_t qHash(const ActivityEntry& entry, size_t seed)
{
    // Shifted by one so that an absent kind (0) hashes apart from trash (1).
    const size_t kind = entry.kind ? size_t(*entry.kind) + 1 : 0;
    return qHashMulti(seed, entry.id, entry.date, entry.title, entry.source, entry.moves, entry.restored, kind);
}

ActivityStore::ActivityStore()
    : m_file(FileUrl::fromPath(QDir(Platform::appDataFolder()).filePath(QStringLiteral("activity.json"))))
{
}

ActivityStore::ActivityStore(FileUrl file) : m_file(std::move(file)) {}

QList<ActivityEntry> ActivityStore::load()
{
    m_setAsideBeforeSave = false;
    if (!Platform::itemExists(m_file.path()))
        return {};
    // The log holds at most 500 entries, each naming every file its operation handled in a few
    // hundred bytes: 256 MB is far more files than any person's last 500 operations handle.
    constexpr qint64 largestLog = qint64(256) << 20;
    if (const std::optional<QByteArray> bytes = Platform::readStateFile(m_file.path(), largestLog)) {
        if (std::optional<QList<ActivityEntry>> entries = ActivityLogFormat::decode(*bytes))
            return std::move(*entries);
    }
    m_setAsideBeforeSave = true;
    return {};
}

void ActivityStore::save(const QList<ActivityEntry>& entries)
{
    if (m_setAsideBeforeSave) {
        // A log that did not read may still hold the only record of where trashed files came from.
        const QString stamp = Platform::Clock::now().toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
        const QString aside = m_file.path() + QStringLiteral(".damaged-") + stamp;
        int n = 1;
        // Yields a new name at each call, for when the one before is taken: "…Z" first, then
        // "…Z-2", "…Z-3".
        const auto next = [&] { return n++ == 1 ? aside : aside + QLatin1Char('-') + QString::number(n - 1); };
        // A file that has since vanished needs no move. When the move fails the flag stays set, so
        // the next save tries again.
        if (Platform::itemExists(m_file.path()) && !Platform::moveItem(m_file.path(), next))
            return; // rather no save than one over entries that were never read
        m_setAsideBeforeSave = false;
    }
    // The list is newest first, so of 501 entries the oldest is left out.
    const QList<ActivityEntry> saved = entries.size() > savedLimit ? entries.first(savedLimit) : entries;
    Platform::writeFileAtomically(m_file.path(), ActivityLogFormat::encode(saved));
}

} // namespace Sorvanta
