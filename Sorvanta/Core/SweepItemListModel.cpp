/*
 * Presents the store's selected pile as list rows and remembers the tick last reported for each
 * row. Store signals drive it: a change of piles or of selection goes through a full reload, while
 * a change of ticks is compared with the remembered ones and reported as row ranges.
 */
#include "Sorvanta/Core/SweepItemListModel.h"

#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Core/FileRoles.h"
#include "Sorvanta/Design/Fmt.h"

namespace Sorvanta {

SweepItemListModel::SweepItemListModel(const AppStore& store, QObject* parent)
    : RecordListModel(parent), m_store(store)
{
    connect(&store, &AppStore::pilesChanged, this, [this] {
        reload();
        emit bytesTextChanged();
    });
    connect(&store, &AppStore::selectedPileChanged, this, [this] {
        reload();
        emit pileChanged();
        emit bytesTextChanged();
    });
    connect(&store, &AppStore::checkedChanged, this, &SweepItemListModel::ticksChanged);
    reload();
}

void SweepItemListModel::reload()
{
    const auto it = m_store.piles().find(m_store.selectedPile());
    // A selected pile with no entry in the store's map gives an empty list.
    setRecords(it == m_store.piles().end() ? QList<SweepItem>() : it->second);
    const QSet<FileUrl>& ticked = m_store.checked();
    m_ticks.resize(m_records.size());
    m_checkedCount = 0;
    // The assignment remembers the row's tick, and its bool adds 1 or 0 to the count. ticksChanged
    // adjusts both from this starting point.
    for (qsizetype row = 0; row < m_records.size(); ++row)
        m_checkedCount += (m_ticks[row] = ticked.contains(m_records[row].file.url()));
    emit checkedCountChanged();
}

void SweepItemListModel::ticksChanged()
{
    // One signal per run of adjacent flipped rows: a tick is one row, a new pile's preselection
    // or a cleared set is a few runs, never the whole list.
    const QSet<FileUrl>& ticked = m_store.checked();
    const int before = m_checkedCount;
    qsizetype runStart = -1;
    // Goes one step past the last row, where nothing flips, so a run that reaches the end is still
    // reported. With five rows and flips at 1, 2 and 4, row 3 reports 1 to 2 and row 5 reports 4
    // alone.
    for (qsizetype row = 0; row <= m_records.size(); ++row) {
        bool flipped = false;
        if (row < m_records.size()) {
            const bool on = ticked.contains(m_records[row].file.url());
            flipped = on != m_ticks[row];
            if (flipped) {
                m_ticks[row] = on;
                m_checkedCount += on ? 1 : -1;
            }
        }
        if (flipped && runStart < 0)
            runStart = row;
        if (!flipped && runStart >= 0) {
            emit dataChanged(index(int(runStart)), index(int(row - 1)), {checked});
            runStart = -1;
        }
    }
    // One tick and one untick in the same change cancel out: the rows update but the count is not
    // announced.
    if (m_checkedCount != before)
        emit checkedCountChanged();
}

QString SweepItemListModel::pile() const
{
    return Piles::rawValue(m_store.selectedPile());
}

QString SweepItemListModel::title() const
{
    return Piles::title(m_store.selectedPile());
}

int SweepItemListModel::checkedCount() const
{
    return m_checkedCount;
}

QString SweepItemListModel::bytesText() const
{
    return Fmt::bytes(m_store.bytes(m_store.selectedPile()));
}

QVariant SweepItemListModel::data(const QModelIndex& index, int role) const
{
    const SweepItem* found = recordAt(index);
    if (!found)
        return {};
    const SweepItem& item = *found;
    switch (role) {
    case reason:
        return item.reason;
    case checked:
        // Asks the store rather than m_ticks, which reload refills only after the reset has let
        // views read the new rows.
        return m_store.checked().contains(item.file.url());
    case preselected:
        return item.preselected;
    default:
        return FileRoles::data(item.file, role);
    }
}

QHash<int, QByteArray> SweepItemListModel::roleNames() const
{
    QHash<int, QByteArray> roles = FileRoles::names();
    // QML delegates reach a role by its name here, so a new role needs an entry as well as a case
    // in data().
    roles.insert(reason, "reason");
    roles.insert(checked, "checked");
    roles.insert(preselected, "preselected");
    return roles;
}

} // namespace Sorvanta
