#include "Sorvanta/Features/Library/ShelfViewModel.h"

#include "Sorvanta/Features/Library/LibraryTexts.h"

namespace Sorvanta::Library {

ShelfViewModel::ShelfViewModel(QObject* parent) : QObject(parent) {}

void ShelfViewModel::setStore(AppStore* store)
{
    if (m_store == store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) {
        connect(m_store, &AppStore::shelvesChanged, this, [this] { rebuild(true); });
        connect(m_store, &AppStore::phaseChanged, this, &ShelfViewModel::changed);
    }
    rebuild();
    emit storeChanged();
}

void ShelfViewModel::setKind(const QString& raw)
{
    const auto kind = Shelves::fromRawValue(raw);
    if (!kind || *kind == m_kind)
        return;
    m_kind = *kind;
    rebuild();
}

void ShelfViewModel::setSort(const QString& raw)
{
    const auto order = sortOrderFromRaw(raw);
    if (!order || *order == m_sort)
        return;
    m_sort = *order;
    rebuild();
}

bool ShelfViewModel::scanning() const
{
    return m_store && m_store->phase() == AppStore::scanning;
}

QString ShelfViewModel::subtitle() const
{
    if (!m_store)
        return Texts::shelfSubtitle(false, 0, 0);
    return Texts::shelfSubtitle(scanning(), m_store->shelf(m_kind).size(), m_store->shelfBytes(m_kind));
}

QString ShelfViewModel::emptyText() const
{
    return Texts::shelfEmptyText(m_kind, scanning());
}

void ShelfViewModel::rebuild(bool inPlace)
{
    QList<FileItem> items = m_store ? apply(m_sort, m_store->shelf(m_kind)) : QList<FileItem>();
    if (items.size() > cap)
        items.resize(cap);
    if (inPlace)
        m_files.mergeFiles(items);
    else
        m_files.setFiles(items);
    emit changed();
}

} // namespace Sorvanta::Library
