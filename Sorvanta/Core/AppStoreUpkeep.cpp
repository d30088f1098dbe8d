// Keeping the catalogue in step with files the store itself trashed, moved or renamed, without
// a rescan.
#include "Sorvanta/Core/AppStore.h"

#include <algorithm>
#include <vector>

namespace Sorvanta {

namespace {

// A record's new fields made at once, rather than a copy of the shared ones given a new location.
FileItem withUrl(const FileItem& file, const FileUrl& url)
{
    return FileItem(url, file.size(), file.modified(), file.added(), file.lastUsed());
}

// Moves the entries of moved files all at once: each is taken out before any is put at its
// destination, so in a chain (a to c, b to a) c gets a's entry and a gets b's, in any map order.
template <typename Map>
void relocateKeys(Map& map, const QHash<FileUrl, FileUrl>& moved)
{
    std::vector<std::pair<FileUrl, typename Map::mapped_type>> taken;
    for (auto it = moved.constBegin(); it != moved.constEnd(); ++it) {
        const auto at = map.find(it.key());
        if (at == map.end())
            continue;
        taken.emplace_back(it.value(), std::move(*at));
        map.erase(at);
    }
    for (auto& [to, value] : taken)
        map.insert(to, std::move(value));
}

// The catalogued files below moved folders (`folders`: the folder path and name of each moved
// location, to its destination), each to its place below the folder's destination. A file whose
// folder and the folder above both moved follows the nearer one. Each folder that holds
// catalogued files is looked up once, through views of the paths, not copies.
void addFolderContents(QHash<FileUrl, FileUrl>& changes, const QList<FileItem>& files,
                       const QHash<std::pair<QStringView, QStringView>, const FileUrl*>& folders)
{
    using Move = std::optional<std::pair<qsizetype, const FileUrl*>>; // (the folder's path length, destination)
    QHash<QStringView, Move> byParent;
    for (const FileItem& file : files) {
        const QString& parent = file.url().folderPath();
        if (parent.size() <= 1)
            continue; // the root, or directly in it
        auto known = byParent.constFind(parent);
        if (known == byParent.constEnd()) {
            Move move;
            for (qsizetype cut = parent.size(); cut > 0 && !move;) {
                const qsizetype slash = parent.lastIndexOf(QLatin1Char('/'), cut - 1);
                const QStringView folder = slash == 0 ? QStringView(u"/") : QStringView(parent).left(slash);
                const auto it = folders.constFind({folder, QStringView(parent).sliced(slash + 1, cut - slash - 1)});
                if (it != folders.constEnd())
                    move = std::make_pair(cut, *it);
                cut = slash;
            }
            known = byParent.insert(parent, move);
        }
        if (*known && !changes.contains(file.url()))
            changes.insert(file.url(), FileUrl::fromPath((*known)->second->path() + parent.mid((*known)->first)
                                                       + QLatin1Char('/') + file.url().fileName()));
    }
}

} // namespace

void AppStore::removeFromResults(const QSet<FileUrl>& urls)
{
    if (m_upkeepSinceScan)
        m_upkeepSinceScan->append({urls, {}});
    // What the lists need of the records that go, taken while the catalogue still holds them.
    std::vector<LeavingRecord> leaving;
    for (qsizetype i : positionsOf(urls)) {
        const CatalogRow& row = m_catalog.row(i);
        leaving.push_back({i, row.recency, row.arrival,
                           membershipOf(m_files.at(i).url(), m_catalog.lowerExtension(i), row.arrival, m_libraryPlaces)});
    }
    const qsizetype formerSize = m_files.size();
    forget(urls);
    if (m_files.size() + qsizetype(leaving.size()) != formerSize) {
        rebuildLibrary();
        return;
    }
    upkeepLibrary([&](LibraryLists& lists, SupersededLists& superseded) {
        return removeFromLibrary(lists, m_files, leaving, formerSize, superseded);
    });
}

std::vector<qsizetype> AppStore::positionsOf(const QSet<FileUrl>& urls) const
{
    std::vector<qsizetype> positions;
    positions.reserve(size_t(urls.size()));
    for (const FileUrl& url : urls)
        if (const auto i = m_catalog.position(url, m_files))
            positions.push_back(*i);
    std::sort(positions.begin(), positions.end());
    return positions;
}

void AppStore::forget(const QSet<FileUrl>& urls)
{
    for (const FileUrl& url : urls) {
        m_texts.remove(url);
        m_lowerTexts.remove(url);
        m_sources.remove(url);
    }
    emit textsChanged();
    emit lowerTextsChanged();
    emit sourcesChanged();
    // The records go from where the index says they are, not by testing every record.
    const std::vector<qsizetype> gone = positionsOf(urls);
    if (!gone.empty()) {
        m_catalog.remove(m_files, gone);
        // A catalogue someone else shares is copied by the change anyway; the old one is then
        // let go of on the retiring thread, once they have moved on.
        QList<FileItem> held;
        if (!m_files.isDetached())
            held = m_files;
        eraseAt(m_files, gone);
        emit filesChanged();
        if (!held.isEmpty())
            retire(std::move(held));
    }

    auto piles = m_piles;
    for (auto& [kind, items] : piles)
        items.removeIf([&](const SweepItem& item) { return urls.contains(item.file.url()); });
    assign(m_piles, std::move(piles), &AppStore::pilesChanged);

    QSet<FileUrl> checked = m_checked;
    for (const FileUrl& url : urls)
        checked.remove(url);
    assign(m_checked, std::move(checked), &AppStore::checkedChanged);

    QList<DuplicateGroup> groups;
    for (DuplicateGroup group : m_duplicates) {
        group.files.removeIf([&](const FileItem& f) { return urls.contains(f.url()); });
        if (group.files.size() < 2)
            continue; // a single remaining file is an ordinary file again
        const bool keepRemains = std::any_of(group.files.begin(), group.files.end(),
                                             [&](const FileItem& f) { return f.url() == group.keep; });
        if (!keepRemains)
            group.keep = group.files.first().url();
        groups.append(std::move(group));
    }
    assign(m_duplicates, std::move(groups), &AppStore::duplicatesChanged);
}

void AppStore::relocate(const QHash<FileUrl, FileUrl>& moved)
{
    if (moved.isEmpty())
        return;
    if (m_upkeepSinceScan)
        m_upkeepSinceScan->append({{}, moved});
    // A moved or renamed folder carries every catalogued file below it along. Keys that are
    // catalogued files need no prefix test, so a plain rename stays one lookup per file.
    std::vector<RecordMove> records = recordMoves(moved);
    QHash<FileUrl, FileUrl> changes = moved;
    if (records.size() < size_t(moved.size())) {
        // Only folders that hold catalogued files send the walk over the catalogue.
        QHash<std::pair<QStringView, QStringView>, const FileUrl*> folders; // views into `moved`, which outlives them
        for (auto it = moved.constBegin(); it != moved.constEnd(); ++it)
            if (!m_catalog.position(it.key(), m_files) && m_catalog.mayHoldFiles(it.key()))
                folders.insert({it.key().folderPath(), it.key().fileName()}, &it.value());
        if (!folders.isEmpty())
            addFolderContents(changes, m_files, folders);
        if (changes.size() > moved.size()) {
            QHash<FileUrl, FileUrl> carried = changes;
            carried.removeIf([&](const auto& change) { return moved.contains(change.key()); });
            const std::vector<RecordMove> more = recordMoves(carried);
            records.insert(records.end(), more.begin(), more.end());
        }
    }

    // Nothing is ever moved over a file, so a record that a moved record lands on (and that does
    // not move itself) stood for a file that was already gone: it makes way.
    QSet<FileUrl> replaced;
    for (const RecordMove& record : records)
        if (!changes.contains(record.to) && m_catalog.position(record.to, m_files))
            replaced.insert(record.to);
    if (!replaced.isEmpty()) {
        forget(replaced);
        records = recordMoves(changes); // the positions moved up
    }

    relocateKeys(m_texts, changes);
    relocateKeys(m_lowerTexts, changes);
    relocateKeys(m_sources, changes);
    emit textsChanged();
    emit lowerTextsChanged();
    emit sourcesChanged();
    // The records change in place. When none moved (files brought in from outside the
    // catalogue), the records and the library lists are as they were.
    if (!records.empty()) {
        QList<FileItem> held; // the records as others share them: the write copies them anyway
        if (!m_files.isDetached())
            held = m_files;
        m_catalog.relocate(records);
        FileItem* items = m_files.data();
        for (const RecordMove& record : records)
            items[record.position] = withUrl(items[record.position], record.to);
        emit filesChanged();
        if (!held.isEmpty())
            retire(std::move(held));
    }

    // Piles, ticks and groups are copied and compared only when they hold a moved file.
    const auto isMoved = [&](const FileUrl& url) { return changes.contains(url); };
    const bool pilesHold = std::any_of(m_piles.begin(), m_piles.end(), [&](const auto& pile) {
        return std::any_of(pile.second.begin(), pile.second.end(),
                           [&](const SweepItem& item) { return isMoved(item.file.url()); });
    });
    if (pilesHold) {
        auto piles = m_piles;
        for (auto& [kind, items] : piles)
            for (SweepItem& item : items)
                if (const auto it = changes.constFind(item.file.url()); it != changes.constEnd())
                    item.file = withUrl(item.file, *it);
        assign(m_piles, std::move(piles), &AppStore::pilesChanged);
    }

    if (std::any_of(m_checked.begin(), m_checked.end(), isMoved)) {
        QSet<FileUrl> checked;
        for (const FileUrl& url : m_checked)
            checked.insert(changes.value(url, url));
        assign(m_checked, std::move(checked), &AppStore::checkedChanged);
    }

    const bool groupsHold = std::any_of(m_duplicates.begin(), m_duplicates.end(), [&](const DuplicateGroup& group) {
        return isMoved(group.keep) || std::any_of(group.files.begin(), group.files.end(),
                                                  [&](const FileItem& f) { return isMoved(f.url()); });
    });
    if (groupsHold) {
        QList<DuplicateGroup> groups = m_duplicates;
        for (DuplicateGroup& group : groups) {
            for (FileItem& file : group.files)
                if (const auto it = changes.constFind(file.url()); it != changes.constEnd())
                    file = withUrl(file, *it);
            group.keep = changes.value(group.keep, group.keep);
        }
        assign(m_duplicates, std::move(groups), &AppStore::duplicatesChanged);
    }
    // A record that made way moved the positions the lists are kept by: they are built anew.
    if (!replaced.isEmpty())
        rebuildLibrary();
    else if (!records.empty())
        upkeepLibrary([&](LibraryLists& lists, SupersededLists& superseded) {
            return relocateInLibrary(lists, m_files, m_catalog, records, m_libraryPlaces, superseded);
        });
    else
        catchUpLibrary();
}

std::vector<RecordMove> AppStore::recordMoves(const QHash<FileUrl, FileUrl>& moves) const
{
    std::vector<RecordMove> out;
    out.reserve(size_t(moves.size()));
    for (auto it = moves.constBegin(); it != moves.constEnd(); ++it)
        if (const auto i = m_catalog.position(it.key(), m_files); i && it.key() != it.value())
            out.push_back({*i, it.key(), it.value()});
    return out;
}

void AppStore::replayUpkeep(const QList<UpkeepStep>& steps)
{
    for (const UpkeepStep& step : steps) {
        if (!step.removed.isEmpty())
            removeFromResults(step.removed);
        relocate(step.moved);
    }
}

} // namespace Sorvanta
