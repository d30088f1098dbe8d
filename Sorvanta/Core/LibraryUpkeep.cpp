#include "Sorvanta/Core/LibraryUpkeep.h"

#include <algorithm>
#include <map>

namespace Sorvanta {

namespace {

// What changes in one list: members whose record moved in place, members that leave (both by
// index) and records that join.
struct ListEdit {
    // A record the list holds (`mustHold`) or may hold, found later with the others: one pass
    // over the sorted keys finds thousands of records for far fewer cache misses than a binary
    // search each.
    struct Lookup {
        ListKey key;
        bool stays = false; // a member afterwards too
        bool mustHold = true;
    };
    std::vector<Lookup> lookups;
    std::vector<qsizetype> replaced;
    std::vector<qsizetype> dropped;
    std::vector<ListKey> added;
};

struct LibraryEdit {
    std::map<ShelfKind, ListEdit> shelves;
    ListEdit recent, landed, screenshots;
};

// The first key at or after `from` that does not come before `key`: a gallop from `from`, so
// lookups made in key order each cost the logarithm of the distance from the one before.
size_t gallop(const std::vector<ListKey>& keys, size_t from, const ListKey& key)
{
    size_t low = from, step = 1;
    while (low + step < keys.size() && comesBefore(keys[low + step], key)) {
        low += step;
        step *= 2;
    }
    const auto begin = keys.begin() + qsizetype(low);
    const auto end = keys.begin() + qsizetype(std::min(keys.size(), low + step + 1));
    return size_t(std::lower_bound(begin, end, key, comesBefore) - keys.begin());
}

// Finds every looked-up record in `keys` (null: a list that does not exist yet). False when a
// record the list must hold is not where its key puts it: the lists do not stand for the
// catalogue they are meant to.
bool resolve(ListEdit& edit, const std::vector<ListKey>* keys)
{
    std::sort(edit.lookups.begin(), edit.lookups.end(),
              [](const ListEdit::Lookup& a, const ListEdit::Lookup& b) { return comesBefore(a.key, b.key); });
    size_t cursor = 0;
    for (const ListEdit::Lookup& lookup : edit.lookups) {
        if (keys)
            cursor = gallop(*keys, cursor, lookup.key);
        if (keys && cursor < keys->size() && (*keys)[cursor] == lookup.key)
            (lookup.stays ? edit.replaced : edit.dropped).push_back(qsizetype(cursor));
        else if (lookup.mustHold)
            return false;
        else if (lookup.stays)
            edit.added.push_back(lookup.key);
    }
    edit.lookups.clear();
    return true;
}

const std::vector<ListKey>* shelfKeys(const LibraryOrder& order, ShelfKind kind)
{
    const auto it = order.shelves.find(kind);
    return it == order.shelves.end() ? nullptr : &it->second;
}

// Notes one record's change in one list; a record that was a member is looked up later.
void note(ListEdit& edit, const ListKey& key, bool was, bool is)
{
    if (was)
        edit.lookups.push_back({key, is, true});
    else if (is)
        edit.added.push_back(key);
}

void noteShelf(LibraryEdit& edit, const ListKey& key, std::optional<ShelfKind> was, std::optional<ShelfKind> is)
{
    if (was && is && *was == *is)
        return note(edit.shelves[*was], key, true, true);
    if (was)
        note(edit.shelves[*was], key, true, false);
    if (is)
        note(edit.shelves[*is], key, false, true);
}

bool resolveAll(LibraryEdit& edit, const LibraryOrder& order)
{
    for (auto& [kind, shelfEdit] : edit.shelves)
        if (!resolve(shelfEdit, shelfKeys(order, kind)))
            return false;
    return resolve(edit.recent, &order.recent) && resolve(edit.landed, &order.landed)
        && resolve(edit.screenshots, &order.screenshots);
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
    // The dates stay, so a record stays in recent or out of it; whether an image was a screenshot
    // is what that list says (finding it there is cheaper than the name test that put it there).
    LibraryEdit edit;
    for (const RecordMove& move : moved) {
        const CatalogRow& row = catalog.row(move.position);
        const LibraryMembership is = membershipOf(move.to, catalog.lowerExtension(move.position), row.arrival, places);
        const ListKey byRecency{row.recency, move.position}, byArrival{row.arrival, move.position};
        const QString fromExtension = move.from.lowerExtension();
        noteShelf(edit, byRecency, Shelves::of(fromExtension), is.shelf);
        note(edit.recent, byArrival, is.recent, is.recent);
        note(edit.landed, byArrival, isLoose(move.from, places), is.landed);
        if (isImageExtension(fromExtension))
            edit.screenshots.lookups.push_back({byArrival, is.screenshot, false});
        else
            note(edit.screenshots, byArrival, false, is.screenshot);
    }
    if (!resolveAll(edit, lists.order))
        return std::nullopt;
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
        noteShelf(edit, byRecency, record.in.shelf, std::nullopt);
        note(edit.recent, byArrival, record.in.recent, false);
        note(edit.landed, byArrival, record.in.landed, false);
        note(edit.screenshots, byArrival, record.in.screenshot, false);
        positions.push_back(record.position);
    }
    if (positions.empty())
        return LibraryChanges{};
    if (!resolveAll(edit, lists.order))
        return std::nullopt;
    const PositionShift shift(positions, formerSize);
    return applyAll(edit, lists, files, superseded, &shift);
}

} // namespace Sorvanta
