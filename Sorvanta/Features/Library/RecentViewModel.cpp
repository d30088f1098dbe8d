/*
 * Splits the store's recent files by day and offers the result twice: as one list model per group
 * and as the rows of a single list. A change of the recent files, the store or the time zone runs
 * `rebuild`, which refills the groups and then the rows. A new column count only lays the rows out
 * again from the groups already held.
 */
#include "Sorvanta/Features/Library/RecentViewModel.h"

#include "Sorvanta/Features/Library/LibraryTexts.h"
#include "Sorvanta/Features/Library/RecentGroups.h"
#include "Sorvanta/Platform/Clock.h"

#include <algorithm>

namespace Sorvanta::Library {

RecentViewModel::RecentViewModel(QObject* parent) : QObject(parent)
{
    const QString titles[] = {QStringLiteral("Today"), QStringLiteral("Yesterday"), QStringLiteral("Earlier this week")};
    for (size_t i = 0; i < m_groups.size(); ++i) {
        m_groups[i].title = titles[i];
        // The models are made once, as children of this object, and refilled later, so the
        // pointers handed out by `groups` stay the same across rebuilds.
        m_groups[i].files = new LibraryFileModel(this);
    }
}

void RecentViewModel::follow(AppStore& store)
{
    connect(&store, &AppStore::recentChanged, this, &RecentViewModel::rebuild);
}

void RecentViewModel::storeSwitched()
{
    rebuild();
}

void RecentViewModel::setTimeZone(const QTimeZone& zone)
{
    m_zone = zone;
    rebuild();
}

QString RecentViewModel::subtitle() const
{
    return Texts::recentSubtitle(m_store ? m_store->recent().size() : 0);
}

bool RecentViewModel::empty() const
{
    return !m_store || m_store->recent().isEmpty();
}

QVariantList RecentViewModel::groups() const
{
    QVariantList shown;
    for (const Group& group : m_groups) {
        if (group.count == 0)
            continue;
        shown.append(QVariantMap{
            {QStringLiteral("title"), group.title},
            {QStringLiteral("countText"), Texts::groupCount(group.count)},
            {QStringLiteral("files"), QVariant::fromValue<QObject*>(group.files)},
        });
    }
    return shown;
}

void RecentViewModel::rebuild()
{
    const QList<FileItem> recent = m_store ? m_store->recent() : QList<FileItem>();
    const RecentGroups split = RecentGroups::of(recent, Platform::Clock::now(), m_zone);
    // This order has to match the titles set in the constructor, since both are paired with the
    // groups by index.
    const QList<FileItem>* lists[] = {&split.today, &split.yesterday, &split.earlier};
    for (size_t i = 0; i < m_groups.size(); ++i) {
        // The count is taken before the cut: 75 files today give "75 files" above 60 tiles.
        m_groups[i].count = lists[i]->size();
        m_groups[i].files->setFiles(lists[i]->mid(0, cap));
    }
    // The rows are refreshed before `changed` goes out, so a listener that reads them finds the
    // new grouping.
    updateRows();
    emit changed();
}

void RecentViewModel::setColumns(int columns)
{
    columns = std::max(1, columns);
    // Compared after clamping, so a width of 0 is the same as 1 and causes no second layout.
    if (columns == m_columns)
        return;
    m_columns = columns;
    updateRows();
    emit columnsChanged();
}

void RecentViewModel::updateRows()
{
    QList<RecentRows::Group> shown;
    // Empty groups are passed along too; `setGroups` leaves them out.
    for (const Group& group : m_groups)
        shown.append({group.title, Texts::groupCount(group.count), group.files->files()});
    m_rows.setGroups(shown, m_columns);
}

} // namespace Sorvanta::Library
