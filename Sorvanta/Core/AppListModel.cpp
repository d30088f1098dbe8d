/*
 * Serves app records to views by role, working out age and staleness at each read instead of
 * storing them. Rows and the count share the isStale rule.
 */
#include "Sorvanta/Core/AppListModel.h"

#include "Sorvanta/Design/Fmt.h"
#include "Sorvanta/Platform/Clock.h"

namespace Sorvanta {

AppListModel::AppListModel(QObject* parent) : RecordListModel(parent) {}

bool AppListModel::isStale(const AppInfo& app, const QDateTime& now)
{
    // No recorded use means not stale. The limit is 180 days of 86,400 seconds: exactly 15,552,000
    // gives false, one second more gives true.
    return app.lastUsed && app.lastUsed->secsTo(now) > staleSeconds;
}

int AppListModel::staleCount() const
{
    // Read once, so the whole count is measured against one moment.
    const QDateTime now = Platform::Clock::now();
    return int(std::count_if(m_records.begin(), m_records.end(),
                             [&](const AppInfo& app) { return isStale(app, now); }));
}

QVariant AppListModel::data(const QModelIndex& index, int role) const
{
    const AppInfo* found = recordAt(index);
    if (!found)
        return {};
    const AppInfo& app = *found;
    switch (role) {
    case url:
        return app.url.toQUrl();
    case path:
        return app.url.path();
    case name:
        return app.name;
    case dateText:
        return Fmt::ago(app.lastUsed);
    case stale:
        return isStale(app, Platform::Clock::now());
    case months:
        return qlonglong(Fmt::monthsSince(app.lastUsed));
    default:
        return {};
    }
}

QHash<int, QByteArray> AppListModel::roleNames() const
{
    return {
        {url, "url"}, {path, "path"}, {name, "name"},
        {dateText, "dateText"}, {stale, "stale"}, {months, "months"},
    };
}

} // namespace Sorvanta
