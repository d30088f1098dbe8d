/*
 * Flattens the groups into heading rows and tile rows, then brings the model to that new set.
 * `setGroups` builds the whole set before it touches the model, drops surplus rows from the end,
 * rewrites the rows that differ and appends the rest. `data` then only reads finished rows.
 */
#include "Sorvanta/Features/Library/RecentRows.h"

#include "Sorvanta/Core/FileRoles.h"
#include "Sorvanta/Features/Library/LibraryFileModel.h"

#include <algorithm>

namespace Sorvanta::Library {

void RecentRows::setGroups(const QList<Group>& groups, int columns)
{
    // The loop below steps by this number, so a zero would keep it from ever advancing.
    columns = std::max(1, columns);
    std::vector<Row> next;
    for (const Group& group : groups) {
        if (group.files.isEmpty())
            continue;
        // `next` is still empty when the first heading is made, so that heading is not spaced,
        // even if empty groups were skipped before it.
        next.push_back(Row{true, !next.empty(), group.title, group.countText, {}});
        // Ten files in 4 columns start rows at 0, 4 and 8, holding 4, 4 and 2 tiles.
        for (qsizetype first = 0; first < group.files.size(); first += columns) {
            Row row;
            const qsizetype end = std::min(first + columns, group.files.size());
            for (qsizetype i = first; i < end; ++i) {
                const FileItem& file = group.files.at(i);
                QVariantMap tile = FileRoles::map(file);
                tile.insert(QStringLiteral("isClip"), LibraryFileModel::isClip(file));
                row.tiles.append(tile);
            }
            next.push_back(std::move(row));
        }
    }

    // Rows are matched by position, not by file: going from 5 rows to 3 keeps 3 and removes rows 3
    // and 4.
    const size_t kept = std::min(next.size(), m_rows.size());
    if (next.size() < m_rows.size()) {
        beginRemoveRows({}, int(kept), int(m_rows.size()) - 1);
        m_rows.resize(kept);
        endRemoveRows();
    }
    for (size_t i = 0; i < kept; ++i) {
        if (m_rows[i] == next[i])
            continue;
        // Moving empties `next[i]`, which is fine because only entries from `kept` onward are read
        // again.
        m_rows[i] = std::move(next[i]);
        emit dataChanged(index(int(i)), index(int(i)));
    }
    // After a removal the sizes are equal, so one call either removes rows or inserts them, not
    // both.
    if (next.size() > m_rows.size()) {
        beginInsertRows({}, int(kept), int(next.size()) - 1);
        for (size_t i = kept; i < next.size(); ++i)
            m_rows.push_back(std::move(next[i]));
        endInsertRows();
    }
}

int RecentRows::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant RecentRows::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows[size_t(index.row())];
    switch (role) {
    case KindRole: return row.heading ? QStringLiteral("heading") : QStringLiteral("tiles");
    case TitleRole: return row.title;
    case CountTextRole: return row.countText;
    case SpacedRole: return row.spaced;
    case TilesRole: return row.tiles;
    default: return {};
    }
}

QHash<int, QByteArray> RecentRows::roleNames() const
{
    return {{KindRole, "kind"}, {TitleRole, "title"}, {CountTextRole, "countText"}, {SpacedRole, "spaced"},
            {TilesRole, "tiles"}};
}

} // namespace Sorvanta::Library
