// The sweep screen's view model over a real store: what fills the area below the chips, the
// chips by scan phase, the header and progress texts, the buttons and what they hand the store,
// the ticks as the rows see them, and the pile proposed after one was cleared.
#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Core/Settings.h"
#include "Sorvanta/Core/SweepItemListModel.h"
#include "Sorvanta/Design/Fmt.h"
#include "Sorvanta/Features/Sweep/SweepTexts.h"
#include "Sorvanta/Features/Sweep/SweepViewModel.h"

#include "tests/support/StoreHarness.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>

#include <cmath>
#include <limits>
#include <map>
#include <memory>

using namespace Sorvanta;
using namespace Sorvanta::Sweep;
using namespace Sorvanta::Testing;

namespace {

using Body = SweepViewModel::Body;

// Each test asks the harness for a store and lays a view over it with viewOver(). The fixture
// keeps the view, the tester on its chips and the gate of a held scan, and TearDown() lets them go
// in an order that leaves no scan waiting.
class SweepViewModelTest : public StoreHarness {
protected:
    // Writes the file below the home and returns its record.
    FileItem real(const QString& relative, qint64 size, int daysOld = 100)
    {
        // The path's hash goes into the pattern, so two files of one size at different paths are
        // not written from the same arguments.
        home.write(relative, patternBytes(size, quint32(qHash(relative))));
        return file(relative, size, daysOld);
    }

    // The fixture owns the view; the returned reference holds until the next call or TearDown().
    // The store is passed on by address and has to outlive the view.
    SweepViewModel& viewOver(AppStore& store)
    {
        m_view = std::make_unique<SweepViewModel>();
        m_view->setStore(&store);
        // The tester listens to the chip model for the rest of the test. In Fatal mode a wrong
        // index or signal aborts the run, so each test that calls viewOver() checks the model's
        // contract too.
        m_chipTester = std::make_unique<QAbstractItemModelTester>(
            m_view->chips(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        return *m_view;
    }

    // Starts a scan that is not quiet and holds it until the returned gate opens.
    std::shared_ptr<Gate> holdScan(AppStore& store, const ScanResult& result,
                                   const std::optional<ScanProgress>& report = std::nullopt)
    {
        // Shared, because the runner may still be waiting on the gate when the caller has dropped
        // its own handle. The runner, the fixture and the caller each hold a reference.
        auto gate = std::make_shared<Gate>();
        // The captures are copies: the runner goes on after holdScan() has returned, when its
        // reference parameters may no longer be there.
        store.setScanRunner([gate, result, report](const FileUrl&, const auto& progress, const CancelToken&) {
            // The report goes out before the wait; after it, no test could see the progress while
            // the scan is still held.
            if (report)
                progress(*report);
            gate->wait();
            return result;
        });
        store.scan(false);
        // Just the latest gate is kept. A test that holds a second scan must open the first gate
        // itself, as the body test does.
        m_openAtEnd = gate;
        return gate;
    }

    // Reads one chip value by role name, as a delegate would. The row is the pile's enum value, so
    // this works as long as the model lists its rows in PileKind order.
    static QVariant chip(const SweepViewModel& view, PileKind pile, const char* role)
    {
        QAbstractItemModel* chips = const_cast<SweepViewModel&>(view).chips();
        // The reverse lookup gives -1 for a name the model does not know, so a misspelt or renamed
        // role fails with its name rather than as an odd empty value.
        const int key = chips->roleNames().key(role, -1);
        EXPECT_NE(key, -1) << role;
        return chips->data(chips->index(int(pile), 0), key);
    }

    // The settings file's place is fixed for the whole process, so one test's "don't ask again"
    // would carry into the next in the same binary.
    void SetUp() override { Settings::resetSkipConfirmations(); }

    // Runs before the harness's own members are destroyed. A test may leave its scan held, so the
    // gate is opened here to let the runner return; the tester goes before the view whose chips it
    // watches.
    void TearDown() override
    {
        Settings::resetSkipConfirmations();
        if (m_openAtEnd)
            m_openAtEnd->open();
        m_chipTester.reset();
        m_view.reset();
    }

private:
    std::unique_ptr<SweepViewModel> m_view;
    std::unique_ptr<QAbstractItemModelTester> m_chipTester;
    // Null when a test held no scan. It may have been opened already, so open() has to bear a
    // second call.
    std::shared_ptr<Gate> m_openAtEnd;
};

} // namespace

// nextPile() is tried apart from any store: it gets the cleared pile and a function giving each
// pile's bytes. A later pile wins with strictly more bytes, and a pile of 0 bytes is not proposed,
// which leaves nullopt when the others are all empty.
TEST(SweepNextPile, MostBytesAmongTheOtherPilesAndTheEarlierOnATie)
{
    // Decimal, and 64 bits wide: 9 * GB is far beyond what a 32-bit int holds.
    constexpr qint64 GB = 1'000'000'000;
    using P = PileKind;
    struct Case {
        const char* what;
        P cleared;
        std::map<P, qint64> bytes; // a pile not named holds 0 bytes
        std::optional<P> next;
    };
    // The ties show the order: forgotten comes before large at 2 GB each, and installers before
    // screenshots at 7 bytes each. One byte more, 2 GB + 1, is enough for large to win.
    const Case cases[] = {
        {"equal bytes: the earlier pile", P::installers,
         {{P::forgotten, 2 * GB}, {P::large, 2 * GB}, {P::duplicates, 1 * GB}}, P::forgotten},
        {"a later pile with strictly more", P::installers, {{P::forgotten, 2 * GB}, {P::large, 2 * GB + 1}}, P::large},
        {"the copies free the most", P::large, {{P::forgotten, 5}, {P::duplicates, 3 * GB}}, P::duplicates},
        {"the cleared pile is never proposed, even refilled", P::screenshots,
         {{P::screenshots, 9 * GB}, {P::installers, 1}}, P::installers},
        {"only the cleared pile holds bytes", P::forgotten, {{P::forgotten, GB}}, std::nullopt},
        {"every pile at 0 bytes", P::large, {}, std::nullopt},
        {"the first pile is skipped when cleared", P::forgotten, {{P::installers, 7}, {P::screenshots, 7}}, P::installers},
    };
    for (const Case& c : cases) {
        // at() throws for a missing key, so a pile the case leaves out is answered with 0 first.
        const auto bytesOf = [&](P p) { return c.bytes.contains(p) ? c.bytes.at(p) : 0; };
        EXPECT_EQ(nextPile(c.cleared, bytesOf), c.next) << c.what;
    }
}

// Truncating keeps 100 for a scan that is really complete: 0.999 gives 99, where rounding would
// give 100. Fractions outside 0 to 1 are clamped, and NaN, which has no defined conversion to int,
// gives 0.
TEST(SweepTexts, PercentTruncatesAndProgressCountsAreGroupedAndPlural)
{
    const std::pair<double, int> percents[] = {{0, 0}, {0.5, 50}, {0.999, 99}, {1, 100}, {0.0001, 0},
        {-0.2, 0}, {1.7, 100}, {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& [fraction, expected] : percents)
        EXPECT_EQ(percent(fraction), expected) << fraction;

    // The line takes the last field and the file count; the folder name in the first field and the
    // fraction do not appear by themselves.
    EXPECT_EQ(progressLine({"Downloads", 1'234'567, 0.4, "Reading Downloads"}), "Reading Downloads · 1,234,567 files");
    EXPECT_EQ(progressLine({"", 1, 0, "Starting"}), "Starting · 1 files");
}

// Counts in these texts carry no thousands separator, 1500 and not 1,500, unlike the progress
// line. Sizes are compared through Fmt::bytes(), so a change of size format does not break the
// test.
TEST(SweepTexts, PileListAndPanelTexts)
{
    EXPECT_EQ(detailLine(PileKind::forgotten, 1500, 2'500'000),
              "Files in Downloads you haven’t opened in 90+ days · 1500 files · " + Fmt::bytes(2'500'000));
    EXPECT_EQ(trashSelectedLabel(0), "Trash selected (0)");
    EXPECT_EQ(trashAllLabel(1500), "Trash all 1500");
    // The noun here is not the pile's title: "large files" and "installers", where the title of
    // the latter is "Old installers".
    EXPECT_EQ(emptyText(PileKind::large),
              "No large files to clean right now. We’ll check again next time you open Sorvanta.");
    EXPECT_EQ(emptyText(PileKind::installers),
              "No installers to clean right now. We’ll check again next time you open Sorvanta.");
    EXPECT_EQ(clearedTitle(PileKind::screenshots), "Old screenshots are cleared");
    // The tail begins with a space because the freed size, a text of its own, stands before it.
    EXPECT_EQ(clearedMessageTail(std::nullopt, 0), " is back. Everything is clean.");
    EXPECT_EQ(clearedMessageTail(PileKind::forgotten, 2'000'000'000),
              " is back. Next up: Forgotten downloads, " + Fmt::bytes(2'000'000'000) + ".");
    EXPECT_EQ(reviewLabel(PileKind::duplicates), "Review Duplicates");
}

// One view goes through the whole cycle: empty, reading, list, still list during a rescan,
// cleared, and empty again.
TEST_F(SweepViewModelTest, BodyFollowsPhaseItemsAndTheClearedNote)
{
    const FileItem a = real("Downloads/a.dmg", 3000), b = real("Downloads/b.pkg", 1000);
    const FileItem old = real("Downloads/old.zip", 500, 200);
    ScanResult result = catalogue({a, b, old});
    // The last value of an item is its preselected tick. One item is ticked and one is not, so
    // trashing the whole pile can be told from trashing the ticked part.
    result.piles[PileKind::installers] = {{a, "App is installed", true}, {b, "Untouched for 60 days", false}};
    result.piles[PileKind::forgotten] = {{old, "Not opened in 200 days", true}};

    AppStore& store = makeStore();
    SweepViewModel& view = viewOver(store);
    EXPECT_EQ(view.body(), Body::empty) << "before the first scan";

    // The first scan: the selected pile has nothing yet, so placeholder rows stand in.
    std::shared_ptr<Gate> gate = holdScan(store, result);
    EXPECT_EQ(view.body(), Body::reading);
    gate->open();
    waitForPhase(store, AppStore::ready);
    settle(store);
    EXPECT_EQ(view.body(), Body::list);

    // A rescan keeps showing the rows of the pile it had.
    gate = holdScan(store, result);
    // A running scan alone does not bring the placeholders; they need a selected pile without
    // rows.
    EXPECT_EQ(view.body(), Body::list);
    gate->open();
    waitForPhase(store, AppStore::ready);
    settle(store);

    // Trashing the whole pile leaves the cleared panel; selecting that same pile forgets it.
    QSignalSpy changed(&view, &SweepViewModel::changed);
    // The setting goes by the pile's title, which is also the source of the trash request. Without
    // it the request would wait in pendingTrash() and the pile would stay as it was.
    Settings::setSkipsConfirmation("Old installers");
    view.trashAll();
    // At least one signal: how many the store's steps cause together is left open.
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(view.body(), Body::cleared);
    EXPECT_EQ(view.clearedTitle(), "Old installers are cleared");
    // 3000 + 1000: the unticked b.pkg counts too, as the ticks play no part in trashAll().
    EXPECT_EQ(view.clearedBytesText(), Fmt::bytes(4000));
    EXPECT_EQ(view.clearedMessageTail(), " is back. Next up: Forgotten downloads, " + Fmt::bytes(500) + ".");
    EXPECT_EQ(view.reviewLabel(), "Review Forgotten downloads");
    view.selectPile("installers");
    EXPECT_EQ(view.body(), Body::empty);
    EXPECT_EQ(view.emptyText(), "No installers to clean right now. We’ll check again next time you open Sorvanta.");
    settle(store);
}

// Here the pile is emptied through its ticks: the one installer is preselected, so trashSelected()
// leaves nothing behind and the panel appears just as after trashAll().
TEST_F(SweepViewModelTest, ClearedPanelProposesTheNextPileAndItsButtonOpensIt)
{
    const FileItem dmg = real("Downloads/x.dmg", 100);
    const FileItem big = real("Documents/film.mov", 4000);
    const FileItem shot = real("Desktop/shot.png", 4000);
    // These two stand in the catalogue but in no pile of the result. Their 9000 bytes must not
    // count for a proposal, so one of the 4000-byte piles is expected.
    const FileItem copyA = real("Documents/c1.bin", 9000), copyB = real("Documents/c2.bin", 9000);
    ScanResult result = catalogue({dmg, big, shot, copyA, copyB});
    result.piles[PileKind::installers] = {{dmg, "Old", true}};
    result.piles[PileKind::large] = {{big, "Big", false}};
    result.piles[PileKind::screenshots] = {{shot, "Old", false}};
    AppStore& store = makeStore();
    SweepViewModel& view = viewOver(store);
    applyScan(store, result);

    Settings::setSkipsConfirmation("Old installers");
    view.trashSelected();
    ASSERT_EQ(view.body(), Body::cleared);
    EXPECT_TRUE(view.hasNextPile());
    EXPECT_EQ(view.nextPile(), PileKind::screenshots) << "4000 bytes each: the earlier pile";
    EXPECT_EQ(view.reviewLabel(), "Review Old screenshots");

    // The button does two things: it selects the proposed pile and drops the store's note of the
    // cleared one. If the note stayed, the panel would still cover the new pile's list.
    view.reviewNext();
    EXPECT_EQ(store.selectedPile(), PileKind::screenshots);
    EXPECT_FALSE(store.justCleared().has_value());
    EXPECT_EQ(view.body(), Body::list);
    settle(store);
}

// Trashing a single file can clear a pile as well, when it is the last one. With no other pile
// holding bytes, the label is empty and reviewNext() must do nothing.
TEST_F(SweepViewModelTest, NothingLeftToReviewEndsTheMessageWithoutAButton)
{
    const FileItem old = real("Downloads/old.zip", 700, 200);
    ScanResult result = catalogue({old});
    result.piles[PileKind::forgotten] = {{old, "Not opened", false}};
    AppStore& store = makeStore();
    SweepViewModel& view = viewOver(store);
    applyScan(store, result);
    // Installers is the pile selected at the start; a scan that leaves it empty moves the
    // selection to one with items. The rest of the test acts on that pile, hence the ASSERT.
    ASSERT_EQ(store.selectedPile(), PileKind::forgotten) << "the installers pile came out empty";

    Settings::setSkipsConfirmation("Forgotten downloads");
    view.trashOne(old.url().toQUrl());
    EXPECT_EQ(view.body(), Body::cleared);
    EXPECT_FALSE(view.hasNextPile());
    EXPECT_EQ(view.clearedMessageTail(), " is back. Everything is clean.");
    EXPECT_EQ(view.reviewLabel(), "");
    view.reviewNext(); // no next pile: nothing happens
    EXPECT_EQ(view.body(), Body::cleared);

    // A rescan that leaves every pile empty keeps the panel.
    applyScan(store, catalogue({}));
    EXPECT_EQ(view.body(), Body::cleared);
}

TEST_F(SweepViewModelTest, ChipsByPhase)
{
    const FileItem a = real("Downloads/a.dmg", 3000);
    // An item of 0 bytes puts a row in the large pile without adding to its size, which tells
    // counting by bytes from counting by items.
    const FileItem nothing = real("Documents/zero.mov", 0);
    ScanResult result = catalogue({a, nothing});
    result.piles[PileKind::installers] = {{a, "Old", true}};
    result.piles[PileKind::large] = {{nothing, "Zero bytes", false}};
    AppStore& store = makeStore();
    // A chip looks selected just while the sweep section shows, so the section is set before the
    // first look at that role.
    store.setSection(AppSection::sweep);
    SweepViewModel& view = viewOver(store);
    // Collects one role over all piles in the order of allCases(), so the expected lists read like
    // the row of chips: installers is the second entry and large the fourth.
    const auto column = [&](const char* role) {
        QVariantList out;
        for (PileKind pile : Piles::allCases())
            out << chip(view, pile, role);
        return out;
    };
    const QVariantList allFalse{false, false, false, false, false};
    const QVariantList allTrue{true, true, true, true, true};

    // Before the first scan no chip is empty: each shows its 0 bytes in green.
    EXPECT_EQ(column("valueText"), QVariantList(5, Fmt::bytes(0)));
    EXPECT_EQ(column("dimmed"), allFalse);
    EXPECT_EQ(column("placeholder"), allFalse);
    EXPECT_EQ(column("allClear"), allFalse);
    // Installers is selected even before anything was scanned.
    EXPECT_EQ(column("selected"), (QVariantList{false, true, false, false, false}));
    EXPECT_EQ(view.totalText(), Fmt::bytes(0));
    EXPECT_FALSE(view.scanning());

    // While a scan runs: placeholder bars, dimmed art, "…" for the total.
    QSignalSpy chipsChanged(view.chips(), &QAbstractItemModel::dataChanged);
    std::shared_ptr<Gate> gate = holdScan(store, result);
    // One signal for each of the five chips. A single signal over the whole range would count 1,
    // and a chip told twice would make it more than 5.
    EXPECT_EQ(chipsChanged.count(), 5);
    EXPECT_EQ(column("placeholder"), allTrue);
    EXPECT_EQ(column("dimmed"), allTrue);
    EXPECT_EQ(column("valueText"), QVariantList(5, QString()));
    EXPECT_EQ(view.totalText(), "…");
    EXPECT_TRUE(view.scanning());
    // No report has come yet, so these are the values a scan starts with.
    EXPECT_EQ(view.progressLine(), "Starting · 0 files");
    EXPECT_EQ(view.percentText(), "0%");

    gate->open();
    waitForPhase(store, AppStore::ready);
    settle(store);
    // After it: bytes where a pile holds some, "All clear" over dimmed art where it holds none,
    // counted by bytes, so a pile of one empty file is clear too.
    EXPECT_EQ(column("valueText"), (QVariantList{"All clear", Fmt::bytes(3000), "All clear", "All clear", "All clear"}));
    EXPECT_EQ(column("allClear"), (QVariantList{true, false, true, true, true}));
    EXPECT_EQ(column("dimmed"), (QVariantList{true, false, true, true, true}));
    EXPECT_EQ(column("placeholder"), allFalse);
    EXPECT_EQ(chip(view, PileKind::duplicates, "title"), "Duplicates");
    EXPECT_EQ(chip(view, PileKind::duplicates, "badge"), "2×");
    // The role holds the same kind of key that selectPile() takes, so a chip can hand its own
    // value back on a click.
    EXPECT_EQ(chip(view, PileKind::forgotten, "pile"), "forgotten");
    EXPECT_EQ(chip(view, PileKind::forgotten, "cards").toList().size(), 3);

    // The duplicates chip opens its own screen, leaves the selected pile and never looks
    // selected; the selected chip only looks so while the sweep screen shows.
    view.selectPile("duplicates");
    EXPECT_EQ(store.section().kind(), AppSection::duplicates);
    EXPECT_EQ(store.selectedPile(), PileKind::installers);
    EXPECT_EQ(column("selected"), allFalse);
    view.selectPile("large");
    // The section was duplicates a moment ago, so a chip that looks selected again shows that
    // choosing an ordinary pile also returns to the sweep section.
    EXPECT_EQ(column("selected"), (QVariantList{false, false, false, true, false}));
}

TEST_F(SweepViewModelTest, ProgressCardFollowsTheScannersReports)
{
    AppStore& store = makeStore();
    SweepViewModel& view = viewOver(store);
    // The returned gate is not kept here; the fixture holds it, so the scan runs until TearDown()
    // opens it.
    holdScan(store, catalogue({}), ScanProgress{"Downloads", 1234, 0.999, "Reading Downloads"});
    // The report comes from the running scan and reaches the store some time after holdScan()
    // returns.
    waitUntil([&] { return store.progress().filesSeen == 1234; });
    EXPECT_EQ(view.progressLine(), "Reading Downloads · 1,234 files");
    EXPECT_EQ(view.percentText(), "99%");
    // The bar gets the exact fraction; the truncation to 99 is for the text alone.
    EXPECT_DOUBLE_EQ(view.progressFraction(), 0.999);
    view.rescan(); // disabled while a scan runs
    // A newly started scan would have put the count back to 0.
    EXPECT_EQ(store.progress().filesSeen, 1234);
}

// No confirmation is skipped here, so each request stays in pendingTrash(), where it can be read,
// and is then cancelled. As nothing is trashed, file() makes the records and no file needs to be
// written.
TEST_F(SweepViewModelTest, ButtonsCountAndHandTheStoreTheTickedItemsInPileOrder)
{
    QList<SweepItem> items;
    QList<FileItem> files;
    for (int i = 0; i < 1500; ++i) {
        const FileItem f = file(QString("Downloads/f%1.zip").arg(i), 1000, 100);
        files << f;
        items << SweepItem{f, "Not opened", false};
    }
    ScanResult result = catalogue(files);
    result.piles[PileKind::forgotten] = items;
    AppStore& store = makeStore();
    SweepViewModel& view = viewOver(store);
    applyScan(store, result);
    ASSERT_EQ(store.selectedPile(), PileKind::forgotten);

    EXPECT_EQ(view.trashSelectedLabel(), "Trash selected (0)");
    EXPECT_FALSE(view.canTrashSelected());
    EXPECT_EQ(view.trashAllLabel(), "Trash all 1500");
    EXPECT_TRUE(view.canTrashAll());
    // 1500 files of 1000 bytes each make 1,500,000.
    EXPECT_EQ(view.detailLine(), Piles::explanation(PileKind::forgotten) + " · 1500 files · " + Fmt::bytes(1'500'000));
    view.trashSelected(); // nothing ticked: no request
    EXPECT_FALSE(store.pendingTrash().has_value());

    // Ticked last to first; the request lists them in pile order.
    view.toggle(files[900].url().toQUrl());
    view.toggle(files[3].url().toQUrl());
    view.toggle(files[42].url().toQUrl());
    EXPECT_EQ(view.trashSelectedLabel(), "Trash selected (3)");
    EXPECT_TRUE(view.canTrashSelected());
    view.trashSelected();
    ASSERT_TRUE(store.pendingTrash().has_value());
    EXPECT_EQ(names(store.pendingTrash()->files), (QStringList{"f3.zip", "f42.zip", "f900.zip"}));
    EXPECT_EQ(store.pendingTrash()->source, "Forgotten downloads");
    EXPECT_EQ(store.pendingTrash()->pile, PileKind::forgotten);
    // Clears the way, so that the next request seen is a new one. The three ticks outlast it, as
    // the count after the row menu's request shows.
    store.cancelTrash();

    // The row menu asks for its one file and leaves the ticks alone.
    view.trashOne(files[7].url().toQUrl());
    ASSERT_TRUE(store.pendingTrash().has_value());
    EXPECT_EQ(names(store.pendingTrash()->files), (QStringList{"f7.zip"}));
    EXPECT_EQ(store.checked().size(), 3);
    store.cancelTrash();

    view.trashAll();
    ASSERT_TRUE(store.pendingTrash().has_value());
    EXPECT_EQ(store.pendingTrash()->files.size(), 1500);
    EXPECT_EQ(store.pendingTrash()->files.first().url(), files.first().url());
    store.cancelTrash();

    // An empty pile: both buttons off, the trash-all count 0.
    view.selectPile("large");
    EXPECT_EQ(view.trashAllLabel(), "Trash all 0");
    EXPECT_FALSE(view.canTrashAll());
    // The three ticks belonged to the forgotten pile and are not carried over to this one.
    EXPECT_EQ(view.trashSelectedLabel(), "Trash selected (0)");
    view.trashAll();
    EXPECT_FALSE(store.pendingTrash().has_value());
}

TEST_F(SweepViewModelTest, RowTicksFollowTheStoreAndATickUpdatesItsRowOnly)
{
    QList<SweepItem> items;
    QList<FileItem> files;
    for (int i = 0; i < 2'000; ++i) {
        const FileItem f = file(QString("Downloads/p%1.dmg").arg(i), 10, 100);
        files << f;
        // Every hundredth row is preselected: 0, 100 and so on to 1,900, which makes 20 of 2,000.
        items << SweepItem{f, "Old", i % 100 == 0};
    }
    ScanResult result = catalogue(files);
    result.piles[PileKind::installers] = items;
    AppStore& store = makeStore();
    // A second reader of the same store, unknown to the view. A tick made through the view can
    // reach these rows only by way of the store.
    SweepItemListModel rows(store);
    SweepViewModel& view = viewOver(store);
    applyScan(store, result);
    const int checkedRole = SweepItemListModel::checked;
    const auto on = [&](int row) { return rows.data(rows.index(row), checkedRole).toBool(); };
    ASSERT_EQ(rows.rowCount(), 2'000);
    EXPECT_TRUE(on(0));
    EXPECT_TRUE(on(1'900));
    EXPECT_FALSE(on(1));
    EXPECT_EQ(view.trashSelectedLabel(), "Trash selected (20)");

    // The spies start after the scan, so the changes it made to the rows are not counted.
    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
    view.toggle(files[1'234].url().toQUrl());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 1'234);
    EXPECT_EQ(changed.first().at(1).toModelIndex().row(), 1'234);
    // Naming the one role lets a view re-read the tick and leave the row's other values alone.
    EXPECT_EQ(changed.first().at(2).value<QList<int>>(), QList<int>{checkedRole});
    EXPECT_EQ(reset.count(), 0);
    EXPECT_TRUE(on(1'234));
    EXPECT_EQ(view.trashSelectedLabel(), "Trash selected (21)");

    // The store changes the ticks by itself: choosing the pile again ticks just its
    // preselected items, and the rows follow, each flipped row told on its own.
    changed.clear();
    store.select(PileKind::installers);
    EXPECT_FALSE(on(1'234));
    EXPECT_TRUE(on(300));
    // Of all rows just 1,234 differs from the preselection. The 20 that were ticked stay ticked
    // and send no signal.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 1'234);
    EXPECT_EQ(rows.checkedCount(), 20);

    // A toggle on a file of no row changes no row.
    changed.clear();
    store.toggle(FileUrl::fromPath(home.path("Downloads/elsewhere.zip")));
    EXPECT_EQ(changed.count(), 0);
    // A file outside the pile does not count towards the button either.
    EXPECT_EQ(view.trashSelectedLabel(), "Trash selected (20)");
}

TEST_F(SweepViewModelTest, TheTotalCountsUpFrameByFrameAndNeverDown)
{
    // Records far larger than their files: the figure is what counts, not the disk it takes.
    FileItem a = real("Downloads/a.dmg", 50), b = real("Downloads/b.dmg", 20);
    // The sizes are changed on the records before the result is built from them, so the scan
    // reports 5 + 2 = 7 GB for files of 50 and 20 bytes.
    a.setSize(5'000'000'000);
    b.setSize(2'000'000'000);
    ScanResult result = catalogue({a, b});
    result.piles[PileKind::installers] = {{a, "Old", true}, {b, "Old", true}};
    AppStore& store = makeStore();
    SweepViewModel& view = viewOver(store);
    // The test drives this animation by hand, so the frames do not depend on how fast the machine
    // is.
    QVariantAnimation& clock = view.total().animation();
    EXPECT_EQ(view.totalText(), Fmt::bytes(0));

    std::shared_ptr<Gate> gate = holdScan(store, result);
    EXPECT_EQ(view.totalText(), "…");
    gate->open();
    waitForPhase(store, AppStore::ready);
    clock.pause(); // the test moves the frames

    QSignalSpy texts(&view, &SweepViewModel::totalTextChanged);
    qint64 last = 0;
    for (int ms = 0; ms <= clock.duration(); ms += 50) {
        clock.setCurrentTime(ms);
        const qint64 shown = view.total().shownBytes();
        // Equal is allowed, as two neighbouring frames may show the same figure; a step back is
        // not.
        EXPECT_GE(shown, last) << ms;
        EXPECT_EQ(view.totalText(), Fmt::bytes(shown));
        last = shown;
    }
    EXPECT_GE(texts.count(), 5) << "a new text on the frames in between";
    // The loop goes in steps of 50 ms and stops short of the end when the duration is no multiple
    // of 50, so the last frame is set explicitly.
    clock.setCurrentTime(clock.duration());
    EXPECT_EQ(view.totalText(), Fmt::bytes(7'000'000'000));
    settle(store);

    // A smaller total shows at once.
    Settings::setSkipsConfirmation("Old installers");
    view.trashOne(b.url().toQUrl());
    // 7 GB less the 2 GB of b.dmg, with no frame moved in between.
    EXPECT_EQ(view.total().shownBytes(), 5'000'000'000);
    EXPECT_EQ(view.totalText(), Fmt::bytes(5'000'000'000));
    EXPECT_NE(clock.state(), QAbstractAnimation::Running);
    settle(store);
}

// The scan comes before the view here. setStore() therefore has to take over what the store
// already holds; a view that waited for the next change would show 0 bytes, and one that counted
// up would not be at 1234 yet.
TEST_F(SweepViewModelTest, AScreenOpenedOverScannedPilesShowsTheirTotalAtOnce)
{
    const FileItem a = real("Downloads/a.dmg", 1234);
    ScanResult result = catalogue({a});
    result.piles[PileKind::installers] = {{a, "Old", true}};
    AppStore& store = makeStore();
    applyScan(store, result);
    SweepViewModel& view = viewOver(store);
    EXPECT_EQ(view.totalText(), Fmt::bytes(1234));
    EXPECT_EQ(view.body(), Body::list);
    EXPECT_EQ(view.pileTitle(), "Old installers");
}
