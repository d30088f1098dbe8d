// What a rescan tells the screens: the library lists signal only when they changed, whether the
// scan saw them changed, time moved on while it ran, or the store changed them meanwhile.
#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Core/Query.h"
#include "Sorvanta/Core/Settings.h"

#include "tests/support/HeldScan.h"
#include "tests/support/StoreHarness.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace Sorvanta;
using namespace Sorvanta::Testing;

namespace {

class Rescan : public StoreHarness {
protected:
    FileItem real(const QString& relative)
    {
        home.write(relative, patternBytes(2000, quint32(qHash(relative))));
        return file(relative, 2000, 100);
    }
    struct Spies {
        explicit Spies(AppStore& store)
            : shelves(&store, &AppStore::shelvesChanged), recent(&store, &AppStore::recentChanged)
            , justLanded(&store, &AppStore::justLandedChanged), screenshots(&store, &AppStore::screenshotsChanged)
        {
        }
        QList<int> counts() const { return {int(shelves.count()), int(recent.count()), int(justLanded.count()), int(screenshots.count())}; }
        QSignalSpy shelves, recent, justLanded, screenshots;
    };
    std::shared_ptr<Gate> startHeldScan(AppStore& store, const ScanResult& result)
    {
        return Testing::startHeldScan(store, result, [](const auto& condition) { waitUntil(condition); });
    }
    void finish(AppStore& store, Gate& gate)
    {
        gate.open();
        waitForPhase(store, AppStore::ready);
        settle(store);
    }
};

} // namespace

TEST_F(Rescan, OnlyTheLibraryListsThatChangedSignal)
{
    const FileItem doc = file("Documents/a.pdf", 10, 1), shot = file("Desktop/Screenshot 1.png", 10, 3);
    const FileItem zip = file("Downloads/old.zip", 10, 100);
    AppStore& store = makeStore();
    applyScan(store, catalogue({doc, shot, zip}));

    Spies spies(store);
    QSignalSpy files(&store, &AppStore::filesChanged);
    applyScan(store, catalogue({doc, shot, zip}));
    EXPECT_EQ(spies.counts(), (QList<int>{0, 0, 0, 0}));
    EXPECT_EQ(files.count(), 0);

    // A new document: its shelf and "recent" change; nothing lands loose, no screenshot.
    const FileItem added = file("Documents/b.pdf", 10, 2);
    applyScan(store, catalogue({doc, shot, zip, added}));
    EXPECT_EQ(spies.counts(), (QList<int>{1, 1, 0, 0}));
    EXPECT_EQ(files.count(), 1);
    EXPECT_EQ(names(store.recent()), (QStringList{"a.pdf", "b.pdf", "Screenshot 1.png"}));

    // A new download lands loose: shelves and "just landed" change, "recent" does not.
    const FileItem landed = file("Downloads/older.zip", 10, 90);
    applyScan(store, catalogue({doc, shot, zip, added, landed}));
    EXPECT_EQ(spies.counts(), (QList<int>{2, 1, 1, 0}));
    EXPECT_EQ(names(store.justLanded()), (QStringList{"Screenshot 1.png", "older.zip", "old.zip"}));
}

TEST_F(Rescan, WhatAgedOutWhileTheScanRanSignalsOnlyRecent)
{
    const FileItem doc = file("Documents/a.pdf", 10, 6), shot = file("Desktop/Screenshot 1.png", 10, 1);
    AppStore& store = makeStore();
    applyScan(store, catalogue({doc, shot}));
    ASSERT_EQ(names(store.recent()), (QStringList{"Screenshot 1.png", "a.pdf"}));

    Spies spies(store);
    auto gate = startHeldScan(store, catalogue({doc, shot}));
    setNow(now().addDays(2)); // a.pdf is now eight days old
    finish(store, *gate);
    EXPECT_EQ(names(store.recent()), QStringList{"Screenshot 1.png"});
    EXPECT_EQ(spies.counts(), (QList<int>{0, 1, 0, 0}));
}

TEST_F(Rescan, ListsTheStoreChangedDuringTheScanAreComparedAnew)
{
    const FileItem doc = real("Documents/a.pdf"), zip = real("Downloads/old.zip");
    AppStore& store = makeStore();
    applyScan(store, catalogue({doc, zip}));
    Settings::setSkipsConfirmation("Downloads");

    // The scan saw both files; the trash took one away while it ran.
    auto gate = startHeldScan(store, catalogue({doc, zip}));
    store.requestTrash({zip}, std::nullopt, "Downloads");
    ASSERT_EQ(names(store.justLanded()), QStringList{});
    finish(store, *gate);
    EXPECT_EQ(names(store.files()), QStringList{"a.pdf"});
    EXPECT_TRUE(store.justLanded().isEmpty());
    EXPECT_TRUE(store.shelf(ShelfKind::bundles).isEmpty());

    // The next scan of the same files finds the catalogue and the lists as they are: silent.
    Spies spies(store);
    QSignalSpy files(&store, &AppStore::filesChanged);
    applyScan(store, catalogue({doc}));
    EXPECT_EQ(spies.counts(), (QList<int>{0, 0, 0, 0}));
    EXPECT_EQ(files.count(), 0);

    // A catalogue the store changed while the scan ran is compared anew when the scan applies.
    const FileItem renamed = file("Documents/b.pdf", 2000, 100);
    gate = startHeldScan(store, catalogue({renamed}));
    store.applyRenames({{doc, "b.pdf"}});
    ASSERT_EQ(names(store.files()), QStringList{"b.pdf"});
    const int before = int(files.count());
    finish(store, *gate);
    EXPECT_EQ(names(store.files()), QStringList{"b.pdf"});
    EXPECT_EQ(int(files.count()), before); // equal to what the rename left: silent
}

TEST_F(Rescan, CachedTextsArriveWhetherOrNotTheStoreChangedItsTextsMeanwhile)
{
    const FileItem a = real("Documents/a.pdf"), b = real("Documents/b.pdf"), c = real("Documents/c.pdf");
    writeTextCache({{a, "Alpha minutes", std::nullopt}, {b, "Bravo receipt", QString("Gmail")},
                    {c, "Charlie notes", std::nullopt}});
    AppStore& store = makeStore();
    QSignalSpy texts(&store, &AppStore::textsChanged), sources(&store, &AppStore::sourcesChanged);
    applyScan(store, catalogue({a, b}));
    EXPECT_EQ(texts.count(), 1);
    EXPECT_EQ(sources.count(), 1);
    auto found = [&](const char* question) {
        QStringList out;
        for (const AskResult& result : store.ask(QueryParser::parse(question, now()), 300))
            out << result.file.url().fileName() + (result.snippet ? ": " + *result.snippet : QString());
        return out;
    };
    EXPECT_EQ(found("alpha"), QStringList{"a.pdf: Alpha minutes"});
    EXPECT_EQ(found("pdfs from gmail"), QStringList{"b.pdf"});

    // A rename while the next scan runs changes the store's texts: the scan's are brought in anew.
    auto gate = startHeldScan(store, catalogue({a, b, c}));
    store.applyRenames({{a, "a2.pdf"}});
    finish(store, *gate);
    EXPECT_EQ(names(store.files()), (QStringList{"a2.pdf", "b.pdf", "c.pdf"}));
    EXPECT_EQ(found("alpha"), QStringList{"a2.pdf: Alpha minutes"});
    EXPECT_EQ(found("charlie"), QStringList{"c.pdf: Charlie notes"});
    EXPECT_EQ(found("receipt from gmail"), QStringList{"b.pdf: Bravo receipt"});
    EXPECT_EQ(store.texts().size(), 3);
    EXPECT_EQ(store.lowerTexts().value(c.url()), "charlie notes");
}
