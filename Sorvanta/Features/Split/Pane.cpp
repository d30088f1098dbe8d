/*
 * Lists one folder and keeps the selection, the anchor and the current row over it. reload() reads
 * on a pool thread and posts the result back to the GUI thread, where apply() drops it if
 * outdated, or else replaces the items and prunes the selection. setFolder() only changes the
 * target, so the old rows stay until a reload() after it delivers. Selection, anchor and current
 * entry are stored as URLs, and m_rows maps them to row numbers, so it must match m_items whenever
 * rowOf() is called.
 */
#include "Sorvanta/Features/Split/Pane.h"

#include "Sorvanta/Design/Fmt.h"
#include "Sorvanta/Platform/PaneListing.h"

#include "Sorvanta/Platform/UserFolders.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>

namespace Sorvanta::Split {

namespace {

// Added dates are birth times here: nothing else records them.
class BirthTimes final : public Platform::FileMetadataReader {
public:
    OptionalDate lastUsed(const FileUrl&) const override { return std::nullopt; }
};

// Listings of every pane share these threads. Never destroyed, so quitting never waits for a
// listing still running.
QThreadPool& listingPool()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        // Two listings run at once; a third waits in the queue, so one slow folder does not hold
        // up the other pane.
        p->setMaxThreadCount(2);
        return p;
    }();
    return *pool;
}

} // namespace

// Reads nothing yet: the pane has no rows until the first reload() has delivered.
Pane::Pane(const FileUrl& folder, std::shared_ptr<const Platform::FileMetadataReader> metadata, QObject* parent)
    : QAbstractListModel(parent),
      m_folder(folder),
      m_metadata(metadata ? std::move(metadata) : std::make_shared<const BirthTimes>())
{
}

QList<Pane::Item> Pane::read(const FileUrl& folder, const Platform::FileMetadataReader& metadata)
{
    const QList<Platform::FolderEntry> entries = Platform::listFolderEntries(folder);
    QList<Item> items;
    items.reserve(entries.size());
    for (const Platform::FolderEntry& entry : entries) {
        OptionalDate date = metadata.added(entry.url, entry.birth);
        if (!date)
            date = entry.modified;
        items.append(Item{entry.url, entry.isFolder, entry.size, date});
    }
    order(items);
    return items;
}

void Pane::order(QList<Item>& items)
{
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.isFolder != b.isFolder)
            return a.isFolder;
        // With b undated, a goes first only if it has a date; two undated entries compare equal,
        // which keeps the ordering strict as std::stable_sort requires.
        if (!b.date)
            return bool(a.date); // an absent date is older than any real one
        return a.date && *a.date > *b.date;
    });
}

void Pane::setFolder(const FileUrl& folder)
{
    if (folder == m_folder)
        return;
    m_folder = folder;
    emit folderChanged();
}

void Pane::setSelection(const QSet<FileUrl>& selection)
{
    if (selection == m_selection)
        return;
    QSet<FileUrl> changed = selection;
    changed.unite(m_selection);
    // Leaves the URLs in exactly one of the two sets. Going from {A, B} to {B, C}, the union is
    // {A, B, C}, and taking away the shared B leaves A and C to redraw.
    changed.subtract(QSet<FileUrl>(selection).intersect(m_selection));
    // Stored before the signals, because views answer dataChanged by asking data(), which reads
    // m_selection.
    m_selection = selection;
    for (const FileUrl& url : changed) {
        const int row = rowOf(url);
        // A selected URL that has left the listing has no row and needs no redraw.
        if (row >= 0)
            emit dataChanged(index(row), index(row), {SelectedRole});
    }
    emit selectionChanged();
}

bool Pane::canGoUp() const
{
    return FileUrl::fromPath(m_folder.path()) != Platform::homeFolder();
}

const Pane::Item* Pane::item(const FileUrl& url) const
{
    const int row = rowOf(url);
    return row < 0 ? nullptr : &m_items[row];
}

int Pane::rowOf(const FileUrl& url) const
{
    return m_rows.value(url, -1);
}

void Pane::reload()
{
    const quint64 generation = ++m_generation;
    // Copied here on the GUI thread, as is m_metadata, so the worker never reads the pane's
    // fields.
    const FileUrl target = m_folder;
    setLoading(true);
    QPointer<Pane> self(this);
    std::shared_ptr<const Platform::FileMetadataReader> metadata = m_metadata;
    listingPool().start([self, generation, target, metadata] {
        QList<Item> items = read(target, *metadata);
        // Posted to the application object, not to the pane, which may be gone by now. `self` is
        // tested only once the call runs on the GUI thread, where the pane lives, so it cannot be
        // destroyed between test and use.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, generation, target, items = std::move(items)]() mutable {
            if (self)
                self->apply(generation, target, std::move(items));
        }, Qt::QueuedConnection);
    });
}

void Pane::apply(quint64 generation, const FileUrl& target, QList<Item> items)
{
    // A newer reload supersedes this one; a result for a folder no longer shown is stale.
    if (generation != m_generation || target != m_folder)
        return;
    // Must come before the selection is pruned, since rowOf() below has to answer for the new
    // rows.
    setItems(std::move(items));
    // Only an accepted result ends the loading state; one dropped for a newer reload leaves it on
    // until that reload delivers.
    setLoading(false);
    QSet<FileUrl> kept;
    for (const FileUrl& url : std::as_const(m_selection))
        if (rowOf(url) >= 0)
            kept.insert(url);
    setSelection(kept);
}

void Pane::setItems(QList<Item> items)
{
    if (items == m_items)
        return;
    // Taken before the rows change. If the current entry was in row 3 and a new file appears above
    // it, it is now in row 4, and the check at the end signals that although m_current is the
    // same.
    const int oldCurrent = currentRow();
    // Rows that kept their entry are updated in place, so a list keeps its position when a
    // reload only changes sizes or dates.
    const bool sameRows = items.size() == m_items.size()
        && std::equal(items.cbegin(), items.cend(), m_items.cbegin(),
                      [](const Item& a, const Item& b) { return a.url == b.url; });
    if (sameRows) {
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items[i] == m_items[i])
                continue;
            // The URL at this position is unchanged, so m_rows stays right without being rebuilt.
            m_items[i] = items[i];
            emit dataChanged(index(int(i)), index(int(i)));
        }
    } else {
        beginResetModel();
        m_items = std::move(items);
        m_rows.clear();
        m_rows.reserve(m_items.size());
        for (qsizetype i = 0; i < m_items.size(); ++i)
            m_rows.insert(m_items[i].url, int(i));
        endResetModel();
    }
    emit itemsChanged();
    if (currentRow() != oldCurrent)
        emit currentRowChanged();
}

void Pane::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void Pane::setCurrent(int row)
{
    // A row out of range clears the current entry.
    const FileUrl url = (row >= 0 && row < m_items.size()) ? m_items[row].url : FileUrl();
    if (url == m_current)
        return;
    m_current = url;
    emit currentRowChanged();
}

void Pane::selectRangeTo(int row, bool keep)
{
    // `row` must be valid; both callers see to that. With no listed anchor the range starts, and
    // is anchored, at `row` itself.
    int from = rowOf(m_anchor);
    if (from < 0) {
        from = row;
        m_anchor = m_items[row].url;
    }
    QSet<FileUrl> next = keep ? m_selection : QSet<FileUrl>();
    // The anchor may lie on either side and does not move: from anchor 5, Shift to row 2 selects 2
    // to 5, and a following Shift to row 7 selects 5 to 7.
    for (int i = std::min(from, row); i <= std::max(from, row); ++i)
        next.insert(m_items[i].url);
    setSelection(next);
}

void Pane::clickRow(int row, int modifiers)
{
    if (row < 0 || row >= m_items.size())
        return;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    const FileUrl& url = m_items[row].url;
    if (shift) {
        selectRangeTo(row, ctrl);
    } else if (ctrl) {
        QSet<FileUrl> next = m_selection;
        // remove() reports whether the URL was selected; if it was not, the click adds it.
        if (!next.remove(url))
            next.insert(url);
        m_anchor = url;
        setSelection(next);
    } else {
        m_anchor = url;
        setSelection({url});
    }
    setCurrent(row);
}

void Pane::stepRow(int delta, int modifiers)
{
    if (m_items.isEmpty())
        return;
    const int current = currentRow();
    // With no current row, a step down starts at the first row and a step up at the last.
    // Otherwise the ends hold: in 10 rows, a step of 1 from row 9 stays at row 9.
    const int row = current < 0 ? (delta > 0 ? 0 : int(m_items.size()) - 1)
                                : std::clamp(current + delta, 0, int(m_items.size()) - 1);
    if (modifiers & Qt::ShiftModifier) {
        selectRangeTo(row, false);
    } else {
        m_anchor = m_items[row].url;
        setSelection({m_items[row].url});
    }
    setCurrent(row);
}

void Pane::selectAll()
{
    QSet<FileUrl> all;
    for (const Item& item : std::as_const(m_items))
        all.insert(item.url);
    // Anchor and current row stay where they were.
    setSelection(all);
}

bool Pane::isSelected(int row) const
{
    return row >= 0 && row < m_items.size() && m_selection.contains(m_items[row].url);
}

QUrl Pane::urlAt(int row) const
{
    return (row >= 0 && row < m_items.size()) ? m_items[row].url.toQUrl() : QUrl();
}

int Pane::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant Pane::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const Item& item = m_items[index.row()];
    switch (role) {
    case UrlRole: return item.url.toQUrl();
    case NameRole: return item.url.fileName();
    case ExtRole: return item.url.pathExtension();
    case IsFolderRole: return item.isFolder;
    case SizeTextRole: return item.isFolder ? QString() : Fmt::bytes(item.size);
    case SelectedRole: return m_selection.contains(item.url);
    default: return {};
    }
}

QHash<int, QByteArray> Pane::roleNames() const
{
    return {{UrlRole, "url"}, {NameRole, "name"}, {ExtRole, "ext"},
            {IsFolderRole, "isFolder"}, {SizeTextRole, "sizeText"}, {SelectedRole, "selected"}};
}

} // namespace Sorvanta::Split
