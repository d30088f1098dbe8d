#include "Sorvanta/Core/StoreModels.h"

#include "Sorvanta/Core/AppStore.h"

namespace Sorvanta {

StoreModels::StoreModels(AppStore& store, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_files(follow(&AppStore::files, &AppStore::filesChanged)),
      m_recent(follow(&AppStore::recent, &AppStore::recentChanged)),
      m_justLanded(follow(&AppStore::justLanded, &AppStore::justLandedChanged)),
      m_screenshots(follow(&AppStore::screenshots, &AppStore::screenshotsChanged)),
      m_apps(new AppListModel(this)),
      m_activity(new ActivityListModel(store, this)),
      m_duplicates(new DuplicateGroupListModel(store, this)),
      m_selectedPileItems(new SweepItemListModel(store, this)),
      m_ask(new AskResultListModel(store, this))
{
    m_apps->setApps(store.apps());
    connect(&store, &AppStore::appsChanged, m_apps, [this] { m_apps->setApps(m_store.apps()); });

    for (ShelfKind kind : Shelves::allCases()) {
        auto* model = new FileListModel(this);
        model->setFiles(store.shelf(kind));
        m_shelves[kind] = model;
    }
    // The store replaces all shelves at once; a shelf whose list is unchanged keeps its rows.
    connect(&store, &AppStore::shelvesChanged, this, [this] {
        for (auto [kind, model] : m_shelves) {
            const auto it = m_store.shelves().find(kind);
            const QList<FileItem> files = it == m_store.shelves().end() ? QList<FileItem>() : it->second;
            if (files.isEmpty() && model->files().isEmpty())
                continue;
            if (files.isSharedWith(model->files()))
                continue;
            model->setFiles(files);
        }
    });
}

FileListModel* StoreModels::follow(const QList<FileItem>& (AppStore::*list)() const,
                                   void (AppStore::*changed)())
{
    auto* model = new FileListModel(this);
    model->setFiles((m_store.*list)());
    connect(&m_store, changed, model, [this, model, list] { model->setFiles((m_store.*list)()); });
    return model;
}

QObject* StoreModels::shelf(const QString& rawShelfKind) const
{
    const auto kind = Shelves::fromRawValue(rawShelfKind);
    return kind ? shelf(*kind) : nullptr;
}

} // namespace Sorvanta
