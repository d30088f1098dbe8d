/*
 * Turns the store's activity log into list rows sorted by local day. The records stay in log
 * order, and a separate list of positions maps each row to its record, so the log's first entry
 * can be told from the top row. A change signal from the store runs the reload, which works out
 * the new order, swaps records and order together, and then announces the summary figures. Texts,
 * day keys and labels are made at each read from the record behind the row.
 */
#include "Sorvanta/Core/ActivityListModel.h"

#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Design/Fmt.h"
#include "Sorvanta/Platform/Clock.h"

#include <QLocale>

#include <algorithm>
#include <numeric>

namespace Sorvanta {

namespace {

// An entry without a kind counts as trash, so once this returns false the kind is present and may
// be dereferenced.
bool isTrash(const ActivityEntry& entry)
{
    return !entry.kind || *entry.kind == ActivityEntry::Kind::trash;
}

qint64 movedBytes(const ActivityEntry& entry)
{
    qint64 sum = 0;
    for (const ActivityEntry::Move& move : entry.moves)
        sum += move.size;
    return sum;
}

QDate localDay(const QDateTime& date)
{
    return date.toLocalTime().date();
}

// The log's positions by day, newest day first, and within a day newest first; ties keep
// log order.
std::vector<qsizetype> dayOrder(const QList<ActivityEntry>& entries)
{
    // Each local day is worked out once here, because the sort would otherwise convert time zones
    // in every comparison.
    std::vector<QDate> days;
    days.reserve(size_t(entries.size()));
    for (const ActivityEntry& entry : entries)
        days.push_back(localDay(entry.date));
    std::vector<qsizetype> order(size_t(entries.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    // Sorts positions, not entries. Log dates Monday 09:00, Tuesday 08:00, Tuesday 10:00 give the
    // order 2, 1, 0.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        if (days[size_t(a)] != days[size_t(b)])
            return days[size_t(a)] > days[size_t(b)];
        return entries[a].date > entries[b].date;
    });
    return order;
}

} // namespace

ActivityListModel::ActivityListModel(const AppStore& store, QObject* parent)
    : RecordListModel(parent), m_store(store)
{
    connect(&store, &AppStore::activityChanged, this, &ActivityListModel::reload);
    reload();
}

void ActivityListModel::reload()
{
    std::vector<qsizetype> order = dayOrder(m_store.activity());
    // Records and order must change in the same step: data uses a value of m_order as an index
    // into m_records without checking it.
    resetWith([&] {
        m_records = m_store.activity();
        m_order = std::move(order);
    });
    // Comes after the reset because filesSwept counts over m_records, so a listener reading it now
    // gets the new count.
    emit figuresChanged();
}

QString ActivityListModel::freedThisMonthText() const
{
    return Fmt::bytes(m_store.freedThisMonth());
}

int ActivityListModel::filesSwept() const
{
    qsizetype count = 0;
    for (const ActivityEntry& entry : m_records)
        if (isTrash(entry) && !entry.restored)
            count += entry.moves.size();
    return int(count);
}

QString ActivityListModel::joinNames(const QStringList& names)
{
    // mid accepts shorter lists, so no names give an empty text and one name stands alone. Five
    // names give the first two and "and 3 more".
    QString text = names.mid(0, 2).join(QStringLiteral(", "));
    if (names.size() >= 3)
        text += QStringLiteral(" and %1 more").arg(names.size() - 2);
    return text;
}

QString ActivityListModel::labelOfDay(const QDate& day, const QDate& today)
{
    if (day == today)
        return QStringLiteral("Today");
    if (day == today.addDays(-1))
        return QStringLiteral("Yesterday");
    return Fmt::weekdayMonthDay(day);
}

QVariant ActivityListModel::data(const QModelIndex& index, int role) const
{
    if (!isRow(index))
        return {};
    const qsizetype position = m_order[size_t(index.row())];
    const ActivityEntry& entry = m_records[position];
    switch (role) {
    case entryId:
        return entry.id.toString(QUuid::WithoutBraces);
    case title:
        return entry.title;
    case source:
        return entry.source;
    case date:
        return entry.date;
    case kind:
        return ActivityEntry::kindName(entry.kind.value_or(ActivityEntry::Kind::trash));
    case restored:
        return entry.restored;
    case newest:
        // Compares the log position, not the row: the two differ when a later log entry has a
        // newer date.
        return position == 0 && !entry.restored;
    case names:
        return entry.names();
    case namesText:
        return joinNames(entry.names());
    case moveCount:
        return int(entry.moves.size());
    case bytesText: {
        // The order of the two tests matters, since the kind may be absent and isTrash catches
        // that case before the dereference.
        const bool sized = isTrash(entry) || *entry.kind == ActivityEntry::Kind::move;
        return sized ? Fmt::bytes(movedBytes(entry)) : QString();
    }
    case dayKey:
        return localDay(entry.date).toString(Qt::ISODate);
    case dayLabel:
        return labelOfDay(localDay(entry.date), localDay(Platform::Clock::now()));
    case timeText:
        return QLocale().toString(entry.date.toLocalTime().time(), QLocale::ShortFormat);
    default:
        return {};
    }
}

QHash<int, QByteArray> ActivityListModel::roleNames() const
{
    return {
        {entryId, "entryId"}, {title, "title"}, {source, "source"}, {date, "date"},
        {kind, "kind"}, {restored, "restored"}, {newest, "newest"}, {names, "names"},
        {namesText, "namesText"}, {moveCount, "moveCount"}, {bytesText, "bytesText"},
        {dayKey, "dayKey"}, {dayLabel, "dayLabel"}, {timeText, "timeText"},
    };
}

} // namespace Sorvanta
