#pragma once

#include "Sorvanta/Core/FileRoles.h"
#include "Sorvanta/Core/Models.h"
#include "Sorvanta/Core/StoreListModel.h"

namespace Sorvanta {

// The installed apps in the store's order (most recently used first).
//
// Roles: `url`, `path`, `name` (the app's name in the user's language), `dateText` (Fmt::ago of
// the last use, "—" without one), `stale` (last used more than 180 days ago), `months`
// (Fmt::monthsSince of the last use). Staleness and dates are read against the present moment.
class AppListModel : public RecordListModel<AppInfo> {
    Q_OBJECT
    // The number of stale apps at the moment of reading.
    Q_PROPERTY(int staleCount READ staleCount NOTIFY countChanged)

public:
    enum Role { url = FileRoles::firstOwnRole, path, name, dateText, stale, months };

    // Strictly more than this long unused makes an app stale.
    static constexpr qint64 staleSeconds = 15'552'000;

    explicit AppListModel(QObject* parent = nullptr);

    void setApps(const QList<AppInfo>& apps) { setRecords(apps); }
    int staleCount() const;
    static bool isStale(const AppInfo& app, const QDateTime& now);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace Sorvanta
