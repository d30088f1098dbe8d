#pragma once

#include "Sorvanta/Core/ActivityLog.h"
#include "Sorvanta/Core/AppSection.h"
#include "Sorvanta/Core/Cancellation.h"
#include "Sorvanta/Core/CatalogIndex.h"
#include "Sorvanta/Core/LibraryLists.h"
#include "Sorvanta/Core/LibraryUpkeep.h"
#include "Sorvanta/Core/Models.h"
#include "Sorvanta/Core/Query.h"
#include "Sorvanta/Core/StoreTypes.h"
#include "Sorvanta/Core/StoreViews.h"
#include "Sorvanta/Core/TextIndex.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Sorvanta {

class PlacedFiles;
struct PreparedScan;
struct TextMaps;
struct TextsAbsorbed;

// The one application store. It lives on the GUI thread; every screen reads application state
// through it and changes it only through its operations. Long work (scans, indexing, app
// listing, moves and copies) runs on its thread pools and comes back through queued calls.
//
// Observation: a field's signal fires when an assignment changes its value; `indexing`,
// `pendingTrash` and `justCleared` fire on every assignment; a change in place (a counter, one
// key of a map, one member of a set, one element of a list) always fires.
class AppStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(Sorvanta::AppSection section READ section WRITE setSection NOTIFY sectionChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    // The phase by its case name ("idle", "scanning", "ready"): QML enumerations cannot hold
    // lower-case names.
    Q_PROPERTY(QString phase READ phaseName NOTIFY phaseChanged)
    Q_PROPERTY(qint64 freeBytes READ freeBytes NOTIFY freeBytesChanged)
    Q_PROPERTY(qint64 totalBytes READ totalBytes NOTIFY totalBytesChanged)
    Q_PROPERTY(qint64 fileOpsVersion READ fileOpsVersion NOTIFY fileOpsVersionChanged)
    Q_PROPERTY(bool transferring READ transferring NOTIFY transferringChanged)
    // The rest of the fields for QML (AppStoreQml.cpp). Byte counts arrive as texts made by
    // Fmt::bytes; optional values are null when absent; the lists (files, shelves, recent,
    // justLanded, screenshots, apps, duplicates, activity) are the list models of StoreModels.
    Q_PROPERTY(Sorvanta::ScanProgress progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QVariant indexing READ qmlIndexing NOTIFY indexingChanged)
    Q_PROPERTY(QString freeBytesText READ freeBytesText NOTIFY freeBytesChanged)
    Q_PROPERTY(QString totalBytesText READ totalBytesText NOTIFY totalBytesChanged)
    Q_PROPERTY(Sorvanta::FileTextMap texts READ qmlTexts NOTIFY textsChanged)
    Q_PROPERTY(Sorvanta::FileTextMap sources READ qmlSources NOTIFY sourcesChanged)
    Q_PROPERTY(Sorvanta::PileMap piles READ qmlPiles NOTIFY pilesChanged)
    Q_PROPERTY(QString selectedPile READ qmlSelectedPile NOTIFY selectedPileChanged)
    Q_PROPERTY(Sorvanta::FileUrlSet checked READ qmlChecked NOTIFY checkedChanged)
    Q_PROPERTY(QVariantList checkedItems READ qmlCheckedItems NOTIFY checkedItemsChanged)
    Q_PROPERTY(QVariantMap bytesTexts READ qmlBytesTexts NOTIFY totalsChanged)
    Q_PROPERTY(QString sweepTotalText READ sweepTotalText NOTIFY totalsChanged)
    Q_PROPERTY(QString duplicatesBytesText READ duplicatesBytesText NOTIFY duplicatesChanged)
    Q_PROPERTY(int duplicateCopies READ qmlDuplicateCopies NOTIFY duplicatesChanged)
    Q_PROPERTY(QVariantMap shelfBytesTexts READ qmlShelfBytesTexts NOTIFY shelvesChanged)
    Q_PROPERTY(QString freedThisWeekText READ freedThisWeekText NOTIFY activityChanged)
    Q_PROPERTY(QString freedThisMonthText READ freedThisMonthText NOTIFY activityChanged)
    Q_PROPERTY(QVariant toast READ qmlToast NOTIFY toastChanged)
    Q_PROPERTY(QVariant pendingTrash READ qmlPendingTrash NOTIFY pendingTrashChanged)
    Q_PROPERTY(QVariant justCleared READ qmlJustCleared NOTIFY justClearedChanged)
    Q_PROPERTY(QVariant renameFiles READ qmlRenameFiles WRITE setQmlRenameFiles NOTIFY renameFilesChanged)

public:
    enum Phase { idle, scanning, ready };
    Q_ENUM(Phase)

    // What a scan does; tests replace it to control when a scan finishes.
    using ScanRunner = std::function<ScanResult(const FileUrl& home,
        const std::function<void(const ScanProgress&)>& progress, const CancelToken& cancel)>;

    explicit AppStore(QObject* parent = nullptr);
    ~AppStore() override;

    // Fields, in the order the store declares them.
    const AppSection& section() const { return m_section; }
    void setSection(const AppSection& section);
    const QList<FileItem>& files() const { return m_files; }
    const std::map<ShelfKind, QList<FileItem>>& shelves() const { return m_shelves; }
    const QList<AppInfo>& apps() const { return m_apps; }
    const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    const QHash<FileUrl, QString>& texts() const { return m_texts; }
    const QHash<FileUrl, QString>& lowerTexts() const { return m_lowerTexts; }
    const QHash<FileUrl, QString>& sources() const { return m_sources; }
    const std::optional<IndexingProgress>& indexing() const { return m_indexing; }
    Phase phase() const { return m_phase; }
    const ScanProgress& progress() const { return m_progress; }
    const std::map<PileKind, QList<SweepItem>>& piles() const { return m_piles; }
    const QList<DuplicateGroup>& duplicates() const { return m_duplicates; }
    PileKind selectedPile() const { return m_selectedPile; }
    const QSet<FileUrl>& checked() const { return m_checked; }
    const QList<ActivityEntry>& activity() const { return m_activity; }
    const std::optional<Toast>& toast() const { return m_toast; }
    const std::optional<TrashRequest>& pendingTrash() const { return m_pendingTrash; }
    const std::optional<JustCleared>& justCleared() const { return m_justCleared; }
    qint64 freeBytes() const { return m_freeBytes; }
    qint64 totalBytes() const { return m_totalBytes; }
    qint64 fileOpsVersion() const { return m_fileOpsVersion; }
    const std::optional<QList<FileItem>>& renameFiles() const { return m_renameFiles; }
    void setRenameFiles(const std::optional<QList<FileItem>>& files);
    bool transferring() const { return m_transferring; }
    const QList<FileItem>& recent() const { return m_recent; }
    const QList<FileItem>& justLanded() const { return m_justLanded; }
    const QList<FileItem>& screenshots() const { return m_screenshots; }

    // Disk figures and installed apps.
    Q_INVOKABLE void refreshDisk();
    Q_INVOKABLE void loadApps();

    // Scans, library lists and the hand-over of extracted texts.
    Q_INVOKABLE void scan(bool quiet);
    // Applies the cached texts of the catalogue (unless the caller already did) and starts an
    // indexing run for the rest.
    void startIndexing(bool applyCached = true);
    QList<FileItem> shelf(ShelfKind kind) const;
    qint64 shelfBytes(ShelfKind kind) const;
    Q_INVOKABLE void resetChecks();

    // Piles, ticks and totals.
    qint64 bytes(PileKind kind) const;
    qint64 sweepTotal() const;
    qint64 duplicatesBytes() const;
    qint64 duplicateCopies() const;
    QList<SweepItem> checkedItems() const;
    void select(PileKind kind);
    void toggle(const FileUrl& url);
    void setKeep(const QString& groupID, const FileUrl& url);
    qint64 freedThisWeek() const;
    qint64 freedThisMonth() const;

    // Questions.
    QList<AskResult> ask(const ParsedQuery& query, qsizetype limit) const;
    // For each filter of the query, in order, the number of results `ask` gives (at most `limit`)
    // for the query without that filter and every other filter of the same id. One pass over
    // the catalogue for all of them.
    QList<qsizetype> countsWithout(const ParsedQuery& query, qsizetype limit) const;
    static QString snippet(const QString& text, qsizetype matchPosition, const QString& lowerText);

    // Trash, toasts and undo.
    void requestTrash(const QList<FileItem>& files, std::optional<PileKind> pile, const QString& source);
    void trashDuplicates(const QList<DuplicateGroup>& groups);
    // Takes the request by value: the caller often hands in the pending request itself, which this clears.
    void confirm(TrashRequest request, bool dontAskAgain);
    Q_INVOKABLE void cancelTrash();
    Q_INVOKABLE void dismissToast();
    Q_INVOKABLE void undoLast();
    void putBack(const QUuid& entryID);
    void showInTrash(const std::optional<QUuid>& entryID) const;

    // Moves, copies and renames.
    void transfer(const QList<FileUrl>& urls, const FileUrl& folder, bool copy);
    void applyRenames(const QList<QPair<FileItem, QString>>& plan);

    // The QML face (AppStoreQml.cpp). Piles and shelves are named by their raw values
    // ("forgotten", "pictures"), files by their file: URLs or as the records QML was handed
    // (FileItem, SweepItem, AskResult), ids as UUID texts; byte counts come back as texts.
    QString phaseName() const;
    QVariant qmlIndexing() const;
    QString freeBytesText() const;
    QString totalBytesText() const;
    FileTextMap qmlTexts() const { return FileTextMap{m_texts}; }
    FileTextMap qmlSources() const { return FileTextMap{m_sources}; }
    PileMap qmlPiles() const { return PileMap{m_piles}; }
    QString qmlSelectedPile() const;
    FileUrlSet qmlChecked() const { return FileUrlSet{m_checked}; }
    QVariantList qmlCheckedItems() const;
    QVariantMap qmlBytesTexts() const;
    QString sweepTotalText() const;
    QString duplicatesBytesText() const;
    int qmlDuplicateCopies() const { return int(duplicateCopies()); }
    QVariantMap qmlShelfBytesTexts() const;
    QString freedThisWeekText() const;
    QString freedThisMonthText() const;
    QVariant qmlToast() const;
    QVariant qmlPendingTrash() const;
    QVariant qmlJustCleared() const;
    QVariant qmlRenameFiles() const;
    // A list of files sets the field; null or undefined clears it.
    void setQmlRenameFiles(const QVariant& files);

    Q_INVOKABLE QVariantList shelf(const QString& rawShelfKind) const;
    Q_INVOKABLE QString shelfBytesText(const QString& rawShelfKind) const;
    Q_INVOKABLE QString bytesText(const QString& rawPileKind) const;
    Q_INVOKABLE void select(const QString& rawPileKind);
    Q_INVOKABLE void toggle(const QUrl& url);
    Q_INVOKABLE void setKeep(const QString& groupID, const QUrl& url);
    // The question parsed against the present moment; a list of AskResult.
    Q_INVOKABLE QVariantList ask(const QString& question, int limit) const;
    // `pile` empty for none.
    Q_INVOKABLE void requestTrash(const QVariantList& files, const QString& pile, const QString& source);
    // Groups as DuplicateGroup records or by their ids.
    Q_INVOKABLE void trashDuplicates(const QVariantList& groups);
    // `request` is a TrashRequest record (such as `pendingTrash`); anything else does nothing.
    Q_INVOKABLE void confirm(const QVariant& request, bool dontAskAgain);
    Q_INVOKABLE void putBack(const QString& entryID);
    // An empty id for none.
    Q_INVOKABLE void showInTrash(const QString& entryID) const;
    Q_INVOKABLE void transfer(const QVariantList& urls, const QUrl& folder, bool copy);
    // Each step is a [file, new name] pair or a {file, name} map.
    Q_INVOKABLE void applyRenames(const QVariantList& plan);

    // Test seams: what runs a scan, how long a toast stays, and a way to wait for background work.
    void setScanRunner(ScanRunner runner);
    void setToastDuration(int milliseconds) { m_toastDurationMs = milliseconds; }
    TextIndexer& indexer() { return *m_indexer; }
    void waitForBackgroundWork();

    // Benchmarks time private steps of the store (the library lists, absorbing texts) through this.
    friend struct AppStoreProbe;

signals:
    void sectionChanged();
    void filesChanged();
    void shelvesChanged();
    void appsChanged();
    void searchTextChanged();
    void textsChanged();
    void lowerTextsChanged();
    void sourcesChanged();
    void indexingChanged();
    void phaseChanged();
    void progressChanged();
    void pilesChanged();
    void duplicatesChanged();
    void selectedPileChanged();
    void checkedChanged();
    void activityChanged();
    void toastChanged();
    void pendingTrashChanged();
    void justClearedChanged();
    void freeBytesChanged();
    void totalBytesChanged();
    void fileOpsVersionChanged();
    void renameFilesChanged();
    void transferringChanged();
    void recentChanged();
    void justLandedChanged();
    void screenshotsChanged();
    // For QML: the pile totals (piles or duplicates changed) and the ticked items of the
    // selected pile (ticks, piles or the selected pile changed).
    void totalsChanged();
    void checkedItemsChanged();

private:
    void connectQmlFace();
    // A file QML handed over: a record as is, a URL as the catalogued file at that location (a
    // bare record of it when it is not catalogued); none for anything else.
    std::optional<FileItem> fileFromQml(const QVariant& value) const;
    // Assigns and signals only on a change (the store keeps the new value either way).
    template <typename T>
    void assign(T& field, std::type_identity_t<T> value, void (AppStore::*changed)())
    {
        const bool differs = !(field == value);
        field = std::move(value);
        if (differs)
            emit(this->*changed)();
    }
    // Like assign, and hands back the value it replaced.
    template <typename T>
    T replace(T& field, std::type_identity_t<T> value, void (AppStore::*changed)())
    {
        const bool differs = !(field == value);
        T old = std::exchange(field, std::move(value));
        if (differs)
            emit(this->*changed)();
        return old;
    }
    // Destroys values the store let go of on a thread of its own: freeing a half-million-record
    // catalogue and its lists takes longer than a frame.
    template <typename... T>
    void retire(T&&... old)
    {
        auto held = std::make_shared<std::tuple<std::decay_t<T>...>>(std::forward<T>(old)...);
        m_retirePool.start([held = std::move(held)]() mutable { held.reset(); });
    }
    // Assigns and always signals.
    template <typename T>
    void assignAlways(T& field, std::type_identity_t<T> value, void (AppStore::*changed)())
    {
        field = std::move(value);
        emit(this->*changed)();
    }

    void setPhase(Phase phase) { assign(m_phase, phase, &AppStore::phaseChanged); }
    void setProgress(const ScanProgress& progress) { assign(m_progress, progress, &AppStore::progressChanged); }
    void setIndexing(std::optional<IndexingProgress> value) { assignAlways(m_indexing, value, &AppStore::indexingChanged); }
    void setJustCleared(std::optional<JustCleared> value) { assignAlways(m_justCleared, value, &AppStore::justClearedChanged); }
    void setPendingTrash(std::optional<TrashRequest> value) { assignAlways(m_pendingTrash, std::move(value), &AppStore::pendingTrashChanged); }
    // `attachTexts`: bring the store's texts and sources into the index (unless it has them).
    // `same`, when known, says whether `files` equals the catalogue held, so it needs no
    // comparing; equal records keep the held list. True when the held list was kept.
    bool setFiles(QList<FileItem> files, CatalogIndex index, bool attachTexts = true,
                  std::optional<bool> same = std::nullopt);

    void applyScan(PreparedScan prepared);
    void autoSelectPile();
    void rebuildLibrary();
    // What rebuildLibrary gives when the catalogue did not change since the lists were built.
    void catchUpLibrary();
    // Changes the library lists in place through `edit` (given the lists, as built for
    // m_libraryPlaces), then lets them age to the present, and tells of the lists that changed.
    // Rebuilds them instead when `edit` gives nothing, the folders moved or the clock went back.
    using LibraryEditor = std::function<std::optional<LibraryChanges>(LibraryLists&, SupersededLists&)>;
    void upkeepLibrary(const LibraryEditor& edit);
    // `builtFor`: the places the lists were built for. `verdict`, when known, says which lists
    // equal the ones shown, so they need no comparing.
    void applyLibrary(LibraryLists lists, const LibraryPlaces& builtFor,
                      const std::optional<LibraryVerdict>& verdict = std::nullopt);
    // `lowerTexts`, when given, holds the entries' texts already lower-cased off the GUI thread.
    void absorb(const QHash<FileUrl, IndexEntry>& entries, const QHash<FileUrl, QString>* lowerTexts = nullptr);
    // Takes text maps a scan merged with its cached entries in place of the store's own.
    void takeTexts(TextMaps merged, const TextsAbsorbed& absorbed);
    void startDiskRefreshLoop();
    // Carries the request out at once when its source skips the confirmation, else leaves it pending.
    void submitTrash(TrashRequest request);
    void perform(const TrashRequest& request);
    void logEntry(const ActivityEntry& entry);
    void countFileOperation();
    // When an entry is made: now, in whole seconds.
    static QDateTime entryDate();
    // Each record's original location to where the operation put it.
    static QHash<FileUrl, FileUrl> forward(const QList<ActivityEntry::Move>& moves);
    void showToast(const QString& message, std::optional<QUuid> entry, bool sticky);
    void finishTransfer(const QList<ActivityEntry::Move>& moves, const FileUrl& folder, bool copy, qint64 asked);
    // Logs what a transfer stopped by the store's end had already done.
    void logUnfinishedTransfer();
    void removeFromResults(const QSet<FileUrl>& urls);
    void relocate(const QHash<FileUrl, FileUrl>& moved);
    // removeFromResults without the library lists, which then no longer match the catalogue.
    void forget(const QSet<FileUrl>& urls);
    // The catalogue positions of these locations, ascending (locations not catalogued are left out).
    std::vector<qsizetype> positionsOf(const QSet<FileUrl>& urls) const;
    // The moves of catalogued records among `moves` (a location to itself is no move).
    std::vector<RecordMove> recordMoves(const QHash<FileUrl, FileUrl>& moves) const;
    // One call of the upkeep above: files that went to the Trash, or files that moved.
    struct UpkeepStep {
        QSet<FileUrl> removed;
        QHash<FileUrl, FileUrl> moved;
    };
    void replayUpkeep(const QList<UpkeepStep>& steps);

    // Fields.
    AppSection m_section;
    QList<FileItem> m_files;
    std::map<ShelfKind, QList<FileItem>> m_shelves;
    QList<AppInfo> m_apps;
    QString m_searchText;
    QHash<FileUrl, QString> m_texts;
    QHash<FileUrl, QString> m_lowerTexts;
    QHash<FileUrl, QString> m_sources;
    std::optional<IndexingProgress> m_indexing;
    std::unique_ptr<TextIndexer> m_indexer;
    Phase m_phase = idle;
    ScanProgress m_progress;
    std::map<PileKind, QList<SweepItem>> m_piles;
    QList<DuplicateGroup> m_duplicates;
    PileKind m_selectedPile = PileKind::installers;
    QSet<FileUrl> m_checked;
    QList<ActivityEntry> m_activity;
    std::optional<Toast> m_toast;
    std::optional<TrashRequest> m_pendingTrash;
    std::optional<JustCleared> m_justCleared;
    qint64 m_freeBytes = 0;
    qint64 m_totalBytes = 0;
    std::unique_ptr<ActivityStore> m_activityStore;
    std::unique_ptr<PlacedFiles> m_placedFiles; // what each logged operation placed
    CancelToken m_scanCancel;
    QTimer m_toastTimer;
    qint64 m_scanGeneration = 0;
    qint64 m_fileOpsVersion = 0;
    std::optional<QList<FileItem>> m_renameFiles;
    bool m_transferring = false;
    struct TransferRun;
    std::shared_ptr<TransferRun> m_transferRun; // the running move or copy, while it runs
    QList<FileItem> m_recent;
    QList<FileItem> m_justLanded;
    QList<FileItem> m_screenshots;
    LibraryPlaces m_libraryPlaces; // what the four lists above were built for
    LibraryOrder m_libraryOrder;   // their keys, member by member

    // The upkeep done since the newest scan started, while it runs: its result is given the
    // same upkeep before it is applied, whichever way the walk saw those files.
    std::optional<QList<UpkeepStep>> m_upkeepSinceScan;
    // What searches and upkeep need per catalogued file, kept in step with `m_files`.
    CatalogIndex m_catalog;
    ScanRunner m_scanRunner;
    QTimer m_diskTimer;
    int m_toastDurationMs = 8000;
    CancelToken m_lifetime; // cancelled when the store goes, so background work stops early
    QThreadPool m_userPool;    // user-initiated work: scans that are not quiet, moves and copies
    QThreadPool m_utilityPool; // quiet scans and app listing, at a lower priority
    // Indexing runs can take minutes; on their own pool they never hold up a quiet rescan.
    QThreadPool m_indexPool;
    QThreadPool m_retirePool;  // destroys what `retire` hands it; gone first, after its work
};

} // namespace Sorvanta
