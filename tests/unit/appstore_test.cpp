/*
 * Drives an AppStore through its life: start, scans, the lists and totals drawn from a scan, the
 * user's ticks and choices, and questions asked of the files. The activity log and the text cache
 * are written before makeStore(), and a scan result is then fed in by applyScan or a scan runner
 * of the test's own. Results arrive through the event loop, so tests wait for a phase or settle
 * the store before they look. Signal spies are attached after the store is made and count only
 * what follows. Gates fix the order in which overlapping scans finish.
 */
#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Platform/Clock.h"

#include "tests/support/StoreHarness.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <atomic>

using namespace Sorvanta;
using namespace Sorvanta::Testing;

namespace {

class Store : public StoreHarness {};

// The reason is a fixed word because no test here reads it. The preselected flag matters: it
// decides which files are ticked when their pile is opened.
SweepItem item(const FileItem& file, bool preselected)
{
    return SweepItem{file, QStringLiteral("reason"), preselected};
}

} // namespace

TEST_F(Store, StartsIdleWithoutALogAndScansNothing)
{
    AppStore& store = makeStore();
    EXPECT_TRUE(store.activity().isEmpty());
    EXPECT_EQ(store.phase(), AppStore::idle);
    EXPECT_EQ(store.selectedPile(), PileKind::installers);
    EXPECT_EQ(store.section(), AppSection(AppSection::home));
    // Gives pending work its chance to run, so a scan started by the constructor would show in the
    // count below.
    settle(store);
    EXPECT_EQ(scansRun(), 0);
    EXPECT_TRUE(store.files().isEmpty());
    EXPECT_GT(store.totalBytes(), 0);
    EXPECT_LE(store.freeBytes(), store.totalBytes());
}

TEST_F(Store, ReadsTheActivityLogAtStart)
{
    writeActivityLog({trashEntry(now().addDays(-1), 1000)});
    AppStore& store = makeStore();
    ASSERT_EQ(store.activity().size(), 1);
    EXPECT_EQ(store.activity().first().moves.first().size, 1000);
}

TEST_F(Store, EqualAssignmentsAreSilentAndThreeFieldsAlwaysSignal)
{
    AppStore& store = makeStore();
    QSignalSpy text(&store, &AppStore::searchTextChanged);
    QSignalSpy section(&store, &AppStore::sectionChanged);
    QSignalSpy cleared(&store, &AppStore::justClearedChanged);
    QSignalSpy ticks(&store, &AppStore::checkedChanged);
    QSignalSpy selected(&store, &AppStore::selectedPileChanged);

    store.setSearchText("pdfs");
    store.setSearchText("pdfs");
    EXPECT_EQ(text.count(), 1);
    store.setSection(AppSection::forShelf(ShelfKind::docs));
    store.setSection(AppSection::forShelf(ShelfKind::docs));
    EXPECT_EQ(section.count(), 1);
    // A section's shelf is part of its equality, so going from one shelf to another is a change.
    store.setSection(AppSection::forShelf(ShelfKind::audio));
    EXPECT_EQ(section.count(), 2);

    // Opening the selected pile again: the selection is equal (silent), the just-cleared note is
    // assigned absent again (always signals), the ticks stay empty (silent).
    store.select(PileKind::installers);
    store.select(PileKind::installers);
    EXPECT_EQ(selected.count(), 0);
    EXPECT_EQ(cleared.count(), 2);
    EXPECT_EQ(ticks.count(), 0);

    // A change in place always signals.
    const FileUrl url = FileUrl::fromPath("/x/a.png");
    // The file is in no catalogue, which toggle does not mind. The first call adds the tick and
    // the second removes it, so two signals are sent although the set ends as it began.
    store.toggle(url);
    store.toggle(url);
    EXPECT_EQ(ticks.count(), 2);
    EXPECT_TRUE(store.checked().isEmpty());
}

TEST_F(Store, ScansTheRealHomeAndAppliesTheResult)
{
    home.write("Documents/report.pdf", patternBytes(70'000, 1));
    home.write("Desktop/Screenshot 2026-01-01.png", patternBytes(1000, 2));
    home.write("Downloads/song.mp3", patternBytes(1000, 3));
    AppStore& store = makeStore(/*realScanner=*/true);
    QSignalSpy phase(&store, &AppStore::phaseChanged);

    store.scan(false);
    // Checked without running the event loop: scan() itself sets the phase and the first step
    // before it returns. The second phase change counted below is the one to ready.
    EXPECT_EQ(store.phase(), AppStore::scanning);
    EXPECT_EQ(store.progress().step, "Starting");
    waitForPhase(store, AppStore::ready);
    EXPECT_EQ(phase.count(), 2);
    EXPECT_EQ(store.files().size(), 3);
    EXPECT_EQ(store.shelf(ShelfKind::docs).size(), 1);
    // Compared with the item's own size, not with the 1000 bytes written, so the check does not
    // depend on how the scanner measures a file.
    EXPECT_EQ(store.shelfBytes(ShelfKind::audio), store.shelf(ShelfKind::audio).first().size());
    EXPECT_EQ(store.shelfBytes(ShelfKind::clips), 0);
    EXPECT_EQ(store.screenshots().size(), 1);
    // The screenshot on the Desktop and the song in Downloads; the report in Documents has not
    // "landed".
    EXPECT_EQ(store.justLanded().size(), 2);
    EXPECT_EQ(store.recent().size(), 3);
    EXPECT_EQ(store.progress().step, "Done");
}

TEST_F(Store, QuietScanFromIdleNeverShowsScanning)
{
    AppStore& store = makeStore();
    QSignalSpy progress(&store, &AppStore::progressChanged);
    QList<AppStore::Phase> phases;
    // Notes the phase at the moment of each signal, so even a brief visit to scanning would be
    // caught, which a look at the final phase would miss.
    QObject::connect(&store, &AppStore::phaseChanged, [&] { phases << store.phase(); });
    scanReturns(store, catalogue({file("Documents/a.pdf", 10, 1)}));
    store.scan(true);
    EXPECT_EQ(store.phase(), AppStore::idle);
    waitForPhase(store, AppStore::ready);
    EXPECT_EQ(phases, (QList<AppStore::Phase>{AppStore::ready}));
    EXPECT_EQ(progress.count(), 0);
}

TEST_F(Store, OnlyTheNewestOfOverlappingScansIsApplied)
{
    AppStore& store = makeStore();
    // The runners work off the test's thread; otherwise waiting on a gate would keep scan() from
    // returning to the code that opens it.
    Gate bothStarted, supersededMayFinish;
    // The superseded scan is the one whose token the newer scan cancelled.
    store.setScanRunner([&](const FileUrl&, const auto&, const CancelToken& cancel) {
        // Holds both scans until the second scan() call has cancelled the first one's token.
        // Without this the first could read its token too early and take itself for the newest.
        bothStarted.wait();
        if (cancel.isCancelled()) {
            supersededMayFinish.wait(); // the first scanner finishes after the second
            return catalogue({file("Documents/old.pdf", 10, 1)});
        }
        return catalogue({file("Documents/new.pdf", 10, 1)});
    });
    store.scan(false);
    store.scan(true);
    bothStarted.open();
    waitForPhase(store, AppStore::ready);
    // Released only after the newer result is applied. The old scan still returns a full
    // catalogue, so it is the store that must drop it, and settle gives a late result time to do
    // harm.
    supersededMayFinish.open();
    settle(store);
    ASSERT_EQ(store.files().size(), 1);
    EXPECT_EQ(store.files().first().url().fileName(), "new.pdf");
}

TEST_F(Store, APhaseOfScanningStaysUntilTheSupersedingQuietScanIsApplied)
{
    AppStore& store = makeStore();
    Gate bothStarted, newestMayFinish;
    // Set on a scanner thread and read on the test's thread, hence atomic.
    std::atomic<bool> supersededReturned = false;
    store.setScanRunner([&](const FileUrl&, const auto&, const CancelToken& cancel) {
        bothStarted.wait();
        if (cancel.isCancelled())
            supersededReturned = true;
        else
            newestMayFinish.wait();
        return catalogue({file("Documents/a.pdf", 10, 1)});
    });
    // The loud scan sets the phase to scanning and the quiet one supersedes it. The phase must
    // then wait for the quiet result: the dropped one may neither end it nor fill the files.
    store.scan(false);
    store.scan(true);
    bothStarted.open();
    waitUntil([&] { return supersededReturned.load(); });
    // The flag is set before the runner returns, so it does not prove that the result was
    // delivered. Nothing signals a dropped result either, so a fixed wait has to do.
    pumpEvents(200); // the superseded result arrives and is dropped
    EXPECT_EQ(store.phase(), AppStore::scanning);
    EXPECT_TRUE(store.files().isEmpty());
    newestMayFinish.open();
    waitForPhase(store, AppStore::ready);
}

TEST_F(Store, LibraryListsAreNewestFirstAndKeepCatalogueOrderOnTies)
{
    // A higher third argument makes an older file. Several entries are near misses: an upper-case
    // extension that still belongs to docs, a zip one folder too deep to have landed, a screenshot
    // name on a PDF, and a file without an extension.
    QList<FileItem> files{
        file("Documents/old.pdf", 10, 30),
        file("Documents/tie-a.pdf", 10, 2),
        file("Documents/tie-b.pdf", 10, 2),
        file("Documents/new.PDF", 10, 1),
        file("Downloads/sub/deep.zip", 10, 1),
        file("Documents/Screenshot 1.PNG", 10, 3),
        file("Documents/Screenshot 2.pdf", 10, 3),
        file("Documents/noext", 10, 1),
    };
    // Exactly seven days is not recent; modification date stands in for a missing added date.
    FileItem edge = file("Documents/edge.txt", 10, 0);
    // 604'800 seconds are 7 * 24 * 3600, so this file sits right on the limit and is left out of
    // recent.
    edge.setAdded(now().addSecs(-604'800));
    FileItem modifiedOnly = file("Documents/modified.txt", 10, 0);
    modifiedOnly.setAdded(std::nullopt);
    modifiedOnly.setModified(now().addDays(-1));
    FileItem undated = file("Documents/undated.txt", 10, 0);
    undated.setAdded(std::nullopt);
    undated.setModified(std::nullopt);
    files << edge << modifiedOnly << undated;
    // With the Desktop file below there are fourteen candidates for twelve places. The Desktop
    // file, aged 50, comes first, then landed-0 (100) to landed-10 (110) fill the rest.
    for (int i = 0; i < 13; ++i)
        files << file(QString("Downloads/landed-%1.zip").arg(i), 10, 100 + i);
    files << file("Desktop/landed-desk.zip", 10, 50);

    AppStore& store = makeStore();
    applyScan(store, catalogue(files));

    // The file modified.txt is ranked by its modification date. The two ties keep the order they
    // have in the catalogue. The file noext is as new as new.PDF and would show up here if it
    // counted as a document.
    EXPECT_EQ(names(store.shelf(ShelfKind::docs)).mid(0, 4),
              (QStringList{"new.PDF", "modified.txt", "tie-a.pdf", "tie-b.pdf"}));
    EXPECT_FALSE(names(store.recent()).contains("edge.txt"));
    EXPECT_TRUE(names(store.recent()).contains("modified.txt"));
    EXPECT_FALSE(names(store.recent()).contains("undated.txt"));
    EXPECT_FALSE(names(store.recent()).contains("old.pdf"));
    EXPECT_EQ(names(store.screenshots()), (QStringList{"Screenshot 1.PNG"}));

    const QStringList landed = names(store.justLanded());
    EXPECT_EQ(landed.size(), 12);
    EXPECT_EQ(landed.first(), "landed-desk.zip");
    EXPECT_FALSE(landed.contains("deep.zip"));
    EXPECT_FALSE(landed.contains("landed-12.zip")); // the thirteenth newest
    EXPECT_TRUE(store.shelf(ShelfKind::audio).isEmpty());
}

TEST_F(Store, CachedTextsArriveWithTheScanAndIndexingBatchesFollow)
{
    const FileItem note = file("Documents/note.pdf", 10, 1);
    const FileItem other = file("Downloads/other.zip", 10, 1);
    writeTextCache({{note, "Quarterly Report", std::nullopt}, {other, "", QString("Gmail")}});
    AppStore& store = makeStore();
    applyScan(store, catalogue({note, other}));
    EXPECT_EQ(store.texts().value(note.url()), "Quarterly Report");
    EXPECT_EQ(store.lowerTexts().value(note.url()), "quarterly report");
    EXPECT_FALSE(store.texts().contains(other.url())); // an empty text is never stored
    EXPECT_EQ(store.sources().value(other.url()), "Gmail");
    // The indexing state is an optional that has to be empty again once the work is done, not left
    // holding a finished count.
    store.waitForBackgroundWork();
    settle(store);
    EXPECT_FALSE(store.indexing().has_value());
}

TEST_F(Store, PileSelectionTicksAndTotals)
{
    const FileItem a = file("Downloads/a.zip", 1000, 200);
    const FileItem b = file("Downloads/b.zip", 500, 200);
    const FileItem shot = file("Desktop/Screenshot.png", 40, 200);
    ScanResult result = catalogue({a, b, shot});
    result.piles[PileKind::forgotten] = {item(a, true), item(b, false)};
    result.piles[PileKind::screenshots] = {item(shot, true)};
    const FileItem d1 = file("Documents/d.png", 300, 5);
    const FileItem d2 = file("Downloads/d.png", 300, 5);
    const FileItem d3 = file("Desktop/d.png", 300, 5);
    // In g1 one file of 300 bytes is kept and two are spare, which gives 2 copies and 600 bytes.
    // In g2 the single file is the kept one, so it adds nothing.
    result.duplicates = {DuplicateGroup{"g1", {d1, d2, d3}, d1.url()}, DuplicateGroup{"g2", {d1}, d1.url()}};

    AppStore& store = makeStore();
    applyScan(store, result);
    // The selected pile (installers) is empty, so the first non-empty one is chosen and ticked.
    EXPECT_EQ(store.selectedPile(), PileKind::forgotten);
    EXPECT_EQ(store.checked(), (QSet<FileUrl>{a.url()}));
    // A pile's size covers its unticked files too: 1000 for a.zip and 500 for b.zip, though only
    // the first is preselected. The sweep total then adds 40 for the screenshot and 600 for the
    // spare copies, 2140 in all.
    EXPECT_EQ(store.bytes(PileKind::forgotten), 1500);
    EXPECT_EQ(store.bytes(PileKind::large), 0);
    EXPECT_EQ(store.duplicatesBytes(), 600);
    EXPECT_EQ(store.duplicateCopies(), 2);
    EXPECT_EQ(store.sweepTotal(), 1500 + 40 + 600);

    store.toggle(b.url());
    store.toggle(shot.url()); // not in the selected pile: not a checked item
    // Three files are ticked by now, but the checked items are those ticks that belong to the
    // selected pile: a.zip and b.zip.
    EXPECT_EQ(store.checkedItems().size(), 2);
    store.select(PileKind::forgotten); // reselecting drops the user's own ticks
    EXPECT_EQ(store.checked(), (QSet<FileUrl>{a.url()}));

    // Duplicates have a section of their own, so selecting them changes the section and leaves the
    // selected pile and its ticks alone.
    store.select(PileKind::duplicates);
    EXPECT_EQ(store.section(), AppSection(AppSection::duplicates));
    EXPECT_EQ(store.selectedPile(), PileKind::forgotten);
    EXPECT_EQ(store.checked(), (QSet<FileUrl>{a.url()}));

    store.select(PileKind::large); // an empty pile leaves no ticks
    EXPECT_TRUE(store.checked().isEmpty());
    EXPECT_EQ(store.section(), AppSection(AppSection::sweep));
}

TEST_F(Store, KeepChoiceStaysInsideTheGroup)
{
    const FileItem d1 = file("Documents/d.png", 300, 5);
    const FileItem d2 = file("Downloads/d.png", 300, 5);
    ScanResult result = catalogue({d1, d2});
    result.duplicates = {DuplicateGroup{"g1", {d1, d2}, d1.url()}};
    AppStore& store = makeStore();
    applyScan(store, result);
    QSignalSpy changed(&store, &AppStore::duplicatesChanged);

    store.setKeep("g1", d2.url());
    EXPECT_EQ(store.duplicates().first().keep, d2.url());
    EXPECT_EQ(changed.count(), 1);
    // A file outside the group and an unknown group id are both ignored without a signal, so the
    // count stays at 1.
    store.setKeep("g1", FileUrl::fromPath("/somewhere/else.png"));
    store.setKeep("missing", d1.url());
    EXPECT_EQ(store.duplicates().first().keep, d2.url());
    EXPECT_EQ(store.duplicateCopies(), 1);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(Store, FreedTotalsCountTrashEntriesNotPutBack)
{
    // With this clock the week reaches back to noon on the 12th, while the month starts at local
    // midnight on the 1st.
    setNow(localTime(2026, 12, 19, 12));
    const QDateTime monthStart = localTime(2026, 12, 1, 0);
    ActivityEntry restored = trashEntry(now().addDays(-1), 7);
    restored.restored = true;
    ActivityEntry moved = trashEntry(now().addDays(-1), 9);
    moved.kind = ActivityEntry::Kind::move;
    // The sizes are distinct powers of ten, with 7 and 9 for the entries that must not count, so a
    // wrong sum shows which entry slipped in or fell out. The month takes 100 + 1000 + 10'000 and
    // misses the last entry by one second.
    writeActivityLog({
        trashEntry(now().addSecs(-604'800), 100), // exactly a week ago: counts
        trashEntry(now().addSecs(-604'801), 1000),
        restored,
        moved,
        trashEntry(monthStart, 10'000),
        trashEntry(monthStart.addSecs(-1), 100'000),
    });
    AppStore& store = makeStore();
    EXPECT_EQ(store.freedThisWeek(), 100);
    EXPECT_EQ(store.freedThisMonth(), 100 + 1000 + 10'000);
}

// A plain TEST, as snippet is static and needs no store.
TEST(Snippet, WindowOfCharactersAroundTheMatch)
{
    const QString hundred = QString(100, QLatin1Char('x'));
    // The window opens 30 characters before the match and holds at most 90, with an ellipsis on
    // each side where text was cut. A match at 30 starts at 0, so nothing is cut in front; at 31
    // it starts at 1. At 40 it runs from 10 to 100, the very end, and needs no closing ellipsis;
    // at 39 it stops at 99 and does. Line breaks become spaces.
    const struct {
        QString text;
        qsizetype at;
        QString expected;
    } cases[] = {
        {hundred, 30, hundred.left(90) + QChar(0x2026)},
        {hundred, 31, QChar(0x2026) + hundred.mid(1, 90) + QChar(0x2026)},
        {hundred, 40, QChar(0x2026) + hundred.mid(10)},
        {hundred, 39, QChar(0x2026) + hundred.mid(9, 90) + QChar(0x2026)},
        {"line one\nline two", 5, "line one line two"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppStore::snippet(c.text, c.at, c.text.toLower()), c.expected) << c.at;

    // Lower-casing can lengthen a text; a match past the stored text's end leaves just "…".
    EXPECT_EQ(AppStore::snippet("short", 40, QString(45, QLatin1Char('x'))), QString(QChar(0x2026)));

    // Characters, not code units: a decomposed letter counts once.
    const QString accented = QString("e\u0301").repeated(40) + "target";
    // The match position is an index into the lower-cased text, so the search runs there and not
    // in the original.
    const QString lower = accented.toLower();
    // The match is at code unit 80, after 40 letters of two units each. Going back 30 characters
    // means 60 units, so 10 letters are cut. Counting units instead would keep just 15 letters.
    const QString got = AppStore::snippet(accented, lower.indexOf("target"), lower);
    EXPECT_EQ(got, QChar(0x2026) + QString("e\u0301").repeated(30) + "target");
}

TEST_F(Store, AskFiltersWordsSnippetsOrderAndLimit)
{
    const FileItem invoice = file("Downloads/invoice.pdf", 10, 1);
    const FileItem scan = file("Documents/scan.png", 10, 2);
    const FileItem older = file("Documents/invoice-old.pdf", 10, 40);
    const FileItem tieA = file("Documents/tie-a.txt", 10, 5);
    const FileItem tieB = file("Documents/tie-b.txt", 10, 5);
    // One file has text and no source, the other a source and no text, so the questions below can
    // tell which of the two gave a match.
    writeTextCache({{scan, "Total due\nInvoice 42 from ACME", std::nullopt},
                    {invoice, "", QString("Gmail")}});
    AppStore& store = makeStore();
    // The oldest file is first in the catalogue, so the newest-first order below cannot come from
    // the catalogue by chance.
    applyScan(store, catalogue({older, invoice, scan, tieA, tieB}));
    const QDateTime at = now();

    // An empty question finds nothing; it does not list every file.
    EXPECT_TRUE(store.ask(QueryParser::parse("", at), 300).isEmpty());

    auto results = store.ask(QueryParser::parse("invoice", at), 300);
    ASSERT_EQ(results.size(), 3);
    EXPECT_EQ(results[0].file.url(), invoice.url()); // newest first
    EXPECT_FALSE(results[0].snippet.has_value()); // found in the name
    EXPECT_EQ(results[1].file.url(), scan.url());
    EXPECT_EQ(results[1].snippet, "Total due Invoice 42 from ACME");
    EXPECT_EQ(results[2].file.url(), older.url());

    // Both conditions must hold: invoice-old.pdf is a PDF too but has no Gmail source.
    results = store.ask(QueryParser::parse("pdfs from gmail", at), 300);
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].file.url(), invoice.url());

    // The words may be found in different places: "scan" is in the file name and "acme" in the
    // text, matched without regard to case. A snippet is given because one word was not in the
    // name.
    results = store.ask(QueryParser::parse("scan acme", at), 300);
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].snippet, "Total due Invoice 42 from ACME"); // cut around "acme"

    EXPECT_TRUE(store.ask(QueryParser::parse("nowhere", at), 300).isEmpty());
    // Both files match, so the limit of 1 has to be applied after the sorting to keep the right
    // one.
    results = store.ask(QueryParser::parse("tie", at), 1);
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].file.url(), tieA.url()); // equal dates: catalogue order
    // A limit of 0 means no results, not an unlimited number.
    EXPECT_TRUE(store.ask(QueryParser::parse("tie", at), 0).isEmpty());
}
