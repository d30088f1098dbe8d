// Scans, the library lists derived from the catalogue, and the hand-over of extracted texts.
#include "Sorvanta/Core/AppStore.h"

#include "Sorvanta/Core/Scanner.h"
#include "Sorvanta/Platform/Clock.h"
#include "Sorvanta/Platform/ThreadPriority.h"
#include "Sorvanta/Platform/UserFolders.h"

#include <QPointer>

#include <algorithm>
#include <numeric>

namespace Sorvanta {

// The store's text maps: taken when a scan starts, handed back with the cached entries in them.
struct TextMaps {
    QHash<FileUrl, QString> texts;
    QHash<FileUrl, QString> lowerTexts;
    QHash<FileUrl, QString> sources;
};

// Whether absorbing entries brought any text, any source.
struct TextsAbsorbed {
    bool texts = false;
    bool sources = false;
};

namespace {

constexpr PileKind autoSelectOrder[] = {PileKind::forgotten, PileKind::installers,
    PileKind::screenshots, PileKind::large};

// Texts lower-cased for search, done on the thread that brings them.
QHash<FileUrl, QString> lowered(const QHash<FileUrl, IndexEntry>& entries)
{
    QHash<FileUrl, QString> out;
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
        if (!it->text.isEmpty())
            out.insert(it.key(), it->text.toLower());
    return out;
}

// Brings the entries' texts and sources into the maps and the catalogue's rows. `lowerTexts`,
// when given, holds the texts already lower-cased.
TextsAbsorbed absorbInto(QHash<FileUrl, QString>& texts, QHash<FileUrl, QString>& lowerTexts,
                    QHash<FileUrl, QString>& sources, CatalogIndex& catalog, const QList<FileItem>& files,
                    const QHash<FileUrl, IndexEntry>& entries, const QHash<FileUrl, QString>* lowered)
{
    TextsAbsorbed out;
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        if (!it->text.isEmpty()) {
            // Looked up, not `value(key, fallback)`: the fallback would be lower-cased every time.
            const auto given = lowered ? lowered->constFind(it.key()) : QHash<FileUrl, QString>::const_iterator();
            const QString lower = lowered && given != lowered->constEnd() ? *given : it->text.toLower();
            texts.insert(it.key(), it->text);
            lowerTexts.insert(it.key(), lower);
            catalog.setLowerText(it.key(), lower, files);
            out.texts = true;
        }
        if (it->source) {
            sources.insert(it.key(), *it->source);
            catalog.setSource(it.key(), *it->source, files);
            out.sources = true;
        }
    }
    return out;
}

} // namespace

// Everything about a scan result that can be worked out before the GUI thread sees it.
struct PreparedScan {
    ScanResult result;
    CatalogIndex catalog;
    QHash<FileUrl, IndexEntry> cachedTexts;
    QHash<FileUrl, QString> cachedLowerTexts;
    LibraryPlaces places; // what `library` was built for
    LibraryLists library;
    LibraryLists shown;     // the store's lists when the scan started
    LibraryVerdict verdict; // `library` against `shown`
    QList<FileItem> filesShown; // the store's catalogue when the scan started
    bool filesSame = false;     // `result.files` against `filesShown`
    TextMaps known;         // the store's text maps when the scan started
    TextMaps merged;        // `known` with the cached entries absorbed, as `catalog` holds them
    TextsAbsorbed absorbed;
};

void AppStore::scan(bool quiet)
{
    m_scanCancel.cancel();
    const qint64 generation = ++m_scanGeneration;
    if (!quiet) {
        setPhase(scanning);
        setProgress({QString(), 0, 0, QStringLiteral("Starting")});
    }
    const CancelToken cancel = CancelToken::make();
    m_scanCancel = cancel;
    m_upkeepSinceScan.emplace();

    QPointer<AppStore> self(this);
    const ScanRunner runner = m_scanRunner;
    TextIndexer* indexer = m_indexer.get();
    QThreadPool& pool = quiet ? m_utilityPool : m_userPool;
    const LibraryPlaces places = LibraryPlaces::current();
    LibraryLists shown{m_shelves, m_recent, m_justLanded, m_screenshots, {}};
    TextMaps known{m_texts, m_lowerTexts, m_sources};
    pool.start([self, runner, indexer, cancel, quiet, generation, places, shown = std::move(shown),
                known = std::move(known), filesShown = m_files] {
        if (quiet)
            Platform::lowerCurrentThreadPriority();
        auto progress = [self, quiet](const ScanProgress& report) {
            if (quiet)
                return;
            QMetaObject::invokeMethod(self, [self, report] {
                if (self)
                    self->setProgress(report);
            }, Qt::QueuedConnection);
        };
        auto prepared = std::make_shared<PreparedScan>();
        prepared->result = runner(Platform::homeFolder(), progress, cancel);
        if (!cancel.isCancelled()) {
            prepared->catalog = CatalogIndex::build(prepared->result.files);
            prepared->cachedTexts = indexer->cached(prepared->result.files);
            // Most entries (files in Downloads, images without text) bring nothing to absorb;
            // dropping them here spares the GUI thread a walk over them.
            prepared->cachedTexts.removeIf([](const auto& entry) {
                return entry.value().text.isEmpty() && !entry.value().source;
            });
            prepared->cachedLowerTexts = lowered(prepared->cachedTexts);
            // What applying the scan would do to the text maps and the catalogue, done here
            // against the maps of the moment the scan started.
            prepared->catalog.attach(known.lowerTexts, known.sources, prepared->result.files);
            prepared->merged = known;
            prepared->absorbed = absorbInto(prepared->merged.texts, prepared->merged.lowerTexts,
                                            prepared->merged.sources, prepared->catalog, prepared->result.files,
                                            prepared->cachedTexts, &prepared->cachedLowerTexts);
            prepared->known = known;
            prepared->places = places;
            prepared->library = buildLibraryLists(prepared->result.files, prepared->catalog, places);
            prepared->verdict = LibraryVerdict::compare(prepared->library, shown);
            prepared->shown = shown;
            prepared->filesSame = prepared->result.files == filesShown;
            prepared->filesShown = filesShown;
        }
        QMetaObject::invokeMethod(self, [self, prepared, cancel, generation] {
            // A cancelled or superseded scan changes nothing, whatever it found.
            if (!self || cancel.isCancelled() || self->m_scanGeneration != generation)
                return;
            self->applyScan(std::move(*prepared));
        }, Qt::QueuedConnection);
    });
}

void AppStore::applyScan(PreparedScan prepared)
{
    // The records of the piles and groups replaced may be held by nothing else any more: they
    // are let go of off the GUI thread, as the catalogue is.
    retire(replace(m_piles, std::move(prepared.result.piles), &AppStore::pilesChanged),
           replace(m_duplicates, std::move(prepared.result.duplicates), &AppStore::duplicatesChanged));
    const QList<FileItem> scanned = prepared.result.files;
    // The texts worked out with the scan hold while the store's maps are still the ones it took;
    // otherwise (an indexing batch or a file operation changed them) they are brought in here.
    const bool textsHold = m_texts.isSharedWith(prepared.known.texts)
        && m_lowerTexts.isSharedWith(prepared.known.lowerTexts) && m_sources.isSharedWith(prepared.known.sources);
    if (!textsHold)
        prepared.catalog.clearTexts();
    // Whether the records changed was worked out with the scan, against the catalogue held then.
    std::optional<bool> filesSame;
    if (m_files.isSharedWith(prepared.filesShown))
        filesSame = prepared.filesSame;
    const bool keptRecords = setFiles(std::move(prepared.result.files), std::move(prepared.catalog), !textsHold, filesSame);
    // The lists built with the scan hold unless a handler of the change above altered the
    // catalogue or the folders; aging out of "recent" is caught up here.
    const LibraryPlaces now = LibraryPlaces::current();
    const qsizetype recentBuilt = prepared.library.recent.size();
    if ((keptRecords || m_files.isSharedWith(scanned)) && bringUpTo(prepared.library, prepared.places, now)) {
        // The lists compared with the scan's snapshot need no comparing here while they are
        // still the ones shown; "recent" only while nothing aged out of it since.
        std::optional<LibraryVerdict> verdict;
        if (LibraryVerdict::same(prepared.shown, m_shelves, m_recent, m_justLanded, m_screenshots)) {
            verdict = prepared.verdict;
            if (prepared.library.recent.size() != recentBuilt)
                verdict->recent.reset();
        }
        applyLibrary(std::move(prepared.library), now, verdict);
    } else
        applyLibrary(buildLibraryLists(m_files, m_catalog, now), now);
    loadApps();
    if (textsHold)
        takeTexts(std::move(prepared.merged), prepared.absorbed);
    else
        absorb(prepared.cachedTexts, &prepared.cachedLowerTexts);
    // Trashes, moves and renames that ended while the walk ran may or may not show in what it
    // found: without this a trashed file would come back (as the copy a duplicate group keeps,
    // say) and a moved one would be listed where it no longer is.
    if (const auto steps = std::exchange(m_upkeepSinceScan, std::nullopt); steps && !steps->isEmpty())
        replayUpkeep(*steps);
    startIndexing(false);
    setPhase(ready);
    autoSelectPile();
    resetChecks();
    refreshDisk();
    retire(std::move(prepared));
}

void AppStore::autoSelectPile()
{
    const auto selected = m_piles.find(m_selectedPile);
    if (selected != m_piles.end() && !selected->second.isEmpty())
        return;
    for (PileKind kind : autoSelectOrder) {
        const auto it = m_piles.find(kind);
        if (it != m_piles.end() && !it->second.isEmpty()) {
            assign(m_selectedPile, kind, &AppStore::selectedPileChanged);
            return;
        }
    }
}

void AppStore::resetChecks()
{
    QSet<FileUrl> ticks;
    const auto it = m_piles.find(m_selectedPile);
    if (it != m_piles.end())
        for (const SweepItem& item : it->second)
            if (item.preselected)
                ticks.insert(item.file.url());
    assign(m_checked, std::move(ticks), &AppStore::checkedChanged);
}

void AppStore::rebuildLibrary()
{
    const LibraryPlaces now = LibraryPlaces::current();
    applyLibrary(buildLibraryLists(m_files, m_catalog, now), now);
}

void AppStore::catchUpLibrary()
{
    // Only time moved on: what aged out of "recent" goes, the rest stands.
    upkeepLibrary([](LibraryLists&, SupersededLists&) { return LibraryChanges{}; });
}

void AppStore::upkeepLibrary(const LibraryEditor& edit)
{
    const LibraryPlaces now = LibraryPlaces::current();
    const LibraryPlaces built = m_libraryPlaces;
    if (now.downloads != built.downloads || now.desktop != built.desktop || now.recentCutoff < built.recentCutoff) {
        rebuildLibrary();
        return;
    }
    // Moved out and back, not copied: the lists stay unshared where nothing else holds them, so
    // they change in place.
    LibraryLists lists{std::move(m_shelves), std::move(m_recent), std::move(m_justLanded),
                       std::move(m_screenshots), std::move(m_libraryOrder)};
    SupersededLists superseded;
    std::optional<LibraryChanges> changes = edit(lists, superseded);
    if (changes) {
        const qsizetype recent = lists.recent.size();
        if (recent > 0 && arrivalKey(lists.recent.last()) <= now.recentCutoff) {
            const QList<FileItem>& held = lists.recent;
            if (!held.isDetached())
                superseded.push_back(held);
        }
        bringUpTo(lists, built, now);
        changes->recent |= lists.recent.size() != recent;
    }
    m_shelves = std::move(lists.shelves);
    m_recent = std::move(lists.recent);
    m_justLanded = std::move(lists.justLanded);
    m_screenshots = std::move(lists.screenshots);
    m_libraryOrder = std::move(lists.order);
    if (!changes) {
        rebuildLibrary();
        return;
    }
    m_libraryPlaces = now;
    if (changes->shelves)
        emit shelvesChanged();
    if (changes->recent)
        emit recentChanged();
    if (changes->justLanded)
        emit justLandedChanged();
    if (changes->screenshots)
        emit screenshotsChanged();
    if (!superseded.empty())
        retire(std::move(superseded));
}

void AppStore::applyLibrary(LibraryLists lists, const LibraryPlaces& builtFor, const std::optional<LibraryVerdict>& verdict)
{
    m_libraryPlaces = builtFor;
    // The keys always come from the new build: equal lists may stand at other positions.
    retire(std::exchange(m_libraryOrder, std::move(lists.order)));
    // Hands back what goes: the old list, or the new one when it equals the old (which stays).
    auto put = [this](auto& field, auto value, const std::optional<bool>& same, void (AppStore::*changed)()) {
        if (!same)
            return replace(field, std::move(value), changed);
        if (*same)
            return value;
        auto old = std::exchange(field, std::move(value));
        emit(this->*changed)();
        return old;
    };
    const LibraryVerdict known = verdict.value_or(LibraryVerdict{});
    retire(put(m_shelves, std::move(lists.shelves), known.shelves, &AppStore::shelvesChanged),
           put(m_recent, std::move(lists.recent), known.recent, &AppStore::recentChanged),
           put(m_justLanded, std::move(lists.justLanded), known.justLanded, &AppStore::justLandedChanged),
           put(m_screenshots, std::move(lists.screenshots), known.screenshots, &AppStore::screenshotsChanged));
}

void AppStore::startIndexing(bool applyCached)
{
    if (applyCached) {
        const auto cached = m_indexer->cached(m_files);
        absorb(cached);
    }
    QPointer<AppStore> self(this);
    TextIndexer* indexer = m_indexer.get();
    const QList<FileItem> files = m_files;
    const CancelToken lifetime = m_lifetime;
    m_indexPool.start([self, indexer, files, lifetime] {
        Platform::lowerCurrentThreadPriority();
        indexer->run(files, [self](const QHash<FileUrl, IndexEntry>& entries, qint64 done, qint64 total) {
            auto lower = std::make_shared<QHash<FileUrl, QString>>(lowered(entries));
            QMetaObject::invokeMethod(self, [self, entries, lower, done, total] {
                if (!self)
                    return;
                self->absorb(entries, lower.get());
                self->setIndexing(done < total ? std::optional<IndexingProgress>({done, total})
                                               : std::nullopt);
            }, Qt::QueuedConnection);
        }, lifetime);
    });
}

void AppStore::absorb(const QHash<FileUrl, IndexEntry>& entries, const QHash<FileUrl, QString>* lowerTexts)
{
    const TextsAbsorbed absorbed = absorbInto(m_texts, m_lowerTexts, m_sources, m_catalog, m_files, entries, lowerTexts);
    if (absorbed.texts) {
        emit textsChanged();
        emit lowerTextsChanged();
    }
    if (absorbed.sources)
        emit sourcesChanged();
}

// The signals are those absorbing the entries here would have sent.
void AppStore::takeTexts(TextMaps merged, const TextsAbsorbed& absorbed)
{
    std::swap(m_texts, merged.texts);
    std::swap(m_lowerTexts, merged.lowerTexts);
    std::swap(m_sources, merged.sources);
    retire(std::move(merged));
    if (absorbed.texts) {
        emit textsChanged();
        emit lowerTextsChanged();
    }
    if (absorbed.sources)
        emit sourcesChanged();
}

QList<FileItem> AppStore::shelf(ShelfKind kind) const
{
    const auto it = m_shelves.find(kind);
    return it == m_shelves.end() ? QList<FileItem>() : it->second;
}

qint64 AppStore::shelfBytes(ShelfKind kind) const
{
    const auto it = m_shelves.find(kind);
    if (it == m_shelves.end())
        return 0;
    return std::accumulate(it->second.begin(), it->second.end(), qint64(0),
                           [](qint64 sum, const FileItem& f) { return sum + f.size(); });
}

} // namespace Sorvanta
