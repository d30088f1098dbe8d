#pragma once

#include "Sorvanta/Core/AppStore.h"

#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace Sorvanta::Testing {

// A gate a background job waits at until the test opens it.
class Gate {
public:
    void wait();
    void open();

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
};

// A store over a temporary home with a fixed clock ("now" is 2026-06-15 12:00 in Berlin unless a
// test moves it). Scans return what the test hands in, unless the test asks for the real scanner.
class StoreHarness : public ::testing::Test {
protected:
    StoreHarness();
    ~StoreHarness() override;

    AppStore& makeStore(bool realScanner = false);

    QDateTime now() const { return m_now; }
    void setNow(const QDateTime& moment) { m_now = moment; }
    static QDateTime localTime(int year, int month, int day, int hour, int minute = 0);

    // A record for a file below the home (nothing is written), added and modified `daysOld` ago.
    FileItem file(const QString& relative, qint64 size, int daysOld) const;
    // Writes the file below the home and returns its record as a scan would have found it: its
    // length, and the modification time of the record (`daysOld` ago) given to the file too.
    FileItem written(const QString& relative, const QByteArray& content, int daysOld);
    // A scan result holding these files and the four scanner piles, empty.
    static ScanResult catalogue(const QList<FileItem>& files);
    static QStringList names(const QList<FileItem>& files);

    void scanReturns(AppStore& store, const ScanResult& result);
    // Runs a scan that returns `result` and waits until it and its follow-up work are applied.
    void applyScan(AppStore& store, const ScanResult& result);
    int scansRun() const { return *m_scans; }

    // Lets background work finish and its queued results arrive.
    static void settle(AppStore& store);
    static void waitUntil(const std::function<bool()>& condition, int timeoutMs = 20'000);
    static void waitForPhase(AppStore& store, AppStore::Phase phase);
    // Runs the event loop for a while without waiting on background work.
    static void pumpEvents(int milliseconds);

    ActivityEntry trashEntry(const QDateTime& date, qint64 size) const;
    void writeActivityLog(const QList<ActivityEntry>& entries) const;
    struct CachedText {
        FileItem file;
        QString text;
        std::optional<QString> source;
    };
    void writeTextCache(const QList<CachedText>& entries) const;

    TempHome home;

private:
    QDateTime m_now;
    std::shared_ptr<int> m_scans = std::make_shared<int>(0);
    std::unique_ptr<AppStore> m_store;
};

} // namespace Sorvanta::Testing
