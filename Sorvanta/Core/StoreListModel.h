#pragma once

#include <QAbstractListModel>

namespace Sorvanta {

// The base of the list models over the store's records: a row count that QML can bind to, and
// the one way these models change, a reset. A changed list is swapped in whole (the lists share
// their data with the store, so that costs no copy) instead of being diffed, which keeps a
// catalogue of half a million files cheap to follow.
class StoreListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    int count() const { return rowCount(); }

signals:
    void countChanged();

protected:
    // Runs `change` (which replaces the model's list) inside a reset, then tells of a new count.
    template <typename Change>
    void resetWith(Change&& change)
    {
        const int before = rowCount();
        beginResetModel();
        change();
        endResetModel();
        if (rowCount() != before)
            emit countChanged();
    }

    // True for an index of this flat list that points at a row.
    bool isRow(const QModelIndex& index) const
    {
        return index.isValid() && !index.parent().isValid() && index.column() == 0
            && index.row() >= 0 && index.row() < rowCount();
    }
};

} // namespace Sorvanta
