#pragma once

#include <QAbstractListModel>
#include <QList>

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

// A store list model over one list of records.
template <typename Record>
class RecordListModel : public StoreListModel {
public:
    using StoreListModel::StoreListModel;

    const QList<Record>& records() const { return m_records; }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_records.size());
    }

protected:
    // Resets the model to `records`; the list is shared, not copied.
    void setRecords(const QList<Record>& records)
    {
        resetWith([&] { m_records = records; });
    }
    // The record of a row's index; null for any other index.
    const Record* recordAt(const QModelIndex& index) const
    {
        return isRow(index) ? &m_records[index.row()] : nullptr;
    }

    QList<Record> m_records;
};

} // namespace Sorvanta
