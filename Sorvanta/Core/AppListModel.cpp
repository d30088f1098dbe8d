#include "Sorvanta/Core/AppListModel.h"

#include "Sorvanta/Design/Fmt.h"
#include "Sorvanta/Platform/Clock.h"

namespace Sorvanta {

AppListModel::AppListModel(QObject* parent) : StoreListModel(parent) {}

void AppListModel::setApps(const QList<AppInfo>& apps)
{
    resetWith([&] { m_apps = apps; });
}

bool AppListModel::isStale(const AppInfo& app, const QDateTime& now)
{
    return app.lastUsed && app.lastUsed->secsTo(now) > staleSeconds;
}

int AppListModel::staleCount() const
{
    const QDateTime now = Platform::Clock::now();
    return int(std::count_if(m_apps.begin(), m_apps.end(),
                             [&](const AppInfo& app) { return isStale(app, now); }));
}

int AppListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_apps.size());
}

QVariant AppListModel::data(const QModelIndex& index, int role) const
{
    if (!isRow(index))
        return {};
    const AppInfo& app = m_apps[index.row()];
    switch (role) {
    case url:
        return app.url.toQUrl();
    case path:
        return app.url.path();
    case name:
        return app.url.baseName();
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
