#include "Sorvanta/Core/LibraryUpkeep.h"

#include <algorithm>
#include <map>

namespace Sorvanta {

namespace {

// What changes in one list: members whose record moved in place, members that leave (both by
// index) and records that join.
struct ListEdit {
    std::vector<qsizetype> replaced;
    std::vector<qsizetype> dropped;
    std::vector<ListKey> added;
};

struct LibraryEdit {
    std::map<ShelfKind, ListEdit> shelves;
    ListEdit recent, landed, screenshots;
};

std::optional<qsizetype> find(const std::vector<ListKey>* keys, const ListKey& key)
{
    if (!keys)
        return std::nullopt;
    const auto it = std::lower_bound(keys->begin(), keys->end(), key, comesBefore);
    if (it == keys->end() || !(*it == key))
        return std::nullopt;
    return qsizetype(it - keys->begin());
}

const std::vector<ListKey>* shelfKeys(const LibraryOrder& order, ShelfKind kind)
{
    const auto it = order.shelves.find(kind);
    return it == order.shelves.end() ? nullptr : &it->second;
}

// Notes one record's change in one list. False when a member is not where its key puts it: the
// lists do not stand for the catalogue they are meant to.
bool note(ListEdit& edit, const std::vector<ListKey>* keys, const ListKey& key, bool was, bool is)
{
    if (was) {
        const auto at = find(keys, key);
        if (!at)
            return false;
        (is ? edit.replaced : edit.dropped).push_back(*at);
    } else if (is) {
        edit.added.push_back(key);
    }
    return true;
}

bool noteShelf(LibraryEdit& edit, const LibraryOrder& order, const ListKey& key,
               std::optional<ShelfKind> was, std::optional<ShelfKind> is)
{
    if (was && is && *was == *is)
        return note(edit.shelves[*was], shelfKeys(order, *was), key, true, true);
    if (was && !note(edit.shelves[*was], shelfKeys(order, *was), key, true, false))
        return false;
    if (is)
        note(edit.shelves[*is], nullptr, key, false, true);
    return true;
}

// Writes to a list in place. A list someone else shares is copied by the write anyway; its old
// data is handed to `superseded` so that its last holder does not free it on the GUI thread.
FileItem* writable(QList<FileItem>& list, SupersededLists& superseded)
{
    if (!list.isDetached() && !list.isEmpty())
        superseded.push_back(list);
    return list.data();
}

// Carries an edit out on a list and its keys (`list` null: on the keys alone), in place:
// members that moved in place are replaced where they stand, leaving members go in one
// compaction pass, and joining ones are merged in from the back. A catalogue-sized list is never
// allocated anew for a few changes. True when the list changed.
bool apply(ListEdit& edit, std::vector<ListKey>& keys, QList<FileItem>* list, const QList<FileItem>& files,
           SupersededLists& superseded)
{
    bool changed = false;
    if (list) {
        FileItem* records = nullptr;
        for (qsizetype i : edit.replaced) {
            const FileItem& now = files[keys[size_t(i)].position];
            if (list->at(i) == now)
                continue;
            if (!records)
                records = writable(*list, superseded);
            records[i] = now;
            changed = true;
        }
    }
    if (edit.dropped.empty() && edit.added.empty())
        return changed;
    if (list && !changed)
        writable(*list, superseded);

    std::sort(edit.dropped.begin(), edit.dropped.end());
    eraseAt(keys, edit.dropped);
    if (list)
        eraseAt(*list, edit.dropped);
    if (edit.added.empty())
        return true;

    std::sort(edit.added.begin(), edit.added.end(), comesBefore);
    const qsizetype kept = qsizetype(keys.size());
    const qsizetype total = kept + qsizetype(edit.added.size());
    keys.resize(size_t(total));
    FileItem* records = nullptr;
    if (list) {
        list->resize(total);
        records = list->data();
    }
    qsizetype from = kept - 1, joining = qsizetype(edit.added.size()) - 1;
    for (qsizetype to = total - 1; joining >= 0; --to) {
        const ListKey& next = edit.added[size_t(joining)];
        if (from >= 0 && comesBefore(next, keys[size_t(from)])) {
            keys[size_t(to)] = keys[size_t(from)];
            if (records)
                records[to] = std::move(records[from]);
            --from;
        } else {
            keys[size_t(to)] = next;
            if (records)
                records[to] = files[next.position];
            --joining;
        }
    }
    return true;
}

// The shelves after their edits: a shelf left empty goes, a kind met for the first time gets
// one, as a build makes only the shelves that have files.
bool applyShelves(LibraryEdit& edit, LibraryLists& lists, const QList<FileItem>& files, SupersededLists& superseded)
{
    bool changed = false;
    for (auto& [kind, shelfEdit] : edit.shelves) {
        std::vector<ListKey>& keys = lists.order.shelves[kind];
        QList<FileItem>& shelf = lists.shelves[kind];
        changed |= apply(shelfEdit, keys, &shelf, files, superseded);
        if (keys.empty()) {
            lists.order.shelves.erase(kind);
            if (!shelf.isEmpty())
                superseded.push_back(std::move(shelf));
            lists.shelves.erase(kind);
        }
    }
    return changed;
}

// Just landed is the head of the candidates.
bool refreshJustLanded(LibraryLists& lists, const QList<FileItem>& files, SupersededLists& superseded)
{
    const size_t count = std::min(lists.order.landed.size(), size_t(justLandedCount));
    QList<FileItem> head;
    head.reserve(qsizetype(count));
    for (size_t i = 0; i < count; ++i)
        head.append(files[lists.order.landed[i].position]);
    if (head == lists.justLanded)
        return false;
    superseded.push_back(std::exchange(lists.justLanded, std::move(head)));
    return true;
}

LibraryChanges applyAll(LibraryEdit& edit, LibraryLists& lists, const QList<FileItem>& files,
                        SupersededLists& superseded, const PositionShift* shift)
{
    LibraryChanges changes;
    changes.shelves = applyShelves(edit, lists, files, superseded);
    changes.recent = apply(edit.recent, lists.order.recent, &lists.recent, files, superseded);
    apply(edit.landed, lists.order.landed, nullptr, files, superseded);
    changes.screenshots = apply(edit.screenshots, lists.order.screenshots, &lists.screenshots, files, superseded);
    if (shift) {
        const auto renumber = [&](std::vector<ListKey>& keys) {
            for (ListKey& key : keys)
                key.position = (*shift)(key.position);
        };
        for (auto& [kind, keys] : lists.order.shelves)
            renumber(keys);
        renumber(lists.order.recent);
        renumber(lists.order.landed);
        renumber(lists.order.screenshots);
    }
    changes.justLanded = refreshJustLanded(lists, files, superseded);
    return changes;
}

// The keys must match the lists member for member, as a build or an earlier upkeep left them.
bool keysMatch(const LibraryLists& lists)
{
    if (lists.order.shelves.size() != lists.shelves.size())
        return false;
    for (const auto& [kind, shelf] : lists.shelves) {
        const std::vector<ListKey>* keys = shelfKeys(lists.order, kind);
        if (!keys || keys->size() != size_t(shelf.size()))
            return false;
    }
    return lists.order.recent.size() == size_t(lists.recent.size())
        && lists.order.screenshots.size() == size_t(lists.screenshots.size())
        && size_t(lists.justLanded.size()) == std::min(lists.order.landed.size(), size_t(justLandedCount));
}

} // namespace

std::optional<LibraryChanges> relocateInLibrary(LibraryLists& lists, const QList<FileItem>& files,
    const CatalogIndex& catalog, const std::vector<RecordMove>& moved, const LibraryPlaces& places,
    SupersededLists& superseded)
{
    if (!keysMatch(lists))
        return std::nullopt;
    // Every edit is worked out before any list changes, so that a mismatch leaves them whole.
    // The dates stay, so a record stays in recent or out of it; whether it was a screenshot is
    // what that list says (a binary search is cheaper than the name test that put it there).
    LibraryEdit edit;
    for (const RecordMove& move : moved) {
        const CatalogRow& row = catalog.row(move.position);
        const LibraryMembership is = membershipOf(move.to, row.lowerExtension, row.arrival, places);
        const ListKey byRecency{row.recency, move.position}, byArrival{row.arrival, move.position};
        const QString fromExtension = move.from.lowerExtension();
        const bool wasScreenshot = isImageExtension(fromExtension) && find(&lists.order.screenshots, byArrival);
        if (!noteShelf(edit, lists.order, byRecency, Shelves::of(fromExtension), is.shelf)
            || !note(edit.recent, &lists.order.recent, byArrival, is.recent, is.recent)
            || !note(edit.landed, &lists.order.landed, byArrival, isLoose(move.from, places), is.landed)
            || !note(edit.screenshots, &lists.order.screenshots, byArrival, wasScreenshot, is.screenshot))
            return std::nullopt;
    }
    return applyAll(edit, lists, files, superseded, nullptr);
}

std::optional<LibraryChanges> removeFromLibrary(LibraryLists& lists, const QList<FileItem>& files,
    const std::vector<LeavingRecord>& leaving, qsizetype formerSize, SupersededLists& superseded)
{
    if (!keysMatch(lists))
        return std::nullopt;
    LibraryEdit edit;
    std::vector<qsizetype> positions;
    positions.reserve(leaving.size());
    for (const LeavingRecord& record : leaving) {
        const ListKey byRecency{record.recency, record.position}, byArrival{record.arrival, record.position};
        if (!noteShelf(edit, lists.order, byRecency, record.in.shelf, std::nullopt)
            || !note(edit.recent, &lists.order.recent, byArrival, record.in.recent, false)
            || !note(edit.landed, &lists.order.landed, byArrival, record.in.landed, false)
            || !note(edit.screenshots, &lists.order.screenshots, byArrival, record.in.screenshot, false))
            return std::nullopt;
        positions.push_back(record.position);
    }
    if (positions.empty())
        return LibraryChanges{};
    const PositionShift shift(positions, formerSize);
    return applyAll(edit, lists, files, superseded, &shift);
}

} // namespace Sorvanta
