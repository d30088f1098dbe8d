// The shelf, recent and home pages over a real store: what they show before, during and after a
// scan, the cap on a shelf's cells, and where their controls lead.
#include "Sorvanta/Design/Palette.h"
#include "Sorvanta/Features/Library/HomeViewModel.h"
#include "Sorvanta/Features/Library/RecentViewModel.h"
#include "Sorvanta/Features/Library/ShelfViewModel.h"

#include "tests/support/StoreHarness.h"

#include <gmock/gmock.h>

#include <QColor>
#include <QSignalSpy>

using namespace Sorvanta;
using namespace Sorvanta::Library;
using Sorvanta::Testing::StoreHarness;

namespace {

// Drives ShelfViewModel, RecentViewModel and HomeViewModel from an AppStore that StoreHarness
// makes. A test builds a list of files, applies it to the store as a finished scan and reads what
// the page models then expose; one test runs a scan that a Gate holds open, to see the texts in
// between. In the other direction, the home page's open calls are checked by the section and pile
// they leave selected in the store. The models take their data from the store, so setStore comes
// before anything is read.
class LibraryPages : public StoreHarness {
protected:
    static QStringList rowNames(const QAbstractItemModel& model)
    {
        QStringList out;
        for (int row = 0; row < model.rowCount(); ++row)
            out << model.index(row, 0).data(FileRoles::name).toString();
        return out;
    }

    // 75 files that arrived today and a movie from two days ago.
    QList<FileItem> recentFiles()
    {
        // 75 is above the cap of 60 tiles per group, so the shown rows and the counted files
        // differ. The last argument of file is the age in days.
        QList<FileItem> files;
        for (int i = 0; i < 75; ++i)
            files << file(QString("Downloads/today %1.pdf").arg(i), 10, 0);
        files << file("Downloads/two days.mov", 10, 2);
        return files;
    }

    // An unknown pile gives an empty map, whose values are invalid QVariants, so a comparison
    // fails and nothing crashes.
    static QVariantMap card(const HomeViewModel& home, const QString& pile)
    {
        for (const QVariant& c : home.sweepCards())
            if (c.toMap().value("pile") == pile)
                return c.toMap();
        return {};
    }
};

TEST_F(LibraryPages, AShelfShowsAtMost1500CellsOfTheSortedListAndCountsThemAll)
{
    AppStore& store = makeStore();
    QList<FileItem> files;
    // Sizes run from 1000 to 3499 without repeats and ages from 0 to 29 days, so each sort order
    // arranges the files differently.
    for (int i = 0; i < 2500; ++i)
        files << file(QString("Documents/file %1.pdf").arg(i), 1000 + i, i % 30);
    applyScan(store, catalogue(files));
    ShelfViewModel shelf;
    shelf.setStore(&store);
    shelf.setKind("docs");
    EXPECT_EQ(shelf.files()->rowCount(), 1500);
    EXPECT_TRUE(shelf.subtitle().startsWith("2,500 files · ")) << shelf.subtitle().toStdString();
    EXPECT_TRUE(shelf.grid());
    EXPECT_FALSE(shelf.video());
    shelf.setSort("Size");
    // file 2499 has the largest size, 1000 + 2499, and stands last in the list built above.
    // Cutting to 1500 cells before sorting could lose it; the cap has to come after the sort.
    EXPECT_EQ(rowNames(*shelf.files()).first(), "file 2499.pdf") << "the largest of all, not of the first 1500";
    shelf.setSort("Name");
    const QStringList names = rowNames(*shelf.files());
    EXPECT_EQ(names.mid(0, 3), (QStringList{"file 0.pdf", "file 1.pdf", "file 2.pdf"}));
    // Numbers count by value. Comparing character by character would put "file 10.pdf" straight
    // after "file 1.pdf", at index 2.
    EXPECT_EQ(names.at(10), "file 10.pdf");

    // The order carries over to another shelf.
    shelf.setKind("audio");
    EXPECT_EQ(shelf.sort(), "Name");
    EXPECT_FALSE(shelf.grid());
    EXPECT_TRUE(shelf.showDuration());
    EXPECT_TRUE(shelf.empty());
    EXPECT_EQ(shelf.emptyText(), "No audio in Desktop, Documents or Downloads.");
}

TEST_F(LibraryPages, WhileTheFirstScanRunsAnEmptyShelfIsStillReading)
{
    AppStore& store = makeStore();
    auto gate = std::make_shared<Testing::Gate>();
    // Stands in for the real scan: the store stays in its scanning phase until the gate opens,
    // then receives an empty catalogue.
    store.setScanRunner([gate](const FileUrl&, const auto&, const CancelToken&) {
        gate->wait();
        return catalogue({});
    });
    ShelfViewModel shelf;
    shelf.setStore(&store);
    shelf.setKind("clips");
    HomeViewModel home;
    home.setStore(&store);
    EXPECT_EQ(card(home, "duplicates").value("note"), "0 copies") << "before the first scan";
    EXPECT_EQ(card(home, "installers").value("value"), "All clear");
    // The same empty pile is green before any scan and changes to SV::sub() once a scan has found
    // nothing, as checked at the end.
    EXPECT_EQ(card(home, "installers").value("valueColor").value<QColor>(), SV::green());
    store.scan(false);
    waitForPhase(store, AppStore::scanning);
    EXPECT_EQ(shelf.subtitle(), "Reading your folders…");
    EXPECT_EQ(shelf.emptyText(), "Still reading…");
    EXPECT_TRUE(home.subtitle().startsWith("Reading your folders… · ")) << home.subtitle().toStdString();
    EXPECT_EQ(home.sweepLink(), "Sweep");
    EXPECT_EQ(card(home, "forgotten").value("value"), "…");
    EXPECT_EQ(card(home, "forgotten").value("note"), " ");
    EXPECT_EQ(home.folders().at(0).toMap().value("countText"), "…");
    // The apps count does not wait for the file scan, so it shows a number where the file folders
    // show "…".
    EXPECT_EQ(home.folders().at(5).toMap().value("countText"), "0") << "the apps count shows while scanning";
    // Has to come before the wait for ready, since the runner cannot return while the gate is
    // shut.
    gate->open();
    waitForPhase(store, AppStore::ready);
    settle(store);
    EXPECT_EQ(shelf.emptyText(), "No clips in Desktop, Documents or Downloads.");
    EXPECT_EQ(card(home, "installers").value("valueColor").value<QColor>(), SV::sub()) << "ready and empty";
    EXPECT_TRUE(home.sweepLink().startsWith("Sweep all · "));
}

// The greeting is worked out from the clock when it is asked for: moving the time from 4:59 to
// 5:00 changes the next answer without touching the store.
TEST_F(LibraryPages, HomeGreetsByTheHourAndItsControlsMoveTheStore)
{
    AppStore& store = makeStore();
    HomeViewModel home;
    home.setStore(&store);
    setNow(localTime(2026, 6, 15, 4, 59));
    EXPECT_EQ(home.greeting(), "Good evening");
    setNow(localTime(2026, 6, 15, 5, 0));
    EXPECT_EQ(home.greeting(), "Good morning");
    setNow(localTime(2026, 6, 15, 18, 0));
    EXPECT_EQ(home.greeting(), "Good evening");

    home.openFolder("clips");
    EXPECT_EQ(store.section(), AppSection::forShelf(ShelfKind::clips));
    // An empty folder id stands for the apps entry, which has no shelf kind.
    home.openFolder("");
    EXPECT_EQ(store.section().kind(), AppSection::apps);
    home.openSection("recent");
    EXPECT_EQ(store.section().kind(), AppSection::recent);
    // One call sets two things, the selected pile and the section that shows it.
    home.openPile("installers");
    EXPECT_EQ(store.selectedPile(), PileKind::installers);
    EXPECT_EQ(store.section().kind(), AppSection::sweep);
}

TEST_F(LibraryPages, RecentGroupsByTheClocksDayAndCapsEachGroupAt60)
{
    AppStore& store = makeStore();
    QList<FileItem> files = recentFiles();
    applyScan(store, catalogue(files));
    RecentViewModel recent;
    recent.setStore(&store);
    const QVariantList groups = recent.groups();
    // Groups without files are left out: nothing is one day old here, so no group stands between
    // today's and the older one. The size must hold before the entries below are indexed.
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].toMap().value("title"), "Today");
    EXPECT_EQ(groups[0].toMap().value("countText"), "75 files");
    auto* today = qobject_cast<QAbstractItemModel*>(groups[0].toMap().value("files").value<QObject*>());
    ASSERT_TRUE(today);
    // The cap limits the tiles, not the count: 60 rows under a heading that says 75 files.
    EXPECT_EQ(today->rowCount(), 60);
    EXPECT_EQ(groups[1].toMap().value("title"), "Earlier this week");
    auto* earlier = qobject_cast<QAbstractItemModel*>(groups[1].toMap().value("files").value<QObject*>());
    const int isClip = earlier->roleNames().key("isClip");
    EXPECT_TRUE(earlier->index(0, 0).data(isClip).toBool()) << "a movie gets the play-time badge";
    EXPECT_FALSE(today->index(0, 0).data(isClip).toBool());
    // 75 + 1 files, counted before the cap; adding up the tiles shown would give 61.
    EXPECT_EQ(recent.subtitle(), "76 files added or changed in the last 7 days");
}

// The page's one list: a heading row per group and rows of `columns` tiles; a new file updates
// the rows in place, so the list keeps its place.
TEST_F(LibraryPages, RecentRowsHoldTheCappedGroupsAndUpdateInPlace)
{
    AppStore& store = makeStore();
    QList<FileItem> files = recentFiles();
    applyScan(store, catalogue(files));
    RecentViewModel recent;
    recent.setStore(&store);
    recent.setColumns(7);
    auto* rows = qobject_cast<QAbstractItemModel*>(recent.rows());
    ASSERT_TRUE(rows);
    const QHash<int, QByteArray> roles = rows->roleNames();
    // Reads a cell by role name, since the row model's role numbers are not known here.
    auto value = [&](int row, const char* role) { return rows->index(row, 0).data(roles.key(role)); };

    // 60 of 75 tiles in rows of 7: 9 rows, the last with 4; then the other group.
    ASSERT_EQ(rows->rowCount(), 1 + 9 + 1 + 1);
    EXPECT_EQ(value(0, "kind"), "heading");
    EXPECT_EQ(value(0, "title"), "Today");
    EXPECT_EQ(value(0, "countText"), "75 files");
    // The first heading has no gap above it; headings further down do, as row 10 shows.
    EXPECT_FALSE(value(0, "spaced").toBool());
    EXPECT_EQ(value(1, "kind"), "tiles");
    EXPECT_EQ(value(1, "tiles").toList().size(), 7);
    EXPECT_EQ(value(9, "tiles").toList().size(), 4);
    EXPECT_EQ(value(10, "title"), "Earlier this week");
    EXPECT_TRUE(value(10, "spaced").toBool());
    const QVariantMap clip = value(11, "tiles").toList().value(0).toMap();
    EXPECT_EQ(clip.value("name"), "two days.mov");
    EXPECT_TRUE(clip.value("isClip").toBool());
    EXPECT_FALSE(value(1, "tiles").toList().value(0).toMap().value("isClip").toBool());

    // The spies start after the first fill, so they count what the second scan causes and nothing
    // earlier.
    QSignalSpy reset(rows, &QAbstractItemModel::modelReset);
    QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
    // Three days old, so it joins the movie's group. That group's single row goes from 1 tile to 2
    // of 7, which leaves the number of rows at 12 and needs no insert.
    files << file("Downloads/three days.pdf", 10, 3);
    applyScan(store, catalogue(files));
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(inserted.count(), 0);
    // Today's ten rows hold the same content as before and must not be announced. The count is
    // asserted because both signals are read next, heading first.
    ASSERT_EQ(changed.count(), 2) << "only the earlier group's heading and row of tiles";
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 10);
    EXPECT_EQ(changed.at(1).at(0).toModelIndex().row(), 11);
    EXPECT_EQ(value(10, "countText"), "2 files");
    EXPECT_EQ(value(11, "tiles").toList().size(), 2);

    recent.setColumns(12); // a wider window: fewer, longer rows
    EXPECT_EQ(reset.count(), 0);
    // 60 tiles / 12 columns fill 5 rows exactly, so the list shrinks from 12 rows to 8, again
    // without a reset that would lose the scroll position.
    EXPECT_EQ(rows->rowCount(), 1 + 5 + 1 + 1);
    EXPECT_EQ(value(5, "tiles").toList().size(), 12);
}

} // namespace
