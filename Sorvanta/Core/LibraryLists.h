#pragma once

#include "Sorvanta/Core/CatalogIndex.h"
#include "Sorvanta/Core/Models.h"

#include <QList>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace Sorvanta {

// What the library lists depend on besides the catalogue: the moment that decides "recent" and
// the folders whose loose files count as just landed.
struct LibraryPlaces {
    qint64 recentCutoff = 0; // arrival keys above this are recent
    QString downloads;
    QString desktop;

    static LibraryPlaces current();
};

// A member's place in a library list: the list's date key of the record and its catalogue
// position. Lists run newest first, equal keys in catalogue order.
struct ListKey {
    qint64 key = 0;
    qsizetype position = 0;

    friend bool operator==(const ListKey&, const ListKey&) = default;
};

inline bool comesBefore(const ListKey& a, const ListKey& b)
{
    return a.key != b.key ? a.key > b.key : a.position < b.position;
}

// The keys of each list, member by member, so that upkeep finds a record in a list by binary
// search instead of rebuilding the list.
struct LibraryOrder {
    std::map<ShelfKind, std::vector<ListKey>> shelves;
    std::vector<ListKey> recent;
    std::vector<ListKey> landed; // every file loose in Downloads or on the Desktop; the shown ones lead
    std::vector<ListKey> screenshots;
};

// The lists the library shows, derived from the catalogue alone, so they can be built on any thread.
struct LibraryLists {
    std::map<ShelfKind, QList<FileItem>> shelves; // by recency, newest first
    QList<FileItem> recent;                       // by arrival, newest first
    QList<FileItem> justLanded;                   // the newest arrivals loose in Downloads or on the Desktop
    QList<FileItem> screenshots;                  // by arrival, newest first
    LibraryOrder order;                           // compared by nothing: it is how the lists are kept
};

// Which lists a record belongs in, by its location, its lower-cased extension and its arrival key.
struct LibraryMembership {
    std::optional<ShelfKind> shelf;
    bool recent = false;
    bool landed = false; // a candidate for just landed, which shows only the newest few
    bool screenshot = false;
};

LibraryMembership membershipOf(const FileUrl& url, const QString& lowerExtension, qint64 arrival,
                               const LibraryPlaces& places);
// The parts of that test: loose in Downloads or on the Desktop; an image type.
bool isLoose(const FileUrl& url, const LibraryPlaces& places);
bool isImageExtension(const QString& lowerExtension);

// How many of the newest loose arrivals just landed shows.
constexpr qsizetype justLandedCount = 12;

// Which lists of a new build equal those of an earlier one, worked out where the build was made
// so that the GUI thread need not compare hundreds of thousands of records; nothing where that
// is not known (the list was changed since).
struct LibraryVerdict {
    std::optional<bool> shelves, recent, justLanded, screenshots;

    static LibraryVerdict compare(const LibraryLists& built, const LibraryLists& earlier);
    // True when `now` holds the very lists of `earlier` (shared data, not merely equal values),
    // so a verdict against `earlier` holds against `now`.
    static bool same(const LibraryLists& earlier, const std::map<ShelfKind, QList<FileItem>>& shelves,
                     const QList<FileItem>& recent, const QList<FileItem>& justLanded,
                     const QList<FileItem>& screenshots);
};

// Equal keys keep catalogue order.
LibraryLists buildLibraryLists(const QList<FileItem>& files, const CatalogIndex& catalog, const LibraryPlaces& places);

// Brings lists built for `built` to what building them for `now` would give, when only time has
// moved on (recent files age out from the end of `recent`, and of its keys when the lists carry
// them). False when that is not enough: the folders differ or the clock went back.
bool bringUpTo(LibraryLists& lists, const LibraryPlaces& built, const LibraryPlaces& now);

} // namespace Sorvanta
