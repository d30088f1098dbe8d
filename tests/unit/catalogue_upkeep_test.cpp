// The catalogue after the store's own file operations, on real files: rename chains and names
// taken over, operations that end while a scan runs, and duplicates whose kept copy is gone.
#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Core/Query.h"
#include "Sorvanta/Core/Settings.h"
#include "Sorvanta/Platform/FileMoves.h"

#include "tests/support/HeldScan.h"
#include "tests/support/StoreHarness.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

using namespace Sorvanta;
using namespace Sorvanta::Testing;

namespace {

// Runs the store's renames, trashing, undo and transfers on files really written below the test's
// home folder, then compares the store's lists and search answers with what is on disk. A test
// writes its files, describes them in a scan result, makes a store and applies the result; the
// operation under test comes after that, so the catalogue holds the state from before it. Where
// cached texts matter, they are written before the store is made. The scan tests also hold a scan
// open at a gate, so that operations can finish while it runs.
class CatalogueUpkeep : public StoreHarness {
protected:
    // The 100 is the same value later passed to file() where a record has to describe a file
    // written here without writing it again.
    FileItem real(const QString& relative, const QByteArray& content) { return written(relative, content, 100); }
    FileItem real(const QString& relative, int bytes = 2000)
    {
        // The path seeds the bytes, so files of the same default length still get content of their
        // own. Tests that need true duplicates pass the same content to the other overload.
        return real(relative, patternBytes(bytes, quint32(qHash(relative))));
    }
    QStringList found(const AppStore& store, const QString& question) const
    {
        QStringList out;
        // The question is parsed against the harness's clock, not the system's. Just file names
        // are returned, so two files of one name in different folders look alike here.
        for (const AskResult& result : store.ask(QueryParser::parse(question, now()), 300))
            out << result.file.url().fileName();
        return out;
    }
    QStringList trashed() const
    {
        // Sorted by name, so a comparison does not depend on the order in which files were
        // trashed.
        return QDir(home.path(".local/share/Trash/files")).entryList(QDir::Files, QDir::Name);
    }
    bool exists(const QString& relative) const { return QFileInfo::exists(home.path(relative)); }
    std::shared_ptr<Gate> startHeldScan(AppStore& store, const ScanResult& result)
    {
        // The qualification is needed: this member hides the free function of the same name. The
        // returned gate keeps the scan from finishing until the test opens it.
        return Testing::startHeldScan(store, result, [](const auto& condition) { waitUntil(condition); });
    }
};

} // namespace

TEST_F(CatalogueUpkeep, ARenameChainMovesNamesTextsSourcesAndTicksTogether)
{
    // Ten chains in one plan: a map's order decides nothing, whatever order the moves come in.
    constexpr int chains = 10;
    QList<FileItem> files;
    QList<CachedText> texts;
    for (int i = 0; i < chains; ++i) {
        const FileItem a = real(QString("Desktop/a%1.png").arg(i));
        const FileItem b = real(QString("Desktop/b%1.png").arg(i));
        // Record 2i is a and record 2i + 1 is b of chain i; the plan and the checks below rely on
        // this order.
        files << a << b;
        texts.append({a, QString("Alpha%1 minutes of the meeting").arg(i), QString("Gmail")});
        texts.append({b, QString("Bravo%1 receipt").arg(i), QString("Slack")});
    }
    writeTextCache(texts);
    ScanResult result = catalogue(files);
    // Each record starts ticked in the pile, so the ticks have to follow the renames as well.
    for (const FileItem& f : files)
        result.piles[PileKind::screenshots].append(SweepItem{f, "reason", true});
    AppStore& store = makeStore();
    applyScan(store, result);
    store.select(PileKind::screenshots);
    store.resetChecks();
    // This comes after resetChecks, which would otherwise tick b0 again. Of the twenty files it is
    // now the one without a tick.
    store.toggle(files[1].url()); // b0 unticked

    QList<QPair<FileItem, QString>> plan;
    // In each chain a gives up the very name that b takes. For chain 0, a0 becomes c0 and b0
    // becomes a0; moving b0 first would meet a0 still in its place.
    for (int i = 0; i < chains; ++i)
        plan << qMakePair(files[2 * i], QString("c%1.png").arg(i)) << qMakePair(files[2 * i + 1], QString("a%1.png").arg(i));
    store.applyRenames(plan);
    // The whole plan is one activity entry, with two moves for each of the ten chains.
    ASSERT_EQ(store.activity().first().moves.size(), 2 * chains);

    for (int i = 0; i < chains; ++i) {
        SCOPED_TRACE(i);
        const QString a = QString("a%1.png").arg(i), c = QString("c%1.png").arg(i);
        const FileUrl atA = FileUrl::fromPath(home.path("Desktop/" + a));
        const FileUrl atC = FileUrl::fromPath(home.path("Desktop/" + c));
        // A record keeps its position and changes its address: the former a is still at 2i, now at
        // c, and the former b at 2i + 1, now at a.
        EXPECT_EQ(store.files()[2 * i].url(), atC);
        EXPECT_EQ(store.files()[2 * i + 1].url(), atA);
        EXPECT_EQ(found(store, c), QStringList{c});
        EXPECT_EQ(found(store, a), QStringList{a});
        EXPECT_TRUE(found(store, QString("b%1.png").arg(i)).isEmpty());
        // Search matches inside longer words, so this needs chain numbers of one digit: with an
        // eleventh chain, "alpha1" would find "Alpha10" too.
        EXPECT_EQ(found(store, QString("alpha%1").arg(i)), QStringList{c});
        EXPECT_EQ(found(store, QString("bravo%1").arg(i)), QStringList{a});
        EXPECT_EQ(store.texts().value(atC), QString("Alpha%1 minutes of the meeting").arg(i));
        // The lower-case texts are held apart from the originals, so they must move to the new
        // address as well.
        EXPECT_EQ(store.lowerTexts().value(atA), QString("bravo%1 receipt").arg(i));
        EXPECT_EQ(store.sources().value(atC), "Gmail");
        EXPECT_EQ(store.sources().value(atA), "Slack");
        EXPECT_EQ(found(store, QString("%1 from gmail").arg(c)), QStringList{c});
        EXPECT_EQ(found(store, QString("%1 from slack").arg(a)), QStringList{a});
        // The old a0 was ticked. A tick left behind at that path would show up here for i = 0,
        // where the file that came from b0 must be unticked.
        EXPECT_EQ(store.checked().contains(atA), i != 0); // b0's tick went with it to a0
        EXPECT_TRUE(store.checked().contains(atC));
    }
    // Still one text for each file: none was left under a b name and none was lost where one file
    // took another's name.
    EXPECT_EQ(store.texts().size(), 2 * chains);
    EXPECT_EQ(store.shelf(ShelfKind::pictures).size(), 2 * chains);
}

TEST_F(CatalogueUpkeep, ARecordOfAGoneFileMakesWayForTheFileMovedOntoItsName)
{
    // The different size of y tells its record from that of the gone file once both have had the
    // name x.pdf.
    const FileItem gone = real("Documents/x.pdf"), y = real("Documents/y.pdf", 3000), z = real("Documents/z.pdf");
    writeTextCache({{gone, "stale words", std::nullopt}});
    ScanResult result = catalogue({gone, y, z});
    result.duplicates = {DuplicateGroup{"g", {gone, z}, gone.url()}};
    AppStore& store = makeStore();
    applyScan(store, result);
    // Removed after the scan was applied, so the catalogue still has a record at x.pdf while the
    // name is free on disk.
    ASSERT_TRUE(QFile::remove(gone.url().path()));

    store.applyRenames({{y, "x.pdf"}});
    ASSERT_TRUE(exists("Documents/x.pdf"));
    // Two records must not share one address. The old x.pdf record is dropped and y's stays in its
    // place ahead of z.pdf.
    EXPECT_EQ(names(store.files()), (QStringList{"x.pdf", "z.pdf"}));
    EXPECT_EQ(store.files().first().size(), 3000); // y's record under its new name
    EXPECT_TRUE(store.texts().isEmpty());
    EXPECT_TRUE(found(store, "stale").isEmpty());
    EXPECT_TRUE(store.duplicates().isEmpty()); // the gone file was one of two copies
    EXPECT_EQ(found(store, "x.pdf"), QStringList{"x.pdf"});

    // The name must equal the one given to requestTrash. With the question skipped, the file is
    // gone when the call returns and can be checked at once.
    Settings::setSkipsConfirmation("Documents");
    store.requestTrash({store.files().first()}, std::nullopt, "Documents");
    EXPECT_EQ(trashed(), QStringList{"x.pdf"});
    EXPECT_EQ(names(store.files()), QStringList{"z.pdf"});
    // With the first record removed, z.pdf moves from the second position to the first. Search and
    // shelf must follow that shift.
    EXPECT_EQ(found(store, "z.pdf"), QStringList{"z.pdf"});
    EXPECT_EQ(found(store, "pdf"), QStringList{"z.pdf"});
    EXPECT_EQ(names(store.shelf(ShelfKind::docs)), QStringList{"z.pdf"});
}

TEST_F(CatalogueUpkeep, FilesBelowRenamedFoldersFollowThemAndComeBackWithTheUndo)
{
    // The name pq.txt begins with p but the file is not below p/, so matching on the bare prefix
    // would wrongly move it.
    const FileItem deep = real("Documents/p/q/deep.txt"), top = real("Documents/p/top.txt");
    const FileItem beside = real("Documents/pq.txt"), moved = real("Documents/p/q/moved.txt");
    AppStore& store = makeStore();
    applyScan(store, catalogue({deep, top, beside, moved}));

    // Renaming p/q and then p; a file beside p whose name starts alike stays.
    store.applyRenames({{file("Documents/p/q", 0, 1), "r"}});
    // Builds on the first rename: p/q/deep.txt is p/r/deep.txt by now and becomes s/r/deep.txt.
    store.applyRenames({{file("Documents/p", 0, 1), "s"}});
    EXPECT_EQ(store.files()[0].url().path(), home.path("Documents/s/r/deep.txt"));
    EXPECT_EQ(store.files()[1].url().path(), home.path("Documents/s/top.txt"));
    EXPECT_EQ(store.files()[2].url(), beside.url());
    EXPECT_EQ(store.files()[3].url().path(), home.path("Documents/s/r/moved.txt"));
    EXPECT_EQ(found(store, "deep"), QStringList{"deep.txt"});

    store.undoLast();
    // The newest activity comes first, so index 1 is the earlier rename. It has to be undone
    // second, because its paths lie below p, which exists again only after s has been renamed
    // back.
    store.putBack(store.activity()[1].id);
    EXPECT_EQ(store.files()[0].url(), deep.url());
    EXPECT_EQ(store.files()[3].url(), moved.url());
    EXPECT_TRUE(exists("Documents/p/q/deep.txt"));
}

TEST_F(CatalogueUpkeep, FileOperationsThatEndDuringAScanHoldInItsResult)
{
    const QByteArray content = patternBytes(5000, 7);
    const FileItem keep = real("Documents/photo.jpg", content), copy = real("Downloads/photo.jpg", content);
    const FileItem note = real("Desktop/note.txt"), other = real("Desktop/other.txt");
    ScanResult before = catalogue({keep, copy, note, other});
    before.duplicates = {DuplicateGroup{"g", {keep, copy}, keep.url()}};
    AppStore& store = makeStore();
    applyScan(store, before);
    // A copy of the groups as they stood before the operations, used below as an outdated list.
    const QList<DuplicateGroup> shown = store.duplicates();

    // The walk saw the files as they were before the trash and the rename.
    auto walk = startHeldScan(store, before);
    Settings::setSkipsConfirmation("Documents");
    // Both operations finish while the scan is held. Its result still has the trashed file and the
    // old name note.txt, so the store must apply them to that result again.
    store.requestTrash({keep}, std::nullopt, "Documents");
    store.applyRenames({{note, "renamed.txt"}});
    walk->open();
    waitForPhase(store, AppStore::ready);
    settle(store);

    EXPECT_EQ(names(store.files()), (QStringList{"photo.jpg", "renamed.txt", "other.txt"}));
    EXPECT_EQ(store.files().first().url(), copy.url());
    // Without its kept copy the group has one file left, which is no longer a duplicate.
    EXPECT_TRUE(store.duplicates().isEmpty());
    EXPECT_EQ(found(store, "renamed"), QStringList{"renamed.txt"});

    // A screen that still shows the old group cannot send the last copy to the Trash.
    Settings::setSkipsConfirmation("Duplicates");
    // The outdated group names a kept copy that is already in the Trash, so its extra must stay.
    // The one photo.jpg in the Trash is the one from Documents.
    store.trashDuplicates(shown);
    EXPECT_TRUE(exists("Downloads/photo.jpg"));
    EXPECT_EQ(trashed(), QStringList{"photo.jpg"});

    // A scan that saw the files after the operations keeps what it found; one that saw a file
    // under both names (the rename fell inside the listing of its folder) keeps one record.
    const FileItem renamed = file("Desktop/renamed.txt", note.size(), 100);
    // A record alone: the file gets this name on disk when the rename below runs.
    const FileItem later = file("Desktop/later.txt", other.size(), 100);
    // The result holds other.txt and later.txt for one file. Carrying the rename over turns the
    // first into the second, and the two must end as one record.
    walk = startHeldScan(store, catalogue({copy, renamed, other, later}));
    store.applyRenames({{other, "later.txt"}});
    walk->open();
    waitForPhase(store, AppStore::ready);
    settle(store);
    EXPECT_EQ(names(store.files()), (QStringList{"photo.jpg", "renamed.txt", "later.txt"}));
    EXPECT_EQ(found(store, "later"), QStringList{"later.txt"});
}

// Rewrites the file with other bytes of the same length; its modification time becomes now.
void rewriteSameLength(const QString& path)
{
    // The file must not be empty, since its first byte is changed. A failed assertion here ends
    // this helper but not the test that called it.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // XOR with a value other than zero changes the byte whatever it was, so the content is sure to
    // differ.
    bytes[0] = char(bytes[0] ^ 0x55);
    // Reading left the position at the end; without the seek the bytes would be appended and the
    // length would double.
    ASSERT_TRUE(f.seek(0));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A copy goes to the Trash only while both it and the copy kept in its stead are still what the
// catalogue says. A group whose kept copy changed is passed over; an extra that changed stays and
// is counted as skipped.
TEST_F(CatalogueUpkeep, ExtrasStayWhenTheirKeptCopyOrThemselvesChanged)
{
    using Change = std::function<void(const QString& keep, const QString& extra)>;
    // Each change gets the absolute paths of the kept copy and the extra. It affects the first of
    // two groups; the second is left alone to show that it still goes through.
    const struct {
        const char* name;
        Change change;
        bool extraGoes;
        qint64 skipped;
    } cases[] = {
        {"unchanged", [](const QString&, const QString&) {}, true, 0},
        {"kept copy deleted", [](const QString& keep, const QString&) { QFile::remove(keep); }, false, 0},
        {"kept copy rewritten at another size", [](const QString& keep, const QString&) {
            QFile f(keep);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("short");
        }, false, 0},
        {"kept copy replaced by a link", [](const QString& keep, const QString&) {
            // Reading through the link still gives the same bytes and length, so this case needs a
            // look at the path itself and not just at the content behind it.
            const QString aside = keep + ".aside";
            ASSERT_TRUE(QFile::rename(keep, aside));
            ASSERT_TRUE(QFile::link(aside, keep));
        }, false, 0},
        {"kept copy edited at the same size", [](const QString& keep, const QString&) { rewriteSameLength(keep); },
         false, 0},
        {"extra edited at the same size", [](const QString&, const QString& extra) { rewriteSameLength(extra); },
         false, 1},
        {"extra grown", [](const QString&, const QString& extra) {
            QFile f(extra);
            ASSERT_TRUE(f.open(QIODevice::Append));
            f.write("more");
        }, false, 1},
    };
    Settings::setSkipsConfirmation("Duplicates");
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each round keeps files left by earlier rounds out of the way.
        const QString folder = QString("round%1/").arg(++round);
        const QByteArray content = patternBytes(4000, quint32(round));
        const FileItem keep = real("Documents/" + folder + "k.bin", content);
        const FileItem extra = real("Downloads/" + folder + "e.bin", content);
        // One more byte, 4001 instead of 4000, keeps the second group's content apart from the
        // first's.
        const FileItem keep2 = real("Documents/" + folder + "k2.bin", content + "2");
        const FileItem extra2 = real("Downloads/" + folder + "e2.bin", content + "2");
        ScanResult result = catalogue({keep, extra, keep2, extra2});
        result.duplicates = {DuplicateGroup{"g1", {keep, extra}, keep.url()},
                             DuplicateGroup{"g2", {keep2, extra2}, keep2.url()}};
        AppStore& store = makeStore();
        applyScan(store, result);

        // The change comes after the scan was applied, so the catalogue still describes the files
        // as they were.
        c.change(keep.url().path(), extra.url().path());
        store.trashDuplicates(store.duplicates());
        EXPECT_EQ(QFileInfo::exists(extra.url().path()), !c.extraGoes);
        EXPECT_FALSE(QFileInfo::exists(extra2.url().path())); // the other group is not held up
        EXPECT_TRUE(QFileInfo::exists(keep2.url().path()));
        ASSERT_FALSE(store.activity().isEmpty());
        // The second group's extra is one move in each round, so the entry exists even when the
        // first extra stays. For "extra grown" that means one move and a toast ending in "1
        // skipped".
        EXPECT_EQ(store.activity().first().moves.size(), c.extraGoes ? 2 : 1);
        ASSERT_TRUE(store.toast().has_value());
        // A changed kept copy adds nothing to the skipped count, because its group is passed over
        // whole; a changed extra counts as one.
        EXPECT_EQ(store.toast()->message.endsWith(" · 1 skipped"), c.skipped == 1) << store.toast()->message.toStdString();
    }
}

TEST_F(CatalogueUpkeep, AKeptCopyCataloguedAtItsAllocatedSizeLetsTheExtrasGo)
{
    // The folder walk records blocks × 512, which is not the length of a 4000-byte file.
    const QByteArray content = patternBytes(4000, 5);
    FileItem keep = real("Documents/k.bin", content), extra = real("Downloads/e.bin", content);
    for (FileItem* item : {&keep, &extra})
        item->setSize(Platform::allocatedSize(item->url().path()).value_or(0));
    // Holds whatever the file system's block size: 4000 is not a multiple of 512, as 7 blocks make
    // 3584 bytes and 8 make 4096.
    ASSERT_NE(keep.size(), content.size());
    ScanResult result = catalogue({keep, extra});
    result.duplicates = {DuplicateGroup{"g", {keep, extra}, keep.url()}};
    AppStore& store = makeStore();
    applyScan(store, result);
    Settings::setSkipsConfirmation("Duplicates");

    // Comparing the catalogued size with the file's length alone would take both untouched files
    // for changed ones, and nothing would go.
    store.trashDuplicates(store.duplicates());
    EXPECT_FALSE(exists("Downloads/e.bin"));
    EXPECT_TRUE(exists("Documents/k.bin"));
    EXPECT_EQ(trashed(), QStringList{"e.bin"});
}

TEST_F(CatalogueUpkeep, TheKeptCopyIsLookedAtAgainWhenTheTrashIsConfirmed)
{
    const QByteArray content = patternBytes(4000, 3);
    const FileItem keep = real("Documents/k.bin", content), extra = real("Downloads/e.bin", content);
    ScanResult result = catalogue({keep, extra});
    result.duplicates = {DuplicateGroup{"g", {keep, extra}, keep.url()}};
    AppStore& store = makeStore();
    applyScan(store, result);
    // Makes the store ask first, leaving the request in pendingTrash; with the question skipped
    // there would be no gap in which the kept copy could vanish.
    Settings::resetSkipConfirmations();

    store.trashDuplicates(store.duplicates());
    ASSERT_TRUE(store.pendingTrash().has_value());
    EXPECT_EQ(store.pendingTrash()->title, "Move 1 file to the Trash?");
    // The kept copy was there when the question was put, so a check made at that time alone would
    // let the last copy go.
    ASSERT_TRUE(QFile::remove(keep.url().path()));
    store.confirm(*store.pendingTrash(), false);
    EXPECT_TRUE(exists("Downloads/e.bin"));
    // Nothing was moved, so there is no entry to undo; the toast alone reports the outcome.
    EXPECT_TRUE(store.activity().isEmpty());
    EXPECT_EQ(store.toast()->message, "Couldn’t move 1 file to the Trash");
}

TEST_F(CatalogueUpkeep, MovingFilesTheCatalogueDoesNotHoldChangesNoRecordButListsKeepUpWithTime)
{
    real("Documents/a.pdf");
    real("Desktop/Screenshot 1.png");
    // These records give ages of 6 days and 1 day, both young enough for the recent list.
    ScanResult result = catalogue({file("Documents/a.pdf", 2000, 6), file("Desktop/Screenshot 1.png", 2000, 1)});
    AppStore& store = makeStore();
    applyScan(store, result);
    ASSERT_EQ(names(store.recent()), (QStringList{"Screenshot 1.png", "a.pdf"}));
    const FileItem outsider = real("elsewhere/notes.txt");
    home.makeDir("Documents/inbox");

    // Watched from here on, so signals from applying the scan are not counted.
    QSignalSpy files(&store, &AppStore::filesChanged), recent(&store, &AppStore::recentChanged);
    QSignalSpy shelves(&store, &AppStore::shelvesChanged);
    // The screenshot is now three days old and stays recent, while a.pdf passes the limit, which
    // lies between six and eight days. The list catches up when the next operation ends.
    setNow(now().addDays(2)); // a.pdf is now eight days old
    store.transfer({outsider.url()}, FileUrl::fromPath(home.path("Documents/inbox")), false);
    // The transfer goes on after the call returns, so disk and lists can be checked only once it
    // has ended.
    waitUntil([&] { return !store.transferring(); });
    ASSERT_TRUE(exists("Documents/inbox/notes.txt"));
    EXPECT_EQ(names(store.files()), (QStringList{"a.pdf", "Screenshot 1.png"}));
    EXPECT_EQ(files.count(), 0);
    EXPECT_EQ(shelves.count(), 0);
    // The passing of time alone changed this list, and it is announced once. The docs shelf below
    // still has a.pdf, as age does not remove a file from it.
    EXPECT_EQ(recent.count(), 1);
    EXPECT_EQ(names(store.recent()), QStringList{"Screenshot 1.png"});
    EXPECT_EQ(names(store.shelf(ShelfKind::docs)), QStringList{"a.pdf"});
    EXPECT_TRUE(found(store, "notes").isEmpty()); // it enters the catalogue with the next scan
}
