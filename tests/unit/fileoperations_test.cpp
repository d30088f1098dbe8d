// Trashing, moving, copying and renaming through the store, and putting each of them back,
// on real files in a temporary home and its real Trash.
#include "Sorvanta/Core/ActivityLogFormat.h"
#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Core/Settings.h"
#include "Sorvanta/Core/TrashService.h"
#include "Sorvanta/Platform/AppData.h"

#include "tests/support/FileTrees.h"
#include "tests/support/HeldOpen.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/Printers.h"
#include "tests/support/ScratchMount.h"
#include "tests/support/StoreHarness.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace Sorvanta;
using namespace Sorvanta::Testing;

namespace {

// Helpers for looking at the results from outside the store: the files on disk, the Trash folder
// and the saved activity log. Tests compare these with what the store reports, so a store that
// only updates its own lists would not pass.
class FileOperations : public StoreHarness {
protected:
    // Writes the file and returns its record.
    FileItem real(const QString& relative, int bytes = 2000)
    {
        // The seed is derived from the path, so files at different paths normally differ in
        // content, and a given path gets the same seed each time.
        home.write(relative, patternBytes(bytes, quint32(qHash(relative))));
        // The record states the same size as the file on disk. The toasts count on that: the
        // default of 2000 bytes shows up as "2 KB freed".
        FileItem item = file(relative, bytes, 100);
        return item;
    }
    QString trashFolder() const { return home.path(".local/share/Trash"); }
    // QDir::Hidden is not asked for, so a trashed dotfile would not be listed. The test that
    // undoes a copy of .bashrc therefore checks that path in the Trash by itself.
    QStringList trashed() const { return QDir(trashFolder() + "/files").entryList(QDir::NoDotAndDotDot | QDir::AllEntries); }
    QJsonArray savedLog() const
    {
        // Needs a log that has been written: the optional is dereferenced without a check. Use
        // loggedEntries where the file may be absent.
        return QJsonDocument::fromJson(*Platform::readWholeFile(Platform::appDataFolder() + "/activity.json")).array();
    }
    bool exists(const QString& relative) const { return QFileInfo::exists(home.path(relative)); }
    static QString contentOf(const QString& folder, const QString& relative)
    {
        // A file that cannot be read yields a marker text, so a comparison fails with a clear
        // message instead of dereferencing an empty optional.
        return QString::fromUtf8(Platform::readWholeFile(folder + '/' + relative).value_or("<missing>"));
    }
    static QStringList entriesOf(const QString& folder)
    {
        // Hidden and system entries are included, so a temporary file left behind by a copy, or a
        // broken link, shows up in the list.
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    // A missing log and one that cannot be decoded both give an empty list. This reads the file
    // and not a store, because some tests run the store in a child process whose memory is out of
    // reach.
    static QList<ActivityEntry> loggedEntries()
    {
        const std::optional<QByteArray> saved = Platform::readWholeFile(Platform::appDataFolder() + "/activity.json");
        return saved ? ActivityLogFormat::decode(*saved).value_or(QList<ActivityEntry>{}) : QList<ActivityEntry>{};
    }
    static SweepItem pick(const FileItem& f) { return SweepItem{f, "reason", true}; }
};

} // namespace

TEST_F(FileOperations, TrashRequestTitlesAndDetail)
{
    AppStore& store = makeStore();
    const FileItem a = file("Downloads/a.mov", 600'000'000, 1), b = file("Downloads/b.mov", 600'000'000, 1);
    const struct {
        QList<FileItem> files;
        std::optional<PileKind> pile;
        const char* title;
    } cases[] = {
        {{a, b}, PileKind::large, "Move 2 large files to the Trash?"},
        {{a}, PileKind::forgotten, "Move 1 file to the Trash?"},
        {{a, b, a}, std::nullopt, "Move 3 files to the Trash?"},
    };
    // No request is confirmed, so each one replaces the pending request before it. The last case
    // names the same file twice and counts it twice: 3 × 600,000,000 bytes is the 1.8 GB in the
    // detail text below.
    for (const auto& c : cases) {
        store.requestTrash(c.files, c.pile, "Large files");
        ASSERT_TRUE(store.pendingTrash().has_value());
        EXPECT_EQ(store.pendingTrash()->title, c.title);
    }
    EXPECT_EQ(store.pendingTrash()->detail,
              "1.8 GB goes back to your computer. Nothing is erased — you can put them back from the "
              "Trash, or press Ctrl+Z right after.");

    // The spy starts after the loop, so it counts just what the empty request does: it must
    // neither touch the request still pending nor show a toast.
    QSignalSpy pending(&store, &AppStore::pendingTrashChanged);
    store.requestTrash({}, PileKind::large, "Large files");
    EXPECT_EQ(pending.count(), 0);
    EXPECT_FALSE(store.toast().has_value());
}

TEST_F(FileOperations, ConfirmedTrashFromAPileIsLoggedRemovedAndToasted)
{
    const FileItem a = real("Downloads/a.dmg", 3000), b = real("Downloads/b.dmg", 1000);
    const FileItem keep = real("Documents/keep.pdf");
    ScanResult result = catalogue({a, b, keep});
    result.piles[PileKind::installers] = {pick(a), pick(b)};
    AppStore& store = makeStore();
    applyScan(store, result);

    store.requestTrash({a, b}, PileKind::installers, "Old installers");
    ASSERT_TRUE(store.pendingTrash().has_value());
    // The second argument records that this source need not ask again, which the later requests
    // depend on. No events are pumped between this call and the checks, so the files, the log, the
    // catalogue and the toast must all be settled when it returns.
    store.confirm(*store.pendingTrash(), true);
    EXPECT_FALSE(store.pendingTrash().has_value());

    EXPECT_FALSE(exists("Downloads/a.dmg"));
    EXPECT_EQ(trashed(), (QStringList{"a.dmg", "b.dmg"}));
    ASSERT_EQ(store.activity().size(), 1);
    EXPECT_EQ(store.activity().first().title, "Swept 2 installers");
    EXPECT_EQ(store.activity().first().source, "Old installers");
    EXPECT_EQ(savedLog().size(), 1);
    EXPECT_EQ(savedLog().first().toObject().value("title").toString(), "Swept 2 installers");
    EXPECT_EQ(names(store.files()), (QStringList{"keep.pdf"}));
    ASSERT_TRUE(store.justCleared().has_value());
    EXPECT_EQ(store.justCleared()->pile, PileKind::installers);
    // 3000 + 1000 bytes, the sum of both records.
    EXPECT_EQ(store.justCleared()->bytes, 4000);
    ASSERT_TRUE(store.toast().has_value());
    EXPECT_EQ(store.toast()->message, "2 files moved to Trash · 4 KB freed");
    // The toast carries the id of the log entry it reports, which ties it to the operation that
    // can be undone.
    EXPECT_EQ(store.toast()->entryID, store.activity().first().id);
    EXPECT_TRUE(Settings::skipsConfirmation("Old installers"));
    EXPECT_EQ(store.fileOpsVersion(), 0); // trashing does not count as a file operation

    // The source now skips the sheet; another source still asks.
    const FileItem c = real("Downloads/c.dmg");
    store.requestTrash({c}, PileKind::installers, "Old installers");
    EXPECT_FALSE(store.pendingTrash().has_value());
    EXPECT_FALSE(exists("Downloads/c.dmg"));
    EXPECT_EQ(store.activity().first().title, "Swept 1 installers");
    // The choice to skip the question is kept by source name. "Duplicates" was not ticked, so its
    // request stays pending.
    store.requestTrash({keep}, std::nullopt, "Duplicates");
    EXPECT_TRUE(store.pendingTrash().has_value());
}

TEST_F(FileOperations, FailedAndPartlyFailedTrash)
{
    const FileItem a = real("Downloads/a.zip"), b = real("Downloads/b.zip"), c = real("Downloads/c.zip");
    AppStore& store = makeStore();
    applyScan(store, catalogue({a, b, c}));
    Settings::setSkipsConfirmation("Forgotten downloads");

    // The files go from the disk but stay in the catalogue, so the store finds out about them when
    // it tries to trash them.
    QFile::remove(a.url().path());
    QFile::remove(b.url().path());
    store.requestTrash({a, b}, PileKind::forgotten, "Forgotten downloads");
    EXPECT_EQ(store.toast()->message, "Couldn’t move 2 files to the Trash");
    EXPECT_FALSE(store.toast()->entryID.has_value());
    EXPECT_TRUE(store.activity().isEmpty());
    // Files that could not be trashed keep their place in the catalogue; with no success at all
    // there is also no log entry and no id on the toast.
    EXPECT_EQ(store.files().size(), 3);

    // One missing file and one real one: the toast counts a single success of 2000 bytes and one
    // skipped file, and the log entry holds the successful move alone.
    store.requestTrash({a, c}, std::nullopt, "Forgotten downloads");
    EXPECT_EQ(store.toast()->message, "1 file moved to Trash · 2 KB freed · 1 skipped");
    EXPECT_EQ(store.activity().first().title, "Trashed 1 files");
    EXPECT_EQ(store.activity().first().moves.size(), 1);
    EXPECT_EQ(names(store.files()), (QStringList{"a.zip", "b.zip"}));
}

TEST_F(FileOperations, ToastsCloseOnTheirOwnTimerUnlessSticky)
{
    const FileItem a = real("Downloads/a.zip"), b = real("Downloads/b.zip");
    AppStore& store = makeStore();
    applyScan(store, catalogue({a, b}));
    // Wide margins, so a loaded machine cannot make the timings overlap.
    store.setToastDuration(2000);
    // With the question skipped, requestTrash acts at once, so the toast exists as soon as the
    // call returns.
    Settings::setSkipsConfirmation("Duplicates");

    store.requestTrash({a}, std::nullopt, "Duplicates");
    const QUuid first = store.toast()->id;
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    // The second toast starts about 1000 ms after the first. The first would close at 2000 ms and
    // the second at about 3000 ms, so the look at 2400 ms falls between the two.
    pumpEvents(1000);
    QElapsedTimer sinceSecond;
    sinceSecond.start();
    store.requestTrash({b}, std::nullopt, "Duplicates"); // replaces the first toast
    EXPECT_NE(store.toast()->id, first);
    waitUntil([&] { return sinceFirst.elapsed() > 2400; }); // the first toast's time is up...
    // On a machine so slow that the second toast's own time has also run out, its absence proves
    // nothing, so the check is left out.
    if (sinceSecond.elapsed() < 2000) {
        EXPECT_TRUE(store.toast().has_value()); // ...but it no longer decides
    }
    waitUntil([&] { return !store.toast().has_value(); });
    EXPECT_GE(sinceSecond.elapsed(), 1990); // the clock's own granularity aside

    // The message is read straight after the call, before any events are pumped, so it is the
    // progress text and not the result.
    store.transfer({real("Documents/c.txt").url()}, FileUrl::fromPath(home.makeDir("Desktop")), false);
    EXPECT_EQ(store.toast()->message, "Moving 1 file…"); // sticky while the move runs
}

TEST_F(FileOperations, UndoOfATrashPutsFilesBackAndRescansQuietly)
{
    const FileItem a = real("Downloads/a.zip", 5000), b = real("Downloads/b.zip", 7000);
    // A real scanner is needed here: the last part of the test waits for a rescan to find the
    // files on disk, which a catalogue handed over with applyScan would not show.
    AppStore& store = makeStore(/*realScanner=*/true);
    store.scan(false);
    waitForPhase(store, AppStore::ready);
    settle(store);
    Settings::setSkipsConfirmation("Forgotten downloads");
    store.requestTrash({a, b}, PileKind::forgotten, "Forgotten downloads");
    ASSERT_TRUE(store.files().isEmpty());
    // Someone put a new file where b was: b comes back beside it, never over it.
    home.write("Downloads/b.zip", "new");

    store.undoLast();
    EXPECT_EQ(store.toast()->message, "Put back 2 files");
    EXPECT_TRUE(store.activity().first().restored);
    EXPECT_TRUE(savedLog().first().toObject().value("restored").toBool());
    EXPECT_EQ(store.fileOpsVersion(), 1);
    EXPECT_TRUE(trashed().isEmpty());
    // Each trashed file has a record in the info folder beside it. Putting the file back has to
    // remove both, or the Trash would list a file it no longer holds.
    EXPECT_TRUE(QDir(trashFolder() + "/info").isEmpty());
    EXPECT_EQ(*Platform::readWholeFile(home.path("Downloads/b.zip")), QByteArray("new"));
    // The size tells the files apart: 7000 bytes is the original b.zip, while the newcomer that
    // kept the name holds three.
    EXPECT_EQ(QFileInfo(home.path("Downloads/b (2).zip")).size(), 7000);
    EXPECT_EQ(QFileInfo(home.path("Downloads/a.zip")).size(), 5000);

    // Three files: a.zip, the new b.zip and the old one as "b (2).zip". The phase must stay ready,
    // so the rescan does not send the screen back to scanning.
    waitUntil([&] { return store.files().size() == 3; }); // the quiet rescan lists them again
    EXPECT_EQ(store.phase(), AppStore::ready);

    store.undoLast(); // the newest entry is restored: nothing more happens
    EXPECT_EQ(store.fileOpsVersion(), 1);
}

TEST_F(FileOperations, UndoAfterTheTrashWasEmptiedBringsNothingBack)
{
    const FileItem a = real("Downloads/a.zip");
    AppStore& store = makeStore();
    applyScan(store, catalogue({a}));
    Settings::setSkipsConfirmation("Forgotten downloads");
    store.requestTrash({a}, PileKind::forgotten, "Forgotten downloads");
    // Removes the files folder and the info folder together, as if the whole Trash had been
    // deleted outside the app.
    QDir(trashFolder()).removeRecursively();
    // A stranger of the same name in a new Trash is never taken for it.
    home.write(".local/share/Trash/files/a.zip", "stranger");

    store.putBack(store.activity().first().id);
    EXPECT_EQ(store.toast()->message, "Put back 0 files");
    EXPECT_FALSE(exists("Downloads/a.zip"));
    // The entry is spent even though no file came back, so it is not offered for undo again.
    EXPECT_TRUE(store.activity().first().restored);
}

TEST_F(FileOperations, MovesAreLoggedRelocatedAndUndone)
{
    const FileItem a = real("Downloads/a.pdf"), b = real("Downloads/b.pdf"), c = real("Downloads/c.pdf");
    const FileUrl documents = FileUrl::fromPath(home.makeDir("Documents"));
    AppStore& store = makeStore();
    applyScan(store, catalogue({a, b, c}));

    store.transfer({a.url(), b.url(), c.url()}, documents, false);
    // The move is still under way when transfer returns; its result arrives while waitUntil pumps
    // events. The log, the toast and the catalogue can be checked only after that.
    EXPECT_TRUE(store.transferring());
    waitUntil([&] { return !store.transferring(); });
    EXPECT_EQ(store.activity().first().title, "Moved 3 files to Documents");
    EXPECT_EQ(store.activity().first().source, "Split view");
    EXPECT_EQ(store.toast()->message, "3 files moved to Documents");
    EXPECT_EQ(store.fileOpsVersion(), 1);
    // The record keeps its position in the catalogue and gets a new path, so the first file is
    // still a.pdf.
    EXPECT_EQ(store.files().first().url().path(), home.path("Documents/a.pdf"));
    EXPECT_TRUE(exists("Documents/c.pdf"));

    store.undoLast();
    EXPECT_EQ(store.toast()->message, "Moved 3 files back");
    EXPECT_EQ(store.files().first().url().path(), home.path("Downloads/a.pdf"));
    EXPECT_TRUE(exists("Downloads/c.pdf"));
    // The move counted as one file operation and its undo as another.
    EXPECT_EQ(store.fileOpsVersion(), 2);
}

TEST_F(FileOperations, CopiesAreLoggedAndUndoneByTrashingTheCopies)
{
    const FileItem a = real("Downloads/a.pdf");
    const FileUrl documents = FileUrl::fromPath(home.makeDir("Documents"));
    AppStore& store = makeStore();
    applyScan(store, catalogue({a}));

    store.transfer({a.url()}, documents, true);
    waitUntil([&] { return !store.transferring(); });
    EXPECT_EQ(store.activity().first().title, "Copied 1 file to Documents");
    EXPECT_EQ(store.toast()->message, "1 file copied to Documents");
    EXPECT_EQ(names(store.files()), (QStringList{"a.pdf"})); // copies wait for the next scan
    EXPECT_EQ(store.files().first().url(), a.url());

    // Undoing a copy does not erase it: the copy goes to the Trash, as the listing at the end
    // shows, and the source is left alone.
    store.undoLast();
    EXPECT_EQ(store.toast()->message, "Removed 1 copy");
    EXPECT_FALSE(exists("Documents/a.pdf"));
    EXPECT_TRUE(exists("Downloads/a.pdf"));
    EXPECT_EQ(trashed(), (QStringList{"a.pdf"}));
}

TEST_F(FileOperations, ASecondTransferWhileOneRunsIsDropped)
{
    const FileItem a = real("Downloads/a.pdf"), b = real("Downloads/b.pdf");
    const FileUrl documents = FileUrl::fromPath(home.makeDir("Documents"));
    AppStore& store = makeStore();
    applyScan(store, catalogue({a, b}));

    store.transfer({a.url()}, documents, false);
    // The id is compared and not the text, because a second progress toast for one file would read
    // exactly the same.
    const QUuid progressToast = store.toast()->id;
    store.transfer({b.url()}, documents, false); // the first has not come back yet
    EXPECT_EQ(store.toast()->id, progressToast);
    waitUntil([&] { return !store.transferring(); });
    // Gives anything the second call might have queued the time to run, so that the checks below
    // would notice a late move of b.pdf.
    settle(store);
    EXPECT_EQ(store.activity().size(), 1);
    EXPECT_TRUE(exists("Downloads/b.pdf"));
}

TEST_F(FileOperations, MovingIntoTheSameFolderHandlesNothing)
{
    const FileItem a = real("Downloads/a.pdf"), b = real("Downloads/b.pdf");
    const FileUrl downloads = a.url().parent();
    AppStore& store = makeStore();
    applyScan(store, catalogue({a, b}));
    const struct {
        QList<FileUrl> urls;
        const char* toast;
    } cases[] = {
        {{a.url()}, "Couldn’t move that file — a file with that name may be in use"},
        {{a.url(), b.url()}, "Couldn’t move those files — a file with that name may be in use"},
    };
    // The version goes up after an attempt that moved nothing as well. The counter is read before
    // the loop and raised once for each case.
    qint64 version = store.fileOpsVersion();
    for (const auto& c : cases) {
        store.transfer(c.urls, downloads, false);
        waitUntil([&] { return !store.transferring(); });
        EXPECT_EQ(store.toast()->message, c.toast);
        EXPECT_EQ(store.fileOpsVersion(), ++version);
    }
    EXPECT_TRUE(store.activity().isEmpty());
}

TEST_F(FileOperations, AMovedFolderCarriesItsCataloguedFiles)
{
    const FileItem inner = real("Documents/project/notes/a.txt");
    // Shares its first letters with the moved folder but is not inside it. Matching the bare text
    // "Documents/project" would relocate this file too; the match has to end at a folder boundary.
    const FileItem outside = real("Documents/projectile.txt");
    const FileUrl desktop = FileUrl::fromPath(home.makeDir("Desktop"));
    AppStore& store = makeStore();
    applyScan(store, catalogue({inner, outside}));

    // The folder itself is not in the catalogue, just the file below it. That file's record must
    // follow by having the front part of its path replaced.
    store.transfer({FileUrl::fromPath(home.path("Documents/project"))}, desktop, false);
    waitUntil([&] { return !store.transferring(); });
    EXPECT_EQ(store.files()[0].url().path(), home.path("Desktop/project/notes/a.txt"));
    EXPECT_EQ(store.files()[1].url(), outside.url());
    EXPECT_TRUE(exists("Desktop/project/notes/a.txt"));
}

TEST_F(FileOperations, RenamesSkipUnusableNamesNumberClashesAndUndo)
{
    const FileItem a = real("Desktop/Screenshot 1.png"), b = real("Desktop/Screenshot 2.png");
    const FileItem c = real("Desktop/Screenshot 3.png"), d = real("Desktop/Screenshot 4.png");
    AppStore& store = makeStore();
    applyScan(store, catalogue({a, b, c, d}));
    QSignalSpy toasts(&store, &AppStore::toastChanged);

    // Four names that cannot be used: the file's present name, one with a path separator, the
    // parent folder, and one of 252 + 4 = 256 bytes where Linux filesystems commonly allow 255.
    // The whole batch must pass without a toast, a log entry or a change of version.
    store.applyRenames({{a, "Screenshot 1.png"}, {b, "../escape.png"}, {c, ".."},
                        {d, QString(252, QLatin1Char('n')) + ".png"}});
    EXPECT_EQ(toasts.count(), 0);
    EXPECT_TRUE(store.activity().isEmpty());
    EXPECT_EQ(store.fileOpsVersion(), 0);
    // Taken as a path from Desktop, "../escape.png" would have landed directly in the home folder.
    EXPECT_FALSE(exists("escape.png"));

    // Both files ask for the same name. The first gets it and the second is numbered, so no file
    // is written over.
    store.applyRenames({{a, "Invoice.png"}, {b, "Invoice.png"}});
    EXPECT_EQ(store.toast()->message, "Renamed 2 files");
    EXPECT_EQ(store.activity().first().title, "Renamed 2 files by the text inside");
    EXPECT_EQ(store.activity().first().source, "Smart rename");
    EXPECT_TRUE(exists("Desktop/Invoice.png"));
    EXPECT_TRUE(exists("Desktop/Invoice (2).png"));
    EXPECT_EQ(store.files()[1].url().path(), home.path("Desktop/Invoice (2).png"));

    // One renamed file disappears before the undo: only the one that comes back moves in the
    // catalogue, and it moves to where it really landed.
    QFile::remove(home.path("Desktop/Invoice (2).png"));
    // The old name of the first file is now taken, so the undo has to number it: it lands at
    // "Screenshot 1 (2).png", and the catalogue must show that path and not the one in the log.
    home.write("Desktop/Screenshot 1.png", "taken meanwhile");
    store.undoLast();
    EXPECT_EQ(store.toast()->message, "Old names are back");
    EXPECT_EQ(store.files()[0].url().path(), home.path("Desktop/Screenshot 1 (2).png"));
    // The file that vanished did not come back, so its record stays at the renamed path.
    EXPECT_EQ(store.files()[1].url().path(), home.path("Desktop/Invoice (2).png"));
    EXPECT_EQ(store.fileOpsVersion(), 2);
}

TEST_F(FileOperations, QuittingDuringALargeCopyAcrossFilesystemsStopsAndLogsWhatMoved)
{
    // The volume has room for the one-gigabyte copy, so the transfer is ended by the quit and not
    // by a full disk.
    ScratchMount volume(home.path("Volume"), "size=2g");
    if (!volume.mounted())
        GTEST_SKIP() << "mounting a tmpfs was refused";
    // Measures used blocks times the block size. A file being copied without a name is in no
    // folder listing, but its blocks still count here.
    const auto usedOnVolume = [&] {
        struct statvfs figures;
        ::statvfs(QFile::encodeName(volume.path()).constData(), &figures);
        return qint64(figures.f_blocks - figures.f_bfree) * qint64(figures.f_frsize);
    };
    // The large item is a file (copied unnamed) or a folder holding one (copied under a
    // temporary name); a gigabyte that costs no disk, though the copy has to write every byte.
    for (const QString large : {"Downloads/large.iso", "Downloads/Album/large.iso"}) {
        // The three items are handed over in the order small, large, after. The first must be
        // finished, the second in progress and the third untouched at the moment of quitting.
        const QString small = home.write("Downloads/small.txt", "small");
        const QString after = home.write("Downloads/after.txt", "after");
        const QString largeFile = home.write(large, "");
        ASSERT_TRUE(QFile::resize(largeFile, qint64(1) << 30));
        // One slash means the file lies directly in Downloads and is moved itself.
        // "Downloads/Album/large.iso" has two, so there the Album folder is moved.
        const QString item = home.path(large.count('/') == 1 ? large : "Downloads/Album");

        // Owned by the test and not made through makeStore, because it has to be destroyed at a
        // chosen moment, in the middle of the copy.
        auto store = std::make_unique<AppStore>();
        store->transfer({FileUrl::fromPath(small), FileUrl::fromPath(item), FileUrl::fromPath(after)},
                        FileUrl::fromPath(volume.path()), false);
        // Waits until more than 32 MiB are on the volume, which the small file cannot account for,
        // so the large copy must be running. The second condition ends the wait if the transfer
        // finishes first, and the assertion below then reports it.
        waitUntil([&] { return usedOnVolume() > (32 << 20) || !store->transferring(); });
        ASSERT_TRUE(store->transferring()) << "the copy finished before the quit";
        store.reset(); // the app quits

        // The copy in progress is abandoned, and nothing after it starts.
        EXPECT_EQ(QFileInfo(largeFile).size(), qint64(1) << 30);
        EXPECT_TRUE(QFileInfo::exists(after));
        EXPECT_FALSE(QFileInfo::exists(small));
        // Hidden names are listed as well, so a leftover folder under a temporary name would fail
        // the comparison.
        EXPECT_EQ(QDir(volume.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"small.txt"});
        // The listing cannot show an unnamed copy that still holds its space; less than 1 MiB in
        // use shows that the blocks were given back.
        EXPECT_LT(usedOnVolume(), 1 << 20);
        // One entry, so that the file that did move can be put back.
        AppStore& again = makeStore();
        // A new store reads the log from disk, so the finished part of the transfer must have been
        // saved before the old store was gone.
        ASSERT_EQ(again.activity().size(), 1);
        EXPECT_EQ(again.activity().first().title, "Moved 1 file to Volume");
        ASSERT_EQ(again.activity().first().moves.size(), 1);
        EXPECT_EQ(again.activity().first().moves[0].original, FileUrl::fromPath(small));
        EXPECT_EQ(again.activity().first().moves[0].inTrash, FileUrl::fromPath(volume.path("small.txt")));
        again.undoLast();
        EXPECT_EQ(*Platform::readWholeFile(small), QByteArray("small"));
        // The next round expects a single entry again, so the log of this one is removed.
        ASSERT_TRUE(QFile::remove(Platform::appDataFolder() + "/activity.json"));
    }
}

TEST_F(FileOperations, LongNamesComeBackAndRenameIntoTakenNames)
{
    // Each é takes two bytes in UTF-8: 125 × 2 + 4 for ".png" is 254, one below the usual limit of
    // 255 for a name.
    const QString longName = QString(125, QChar(0xE9)) + ".png"; // 254 bytes
    const FileItem a = real("Desktop/" + longName), b = real("Desktop/Screenshot 2.png");
    AppStore& store = makeStore();
    applyScan(store, catalogue({a, b}));
    Settings::setSkipsConfirmation("Duplicates");
    store.requestTrash({a}, std::nullopt, "Duplicates");
    home.write("Desktop/" + longName, "taken meanwhile");
    store.undoLast();
    EXPECT_EQ(store.toast()->message, "Put back 1 file");
    // Adding " (2)" to the full name would make 258 bytes. Two letters are dropped instead: 123 ×
    // 2 + 4 + 4 = 254. Cutting has to happen between letters, not inside one.
    EXPECT_TRUE(exists("Desktop/" + QString(123, QChar(0xE9)) + " (2).png"));

    // The plain name and the one numbered 2 are both taken by now, so the rename gets 3. The
    // suffix is equally long, so the stem is cut to the same 123 letters.
    store.applyRenames({{b, longName}});
    EXPECT_EQ(store.toast()->message, "Renamed 1 file");
    EXPECT_TRUE(exists("Desktop/" + QString(123, QChar(0xE9)) + " (3).png"));
}

TEST_F(FileOperations, UndoOfACraftedTrashEntryMovesNothingFromOutsideATrash)
{
    // A per-user trash folder on another volume is named after the user's id, so the imitation
    // below has to carry the id of whoever runs the test.
    const QString uid = QString::number(::getuid());
    const QString key = home.write(".ssh/id_ed25519", "secret");
    // A folder that only calls itself a trash, with an info file naming the entry's original.
    const QString fake = home.write("Documents/.Trash-" + uid + "/files/id_ed25519", "secret too");
    home.write("Documents/.Trash-" + uid + "/info/id_ed25519.trashinfo",
               "[Trash Info]\nPath=leaked\nDeletionDate=2026-06-15T12:00:00\n");
    const struct {
        const char* what;
        QString inTrash;
        QString original;
    } cases[] = {
        {"a file outside any trash", key, home.path("Documents/id_ed25519")},
        {"a trash-like folder that is not at the top of a filesystem", fake, home.path("Documents/leaked")},
    };
    QList<ActivityEntry> entries;
    for (const auto& c : cases)
        entries.append(ActivityEntry{QUuid::createUuid(), QDateTime::fromSecsSinceEpoch(1781517600, Qt::UTC),
                                     "Trashed 1 files", "Duplicates",
                                     {{FileUrl::fromPath(c.original), FileUrl::fromPath(c.inTrash), 6}}, false,
                                     std::nullopt});
    // Has to be written before the store is made, because the log is read at start.
    writeActivityLog(entries);
    AppStore& store = makeStore();
    // Entries were appended in the order of the cases, so one index serves both lists.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        store.putBack(entries[i].id);
        EXPECT_EQ(store.toast()->message, "Put back 0 files") << cases[i].what;
        // Both sides are checked: the file stays where the entry says it was trashed, and nothing
        // appears at the place it claims to come from.
        EXPECT_TRUE(QFileInfo::exists(cases[i].inTrash)) << cases[i].what;
        EXPECT_FALSE(QFileInfo::exists(cases[i].original)) << cases[i].what;
    }
}

namespace {

// What an editor's save does: the new content in a file beside, renamed over the old one.
void saveAtomically(const QString& path, const QByteArray& content)
{
    // The temporary file lies in the same folder, so the rename stays within one filesystem and
    // replaces the old file in one step. The path then leads to a new inode.
    const QString beside = path + ".saving";
    QFile file(beside);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(content), content.size());
    file.close();
    ASSERT_EQ(::rename(QFile::encodeName(beside).constData(), QFile::encodeName(path).constData()), 0);
}

// Looks at the entry itself and does not follow a link. If the call fails, the zeroed structure
// makes the result 0.
ino_t inodeOf(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_ino;
}

// Builds a log entry for an operation that did not take place. The title and source are the same
// for each kind, while the toasts expected below differ, so the undo has to go by the kind and not
// by the words.
ActivityEntry crafted(ActivityEntry::Kind kind, const QString& original, const QString& placed)
{
    return ActivityEntry{QUuid::createUuid(), QDateTime::fromSecsSinceEpoch(1781517600, Qt::UTC), "Moved 1 file to Documents",
                         "Split view", {{FileUrl::fromPath(original), FileUrl::fromPath(placed), 6}}, false, kind};
}

} // namespace

TEST_F(FileOperations, UndoActsOnlyOnWhatTheLoggedOperationPlaced)
{
    using Kind = ActivityEntry::Kind;
    // A folder of its own, separate from the temporary home, for the case that names a file
    // outside the home.
    const QTemporaryDir outside;
    const QString system = outside.filePath("passwd");
    // Opening for writing creates an empty file; the temporary QFile closes it at the end of the
    // statement.
    QFile(system).open(QIODevice::WriteOnly);
    const QString rc = home.write(".bashrc", "rc");
    home.makeDir("Documents");

    // A real move whose log entry was edited afterwards to send the file somewhere else.
    const FileItem moved = real("Downloads/moved.pdf");
    AppStore& first = makeStore();
    first.transfer({moved.url()}, FileUrl::fromPath(home.path("Documents")), false);
    waitUntil([&] { return !first.transferring(); });
    // A copy of a genuine entry. The path it placed stays true and only the way back is altered,
    // so knowing the placed file is not enough: the original path has to match too.
    ActivityEntry edited = first.activity().first();
    edited.moves[0].original = FileUrl::fromPath(home.path(".config/autostart/moved.desktop"));
    // A file in the Trash that the app did not put there (the file manager did), named with its
    // real origin.
    const FileItem other = real("Documents/trashed elsewhere.txt");
    // Calls the service directly and so bypasses the store. The file really is in the Trash, with
    // a correct origin, but no store has noted it as its own.
    const TrashService::TrashResult elsewhere = TrashService::trash({other});
    ASSERT_EQ(elsewhere.moves.size(), 1);
    ActivityEntry notOurs = crafted(Kind::trash, other.url().path(), elsewhere.moves[0].inTrash.path());
    // Without a kind the entry is handled as a trashing, which is why its expected toast is "Put
    // back 0 files".
    notOurs.kind = std::nullopt;

    const struct {
        const char* what;
        ActivityEntry entry;
        QString untouched;
        QString absent;
        const char* toast;
    } cases[] = {
        {"a move from outside the home", crafted(Kind::move, home.path("Documents/pulled.txt"), system), system,
         home.path("Documents/pulled.txt"), "Moved 0 files back"},
        {"a rename of a file the app never named", crafted(Kind::rename, home.path("Documents/rc.txt"), rc), rc,
         home.path("Documents/rc.txt"), "Old names are back"},
        {"a copy that is the user's own file", crafted(Kind::copy, home.path("Documents/rc"), rc), rc,
         trashFolder() + "/files/.bashrc", "Removed 0 copies"},
        {"a real move sent elsewhere", edited, home.path("Documents/moved.pdf"),
         home.path(".config/autostart/moved.desktop"), "Moved 0 files back"},
        {"a file someone else trashed", notOurs, elsewhere.moves[0].inTrash.path(), other.url().path(),
         "Put back 0 files"},
    };
    QList<ActivityEntry> log;
    for (const auto& c : cases)
        log.append(c.entry);
    // Replaces the log the first store saved with the five entries of the table, before a new
    // store reads it.
    writeActivityLog(log);
    AppStore& store = makeStore(); // the log is read at start
    for (const auto& c : cases) {
        store.putBack(c.entry.id);
        EXPECT_EQ(store.toast()->message, c.toast) << c.what;
        EXPECT_TRUE(QFileInfo::exists(c.untouched)) << c.what;
        EXPECT_FALSE(QFileInfo::exists(c.absent)) << c.what;
    }
    EXPECT_EQ(*Platform::readWholeFile(rc), "rc");
    // The one file in the Trash is the one trashed directly at the start; no undo added or removed
    // anything.
    EXPECT_EQ(trashed(), QStringList{"trashed elsewhere.txt"});
}

// What the app placed is known across a restart, and by place: a placed file that an editor has
// saved since (a new inode) still goes back.
TEST_F(FileOperations, EveryKindIsUndoneAfterARestartAndAnEditorsSave)
{
    const FileUrl documents = FileUrl::fromPath(home.makeDir("Documents"));
    const FileItem moved = real("Downloads/moved.pdf"), copied = real("Downloads/copied.pdf");
    const FileItem renamed = real("Desktop/Screenshot 1.png");
    const FileItem trashedFile = real("Downloads/old.zip");
    Settings::setSkipsConfirmation("Duplicates");
    // Each row gives the operation, where it puts the file, where the undo brings it and what the
    // toast then says.
    const struct {
        const char* what;
        std::function<void(AppStore&)> operation;
        QString placed;
        QString back;       // where the edited file is afterwards; empty when it is trashed
        const char* toast;
    } cases[] = {
        {"move", [&](AppStore& s) { s.transfer({moved.url()}, documents, false); }, home.path("Documents/moved.pdf"),
         moved.url().path(), "Moved 1 file back"},
        {"copy", [&](AppStore& s) { s.transfer({copied.url()}, documents, true); }, home.path("Documents/copied.pdf"),
         {}, "Removed 1 copy"},
        {"rename", [&](AppStore& s) { s.applyRenames({{renamed, "Invoice.png"}}); }, home.path("Desktop/Invoice.png"),
         renamed.url().path(), "Old names are back"},
        {"trash", [&](AppStore& s) { s.requestTrash({trashedFile}, std::nullopt, "Duplicates"); },
         trashFolder() + "/files/old.zip", trashedFile.url().path(), "Put back 1 file"},
    };
    // Each round uses two stores: one carries out the operation, and the other, made afterwards,
    // has just the files on disk to learn from.
    for (const auto& c : cases) {
        AppStore& before = makeStore();
        c.operation(before);
        // Needed for the move and the copy. A rename or a trashing is complete when its call
        // returns, so the wait ends at once.
        waitUntil([&] { return !before.transferring(); });
        ASSERT_TRUE(QFileInfo::exists(c.placed)) << c.what;
        const ino_t inode = inodeOf(c.placed);
        saveAtomically(c.placed, "edited");
        // Makes sure the save really changed the inode; otherwise the round would say nothing
        // about recognising a file by its place.
        ASSERT_NE(inodeOf(c.placed), inode) << c.what;

        AppStore& after = makeStore(); // a restart
        after.undoLast();
        EXPECT_EQ(after.toast()->message, c.toast) << c.what;
        EXPECT_FALSE(QFileInfo::exists(c.placed)) << c.what;
        if (!c.back.isEmpty()) {
            // The edited content must come back, so the undo moves the file that is there now and
            // not some earlier state of it.
            EXPECT_EQ(*Platform::readWholeFile(c.back), "edited") << c.what;
        }
    }
    // Of the four operations, only the undone copy ends in the Trash; the trashed old.zip has left
    // it again.
    EXPECT_EQ(trashed(), QStringList{"copied.pdf"});
    struct stat record {};
    ASSERT_EQ(::stat(QFile::encodeName(Platform::appDataFolder() + "/placed-files.json").constData(), &record), 0);
    // The record of placed files must be readable and writable by its owner alone.
    EXPECT_EQ(record.st_mode & 07777, 0600u);
}

namespace {

// Marks the file immutable (even root cannot remove it then) for the object's lifetime.
class Immutable {
public:
    // The descriptor stays open for the object's lifetime, so the destructor can clear the flag
    // without opening the path again. Opening read-only is enough for these calls.
    explicit Immutable(const QString& path) : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
        int flags = 0;
        // The present flags are read first and written back with one bit added, so the file's
        // other attributes survive. A failure at any step leaves ok() false: setting this flag
        // needs a special privilege and a filesystem that supports it.
        m_ok = m_fd >= 0 && ::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) == 0
            && (flags |= FS_IMMUTABLE_FL, ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags) == 0);
    }
    // The flag must come off before the temporary home is cleared, or the file could not be
    // deleted. The object is local to the test body, so it goes before the fixture does.
    ~Immutable()
    {
        int flags = 0;
        // The flags are read again and a single bit is taken out, so a flag changed in the
        // meantime is not lost. Nothing is cleared if the constructor did not set it.
        if (m_ok && ::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags);
        }
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ok() const { return m_ok; }

private:
    int m_fd;
    bool m_ok = false;
};

} // namespace

TEST_F(FileOperations, AFolderHoldingAFileNoOneMayRemoveStaysWholeAcrossFilesystems)
{
    ScratchMount volume(home.path("Volume"));
    if (!volume.mounted())
        GTEST_SKIP() << "mounting a tmpfs was refused";
    const FileItem loose = real("Downloads/Album/a.jpg"), locked = real("Downloads/Album/locked.jpg");
    const Immutable pinned(locked.url().path());
    if (!pinned.ok())
        GTEST_SKIP() << "this filesystem or user cannot make a file immutable";
    AppStore& store = makeStore();
    applyScan(store, catalogue({loose, locked}));

    store.transfer({FileUrl::fromPath(home.path("Downloads/Album"))}, FileUrl::fromPath(volume.path()), false);
    waitUntil([&] { return !store.transferring(); });
    // The file that cannot leave keeps the whole folder where it is, even for root.
    EXPECT_TRUE(exists("Downloads/Album/locked.jpg"));
    // This file could have been removed on its own. Its presence shows that the folder was not
    // split between the two filesystems.
    EXPECT_TRUE(exists("Downloads/Album/a.jpg"));
    EXPECT_EQ(entriesOf(volume.path()), QStringList{});
    EXPECT_EQ(store.toast()->message, "Couldn’t move that file — a file with that name may be in use");
    EXPECT_TRUE(store.activity().isEmpty());
    // The catalogue must keep the old paths too, since nothing was moved.
    EXPECT_EQ(store.files()[0].url(), loose.url());
    EXPECT_EQ(store.files()[1].url(), locked.url());
}

namespace {

constexpr uid_t nobody = 65534;  // the user who moves, as inChildAsOrdinaryUser runs it
constexpr uid_t stranger = 4242; // someone else on the same machine

// Runs `body` in a child as nobody and hands back the line it gave; `meanwhile` runs here, as
// root, while the child runs.
QString saidAsOrdinaryUser(const std::function<QString()>& body, const std::function<void(pid_t)>& meanwhile = {})
{
    // The child is a separate process, so the text it computes can come back only through a pipe
    // or a file.
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0)
        return "<no pipe>";
    const int status = inChildAsOrdinaryUser(
        [&] {
            // The pipe is read after the child has ended, so the line must fit into the pipe's
            // buffer or the write would block. Toast texts are far shorter than that.
            const QByteArray line = body().toUtf8();
            return ::write(channel[1], line.constData(), size_t(line.size())) == line.size() ? 0 : 1;
        },
        meanwhile);
    ::close(channel[1]);
    // The parent closes its own writing end first. While that is open, the loop below would wait
    // for more input and not see the end of the data.
    QByteArray line;
    char buffer[1024];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        line.append(buffer, n);
    ::close(channel[0]);
    // A child that failed gives a text with its status in place of its line, so the caller's
    // comparison fails and shows why.
    return status == 0 ? QString::fromUtf8(line) : QStringLiteral("<the child ended with %1>").arg(status);
}

// Having no toast is given a text of its own, so that it can travel through the pipe and be
// compared like any message.
QString toastOf(const AppStore& store)
{
    return store.toast() ? store.toast()->message : QStringLiteral("<no toast>");
}

} // namespace

// A folder moves to another filesystem whole or not at all: one that this user cannot empty
// fails at once, without a copy; one that stops emptying part way is put back together. Either
// way the toast says it failed, nothing is logged, and undo finds nothing to split.
TEST_F(FileOperations, AFolderMovesAcrossFilesystemsWholeOrNotAtAll)
{
    ScratchMount volume(home.path("Volume"));
    if (!volume.mounted())
        GTEST_SKIP() << "mounting a tmpfs was refused";
    const QString half = home.path("Documents/half"), stuck = half + "/stuck";
    const QStringList tree{"inner/", "inner/deep/", "inner/deep/a.txt", "stuck/", "stuck/s.txt"};
    const QString moved = "1 file moved to Volume";
    const QString failed = "Couldn’t move that file — a file with that name may be in use";
    // Deleting an entry needs write permission on the folder that holds it, so 0555 stops its
    // owner and 0755 stops everyone but the owner. In a sticky folder (01777) anyone may add
    // files, but an ordinary user may remove only files they own, unless the folder is theirs.
    const struct {
        const char* what;
        mode_t top, stuck;    // the modes of half and of half/stuck
        uid_t stuckOwner;     // of half/stuck and its file
        mode_t topDuringCopy; // given to half while the copy runs, when not 0
        bool moves;
    } cases[] = {
        {"nothing in the way", 0755, 0755, nobody, 0, true},
        {"a read-only folder inside", 0755, 0555, nobody, 0, false},
        {"a read-only top folder", 0555, 0755, nobody, 0, false},
        {"a folder inside owned by another user", 0755, 0755, stranger, 0, false},
        {"a sticky folder holding another user's file", 0755, 01777, stranger, 0, false},
        {"a folder made read-only while the copy runs", 0755, 0755, nobody, 0555, false},
    };
    bool unheld = false; // no way here to act at a moment of the copy
    for (const auto& c : cases) {
        // The test itself runs as root, so it can clear what the previous case left, including
        // read-only folders and files of another user.
        QDir(home.path("Documents")).removeRecursively();
        for (const QString& entry : entriesOf(volume.path()))
            QDir(volume.path(entry)).removeRecursively();
        QFile::remove(Platform::appDataFolder() + "/activity.json");
        home.write("Documents/half/inner/deep/a.txt", "a");
        home.write("Documents/half/stuck/s.txt", "s");
        // The folder has to exist before ownership is handed over below, so that the child can
        // write its log there.
        ASSERT_TRUE(QDir().mkpath(Platform::appDataFolder()));
        chownTree(home.root(), nobody); // the home and the volume are the user's
        // Must follow the change for the whole home, which would otherwise give this folder back
        // to the user who moves.
        chownTree(stuck, c.stuckOwner);
        ASSERT_EQ(::chmod(QFile::encodeName(stuck).constData(), c.stuck), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(half).constData(), c.top), 0);

        // The move, as the two-pane mover asks for it; the copy's first read of a.txt is where
        // the folder is changed, if at all.
        bool held = false, copied = false;
        QString toast;
        {
            // The hold lasts for this block, so it is released before the trees are read for the
            // checks.
            HeldOpen firstRead(half + "/inner/deep/a.txt");
            held = firstRead.ok();
            // Only the case that changes the folder during the copy depends on holding the read.
            // The others still run without it and merely leave out the check on whether the file
            // was read.
            if (!held && c.topDuringCopy) {
                unheld = true;
                continue;
            }
            toast = saidAsOrdinaryUser(
                [&] {
                    AppStore& store = makeStore();
                    store.transfer({FileUrl::fromPath(half)}, FileUrl::fromPath(volume.path()), false);
                    waitUntil([&] { return !store.transferring(); });
                    return toastOf(store);
                },
                [&](pid_t child) {
                    if (held)
                        copied = firstRead.serve(child, [&] {
                            // The child's read waits while this runs. The folder is therefore
                            // still writable when the move begins and read-only by the time the
                            // copied files are to be removed, so the removal fails part way.
                            if (c.topDuringCopy)
                                ::chmod(QFile::encodeName(half).constData(), c.topDuringCopy);
                        });
                });
        }
        const QString at = c.moves ? volume.path("half") : half;
        const QString away = c.moves ? half : volume.path("half");
        EXPECT_EQ(toast, c.moves ? moved : failed) << c.what;
        if (held) {
            // The file is read when the move succeeds, or when the obstacle appears during the
            // copy. For the four folders blocked from the start, copied must be false.
            EXPECT_EQ(copied, c.moves || c.topDuringCopy) << c.what; // a folder that cannot go is not even read
        }
        EXPECT_EQ(treeOf(at), tree) << c.what;
        // One letter from each file: "a" and "s" join to "as". A missing file would put its marker
        // text in here.
        EXPECT_EQ(contentOf(at, "inner/deep/a.txt") + contentOf(at, "stuck/s.txt"), "as") << c.what;
        EXPECT_FALSE(QFileInfo::exists(away)) << c.what;
        // On success the volume holds the folder and nothing else; on failure it is empty, with no
        // partial copy under a hidden name.
        EXPECT_EQ(entriesOf(volume.path()), c.moves ? QStringList{"half"} : QStringList{}) << c.what;
        const QList<ActivityEntry> log = loggedEntries();
        if (c.moves) {
            ASSERT_EQ(log.size(), 1) << c.what;
            EXPECT_EQ(log[0].title, "Moved 1 file to Volume") << c.what;
            // The folder is logged as one move with a size of 0, not as a move for each file
            // inside, so an undo has a single thing to bring back.
            const ActivityEntry::Move whole{FileUrl::fromPath(half), FileUrl::fromPath(volume.path("half")), 0};
            EXPECT_EQ(log[0].moves, QList<ActivityEntry::Move>{whole}) << c.what;
        } else {
            EXPECT_TRUE(log.isEmpty()) << c.what;
        }

        // Undo after a restart brings a moved folder back whole, and has nothing to do otherwise.
        const QString undone = saidAsOrdinaryUser([&] {
            AppStore& store = makeStore();
            store.undoLast();
            return toastOf(store);
        });
        EXPECT_EQ(undone, QString(c.moves ? "Moved 1 file back" : "<no toast>")) << c.what;
        EXPECT_EQ(entriesOf(home.path("Documents")), QStringList{"half"}) << c.what;
        // The same tree is expected for every case: either the folder went and came back, or it
        // did not leave.
        EXPECT_EQ(treeOf(half), tree) << c.what;
        EXPECT_EQ(contentOf(half, "inner/deep/a.txt") + contentOf(half, "stuck/s.txt"), "as") << c.what;
        EXPECT_EQ(entriesOf(volume.path()), QStringList{}) << c.what;
    }
    // Comes after the loop, so the other cases have been checked in full before the test is marked
    // as skipped.
    if (unheld)
        GTEST_SKIP() << "fanotify permission events are not offered here: the change during the copy was left out";
}
