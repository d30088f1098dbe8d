#include "Sorvanta/Core/ActivityListModel.h"

#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Design/Fmt.h"
#include "Sorvanta/Platform/Clock.h"

#include <QLocale>

#include <algorithm>
#include <numeric>

namespace Sorvanta {

namespace {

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

} // namespace

ActivityListModel::ActivityListModel(const AppStore& store, QObject* parent)
    : StoreListModel(parent), m_store(store)
{
    connect(&store, &AppStore::activityChanged, this, &ActivityListModel::reload);
    reload();
}

void ActivityListModel::reload()
{
    resetWith([this] {
        m_entries = m_store.activity();
        m_order.resize(size_t(m_entries.size()));
        std::iota(m_order.begin(), m_order.end(), qsizetype(0));
        // Days newest first, then the entries of a day newest first; ties keep log order.
        std::vector<QDate> days;
        days.reserve(m_order.size());
        for (const ActivityEntry& entry : m_entries)
            days.push_back(localDay(entry.date));
        std::stable_sort(m_order.begin(), m_order.end(), [&](qsizetype a, qsizetype b) {
            if (days[size_t(a)] != days[size_t(b)])
                return days[size_t(a)] > days[size_t(b)];
            return m_entries[a].date > m_entries[b].date;
        });
    });
    emit figuresChanged();
}

QString ActivityListModel::freedThisMonthText() const
{
    return Fmt::bytes(m_store.freedThisMonth());
}

int ActivityListModel::filesSwept() const
{
    qsizetype count = 0;
    for (const ActivityEntry& entry : m_entries)
        if (isTrash(entry) && !entry.restored)
            count += entry.moves.size();
    return int(count);
}

QString ActivityListModel::joinNames(const QStringList& names)
{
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
    return QLocale().toString(day, QStringLiteral("dddd, MMM d"));
}

int ActivityListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant ActivityListModel::data(const QModelIndex& index, int role) const
{
    if (!isRow(index))
        return {};
    const qsizetype position = m_order[size_t(index.row())];
    const ActivityEntry& entry = m_entries[position];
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
        return position == 0 && !entry.restored;
    case names:
        return entry.names();
    case namesText:
        return joinNames(entry.names());
    case moveCount:
        return int(entry.moves.size());
    case bytesText: {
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
