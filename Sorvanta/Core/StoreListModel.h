#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QSet>

#include <type_traits>
#include <utility>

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
    // Brings the rows to `records` row by row, for short lists whose rows are keyed by `id()`:
    // rows that stay are kept (told of a change when `same` says they differ), the others are
    // removed, moved or inserted, so views keep their delegates and their place. `records` must
    // not hold an id twice.
    template <typename Same>
    void mergeRecords(const QList<Record>& records, Same same)
    {
        using Id = std::decay_t<decltype(std::declval<const Record&>().id())>;
        const int before = rowCount();
        QSet<Id> wanted;
        for (const Record& record : records)
            wanted.insert(record.id());
        for (qsizetype i = m_records.size() - 1; i >= 0;) {
            if (wanted.contains(m_records[i].id())) {
                --i;
                continue;
            }
            qsizetype first = i;
            while (first > 0 && !wanted.contains(m_records[first - 1].id()))
                --first;
            beginRemoveRows({}, int(first), int(i));
            m_records.remove(first, i - first + 1);
            endRemoveRows();
            i = first - 1;
        }
        QSet<Id> present;
        for (const Record& record : m_records)
            present.insert(record.id());
        for (qsizetype i = 0; i < records.size(); ++i) {
            const Record& wantedRecord = records[i];
            if (!present.contains(wantedRecord.id())) {
                qsizetype end = i + 1;
                while (end < records.size() && !present.contains(records[end].id()))
                    ++end;
                beginInsertRows({}, int(i), int(end - 1));
                for (qsizetype k = i; k < end; ++k)
                    m_records.insert(k, records[k]);
                endInsertRows();
                i = end - 1;
                continue;
            }
            qsizetype at = i;
            while (!(m_records[at].id() == wantedRecord.id()))
                ++at;
            if (at != i) {
                beginMoveRows({}, int(at), int(at), {}, int(i));
                m_records.move(at, i);
                endMoveRows();
            }
            if (!same(m_records[i], wantedRecord)) {
                m_records[i] = wantedRecord;
                emit dataChanged(index(int(i)), index(int(i)));
            }
        }
        if (rowCount() != before)
            emit countChanged();
    }
    // The record of a row's index; null for any other index.
    const Record* recordAt(const QModelIndex& index) const
    {
        return isRow(index) ? &m_records[index.row()] : nullptr;
    }

    QList<Record> m_records;
};

} // namespace Sorvanta
