#pragma once

#include "Sorvanta/Core/CatalogIndex.h"
#include "Sorvanta/Core/LibraryLists.h"

#include <QList>

#include <optional>
#include <utility>
#include <vector>

namespace Sorvanta {

// Keeping the library lists in step with the store's own renames, moves and trashes without
// building them anew: each record is found in its lists by binary search on its key, replaced
// there, and a list whose members change is merged in one pass. What comes out is what
// buildLibraryLists gives for the new catalogue.

// Which lists changed, for the store's signals.
struct LibraryChanges {
    bool shelves = false;
    bool recent = false;
    bool justLanded = false;
    bool screenshots = false;
};

// A record on its way out of the catalogue, as the lists need it: taken while it is still there.
struct LeavingRecord {
    qsizetype position = 0;
    qint64 recency = 0;
    qint64 arrival = 0;
    LibraryMembership in;
};

// Lists a shared list held before it was written to: let go of elsewhere than on the GUI
// thread, once whoever else shares them has moved on.
using SupersededLists = std::vector<QList<FileItem>>;

// Records that moved in place: same catalogue position, same dates, a new location (`files` and
// `catalog` already hold it). The lists must
// have been built for `places`. Nothing when they do not match the catalogue as expected (the
// caller then builds them anew); the lists may then be half changed.
std::optional<LibraryChanges> relocateInLibrary(LibraryLists& lists, const QList<FileItem>& files,
    const CatalogIndex& catalog, const std::vector<RecordMove>& moved,
    const LibraryPlaces& places, SupersededLists& superseded);

// Records that left the catalogue (`leaving` by former position, ascending; `files` is the
// catalogue without them, `formerSize` its size before).
std::optional<LibraryChanges> removeFromLibrary(LibraryLists& lists, const QList<FileItem>& files,
    const std::vector<LeavingRecord>& leaving, qsizetype formerSize, SupersededLists& superseded);

} // namespace Sorvanta
