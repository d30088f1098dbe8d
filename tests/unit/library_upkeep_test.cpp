// The library lists after the store's own renames, moves and trashes on a real scanned home: each
// step leaves every list exactly as building them from the resulting catalogue gives, and tells
// of just the lists that changed.
#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Core/Scanner.h"
#include "Sorvanta/Core/Settings.h"

#include "tests/support/ScanHome.h"
#include "tests/support/StoreHarness.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>
#include <memory>

using namespace Sorvanta;
using namespace Sorvanta::Testing;

namespace {

// Scans a temporary home with the real Scanner and fake metadata, then puts one AppStore through a
// table of renames, moves and trashes. After each step the store's lists, which it updates as it
// goes, are compared with lists built anew from its files. Signal spies and copies taken before
// the step show whether exactly the expected lists changed and were announced. The steps share one
// store and one home, so each starts from what the earlier ones left and their order matters.
enum List { files, shelves, recent, justLanded, screenshots };

class LibraryUpkeep : public StoreHarness {
protected:
    // Writes a file and gives it an added date `hoursOld` before now.
    void put(const QString& relative, double hoursOld)
    {
        home.write(relative, QByteArray(100 + int(relative.size()), 'x'));
        // The date is filed under the bare file name, so files put into different folders need
        // different names; a second one of the same name would overwrite the first one's date.
        m_metadata->addedDates[FileUrl::fromPath(home.path(relative)).fileName()] =
            now().addMSecs(-qint64(hoursOld * 3'600'000));
    }
    FileUrl at(const QString& relative) const { return FileUrl::fromPath(home.path(relative)); }
    const FileItem& record(const AppStore& store, const QString& relative) const
    {
        const FileUrl url = at(relative);
        for (const FileItem& file : store.files())
            if (file.url() == url)
                return file;
        // Marks the test as failed but does not stop it, so something must still be returned. The
        // empty record is static because the caller gets a reference that has to outlive this
        // call.
        ADD_FAILURE() << "not catalogued: " << relative.toStdString();
        static const FileItem none;
        return none;
    }
    AppStore& scannedStore()
    {
        AppStore& store = makeStore();
        // A local copy of the pointer lets the runner hold its own share of the metadata, without
        // capturing the fixture, while the scan runs on a worker.
        std::shared_ptr<const Platform::FileMetadataReader> metadata = m_metadata;
        store.setScanRunner([metadata](const FileUrl& home, const auto& progress, const CancelToken& cancel) {
            return Scanner(home, metadata).runBlocking(progress, cancel);
        });
        // The runner must be in place before this call. The steps afterwards build on the finished
        // catalogue, hence the wait for ready.
        store.scan(false);
        waitForPhase(store, AppStore::ready);
        settle(store);
        return store;
    }
    void move(AppStore& store, const QStringList& relatives, const QString& folder)
    {
        QList<FileUrl> urls;
        for (const QString& relative : relatives)
            urls << at(relative);
        store.transfer(urls, at(folder), false);
        // The transfer goes on after the call returns; without this wait the lists would be
        // compared halfway through the move.
        waitUntil([&] { return !store.transferring(); });
    }
    void rename(AppStore& store, const QList<QPair<QString, QString>>& plan)
    {
        QList<QPair<FileItem, QString>> steps;
        // The records carry a URL and nothing else, neither size nor dates. That lets the same
        // helper rename folders, for which the catalogue has no record to look up.
        for (const auto& [relative, name] : plan)
            steps << qMakePair(FileItem{at(relative), 0, std::nullopt, std::nullopt, std::nullopt}, name);
        store.applyRenames(steps);
    }
    void trash(AppStore& store, const QStringList& relatives)
    {
        QList<FileItem> items;
        // Unlike a rename, trash is given the full catalogue records, so a path that is not
        // catalogued fails the test here.
        for (const QString& relative : relatives)
            items << record(store, relative);
        // Without this the request would stop to ask for confirmation. The key has to be the same
        // text that requestTrash is given.
        Settings::setSkipsConfirmation("Library");
        store.requestTrash(items, std::nullopt, "Library");
    }

    std::shared_ptr<FakeMetadata> m_metadata = std::make_shared<FakeMetadata>();
};

} // namespace

TEST_F(LibraryUpkeep, EveryListMatchesARebuildAfterEachKindOfUpkeepAndSignalsOnlyWhatChanged)
{
    // Fourteen loose downloads from one to fourteen hours old (two of them arriving together),
    // so just landed shows twelve and holds a thirteenth back.
    for (int i = 1; i <= 14; ++i)
        put(QString("Downloads/dl%1.pdf").arg(i, 2, 10, QChar('0')), i == 6 ? 5 : i);
    put("Downloads/sub/inner.pdf", 2);
    put("Desktop/Screenshot 1.png", 48);
    // Ages beyond 7 days, 168 hours, keep a file out of the recent list: notes, film, song, Screen
    // Shot 2 and b.md. Steps that touch just those do not name recent among their changes.
    put("Desktop/notes.txt", 24 * 30);
    put("Desktop/film.mov", 24 * 20);
    put("Documents/report.docx", 72);
    put("Documents/song.mp3", 24 * 40);
    put("Documents/photo.jpg", 0.5);
    put("Documents/Screen Shot 2.png", 24 * 10);
    put("Documents/project/a.txt", 120);
    put("Documents/project/deep/b.md", 24 * 40);
    put("Documents/alpha.txt", 120); // alpha and beta arrive together
    put("Documents/beta.txt", 120);
    home.makeDir("Documents/kept");
    AppStore& store = scannedStore();
    // 14 downloads and 12 other files; folders are not counted, so the empty kept adds nothing.
    ASSERT_EQ(store.files().size(), 26);
    ASSERT_EQ(store.justLanded().size(), 12);
    ASSERT_EQ(store.screenshots().size(), 2);

    // `changed` names the lists that must both differ after the step and send their signal; a list
    // not named there must do neither.
    const struct {
        const char* name;
        std::function<void(AppStore&)> step;
        QList<List> changed;
    } cases[] = {
        {"plain rename", [&](AppStore& s) { rename(s, {{"Documents/report.docx", "summary.docx"}}); },
         {files, shelves, recent}},
        {"rename to another shelf", [&](AppStore& s) { rename(s, {{"Documents/song.mp3", "song.mov"}}); },
         {files, shelves}},
        {"screenshot to a plain name", [&](AppStore& s) { rename(s, {{"Desktop/Screenshot 1.png", "beach.png"}}); },
         {files, shelves, recent, screenshots}},
        {"and back", [&](AppStore& s) { rename(s, {{"Desktop/beach.png", "Screenshot 1.png"}}); },
         {files, shelves, recent, screenshots}},
        {"into Downloads, newest of all", [&](AppStore& s) { move(s, {"Documents/photo.jpg"}, "Downloads"); },
         {files, shelves, recent, justLanded}},
        {"out of Downloads", [&](AppStore& s) { move(s, {"Downloads/dl02.pdf"}, "Documents/kept"); },
         {files, shelves, recent, justLanded}},
        {"from Downloads to the Desktop", [&](AppStore& s) { move(s, {"Downloads/dl01.pdf"}, "Desktop"); },
         {files, shelves, recent, justLanded}},
        {"old screenshot onto the Desktop", [&](AppStore& s) { move(s, {"Documents/Screen Shot 2.png"}, "Desktop"); },
         {files, shelves, screenshots}},
        {"folder renamed", [&](AppStore& s) {
             // The step names the folder, but the records of the files below it, at any depth, get
             // new paths. a.txt is 120 hours old, which is why recent changes; b.md is too old for
             // it.
             rename(s, {{"Documents/project", "work"}});
         }, {files, shelves, recent}},
        {"folder moved into Downloads", [&](AppStore& s) { move(s, {"Documents/work"}, "Downloads"); },
         {files, shelves, recent}},
        {"chain a to c, b to a", [&](AppStore& s) {
             // The first rename frees the name the second one takes, so the order of the pairs
             // matters. The new alpha.txt must keep beta's record and not be mistaken for the old
             // alpha.txt, which has the same date.
             rename(s, {{"Documents/alpha.txt", "gamma.txt"}, {"Documents/beta.txt", "alpha.txt"}});
         }, {files, shelves, recent}},
        {"a folder that only a move filled, renamed", [&](AppStore& s) {
             // kept was empty when scanned and got dl02.pdf from an earlier step. The rename has
             // to carry that file along although the scan never saw one in this folder; at 2 hours
             // old it also changes recent.
             rename(s, {{"Documents/kept", "archive"}});
         }, {files, shelves, recent}},
        {"nothing catalogued moves", [&](AppStore& s) {
             // Written after the scan and outside the catalogue. Moving it into Documents changes
             // no list, so the step expects complete silence.
             home.write("elsewhere/outsider.txt", "x");
             move(s, {"elsewhere/outsider.txt"}, "Documents");
         }, {}},
        {"trash, a just-landed file among them", [&](AppStore& s) {
             // song.mov is the former song.mp3, so this relies on the earlier rename. At 40 days
             // it is not in recent; the two downloads are what changes that list.
             trash(s, {"Downloads/dl03.pdf", "Documents/song.mov", "Downloads/sub/inner.pdf"});
         }, {files, shelves, recent, justLanded}},
        {"trash of the last of a shelf", [&](AppStore& s) { trash(s, {"Desktop/film.mov"}); },
         {files, shelves}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies from before the step, and new spies on each round, so neither differences nor
        // signal counts carry over from the step before.
        const QList<FileItem> filesBefore = store.files(), recentBefore = store.recent();
        const QList<FileItem> landedBefore = store.justLanded(), shotsBefore = store.screenshots();
        const auto shelvesBefore = store.shelves();
        QSignalSpy filesSpy(&store, &AppStore::filesChanged), shelvesSpy(&store, &AppStore::shelvesChanged);
        QSignalSpy recentSpy(&store, &AppStore::recentChanged), landedSpy(&store, &AppStore::justLandedChanged);
        QSignalSpy shotsSpy(&store, &AppStore::screenshotsChanged);

        c.step(store);

        // The rebuild starts from the store's own files, so it proves that the other lists agree
        // with the catalogue, not that the catalogue is right; changes to files are checked
        // further down.
        const LibraryLists built = buildLibraryLists(store.files(), CatalogIndex::build(store.files()),
                                                     LibraryPlaces::current());
        EXPECT_EQ(store.shelves(), built.shelves);
        // Comparing names before whole records makes a failure readable as a list of file names.
        EXPECT_EQ(names(store.recent()), names(built.recent));
        EXPECT_EQ(store.recent(), built.recent);
        EXPECT_EQ(names(store.justLanded()), names(built.justLanded));
        EXPECT_EQ(store.justLanded(), built.justLanded);
        EXPECT_EQ(store.screenshots(), built.screenshots);

        // Each list tells once when it changed, and is silent when it did not.
        const std::pair<List, int> fired[] = {{files, int(filesSpy.count())}, {shelves, int(shelvesSpy.count())},
            {recent, int(recentSpy.count())}, {justLanded, int(landedSpy.count())}, {screenshots, int(shotsSpy.count())}};
        // Indexed by List below, so the entries must stand in the order of that enum.
        const bool differs[] = {store.files() != filesBefore, store.shelves() != shelvesBefore,
            store.recent() != recentBefore, store.justLanded() != landedBefore, store.screenshots() != shotsBefore};
        for (const auto& [list, count] : fired) {
            SCOPED_TRACE(int(list));
            // Two signals for one step fail as well: a batch of several renames or trashed files
            // is announced once.
            EXPECT_EQ(count, c.changed.contains(list) ? 1 : 0);
            // Together with the count this catches a signal without a change as well as a change
            // without a signal.
            EXPECT_EQ(differs[list], c.changed.contains(list));
        }
    }
    // The thirteenth arrival took the trashed one's place; the two moved out are gone from it.
    EXPECT_EQ(names(store.justLanded()),
              (QStringList{"photo.jpg", "dl01.pdf", "dl04.pdf", "dl05.pdf", "dl06.pdf", "dl07.pdf", "dl08.pdf",
                           "dl09.pdf", "dl10.pdf", "dl11.pdf", "dl12.pdf", "dl13.pdf"}));
    // film.mov and the renamed song.mov were the clips, and both are in the trash now. A shelf
    // without files has no entry at all, not an empty one.
    EXPECT_FALSE(store.shelves().contains(ShelfKind::clips));
}
