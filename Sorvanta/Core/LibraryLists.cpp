#include "Sorvanta/Core/LibraryLists.h"

#include "Sorvanta/Core/Scanner.h"
#include "Sorvanta/Core/TextIndex.h"
#include "Sorvanta/Platform/Clock.h"
#include "Sorvanta/Platform/UserFolders.h"

#include <algorithm>
#include <vector>

namespace Sorvanta {

namespace {

constexpr qint64 recentWindowMs = 604'800'000;
constexpr qsizetype justLandedCount = 12;

// The positions of `positions` reordered newest first by `key`, equal keys in catalogue order.
void sortNewestFirst(std::vector<qsizetype>& positions, const CatalogIndex& catalog,
                     qint64 CatalogRow::*key)
{
    std::stable_sort(positions.begin(), positions.end(), [&](qsizetype a, qsizetype b) {
        return catalog.row(a).*key > catalog.row(b).*key;
    });
}

QList<FileItem> pick(const QList<FileItem>& files, const std::vector<qsizetype>& positions)
{
    QList<FileItem> out;
    out.reserve(qsizetype(positions.size()));
    for (qsizetype i : positions)
        out.append(files[i]);
    return out;
}

// True when the file lies directly in `folder` (not in one of its subfolders).
bool directlyIn(const FileUrl& file, const QString& folder)
{
    // The file's path is `folder`, "/" and its name, so an empty `folder` stands for the root.
    return folder != QLatin1String("/") && file.folderPath() == (folder.isEmpty() ? QStringLiteral("/") : folder);
}

} // namespace

LibraryPlaces LibraryPlaces::current()
{
    return {Platform::Clock::now().toMSecsSinceEpoch() - recentWindowMs,
            Platform::userFolder(QStringLiteral("Downloads")).path(),
            Platform::userFolder(QStringLiteral("Desktop")).path()};
}

LibraryLists buildLibraryLists(const QList<FileItem>& files, const CatalogIndex& catalog, const LibraryPlaces& places)
{
    Q_ASSERT(catalog.size() == files.size()); // rows are read by catalogue position
    // Position lists over the catalogue, sorted by the precomputed date keys, then turned into
    // records once: a 500,000-file catalogue is rebuilt without sorting records themselves.
    std::map<ShelfKind, std::vector<qsizetype>> byShelf;
    std::vector<qsizetype> recent, landed, shots;
    const QSet<QString>& imageExts = TextIndexer::imageExts();

    for (qsizetype i = 0; i < files.size(); ++i) {
        const CatalogRow& row = catalog.row(i);
        const FileItem& file = files[i];
        if (const auto kind = Shelves::of(row.lowerExtension))
            byShelf[*kind].push_back(i);
        if (row.arrival > places.recentCutoff)
            recent.push_back(i);
        if (directlyIn(file.url, places.downloads) || directlyIn(file.url, places.desktop))
            landed.push_back(i);
        if (imageExts.contains(row.lowerExtension) && Scanner::looksLikeScreenshot(file.url.fileName()))
            shots.push_back(i);
    }

    LibraryLists lists;
    for (auto& [kind, positions] : byShelf) {
        sortNewestFirst(positions, catalog, &CatalogRow::recency);
        lists.shelves[kind] = pick(files, positions);
    }
    sortNewestFirst(recent, catalog, &CatalogRow::arrival);
    sortNewestFirst(landed, catalog, &CatalogRow::arrival);
    if (landed.size() > size_t(justLandedCount))
        landed.resize(size_t(justLandedCount));
    sortNewestFirst(shots, catalog, &CatalogRow::arrival);
    lists.recent = pick(files, recent);
    lists.justLanded = pick(files, landed);
    lists.screenshots = pick(files, shots);
    return lists;
}

LibraryVerdict LibraryVerdict::compare(const LibraryLists& built, const LibraryLists& earlier)
{
    return {built.shelves == earlier.shelves, built.recent == earlier.recent,
            built.justLanded == earlier.justLanded, built.screenshots == earlier.screenshots};
}

bool LibraryVerdict::same(const LibraryLists& earlier, const std::map<ShelfKind, QList<FileItem>>& shelves,
                          const QList<FileItem>& recent, const QList<FileItem>& justLanded,
                          const QList<FileItem>& screenshots)
{
    if (!recent.isSharedWith(earlier.recent) || !justLanded.isSharedWith(earlier.justLanded)
        || !screenshots.isSharedWith(earlier.screenshots) || shelves.size() != earlier.shelves.size())
        return false;
    return std::equal(shelves.begin(), shelves.end(), earlier.shelves.begin(), [](const auto& a, const auto& b) {
        return a.first == b.first && a.second.isSharedWith(b.second);
    });
}

bool bringUpTo(LibraryLists& lists, const LibraryPlaces& built, const LibraryPlaces& now)
{
    if (now.downloads != built.downloads || now.desktop != built.desktop || now.recentCutoff < built.recentCutoff)
        return false;
    // Newest first by arrival: what has aged out is a run at the end.
    while (!lists.recent.isEmpty() && arrivalKey(lists.recent.constLast()) <= now.recentCutoff)
        lists.recent.removeLast();
    return true;
}

} // namespace Sorvanta
