#include "Sorvanta/Core/StoreModels.h"

#include "Sorvanta/Core/AppStore.h"

#include <functional>

namespace Sorvanta {

namespace {

// A model over one list of the store that takes its share of the list only when it is read.
// The store changes its lists in place where nothing else shares them: a model that nobody reads
// (most of these have no view) then costs no copy of a catalogue-sized list on each change.
class FollowingFileModel final : public FileListModel {
public:
    FollowingFileModel(std::function<QList<FileItem>()> source, QObject* parent)
        : FileListModel(parent), m_source(std::move(source)), m_size(m_source().size())
    {
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        if (m_stale) {
            auto* self = const_cast<FollowingFileModel*>(this);
            self->m_records = m_source();
            self->m_stale = false;
        }
        return FileListModel::rowCount(parent);
    }

    // True while the model holds the very list it was last given, so a list that is still that
    // one need not reset it.
    bool holds(const QList<FileItem>& list) const
    {
        return !m_stale && (m_records.isSharedWith(list) || (m_records.isEmpty() && list.isEmpty()));
    }

    // The store's list changed: the rows are read again when next asked for.
    void refresh()
    {
        const qsizetype before = m_size;
        beginResetModel();
        m_records = {};
        m_stale = true;
        endResetModel();
        m_size = m_source().size();
        if (m_size != before)
            emit countChanged();
    }

private:
    std::function<QList<FileItem>()> m_source;
    qsizetype m_size = 0; // of the list as last told
    bool m_stale = true;
};

} // namespace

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

    for (ShelfKind kind : Shelves::allCases())
        m_shelves[kind] = new FollowingFileModel([this, kind] { return m_store.shelf(kind); }, this);
    // The store replaces all shelves at once; a shelf whose list is unchanged keeps its rows.
    connect(&store, &AppStore::shelvesChanged, this, [this] {
        for (auto [kind, model] : m_shelves) {
            auto* following = static_cast<FollowingFileModel*>(model);
            const auto it = m_store.shelves().find(kind);
            if (following->holds(it == m_store.shelves().end() ? QList<FileItem>() : it->second))
                continue;
            following->refresh();
        }
    });
}

FileListModel* StoreModels::follow(const QList<FileItem>& (AppStore::*list)() const,
                                   void (AppStore::*changed)())
{
    auto* model = new FollowingFileModel([this, list] { return (m_store.*list)(); }, this);
    connect(&m_store, changed, model, [model] { model->refresh(); });
    return model;
}

QObject* StoreModels::shelf(const QString& rawShelfKind) const
{
    const auto kind = Shelves::fromRawValue(rawShelfKind);
    return kind ? shelf(*kind) : nullptr;
}

} // namespace Sorvanta
