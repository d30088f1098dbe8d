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

// Newest first by key, equal keys in catalogue order: positions are unique, so a plain sort of
// the keys gives what a stable sort of the positions by date would.
void sortNewestFirst(std::vector<ListKey>& keys)
{
    std::sort(keys.begin(), keys.end(), comesBefore);
}

QList<FileItem> pick(const QList<FileItem>& files, const std::vector<ListKey>& keys, size_t count)
{
    QList<FileItem> out;
    out.reserve(qsizetype(count));
    for (size_t i = 0; i < count; ++i)
        out.append(files[keys[i].position]);
    return out;
}

QList<FileItem> pick(const QList<FileItem>& files, const std::vector<ListKey>& keys)
{
    return pick(files, keys, keys.size());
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

bool isLoose(const FileUrl& url, const LibraryPlaces& places)
{
    return directlyIn(url, places.downloads) || directlyIn(url, places.desktop);
}

bool isImageExtension(const QString& lowerExtension)
{
    static const QSet<QString>& imageExts = TextIndexer::imageExts();
    return imageExts.contains(lowerExtension);
}

LibraryMembership membershipOf(const FileUrl& url, const QString& lowerExtension, qint64 arrival,
                               const LibraryPlaces& places)
{
    return {Shelves::of(lowerExtension), arrival > places.recentCutoff, isLoose(url, places),
            isImageExtension(lowerExtension) && Scanner::looksLikeScreenshot(url.fileName())};
}

LibraryLists buildLibraryLists(const QList<FileItem>& files, const CatalogIndex& catalog, const LibraryPlaces& places)
{
    Q_ASSERT(catalog.size() == files.size()); // rows are read by catalogue position
    // Key lists over the catalogue, sorted by the precomputed date keys, then turned into
    // records once: a 500,000-file catalogue is rebuilt without sorting records themselves.
    LibraryOrder order;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const CatalogRow& row = catalog.row(i);
        const LibraryMembership in = membershipOf(files[i].url(), catalog.lowerExtension(i), row.arrival, places);
        if (in.shelf)
            order.shelves[*in.shelf].push_back({row.recency, i});
        if (in.recent)
            order.recent.push_back({row.arrival, i});
        if (in.landed)
            order.landed.push_back({row.arrival, i});
        if (in.screenshot)
            order.screenshots.push_back({row.arrival, i});
    }

    LibraryLists lists;
    for (auto& [kind, keys] : order.shelves) {
        sortNewestFirst(keys);
        lists.shelves[kind] = pick(files, keys);
    }
    sortNewestFirst(order.recent);
    sortNewestFirst(order.landed);
    sortNewestFirst(order.screenshots);
    lists.recent = pick(files, order.recent);
    lists.justLanded = pick(files, order.landed, std::min(order.landed.size(), size_t(justLandedCount)));
    lists.screenshots = pick(files, order.screenshots);
    lists.order = std::move(order);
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
    if (lists.order.recent.size() > size_t(lists.recent.size()))
        lists.order.recent.resize(size_t(lists.recent.size()));
    return true;
}

} // namespace Sorvanta
