#pragma once

#include "Sorvanta/Core/ActivityListModel.h"
#include "Sorvanta/Core/AppListModel.h"
#include "Sorvanta/Core/AskResultListModel.h"
#include "Sorvanta/Core/DuplicateGroupListModel.h"
#include "Sorvanta/Core/FileListModel.h"
#include "Sorvanta/Core/Models.h"
#include "Sorvanta/Core/SweepItemListModel.h"

#include <QObject>

#include <map>

namespace Sorvanta {

class AppStore;

// One list model per list of the store, for the screens to bind to. Each model follows the
// store's change signal of its list and lives as long as this object, which must not outlive
// the store. Every model is a child of this object, so QML never takes ownership of one.
class StoreModels : public QObject {
    Q_OBJECT
    Q_PROPERTY(Sorvanta::FileListModel* files READ files CONSTANT)
    Q_PROPERTY(Sorvanta::FileListModel* recent READ recent CONSTANT)
    Q_PROPERTY(Sorvanta::FileListModel* justLanded READ justLanded CONSTANT)
    Q_PROPERTY(Sorvanta::FileListModel* screenshots READ screenshots CONSTANT)
    Q_PROPERTY(Sorvanta::AppListModel* apps READ apps CONSTANT)
    Q_PROPERTY(Sorvanta::ActivityListModel* activity READ activity CONSTANT)
    Q_PROPERTY(Sorvanta::DuplicateGroupListModel* duplicates READ duplicates CONSTANT)
    Q_PROPERTY(Sorvanta::SweepItemListModel* selectedPileItems READ selectedPileItems CONSTANT)
    Q_PROPERTY(Sorvanta::AskResultListModel* ask READ ask CONSTANT)

public:
    explicit StoreModels(AppStore& store, QObject* parent = nullptr);

    FileListModel* files() const { return m_files; }
    FileListModel* recent() const { return m_recent; }
    FileListModel* justLanded() const { return m_justLanded; }
    FileListModel* screenshots() const { return m_screenshots; }
    AppListModel* apps() const { return m_apps; }
    ActivityListModel* activity() const { return m_activity; }
    DuplicateGroupListModel* duplicates() const { return m_duplicates; }
    SweepItemListModel* selectedPileItems() const { return m_selectedPileItems; }
    AskResultListModel* ask() const { return m_ask; }

    // The model of one shelf by its raw value ("pictures", "clips", "audio", "docs",
    // "bundles"); null for any other text.
    Q_INVOKABLE QObject* shelf(const QString& rawShelfKind) const;
    FileListModel* shelf(ShelfKind kind) const { return m_shelves.at(kind); }

private:
    // A file model that reads the store's list anew after each of its change signals.
    FileListModel* follow(const QList<FileItem>& (AppStore::*list)() const, void (AppStore::*changed)());

    AppStore& m_store;
    FileListModel* m_files;
    FileListModel* m_recent;
    FileListModel* m_justLanded;
    FileListModel* m_screenshots;
    AppListModel* m_apps;
    ActivityListModel* m_activity;
    DuplicateGroupListModel* m_duplicates;
    SweepItemListModel* m_selectedPileItems;
    AskResultListModel* m_ask;
    std::map<ShelfKind, FileListModel*> m_shelves;
};

} // namespace Sorvanta
