/*
 * Gives tests an AppStore whose clock, time zone and scan results they control. The constructor
 * pins Berlin time and routes the clock to a member, so moving that member moves "now" for the
 * code under test. Replacement scan runners count their calls in a shared counter, which applyScan
 * compares before and after to tell its own scan from an earlier one. Waiting is done by turning
 * the Qt event loop on the calling thread, because background results arrive there as queued
 * events. The remaining helpers make file records and write the log and text cache.
 */
#include "tests/support/StoreHarness.h"

#include "Sorvanta/Core/TextIndexFile.h"
#include "Sorvanta/Platform/AppData.h"
#include "Sorvanta/Platform/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimeZone>

#include <cstdlib>
#include <thread>

namespace Sorvanta::Testing {

void Gate::wait()
{
    std::unique_lock lock(m_mutex);
    // The predicate lets a job that arrives after open() pass straight through, and sends it back
    // to sleep on a spurious wake-up. Nothing sets the flag back, so a gate opens once for good.
    m_opened.wait(lock, [this] { return m_open; });
}

void Gate::open()
{
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
    }
    m_opened.notify_all();
}

StoreHarness::StoreHarness()
{
    ::setenv("TZ", "Europe/Berlin", 1);
    ::tzset();
    // Must follow the TZ change, since localTime converts through the process's zone: 12:00 in
    // Berlin in June is stored as 10:00 UTC.
    m_now = localTime(2026, 6, 15, 12);
    Platform::Clock::setOverride([this] { return m_now; });
}

StoreHarness::~StoreHarness()
{
    // Left to member destruction, the store would outlive this body and see the real clock and
    // zone again.
    m_store.reset();
    Platform::Clock::setOverride({});
    ::unsetenv("TZ");
    ::tzset();
}

AppStore& StoreHarness::makeStore(bool realScanner)
{
    // A second call destroys the previous store, so references returned earlier dangle.
    m_store = std::make_unique<AppStore>();
    if (!realScanner) {
        // The runner holds its own share of the counter rather than a pointer to the harness.
        auto scans = m_scans;
        m_store->setScanRunner([scans](const FileUrl&, const auto&, const CancelToken&) {
            ++*scans;
            return catalogue({});
        });
    }
    return *m_store;
}

QDateTime StoreHarness::localTime(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime).toUTC();
}

FileItem StoreHarness::file(const QString& relative, qint64 size, int daysOld) const
{
    const QDateTime date = m_now.addDays(-daysOld);
    return FileItem{FileUrl::fromPath(home.path(relative)), size, date, date, std::nullopt};
}

FileItem StoreHarness::written(const QString& relative, const QByteArray& content, int daysOld)
{
    home.write(relative, content);
    const FileItem record = file(relative, content.size(), daysOld);
    QFile disk(record.url().path());
    // EXPECT, not ASSERT, because GoogleTest's fatal assertions only compile in functions
    // returning void.
    EXPECT_TRUE(disk.open(QIODevice::ReadWrite) && disk.setFileTime(*record.modified(), QFileDevice::FileModificationTime))
        << relative.toStdString();
    return record;
}

ScanResult StoreHarness::catalogue(const QList<FileItem>& files)
{
    ScanResult result;
    for (PileKind kind : {PileKind::installers, PileKind::screenshots, PileKind::forgotten, PileKind::large})
        result.piles[kind] = {};
    result.files = files;
    return result;
}

QStringList StoreHarness::names(const QList<FileItem>& files)
{
    QStringList out;
    for (const FileItem& f : files)
        out << f.url().fileName();
    return out;
}

void StoreHarness::scanReturns(AppStore& store, const ScanResult& result)
{
    auto scans = m_scans;
    store.setScanRunner([scans, result](const FileUrl&, const auto&, const CancelToken&) {
        ++*scans;
        return result;
    });
}

void StoreHarness::applyScan(AppStore& store, const ScanResult& result)
{
    scanReturns(store, result);
    // Read before the scan starts. The phase may already be ready from earlier, so only a higher
    // count proves that this scan ran.
    const int before = *m_scans;
    store.scan(false);
    waitUntil([&] { return *m_scans > before && store.phase() == AppStore::ready; });
    settle(store);
}

void StoreHarness::settle(AppStore& store)
{
    // Results hand over through the event loop and start further work: go round a few times.
    for (int round = 0; round < 4; ++round) {
        store.waitForBackgroundWork();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
}

void StoreHarness::waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        // A timeout leaves only this function; the calling test carries on with a recorded
        // failure.
        ASSERT_LT(timer.elapsed(), timeoutMs) << "timed out";
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void StoreHarness::pumpEvents(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void StoreHarness::waitForPhase(AppStore& store, AppStore::Phase phase)
{
    waitUntil([&] { return store.phase() == phase; });
}

ActivityEntry StoreHarness::trashEntry(const QDateTime& date, qint64 size) const
{
    const FileUrl original = FileUrl::fromPath(home.path("Downloads/x.zip"));
    const FileUrl inTrash = FileUrl::fromPath(home.path(".local/share/Trash/files/x.zip"));
    return ActivityEntry{QUuid::createUuid(), date.toUTC(), "Trashed 1 downloads", "Forgotten downloads",
                         {ActivityEntry::Move{original, inTrash, size}}, false, std::nullopt};
}

void StoreHarness::writeActivityLog(const QList<ActivityEntry>& entries) const
{
    ActivityStore store;
    store.save(entries);
}

} // namespace Sorvanta::Testing

namespace Sorvanta::Testing {

void StoreHarness::writeTextCache(const QList<CachedText>& entries) const
{
    QHash<QString, IndexEntry> cache;
    // Two entries with the same path collapse into one, the later winning. The time stored comes
    // from the record, not from the disk.
    for (const CachedText& e : entries)
        cache.insert(e.file.url().path(), IndexEntry{TextIndexer::mtimeOf(e.file), e.text, e.source});
    const auto bytes = TextIndexFile::encode(cache);
    ASSERT_TRUE(bytes.has_value());
    ASSERT_TRUE(Platform::writeFileAtomically(Platform::appDataFolder() + "/text-index.json", *bytes));
}

} // namespace Sorvanta::Testing
