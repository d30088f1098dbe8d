/*
 * Shows one shelf of the store, sorted and capped. The kind, the sort and the store all feed
 * `rebuild`, which fills the file model and then signals `changed` for the texts and flags read
 * from it.
 */
#include "Sorvanta/Features/Library/ShelfViewModel.h"

#include "Sorvanta/Features/Library/LibraryTexts.h"

namespace Sorvanta::Library {

ShelfViewModel::ShelfViewModel(QObject* parent) : QObject(parent) {}

void ShelfViewModel::follow(AppStore& store)
{
    connect(&store, &AppStore::shelvesChanged, this, [this] { rebuild(true); });
    // The phase only affects the texts, so the list is left alone.
    connect(&store, &AppStore::phaseChanged, this, &ShelfViewModel::changed);
}

void ShelfViewModel::storeSwitched()
{
    rebuild();
}

void ShelfViewModel::setKind(const QString& raw)
{
    const auto kind = Shelves::fromRawValue(raw);
    // An unknown raw value is ignored and the current shelf stays.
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
    // The count and size are those of the whole shelf, even when the list below is capped.
    return Texts::shelfSubtitle(scanning(), m_store->shelf(m_kind).size(), m_store->shelfBytes(m_kind));
}

QString ShelfViewModel::emptyText() const
{
    return Texts::shelfEmptyText(m_kind, scanning());
}

void ShelfViewModel::rebuild(bool inPlace)
{
    QList<FileItem> items = m_store ? apply(m_sort, m_store->shelf(m_kind)) : QList<FileItem>();
    // Cut after sorting, so the files kept are the first 1500 in the chosen order, such as the
    // newest or the largest.
    if (items.size() > cap)
        items.resize(cap);
    if (inPlace)
        m_files.mergeFiles(items);
    else
        m_files.setFiles(items);
    emit changed();
}

} // namespace Sorvanta::Library
