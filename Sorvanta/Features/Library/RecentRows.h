#pragma once

#include "Sorvanta/Core/Models.h"

#include <QAbstractListModel>
#include <QVariantList>

#include <vector>

namespace Sorvanta::Library {

// The recent page's groups as the rows of one lazily built list: a heading row per group, then
// rows of up to `columns` tiles, so that only the rows scrolled into view make their tiles (and
// ask for thumbnails and play times). A new set of rows updates the rows in place: unchanged rows
// stay, changed ones signal, and only the tail is inserted or removed, so the list keeps its place.
// Roles: `kind` ("heading" or "tiles"), `title`, `countText`, `spaced` (a heading below another
// group), `tiles` (a list of file maps with every file role and `isClip`).
class RecentRows : public QAbstractListModel {
    Q_OBJECT

public:
    struct Group {
        QString title;
        QString countText;
        QList<FileItem> files; // the tiles shown, already capped
    };

    enum Role { KindRole = Qt::UserRole + 1, TitleRole, CountTextRole, SpacedRole, TilesRole };

    using QAbstractListModel::QAbstractListModel;

    void setGroups(const QList<Group>& groups, int columns);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Row {
        bool heading = false;
        bool spaced = false;
        QString title;
        QString countText;
        QVariantList tiles;
        friend bool operator==(const Row&, const Row&) = default;
    };

    std::vector<Row> m_rows;
};

} // namespace Sorvanta::Library
