#pragma once

#include "Sorvanta/Core/FileRoles.h"
#include "Sorvanta/Core/Models.h"
#include "Sorvanta/Core/StoreListModel.h"

namespace Sorvanta {

class AppStore;

// The store's duplicate groups, in store order; any change of the groups (a scan, a trash, a
// new copy to keep) resets it.
//
// Roles: `groupId`; `name` (the kept file's name); `fileCount`; `freesText` (Fmt::bytes of the
// first file's size times the extra copies); `keepUrl`; `keptFolder` (the kept file's folder,
// home written "~"); `trashFolders` (the other copies' folders, each once, joined by ", ");
// `otherCount`; `kept` (the kept file, else the first one) and `others` (the other copies in
// group order): files as maps of the file roles of FileRoles.h.
class DuplicateGroupListModel : public RecordListModel<DuplicateGroup> {
    Q_OBJECT
    // The number of copies other than the kept ones, and Fmt::bytes of what trashing them frees.
    Q_PROPERTY(int copies READ copies NOTIFY totalsChanged)
    Q_PROPERTY(QString bytesText READ bytesText NOTIFY totalsChanged)

public:
    enum Role {
        groupId = FileRoles::firstOwnRole,
        name,
        fileCount,
        freesText,
        keepUrl,
        keptFolder,
        trashFolders,
        otherCount,
        kept,
        others,
    };

    explicit DuplicateGroupListModel(const AppStore& store, QObject* parent = nullptr);

    int copies() const;
    QString bytesText() const;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void totalsChanged();

private:
    void reload();

    const AppStore& m_store;
};

} // namespace Sorvanta
