/*
 * Drives TrashService, Platform::flushNewFiles and a few FileOps moves against real files in a
 * temporary home, with a scratch filesystem mounted inside it for the cases that span two
 * filesystems. Most tests make the same round trip: write files, trash them, check the returned
 * moves and what lies in the trash's "files" and "info" folders, then hand those moves to putBack
 * and see where the items landed. The moves are the only link between the two halves, so a test
 * that changes the disk in between shows what putBack checks for itself. The fixtures pin the
 * clock and supply the home and the mount, and the helpers below read the disk directly instead of
 * asking the service.
 */
#include "Sorvanta/Core/FileOps.h"
#include "Sorvanta/Core/TrashService.h"
#include "Sorvanta/Platform/Clock.h"
#include "Sorvanta/Platform/NewFilesFlush.h"
#include "Sorvanta/Platform/Trash.h"

#include "tests/support/Printers.h"
#include "tests/support/ScratchMount.h"
#include "tests/support/TempHome.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

using namespace Sorvanta;
using Move = ActivityEntry::Move;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

FileUrl at(const QString& path) { return FileUrl::fromPath(path); }

// The size is a claim, not a measurement: it comes back unchanged in the resulting Move, whatever
// the file holds. The default of 100 is why later tests expect 100 in moves of files only a few
// bytes long.
FileItem item(const QString& path, qint64 size = 100) { return FileItem{at(path), size, {}, {}, {}}; }

// A file that cannot be opened yields "<missing>", so a failed comparison tells an absent file
// from an empty one.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Names come back sorted, so tests can compare them in a fixed order. A folder that does not exist
// gives an empty list too, so an empty result does not prove that the folder is there.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Trashes made by the file managers: what the home trash holds, by folder.
QStringList trashFiles() { return entriesOf(Platform::homeTrashFolder() + "/files"); }
QStringList trashInfos() { return entriesOf(Platform::homeTrashFolder() + "/info"); }

// Each test gets a new fixture object and so a home of its own. As a member, the home is already
// built when SetUp runs. The pinned clock gives all items of a test the same deletion date, so no
// test can rely on dates to tell two items apart.
class Trash : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The info files hold local time without a zone; a fixed moment makes them predictable.
        Platform::Clock::setOverride([] { return QDateTime::fromString("2026-03-05T14:07:31Z", Qt::ISODate); });
    }
    // The override is shared by the whole process, so it must be cleared here or later tests in
    // the same program would go on seeing the fixed moment.
    void TearDown() override { Platform::Clock::setOverride({}); }
    Testing::TempHome home;
};

} // namespace

TEST_F(Trash, TrashAndPutBackRoundTrip)
{
    const QString shot = home.write("Desktop/Screen Shot 50%.png", "png");
    home.write("Downloads/Old Album/a.jpg", "a");
    const QString album = home.path("Downloads/Old Album");

    // The file holds 3 bytes but is announced as 4096, which shows that the move carries the
    // caller's figure. The second item is a whole folder, trashed as one entry.
    const TrashService::TrashResult result = TrashService::trash({item(shot, 4096), item(album, 0)});
    EXPECT_THAT(result.failed, IsEmpty());
    const QString files = home.path(".local/share/Trash/files");
    EXPECT_EQ(result.moves, (QList<Move>{{at(shot), at(files + "/Screen Shot 50%.png"), 4096},
                                         {at(album), at(files + "/Old Album"), 0}}));
    EXPECT_FALSE(QFileInfo::exists(shot));
    EXPECT_EQ(contentOf(files + "/Old Album/a.jpg"), "a");
    // Built through the same conversion to local time as the info file, so the test holds in any
    // time zone.
    const QString expectedDate = QDateTime::fromString("2026-03-05T14:07:31Z", Qt::ISODate)
                                     .toLocalTime()
                                     .toString("yyyy-MM-dd'T'HH:mm:ss");
    // Only the recorded path is percent-encoded, with slashes kept: "Screen Shot 50%.png" becomes
    // "Screen%20Shot%2050%25.png". The entry's own name in the trash stays as it was.
    EXPECT_EQ(contentOf(home.path(".local/share/Trash/info/Screen Shot 50%.png.trashinfo")),
              "[Trash Info]\nPath=" + QUrl::toPercentEncoding(shot, "/") + "\nDeletionDate=" + expectedDate.toUtf8()
                  + "\n");
    // These are hexadecimal Qt flags, not octal modes: 0x0700 is read, write and execute for the
    // user, and the mask also covers group and others, which must have nothing.
    EXPECT_EQ(QFileInfo(home.path(".local/share/Trash")).permissions() & 0x0777, QFileDevice::Permissions(0x0700));

    // The folders they came from are gone too: put-back makes them again.
    QDir(home.path("Downloads")).removeRecursively();
    const TrashService::PutBackResult back = TrashService::putBack(result.moves);
    EXPECT_EQ(back.count(), 2);
    // The landed list has one entry per move, in the order of the moves, and an entry is empty
    // when its item was not put back.
    EXPECT_THAT(back.landed, ElementsAre(at(shot), at(album)));
    EXPECT_EQ(contentOf(shot), "png");
    EXPECT_EQ(contentOf(album + "/a.jpg"), "a");
    EXPECT_THAT(trashFiles(), IsEmpty());
    EXPECT_THAT(trashInfos(), IsEmpty()); // no entry left behind in any file manager's list
}

TEST_F(Trash, SameNamesTakeTurnsInTheTrashAndComeBackBesideATakenName)
{
    const QString one = home.write("Desktop/a.txt", "desktop");
    const QString two = home.write("Documents/a.txt", "documents");
    const TrashService::TrashResult result = TrashService::trash({item(one), item(two)});
    ASSERT_EQ(result.moves.size(), 2);
    EXPECT_NE(result.moves[0].inTrash, result.moves[1].inTrash);
    // The number goes before the extension, and "a.2.txt" sorts ahead of "a.txt" because '2' comes
    // before 't'.
    EXPECT_THAT(trashFiles(), ElementsAre("a.2.txt", "a.txt"));

    home.write("Desktop/a.txt", "new one");
    home.write("Documents/a.txt", "taken");
    home.write("Documents/a (2).txt", "also taken");
    const TrashService::PutBackResult back = TrashService::putBack(result.moves);
    // Each folder is searched on its own for the first free number. Desktop has only "a.txt"
    // taken, so its item gets (2); Documents has "a.txt" and "a (2).txt" taken, so its item gets
    // (3).
    EXPECT_THAT(back.landed, ElementsAre(at(home.path("Desktop/a (2).txt")), at(home.path("Documents/a (3).txt"))));
    EXPECT_EQ(back.count(), 2);
    EXPECT_EQ(contentOf(one), "new one");
    EXPECT_EQ(contentOf(home.path("Desktop/a (2).txt")), "desktop");
    EXPECT_EQ(contentOf(home.path("Documents/a (2).txt")), "also taken");
    EXPECT_EQ(contentOf(home.path("Documents/a (3).txt")), "documents");
    EXPECT_THAT(trashInfos(), IsEmpty());
}

TEST_F(Trash, NeverRestoresAStranger)
{
    const QString mine = home.write("Desktop/a.txt", "mine");
    const QList<Move> moves = TrashService::trash({item(mine)}).moves;
    ASSERT_EQ(moves.size(), 1);

    // The Trash is emptied, then another a.txt is trashed and gets the same name there.
    QDir(Platform::homeTrashFolder()).removeRecursively();
    const QString stranger = home.write("Documents/a.txt", "stranger");
    const QList<Move> later = TrashService::trash({item(stranger)}).moves;
    ASSERT_EQ(later.size(), 1);
    // The rest of the test means something only if both moves point at the same place in the
    // trash.
    ASSERT_EQ(later[0].inTrash, moves[0].inTrash);

    // The file is where the old move says, under the right name and with the same deletion date.
    // What differs is the original path in the info file: Documents/a.txt instead of
    // Desktop/a.txt.
    EXPECT_THAT(TrashService::putBack(moves).landed, ElementsAre(std::nullopt));
    EXPECT_FALSE(QFileInfo::exists(mine));
    EXPECT_EQ(contentOf(later[0].inTrash.path()), "stranger");
    EXPECT_THAT(trashInfos(), ElementsAre("a.txt.trashinfo"));

    // An item whose info file is gone is not taken for ours either.
    QFile::remove(Platform::homeTrashFolder() + "/info/a.txt.trashinfo");
    EXPECT_EQ(TrashService::putBack(later).count(), 0);
    EXPECT_FALSE(QFileInfo::exists(stranger));
}

TEST_F(Trash, LongNamesStillFitBesideTheirInfoFile)
{
    // Names of 255 and 254 bytes, the most a folder entry holds: "name.trashinfo" would not fit.
    for (const QString& name : {QString(251, 'n') + ".txt", QString(125, QChar(0xE9)) + ".txt"}) {
        const QString file = home.write("Desktop/" + name, "long");
        const QList<Move> moves = TrashService::trash({item(file)}).moves;
        ASSERT_EQ(moves.size(), 1);
        // ".trashinfo" takes 10 bytes, which leaves 245 for the name in the trash. A 255-byte name
        // therefore has to lose at least 10 bytes, and the next check wants them taken from before
        // ".txt".
        EXPECT_LE(QFile::encodeName(moves[0].inTrash.fileName() + ".trashinfo").size(), 255);
        EXPECT_TRUE(moves[0].inTrash.fileName().endsWith(".txt"));
        // The shortened name exists only in the trash; the full one returns from the move.
        EXPECT_THAT(TrashService::putBack(moves).landed, ElementsAre(at(file)));
    }
    EXPECT_THAT(trashInfos(), IsEmpty());
}

TEST_F(Trash, LongNamesComeBackBesideATakenName)
{
    const QString accent = QString::fromUtf8("e\u0301");
    // In UTF-8 these take 255, 254, 253, 254 and 255 bytes, so adding " (2)", 4 bytes more,
    // overflows the limit of 255 for each. The last two are the awkward ones: after the dot in
    // "a.xxx" come 252 bytes, too many to keep whole as an extension, and the z name has no dot at
    // all.
    const QStringList names = {QString(251, 'n') + ".txt", QString(125, QChar(0xE9)) + ".txt",
                               accent.repeated(83) + ".txt", "a." + QString(252, 'x'), QString(255, 'z')};
    for (const QString& name : names) {
        const QString file = home.write("Desktop/" + name, "long");
        const QList<Move> moves = TrashService::trash({item(file)}).moves;
        ASSERT_EQ(moves.size(), 1) << name.size();
        home.write("Desktop/" + name, "taken");
        const TrashService::PutBackResult back = TrashService::putBack(moves);
        // Must stop the test on failure, since the next line reads the landed path without
        // checking that there is one.
        ASSERT_EQ(back.count(), 1) << name.size();
        const QString landed = back.landed[0]->path();
        EXPECT_EQ(QFileInfo(landed).path(), home.path("Desktop"));
        EXPECT_NE(landed, file);
        EXPECT_LE(QFile::encodeName(QFileInfo(landed).fileName()).size(), 255);
        EXPECT_EQ(contentOf(landed), "long");
        EXPECT_EQ(contentOf(file), "taken");
        // No character is cut apart: the name is still valid text of whole characters.
        EXPECT_TRUE(QFileInfo(landed).fileName().startsWith(name.left(10)));
        EXPECT_FALSE(QFileInfo(landed).fileName().contains(QString::fromUtf8("\uFFFD")));
    }
    EXPECT_THAT(trashInfos(), IsEmpty());
    EXPECT_THAT(trashFiles(), IsEmpty());
}

TEST_F(Trash, TrashNamesKeepWholeCharacters)
{
    const QString accent = QString::fromUtf8("e\u0301");
    const QString file = home.write("Desktop/" + accent.repeated(83) + ".txt", "long");
    const QList<Move> moves = TrashService::trash({item(file)}).moves;
    ASSERT_EQ(moves.size(), 1);
    // Each accented letter is two code points and 3 bytes. 80 of them plus ".txt" make 244 bytes,
    // within the 245 that ".trashinfo" leaves; 81 would make 247. Filling up to exactly 245 would
    // keep an "e" without its accent.
    EXPECT_EQ(moves[0].inTrash.fileName(), accent.repeated(80) + ".txt");
}

TEST_F(Trash, MissingFilesFailOrAreSkipped)
{
    const TrashService::TrashResult result = TrashService::trash({item(home.path("Desktop/gone.txt"))});
    EXPECT_THAT(result.moves, IsEmpty());
    EXPECT_THAT(result.failed, ElementsAre(at(home.path("Desktop/gone.txt"))));

    const QString file = home.write("Desktop/b.txt", "b");
    const QList<Move> moves = TrashService::trash({item(file)}).moves;
    // Only the entry under "files" goes; its info file stays behind, and putBack must still report
    // nothing restored.
    QFile::remove(moves[0].inTrash.path()); // emptied from the Trash meanwhile
    const TrashService::PutBackResult back = TrashService::putBack(moves);
    EXPECT_EQ(back.count(), 0);
    EXPECT_THAT(back.landed, ElementsAre(std::nullopt));
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(Trash, PutBackUndoesMovesAndRenamesToo)
{
    const QString file = home.write("Downloads/report.pdf", "r");
    const QString folder = home.makeDir("Documents");
    const QList<Move> moves = FileOps::transfer({at(file)}, at(folder), false);
    ASSERT_EQ(moves.size(), 1);
    const std::optional<FileUrl> renamed = FileOps::moveToFreeName(moves[0].inTrash, at(folder), "Invoice.pdf");
    ASSERT_EQ(renamed, at(folder + "/Invoice.pdf"));

    // Undone newest first: the rename, then the move. The other way round, the second step would
    // look for report.pdf in a folder where it is still called Invoice.pdf. These items have no
    // info file, and here that does not stop putBack as it does for items in the trash.
    EXPECT_THAT(TrashService::putBack({{moves[0].inTrash, *renamed, 0}}).landed,
                ElementsAre(at(folder + "/report.pdf")));
    EXPECT_THAT(TrashService::putBack(moves).landed, ElementsAre(at(file)));
    EXPECT_EQ(contentOf(file), "r");
    EXPECT_THAT(entriesOf(folder), IsEmpty());
}

// The mount sits at "Volume" inside the home, so home.write with a "Volume/" path creates files on
// the other filesystem. The mount is destroyed before the home that contains it, because members
// of a derived class go first.
class TrashOnAnotherFilesystem : public Trash {
protected:
    void SetUp() override
    {
        // The base version is not called by itself; without this line the clock would not be
        // pinned.
        Trash::SetUp();
        mount.emplace(home.path("Volume"));
        // A skip raised in SetUp keeps the test body from running, so the tests may use the mount
        // without checking it.
        if (!mount->mounted())
            GTEST_SKIP() << "mounting a tmpfs was refused";
    }
    std::optional<Testing::ScratchMount> mount;
};

TEST_F(TrashOnAnotherFilesystem, UsesTheTrashAtTheTopOfThatFilesystem)
{
    const QString file = home.write("Volume/Work/plan b.txt", "plan");
    const QList<Move> moves = TrashService::trash({item(file)}).moves;
    const QString trash = mount->path(".Trash-" + QString::number(::getuid()));
    ASSERT_THAT(moves, ElementsAre(Move{at(file), at(trash + "/files/plan b.txt"), 100}));
    // The second line of the info file holds the path. On a mounted filesystem it is relative to
    // the top of that filesystem, so "Work/plan b.txt" is recorded instead of the absolute path
    // used in the home trash.
    EXPECT_EQ(contentOf(trash + "/info/plan b.txt.trashinfo").split('\n').value(1), "Path=Work/plan%20b.txt");
    EXPECT_THAT(trashFiles(), IsEmpty());

    EXPECT_EQ(TrashService::putBack(moves).count(), 1);
    EXPECT_EQ(contentOf(file), "plan");
    EXPECT_THAT(entriesOf(trash + "/info"), IsEmpty());
}

TEST_F(TrashOnAnotherFilesystem, UsesTheSharedTrashOnlyWhenItIsStickyAndReal)
{
    const QString uid = QString::number(::getuid());
    struct Case {
        const char* what;
        mode_t sharedMode; // 0: no shared .Trash folder at all
        QString expectedRoot;
    };
    const QList<Case> cases = {{"sticky shared trash", 01777, ".Trash/" + uid},
                               {"shared trash without the sticky bit", 0777, ".Trash-" + uid},
                               {"no shared trash", 0, ".Trash-" + uid}};
    for (const Case& c : cases) {
        // Both possible trashes are cleared before each case; otherwise the last one, which needs
        // no .Trash at all, would find the folder made for the case before it.
        QDir(mount->path(".Trash")).removeRecursively();
        QDir(mount->path(".Trash-" + uid)).removeRecursively();
        if (c.sharedMode) {
            // The mode is set in a separate step because the process umask would strip bits from
            // one given at creation.
            QDir().mkdir(mount->path(".Trash"));
            ::chmod(QFile::encodeName(mount->path(".Trash")).constData(), c.sharedMode);
        }
        const QString file = home.write("Volume/a.txt", "a");
        const QList<Move> moves = TrashService::trash({item(file)}).moves;
        ASSERT_EQ(moves.size(), 1) << c.what;
        EXPECT_EQ(moves[0].inTrash, at(mount->path(c.expectedRoot + "/files/a.txt"))) << c.what;
        EXPECT_EQ(TrashService::putBack(moves).count(), 1) << c.what;
    }
}

TEST_F(TrashOnAnotherFilesystem, WithoutAUsableTrashTheFileStaysAndIsReported)
{
    // Something that is not a folder sits where the trash would be made.
    home.write("Volume/.Trash-" + QString::number(::getuid()), "not a folder");
    const QString file = home.write("Volume/keep.txt", "keep");
    const TrashService::TrashResult result = TrashService::trash({item(file)});
    EXPECT_THAT(result.moves, IsEmpty());
    EXPECT_THAT(result.failed, ElementsAre(at(file)));
    EXPECT_EQ(contentOf(file), "keep");
    // The item must not fall back to the home trash when its own filesystem has no usable one.
    EXPECT_THAT(trashFiles(), IsEmpty());
}

TEST_F(TrashOnAnotherFilesystem, MovedFilesGoBackAcrossIt)
{
    // A rename cannot cross filesystems, so the bytes have to be copied both ways. The pattern is
    // generated again for the comparison, and the empty volume at the end shows that no copy was
    // left there.
    const QString file = home.write("Downloads/movie.mov", Testing::patternBytes(300000, 5));
    const QList<Move> moves = FileOps::transfer({at(file)}, at(mount->path()), false);
    ASSERT_EQ(moves.size(), 1);
    EXPECT_THAT(TrashService::putBack(moves).landed, ElementsAre(at(file)));
    EXPECT_EQ(contentOf(file), Testing::patternBytes(300000, 5));
    EXPECT_THAT(entriesOf(mount->path()), IsEmpty());
}

TEST_F(TrashOnAnotherFilesystem, OneBatchAcrossTwoTrashesKeepsItsOrderAndEveryInfoFile)
{
    const QString onVolume = home.write("Volume/a.txt", "volume");
    const QString atHome = home.write("Desktop/a.txt", "home");
    const QString alsoHome = home.write("Documents/a.txt", "documents");
    const QString gone = home.path("Desktop/gone.txt");
    const TrashService::TrashResult result
        = TrashService::trash({item(onVolume), item(gone), item(atHome), item(alsoHome)});
    const QString volumeTrash = mount->path(".Trash-" + QString::number(::getuid()));
    const QString homeTrash = Platform::homeTrashFolder();
    // Failed items are left out, so moves keep the order of the request but not its positions:
    // atHome was third and is second here. Numbering is per trash: the volume's "a.txt" does not
    // count at home, where only the second one becomes "a.2.txt".
    EXPECT_THAT(result.moves, ElementsAre(Move{at(onVolume), at(volumeTrash + "/files/a.txt"), 100},
                                          Move{at(atHome), at(homeTrash + "/files/a.txt"), 100},
                                          Move{at(alsoHome), at(homeTrash + "/files/a.2.txt"), 100}));
    EXPECT_THAT(result.failed, ElementsAre(at(gone)));
    EXPECT_THAT(entriesOf(volumeTrash + "/info"), ElementsAre("a.txt.trashinfo"));
    EXPECT_THAT(trashInfos(), ElementsAre("a.2.txt.trashinfo", "a.txt.trashinfo"));
    EXPECT_EQ(TrashService::putBack(result.moves).count(), 3);
    EXPECT_EQ(contentOf(alsoHome), "documents");
}

// Many items from several folders of two filesystems in one batch: each folder's items reach the
// trash of their own filesystem, same names take turns there, and every info file names its item.
TEST_F(TrashOnAnotherFilesystem, ALargeBatchFromManyFoldersKeepsEveryNameAndInfoFile)
{
    QList<FileItem> items;
    for (int i = 0; i < 40; ++i) {
        for (const QString folder : {"Desktop", "Documents/Old", "Volume", "Volume/Work"})
            items.append(item(home.write(QString("%1/n%2.txt").arg(folder).arg(i), folder.toUtf8())));
    }
    const TrashService::TrashResult result = TrashService::trash(items);
    // The loop below pairs items and moves by position, which holds only if none is missing.
    ASSERT_EQ(result.moves.size(), items.size());
    EXPECT_THAT(result.failed, IsEmpty());
    const QString volumeTrash = mount->path(".Trash-" + QString::number(::getuid()));
    for (qsizetype k = 0; k < items.size(); ++k) {
        // Items come in groups of four per number: Desktop, Documents/Old, Volume, Volume/Work. So
        // k = 7 is Volume/Work/n1.txt, the second n1.txt on the volume: it is stored as "n1.2.txt"
        // and recorded as "Work/n1.txt".
        const qsizetype i = k / 4;
        const QString original = items[k].url().path();
        const bool onVolume = original.startsWith(mount->path() + "/");
        // The second item of a name in each trash takes the next number.
        const QString name = QString("n%1%2.txt").arg(i).arg(k % 2 == 0 ? "" : ".2");
        const QString root = onVolume ? volumeTrash : Platform::homeTrashFolder();
        EXPECT_EQ(result.moves[k].inTrash, at(root + "/files/" + name)) << original.toStdString();
        const QString recorded = onVolume ? original.mid(mount->path().size() + 1) : original;
        EXPECT_EQ(contentOf(root + "/info/" + name + ".trashinfo").split('\n').value(1),
                  "Path=" + QUrl::toPercentEncoding(recorded, "/"))
            << original.toStdString();
    }
    // 40 numbers from two folders each give 80 entries per trash.
    EXPECT_EQ(trashInfos().size(), 80);
    EXPECT_EQ(entriesOf(volumeTrash + "/info").size(), 80);
    EXPECT_EQ(TrashService::putBack(result.moves).count(), items.size());
    EXPECT_EQ(contentOf(home.path("Volume/Work/n39.txt")), "Volume/Work");
}

// Whichever way a batch of info files is flushed, all of them are reported durable; flushed file
// by file, one that cannot be reached holds the batch back rather than being taken as written.
// (On the scratch filesystem, where flushing all of it waits for no other program.)
TEST_F(TrashOnAnotherFilesystem, BothFlushesOfNewFilesReportEveryFileAndNeverOneTheyCouldNotReach)
{
    const QString folder = home.makeDir("Volume/batch");
    QList<QByteArray> names;
    for (int i = 0; i < 100; ++i) {
        names.append("n" + QByteArray::number(i) + ".trashinfo");
        home.write("Volume/batch/" + QString::fromLatin1(names.last()), "[Trash Info]\n");
    }
    // The names carry no folder, so this descriptor is what tells flushNewFiles where they lie.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const struct {
        const char* what;
        // The amount of data waiting to be written decides how to flush: zero takes the whole
        // filesystem, an unknown or large amount goes file by file. The cast matters, as shifting
        // a plain int by 40 would be undefined. Only the result is checked, not which way was
        // taken.
        std::optional<qint64> unwritten;
    } cases[] = {{"whole filesystem", 0}, {"each file: nothing known", std::nullopt}, {"each file: much waiting", qint64(1) << 40}};
    for (const auto& c : cases)
        EXPECT_TRUE(Platform::flushNewFiles(fd, names, c.unwritten)) << c.what;
    // An unknown amount selects the file-by-file way, where the one absent name among 101 must
    // turn the whole answer to false.
    EXPECT_FALSE(Platform::flushNewFiles(fd, names + QList<QByteArray>{"gone.trashinfo"}, std::nullopt));
    ::close(fd);
}
