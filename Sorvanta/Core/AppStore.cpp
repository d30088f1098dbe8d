/*
 * Sets up and tears down the application store and holds its plain setters, the catalogue swap and
 * the disk figures. Construction readies pools, scan runner and toast timer, then loads saved
 * state, and only then starts the app listing and the periodic disk refresh. Setters go through a
 * shared assignment helper that signals only real changes. Destruction cancels background work
 * before waiting for it.
 */
#include "Sorvanta/Core/AppStore.h"

#include "Sorvanta/Core/PlacedFiles.h"
#include "Sorvanta/Core/Scanner.h"
#include "Sorvanta/Platform/DiskSpace.h"
#include "Sorvanta/Platform/TreeCopy.h"
#include "Sorvanta/Platform/UserFolders.h"

#include <QPointer>

namespace Sorvanta {

namespace {
constexpr int diskRefreshMs = 120'000;
} // namespace

AppStore::AppStore(QObject* parent)
    : QObject(parent)
    , m_indexer(std::make_unique<TextIndexer>())
    , m_activityStore(std::make_unique<ActivityStore>())
    , m_placedFiles(std::make_unique<PlacedFiles>())
    , m_lifetime(CancelToken::make())
{
    m_userPool.setMaxThreadCount(2);
    m_utilityPool.setMaxThreadCount(2);
    m_indexPool.setMaxThreadCount(2);
    m_retirePool.setMaxThreadCount(1);
    // Captures nothing of the store and builds a fresh Scanner for each call; setScanRunner swaps
    // the whole function.
    m_scanRunner = [](const FileUrl& home, const std::function<void(const ScanProgress&)>& progress,
                      const CancelToken& cancel) { return Scanner(home).runBlocking(progress, cancel); };

    // A log that does not read starts the list empty; the log keeps the damaged file aside.
    m_toastTimer.setSingleShot(true);
    // A coarse timer may fire up to 5% early; a toast's time is a promise to the user.
    m_toastTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_toastTimer, &QTimer::timeout, this, [this] {
        assign(m_toast, std::optional<Toast>(), &AppStore::toastChanged);
    });

    // Before any copy of this run starts: what an interrupted one left behind goes.
    Platform::removeInterruptedCopies();
    connectQmlFace();
    // Set without activityChanged: nobody outside can have connected during construction, and
    // models built later read the loaded list themselves.
    m_activity = m_activityStore->load();
    m_placedFiles->load();
    refreshDisk();
    loadApps();
    startDiskRefreshLoop();
}

AppStore::~AppStore()
{
    // Cancelling comes first, or the waits below could last as long as the full work. The user
    // pool runs moves and copies, so it must finish before the unfinished transfer is logged.
    m_lifetime.cancel();
    m_scanCancel.cancel();
    m_userPool.waitForDone();
    logUnfinishedTransfer();
    m_utilityPool.waitForDone();
    m_indexPool.waitForDone();
}

void AppStore::setSection(const AppSection& section)
{
    assign(m_section, section, &AppStore::sectionChanged);
}

void AppStore::setSearchText(const QString& text)
{
    assign(m_searchText, text, &AppStore::searchTextChanged);
}

void AppStore::setRenameFiles(const std::optional<QList<FileItem>>& files)
{
    assign(m_renameFiles, files, &AppStore::renameFilesChanged);
}

bool AppStore::setFiles(QList<FileItem> files, CatalogIndex index, bool attachTexts, std::optional<bool> same)
{
    // Must run while files still holds the list, as each branch below moves it away.
    if (attachTexts)
        index.attach(m_lowerTexts, m_sources, files);
    // From here index holds the old catalogue, ready to be retired. The new one is in place before
    // filesChanged goes out, so a listener finds list and index in step.
    std::swap(m_catalog, index);
    if (same && *same) {
        retire(std::move(index), std::move(files));
        return true;
    }
    // The lists are known to differ, so the signal goes out without comparing them; with no
    // verdict, replace below compares them itself.
    if (same) {
        QList<FileItem> old = std::exchange(m_files, std::move(files));
        emit filesChanged();
        retire(std::move(index), std::move(old));
        return false;
    }
    retire(std::move(index), replace(m_files, std::move(files), &AppStore::filesChanged));
    return false;
}

void AppStore::refreshDisk()
{
    const auto figures = Platform::volumeFigures(Platform::homeFolder().path());
    // Without figures the last known ones stay; a single missing figure becomes 0.
    if (!figures)
        return;
    assign(m_freeBytes, figures->available.value_or(0), &AppStore::freeBytesChanged);
    assign(m_totalBytes, figures->total.value_or(0), &AppStore::totalBytesChanged);
}

void AppStore::startDiskRefreshLoop()
{
    m_diskTimer.setInterval(diskRefreshMs);
    connect(&m_diskTimer, &QTimer::timeout, this, &AppStore::refreshDisk);
    m_diskTimer.start();
}

void AppStore::setScanRunner(ScanRunner runner)
{
    m_scanRunner = std::move(runner);
}

void AppStore::waitForBackgroundWork()
{
    // Waits for the work on the pools only. Results handed back through queued calls still need
    // the event loop to run before they show in the store.
    m_userPool.waitForDone();
    m_utilityPool.waitForDone();
    m_indexPool.waitForDone();
}

} // namespace Sorvanta
