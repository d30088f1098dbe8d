// Piles, ticks, the copy to keep, and the totals the sidebar and the screens show.
#include "Sorvanta/Core/AppStore.h"

#include "Sorvanta/Platform/Clock.h"

namespace Sorvanta {

namespace {

// Works out sizes, counts and ticked items from the store's lists on each call, and changes the
// selection, the ticks and the copy to keep. No total is stored here, so a reader sees the lists
// as they are at that moment. The duplicates kind takes its own path: its size comes from
// m_duplicates, and selecting it opens another section. The freed totals come from the activity
// log instead, filtered by a cutoff date.
constexpr qint64 weekSeconds = 604'800;

bool countsAsFreed(const ActivityEntry& entry, const QDateTime& cutoff)
{
    // An entry without a kind counts as a trash entry.
    const bool trashEntry = !entry.kind || *entry.kind == ActivityEntry::Kind::trash;
    // Restored entries are left out because their space is in use again. An entry dated exactly at
    // the cutoff counts.
    return trashEntry && !entry.restored && entry.date >= cutoff;
}

qint64 freedSince(const QList<ActivityEntry>& activity, const QDateTime& cutoff)
{
    qint64 sum = 0;
    for (const ActivityEntry& entry : activity)
        if (countsAsFreed(entry, cutoff))
            for (const ActivityEntry::Move& move : entry.moves)
                sum += move.size;
    return sum;
}

} // namespace

qint64 AppStore::bytes(PileKind kind) const
{
    if (kind == PileKind::duplicates)
        return duplicatesBytes();
    const auto it = m_piles.find(kind);
    if (it == m_piles.end())
        return 0;
    qint64 sum = 0;
    for (const SweepItem& item : it->second)
        sum += item.file.size();
    return sum;
}

qint64 AppStore::sweepTotal() const
{
    qint64 sum = 0;
    for (PileKind kind : Piles::allCases())
        sum += bytes(kind);
    return sum;
}

qint64 AppStore::duplicatesBytes() const
{
    qint64 sum = 0;
    // One copy stays, so three files of 10 MB count as 20 MB. The first file's size stands for the
    // whole group, and the emptiness check must come before first().
    for (const DuplicateGroup& group : m_duplicates)
        if (!group.files.isEmpty())
            sum += group.files.first().size() * (group.files.size() - 1);
    return sum;
}

qint64 AppStore::duplicateCopies() const
{
    qint64 count = 0;
    for (const DuplicateGroup& group : m_duplicates)
        for (const FileItem& file : group.files)
            if (file.url() != group.keep)
                ++count;
    return count;
}

QList<SweepItem> AppStore::checkedItems() const
{
    QList<SweepItem> out;
    const auto it = m_piles.find(m_selectedPile);
    if (it == m_piles.end())
        return out;
    // Walking the pile rather than the ticks gives the pile's order and leaves out ticked URLs
    // that are not in the selected pile.
    for (const SweepItem& item : it->second)
        if (m_checked.contains(item.file.url()))
            out.append(item);
    return out;
}

void AppStore::select(PileKind kind)
{
    if (kind == PileKind::duplicates) {
        // m_selectedPile and the ticks stay as they were.
        setSection(AppSection::duplicates);
        return;
    }
    setSection(AppSection::sweep);
    assign(m_selectedPile, kind, &AppStore::selectedPileChanged);
    setJustCleared(std::nullopt);
    resetChecks();
}

void AppStore::toggle(const FileUrl& url)
{
    // remove() returns true when the URL was ticked, so one lookup both unticks it and decides
    // whether to insert.
    if (!m_checked.remove(url))
        m_checked.insert(url);
    emit checkedChanged();
}

void AppStore::setKeep(const QString& groupID, const FileUrl& url)
{
    for (DuplicateGroup& group : m_duplicates) {
        if (group.id != groupID)
            continue;
        // Keeping a file that is not in the group would make every copy an extra, and trashing
        // the extras would then trash them all.
        const bool member = std::any_of(group.files.begin(), group.files.end(),
                                        [&](const FileItem& f) { return f.url() == url; });
        if (!member)
            return;
        group.keep = url;
        emit duplicatesChanged();
        return;
    }
}

qint64 AppStore::freedThisWeek() const
{
    // A rolling span of seven times 24 hours, unlike the month below, which starts at local
    // midnight on its first day.
    return freedSince(m_activity, Platform::Clock::now().addSecs(-weekSeconds));
}

qint64 AppStore::freedThisMonth() const
{
    const QDate today = Platform::Clock::now().toLocalTime().date();
    const QDateTime monthStart(QDate(today.year(), today.month(), 1), QTime(0, 0), Qt::LocalTime);
    return freedSince(m_activity, monthStart.isValid() ? monthStart : QDateTime());
}

} // namespace Sorvanta
