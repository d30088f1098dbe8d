/*
 * Feeds the apps page: the tile model adds an age text and an icon address to the rows of the app
 * list, and the view model refills it when the store changes or its apps do. The icon address
 * leads back to the app icon provider, which is registered with the QML engine before the rows are
 * filled.
 */
#include "Sorvanta/Features/Library/AppsViewModel.h"

#include "Sorvanta/Features/Library/AppIconProvider.h"
#include "Sorvanta/Features/Library/LibraryTexts.h"
#include "Sorvanta/Platform/Clock.h"
#include "Sorvanta/Platform/DesktopApps.h"

#include <QQmlEngine>

namespace Sorvanta::Library {

QVariant AppTileModel::data(const QModelIndex& index, int role) const
{
    if (role != ageText && role != iconSource)
        return AppListModel::data(index, role);
    if (!isRow(index))
        return {};
    const AppInfo& app = records().at(index.row());
    // Encoding the whole path, slashes included, makes it one id that the provider decodes again:
    // "/a b.desktop" becomes "%2Fa%20b.desktop".
    if (role == iconSource)
        return QUrl(QStringLiteral("image://appicon/") + QString::fromLatin1(QUrl::toPercentEncoding(app.url.path())));
    return Texts::appAge(app.lastUsed, isStale(app, Platform::Clock::now()));
}

QHash<int, QByteArray> AppTileModel::roleNames() const
{
    QHash<int, QByteArray> names = AppListModel::roleNames();
    names.insert(ageText, "ageText");
    names.insert(iconSource, "iconSource");
    return names;
}

AppsViewModel::AppsViewModel(QObject* parent) : QObject(parent) {}

void AppsViewModel::follow(AppStore& store)
{
    connect(&store, &AppStore::appsChanged, this, &AppsViewModel::rebuild);
}

// The engine takes ownership of the provider, and the lookup first keeps a later page from
// replacing the one in use. Rebuilding by hand is needed because `appsChanged` only tells of later
// changes.
void AppsViewModel::storeSwitched()
{
    // The page brings its icon provider into the engine that builds it.
    if (QQmlEngine* engine = qmlEngine(this); engine && !engine->imageProvider(QLatin1String(AppIconProvider::id)))
        engine->addImageProvider(QLatin1String(AppIconProvider::id), new AppIconProvider);
    rebuild();
}

QString AppsViewModel::subtitle() const
{
    return Texts::appsSubtitle(m_apps.rowCount(), m_apps.staleCount());
}

void AppsViewModel::open(const QUrl& url) const
{
    Platform::DesktopApps::launch(FileUrl::fromQUrl(url).path());
}

void AppsViewModel::rebuild()
{
    // The model is filled before `changed` goes out, since `subtitle` takes its counts from the
    // model.
    m_apps.setApps(m_store ? m_store->apps() : QList<AppInfo>());
    emit changed();
}

} // namespace Sorvanta::Library
