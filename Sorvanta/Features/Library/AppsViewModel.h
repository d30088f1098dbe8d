#pragma once

#include "Sorvanta/Core/AppListModel.h"
#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Design/StoreFollower.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace Sorvanta::Library {

// The apps of the store with what an app tile shows besides the app list's roles: `ageText`
// ("Not opened · 7 mo", "—" or the relative date) and `iconSource` (the entry's icon through the
// app icon provider).
class AppTileModel : public AppListModel {
    Q_OBJECT

public:
    enum Role { ageText = months + 1, iconSource };

    using AppListModel::AppListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

// The apps page: the store's apps in its order, the count of those unused for more than 180
// days, and opening an app as the desktop does.
class AppsViewModel : public QObject, public StoreFollower<AppsViewModel> {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* store READ storeObject WRITE setStoreObject NOTIFY storeChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel* apps READ apps CONSTANT)

public:
    explicit AppsViewModel(QObject* parent = nullptr);


    QString subtitle() const;
    AppTileModel* apps() { return &m_apps; }

    // Launches the app of the desktop entry at `url`; a failure shows nothing of ours.
    Q_INVOKABLE void open(const QUrl& url) const;

signals:
    void storeChanged();
    void changed();

private:
    friend class StoreFollower<AppsViewModel>;
    void follow(AppStore& store);
    void storeSwitched();
    void rebuild();

    AppTileModel m_apps;
};

} // namespace Sorvanta::Library
