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
    setRecords(it == m_store.piles().end() ? QList<SweepItem>() : it->second);
    emit checkedCountChanged();
}

void SweepItemListModel::ticksChanged()
{
    if (!m_records.isEmpty())
        emit dataChanged(index(0), index(rowCount() - 1), {checked});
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
    return int(std::count_if(m_records.begin(), m_records.end(), [this](const SweepItem& item) {
        return m_store.checked().contains(item.file.url);
    }));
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
        return m_store.checked().contains(item.file.url);
    case preselected:
        return item.preselected;
    default:
        return FileRoles::data(item.file, role);
    }
}

QHash<int, QByteArray> SweepItemListModel::roleNames() const
{
    QHash<int, QByteArray> roles = FileRoles::names();
    roles.insert(reason, "reason");
    roles.insert(checked, "checked");
    roles.insert(preselected, "preselected");
    return roles;
}

} // namespace Sorvanta
