// The installed applications, most recently used first.
#include "Sorvanta/Core/AppStore.h"

#include "Sorvanta/Core/CatalogIndex.h"
#include "Sorvanta/Platform/DesktopEntries.h"
#include "Sorvanta/Platform/RecentlyUsed.h"
#include "Sorvanta/Platform/ThreadPriority.h"

#include <QPointer>

#include <algorithm>

namespace Sorvanta {

namespace {

// Builds the application list on a worker thread and hands it back to the store. loadApps starts a
// job on the utility pool, and that job calls listApps, which joins the installed desktop entries
// with the recently used records and sorts the result. The finished list returns through a queued
// call, so m_apps is assigned on the store's own thread and the worker never touches it.
OptionalDate newer(const OptionalDate& a, const OptionalDate& b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    return std::max(*a, *b);
}

QList<AppInfo> listApps()
{
    const Platform::RecentlyUsed recent = Platform::RecentlyUsed::read();
    QList<AppInfo> apps;
    for (const Platform::DesktopEntry& entry : Platform::installedApplications()) {
        if (!entry.shownInMenus)
            continue;
        // The list names applications by their name or by the program they run.
        const OptionalDate used = newer(recent.applicationLastUsed(entry.name),
                                        entry.program().isEmpty() ? std::nullopt
                                                                  : recent.programLastUsed(entry.program()));
        // The date stays empty when neither the name nor the program has a recorded use.
        apps.append(AppInfo{entry.file, used, entry.localizedName});
    }
    auto key = [](const AppInfo& app) {
        // An application without a date gets the smallest key and sorts last; stable sorting
        // leaves equal keys in the order they were listed.
        return app.lastUsed ? app.lastUsed->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    };
    std::stable_sort(apps.begin(), apps.end(), [&](const AppInfo& a, const AppInfo& b) { return key(a) > key(b); });
    return apps;
}

} // namespace

void AppStore::loadApps()
{
    QPointer<AppStore> self(this);
    m_utilityPool.start([self] {
        Platform::lowerCurrentThreadPriority();
        QList<AppInfo> apps = listApps();
        // No generation: when two listings overlap, the one that finishes last wins.
        QMetaObject::invokeMethod(self, [self, apps = std::move(apps)]() mutable {
            if (self)
                self->assign(self->m_apps, std::move(apps), &AppStore::appsChanged);
        }, Qt::QueuedConnection);
    });
}

} // namespace Sorvanta
