#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Core/FileOps.h"
#include "Sorvanta/Platform/AppData.h"
#include "Sorvanta/Platform/FileMoves.h"

#include "tests/support/FileTrees.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/Printers.h"
#include "tests/support/ScratchMount.h"
#include "tests/support/TempHome.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>
#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace Sorvanta;
using Move = ActivityEntry::Move;
using Testing::chownTree;
using Testing::treeOf;
using ::testing::IsEmpty;

namespace {

FileUrl at(const QString& path) { return FileUrl::fromPath(path); }

// A file that cannot be opened yields a marker and not an empty array, so a comparison with
// expected content also fails when the file is absent, and an absent file is not mistaken for an
// empty one.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Hidden and System bring in dot-named temporaries and dangling links, which the plain filter
// would leave out; without them a leftover from a copy could go unnoticed. The result is sorted by
// name. A folder that does not exist gives the same empty list as an empty one.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// ---- Free names ----

struct FreeNameCase {
    QStringList present;
    const char* name;
    const char* expected;
};

class FreeURL : public ::testing::TestWithParam<FreeNameCase> {};

// Creates the files named in `present`, then asks for a free name. freeURL only proposes a
// location here and nothing is created at it, so each case stands on its own folder contents.
TEST_P(FreeURL, FirstNameWithNothingThere)
{
    Testing::TempHome home;
    const QString folder = home.makeDir("Documents");
    for (const QString& name : GetParam().present)
        home.write("Documents/" + name, "x");
    EXPECT_EQ(FileOps::freeURL(at(folder), QString::fromUtf8(GetParam().name)),
              at(folder + '/' + QString::fromUtf8(GetParam().expected)));
}

// Numbering starts at 2 and takes the first gap: with "a.txt" and "a (3).txt" present, the answer
// is "a (2).txt". The number goes before the last extension only, hence "archive.tar (2).gz", and
// a leading dot does not start an extension, hence ".bashrc (2)" but ".config (2).json".
INSTANTIATE_TEST_SUITE_P(
    Numbering, FreeURL,
    ::testing::Values(FreeNameCase{{}, "Report.pdf", "Report.pdf"},
                      FreeNameCase{{"a.txt", "a (2).txt"}, "a.txt", "a (3).txt"},
                      FreeNameCase{{"a.txt", "a (3).txt"}, "a.txt", "a (2).txt"},
                      FreeNameCase{{"Notes"}, "Notes", "Notes (2)"},
                      FreeNameCase{{"archive.tar.gz"}, "archive.tar.gz", "archive.tar (2).gz"},
                      FreeNameCase{{".bashrc"}, ".bashrc", ".bashrc (2)"},
                      FreeNameCase{{".config.json"}, ".config.json", ".config (2).json"},
                      FreeNameCase{{"ünï.txt"}, "ünï.txt", "ünï (2).txt"}));

TEST(FreeURLTakenBy, FoldersAndDanglingLinks)
{
    Testing::TempHome home;
    const QString folder = home.makeDir("Documents");
    home.makeDir("Documents/Photos");
    // The link points at nothing, so a test that follows links would report its name as free. The
    // name is still occupied in the folder, and freeURL has to number past it.
    ASSERT_EQ(::symlink("/nowhere/at/all", QFile::encodeName(folder + "/Link").constData()), 0);
    EXPECT_EQ(FileOps::freeURL(at(folder), "Photos"), at(folder + "/Photos (2)"));
    EXPECT_EQ(FileOps::freeURL(at(folder), "Link"), at(folder + "/Link (2)"));
}

// Names at the limit of a folder entry (255 bytes of UTF-8): the numbered name is shortened in
// its base, between two characters, and never passes the limit.
TEST(FreeURLOfLongNames, ShortenTheBaseAtACharacterBoundary)
{
    const QString accent = QString::fromUtf8("e\u0301"); // two code points, one character
    const QString family = QString::fromUtf8("\U0001F469\u200D\U0001F467"); // 11 bytes, one character
    // Adding " (2)" costs 4 bytes. With two-byte letters, 125 of them plus ".txt" make 254 bytes;
    // 124 with the number would make 256, so 123 remain, at 254. A joined emoji goes as a unit of
    // 11 bytes: 9 + 22 * 11 + 4 is 255, and dropping one gives 9 + 21 * 11 + 8 = 248. In the last
    // case the part after the dot is too long to keep as an extension, so the whole name is cut
    // and the number comes last.
    const struct {
        const char* what;
        QString name;
        QString expected;
    } cases[] = {
        {"ASCII", QString(251, 'n') + ".txt", QString(247, 'n') + " (2).txt"},
        {"two-byte letters", QString(125, QChar(0xE9)) + ".txt", QString(123, QChar(0xE9)) + " (2).txt"},
        {"combining accents", accent.repeated(83) + ".txt", accent.repeated(82) + " (2).txt"},
        {"joined emoji", QString(9, 'a') + family.repeated(22) + ".png", QString(9, 'a') + family.repeated(21) + " (2).png"},
        {"an extension too long for any base", "a." + QString(252, 'x'), "a." + QString(249, 'x') + " (2)"},
    };
    Testing::TempHome home;
    const QString folder = home.makeDir("Documents");
    for (const auto& c : cases) {
        // The unnumbered name must itself fit in a folder entry, or the file that occupies it
        // could not be created and the case would test nothing.
        ASSERT_LE(c.name.toUtf8().size(), 255) << c.what;
        home.write("Documents/" + c.name, "x");
        const FileUrl free = FileOps::freeURL(at(folder), c.name);
        EXPECT_EQ(free.fileName(), c.expected) << c.what;
        EXPECT_LE(free.fileName().toUtf8().size(), 255) << c.what;
    }
}

TEST(TransferOfLongNames, IntoAFolderWhereTheNameIsTaken)
{
    Testing::TempHome home;
    const QString name = QString(125, QChar(0xE9)) + ".txt";
    const QString to = home.makeDir("Documents");
    home.write("Documents/" + name, "theirs");
    // The source is written anew in each pass. The copy runs first and takes the name numbered 2,
    // so the move has to go on to 3; together with the file that was there from the start this
    // makes the three entries counted at the end.
    for (const bool copy : {true, false}) {
        const QString source = home.write("Downloads/" + name, "mine");
        const QList<Move> moves = FileOps::transfer({at(source)}, at(to), copy);
        ASSERT_EQ(moves.size(), 1);
        EXPECT_EQ(contentOf(moves[0].inTrash.path()), "mine");
        EXPECT_EQ(QFileInfo::exists(source), copy);
    }
    EXPECT_EQ(entriesOf(to).size(), 3);
}

// ---- Moves and copies within one filesystem ----

TEST(Transfer, MovesAndCopiesUnderFreeNames)
{
    Testing::TempHome home;
    const QString from = home.makeDir("Downloads");
    const QString to = home.makeDir("Documents");
    home.write("Downloads/a.txt", Testing::patternBytes(10000, 1));
    home.write("Downloads/b.txt", "b");
    home.write("Documents/a.txt", "theirs");
    // st_blocks counts units of 512 bytes, so this is the space taken on disk, not the length of
    // the file. lstat keeps it from following a link. Both sizes are read before the transfer,
    // because the sources are gone from their old paths afterwards.
    const auto allocated = [](const QString& path) {
        struct stat st;
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : -1;
    };
    const qint64 sizeA = allocated(from + "/a.txt");
    const qint64 sizeB = allocated(from + "/b.txt");

    const QList<Move> moves = FileOps::transfer({at(from + "/a.txt"), at(from + "/b.txt")}, at(to), false);
    // Each entry holds the old location, the location where the item landed and its allocated
    // size. The field for the landing place is called inTrash, also for a transfer into an
    // ordinary folder. Entries come in the order of the sources.
    EXPECT_EQ(moves, (QList<Move>{{at(from + "/a.txt"), at(to + "/a (2).txt"), sizeA},
                                  {at(from + "/b.txt"), at(to + "/b.txt"), sizeB}}));
    EXPECT_EQ(contentOf(to + "/a.txt"), "theirs");
    EXPECT_EQ(contentOf(to + "/a (2).txt"), Testing::patternBytes(10000, 1));
    EXPECT_THAT(entriesOf(from), IsEmpty());

    const QList<Move> copies = FileOps::transfer({at(to + "/b.txt")}, at(from), true);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(contentOf(from + "/b.txt"), "b");
    EXPECT_EQ(contentOf(to + "/b.txt"), "b");
}

TEST(Transfer, SkipsWhatCannotOrNeedNotGo)
{
    Testing::TempHome home;
    const QString docs = home.makeDir("Documents");
    home.write("Documents/here.txt", "here");
    home.write("Documents/Project/Sub/note.txt", "n");
    const QString project = docs + "/Project";
    const QStringList before = entriesOf(docs);

    // Copying obeys the same refusals as moving. Nothing may change in either pass, so the second
    // one starts from the same tree; the link made in the first pass is still there and serves
    // again.
    for (const bool copy : {false, true}) {
        EXPECT_THAT(FileOps::transfer({}, at(docs), copy), IsEmpty());
        // Already in the folder, also when spelled another way.
        EXPECT_THAT(FileOps::transfer({at(docs + "/here.txt")}, at(home.root() + "/Documents/Project/.."), copy),
                    IsEmpty());
        EXPECT_THAT(FileOps::transfer({at(docs + "/gone.txt")}, at(project), copy), IsEmpty());
        // A folder never goes into itself or below itself.
        EXPECT_THAT(FileOps::transfer({at(project)}, at(project), copy), IsEmpty());
        EXPECT_THAT(FileOps::transfer({at(project)}, at(project + "/Sub"), copy), IsEmpty());
        // Nor through a link that leads below it.
        QFile::link(project + "/Sub", home.path("ToSub"));
        EXPECT_THAT(FileOps::transfer({at(project)}, at(home.path("ToSub")), copy), IsEmpty());
        // A missing target folder: nothing happens to the file.
        EXPECT_THAT(FileOps::transfer({at(docs + "/here.txt")}, at(home.path("Nowhere")), copy), IsEmpty());
    }
    // An empty result alone would not prove that nothing happened. These look for a stray numbered
    // copy, something dropped into Sub, or a target folder created on the way.
    EXPECT_EQ(entriesOf(docs), before);
    EXPECT_EQ(entriesOf(project + "/Sub"), QStringList{"note.txt"});
    EXPECT_FALSE(QFileInfo::exists(home.path("Nowhere")));
}

TEST(Transfer, CarriesWholeFolders)
{
    Testing::TempHome home;
    home.write("Downloads/Album/one.jpg", "1");
    home.write("Downloads/Album/Inner/two.jpg", "2");
    const QString to = home.makeDir("Documents");
    home.makeDir("Documents/Album");

    const QList<Move> copies = FileOps::transfer({at(home.path("Downloads/Album"))}, at(to), true);
    ASSERT_EQ(copies.size(), 1);
    // A folder of the same name is already there, and the copy must land beside it under a number,
    // not be merged into it.
    EXPECT_EQ(copies[0].inTrash, at(to + "/Album (2)"));
    EXPECT_EQ(copies[0].size, 0);
    EXPECT_EQ(contentOf(to + "/Album (2)/Inner/two.jpg"), "2");
    EXPECT_EQ(contentOf(home.path("Downloads/Album/Inner/two.jpg")), "2");
    EXPECT_THAT(entriesOf(to), ::testing::ElementsAre("Album", "Album (2)")); // no temporary left
}

// ---- Never replacing, also under a race ----

// The first free name is handed out, and someone else takes it before the item gets there.
Platform::NextDestination racedAway(const QString& folder, const QString& name, QString& rival)
{
    // `rival` is captured by reference, so the caller's string must outlive the callable. It also
    // serves as the once-only flag: while it is empty, the name just found is occupied and still
    // returned as if free. On the next call freeURL sees that file and gives the following number.
    return [folder, name, &rival] {
        const QString free = FileOps::freeURL(at(folder), name).path();
        if (rival.isEmpty()) {
            rival = free;
            QFile file(free);
            EXPECT_TRUE(file.open(QIODevice::NewOnly));
            file.write("theirs");
        }
        return free;
    };
}

TEST(NoReplacement, NameTakenBetweenTestAndMove)
{
    Testing::TempHome home;
    const QString to = home.makeDir("Documents");
    // The folder keeps its files between passes. The move finds "race.txt" taken under it and
    // lands on "race (2).txt"; the copy then loses "race (3).txt" and lands on "race (4).txt".
    // Comparing with `rival` instead of fixed names covers both.
    for (const bool copy : {false, true}) {
        const QString source = home.write("Downloads/race.txt", "mine");
        QString rival;
        const Platform::NextDestination next = racedAway(to, "race.txt", rival);
        const std::optional<QString> landed = copy ? Platform::copyItem(source, next) : Platform::moveItem(source, next);
        ASSERT_TRUE(landed);
        EXPECT_NE(*landed, rival);
        EXPECT_EQ(contentOf(rival), "theirs");
        EXPECT_EQ(contentOf(*landed), "mine");
        EXPECT_EQ(QFileInfo::exists(source), copy);
    }
}

// ---- Across filesystems ----

class CrossDevice : public ::testing::Test {
protected:
    // Skipping here keeps the test body from running, so the tests may dereference `mount` without
    // checking it.
    void SetUp() override
    {
        mount.emplace(home.path("Volume"), "size=1m");
        if (!mount->mounted())
            GTEST_SKIP() << "mounting a tmpfs was refused";
    }
    Testing::TempHome home;
    // Optional because it can only be built once `home` exists and gives it a path. Declared after
    // `home`, it is destroyed first, while the folder it is mounted on is still there.
    std::optional<Testing::ScratchMount> mount;
};

TEST_F(CrossDevice, MoveKeepsContentAndMetadataAndLeavesNoSource)
{
    const QString file = home.write("Downloads/report.pdf", Testing::patternBytes(50000, 2));
    ::chmod(QFile::encodeName(file).constData(), 0640);
    // The first entry is the access time and the second the modification time, which is the one
    // checked after the move. They are set after the content is written, since writing would
    // update the modification time again.
    const struct timespec times[2] = {{1700000000, 0}, {1600000000, 500}};
    ::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0);
    const QByteArray origin = "https://example.com/report.pdf";
    // A filesystem may refuse user attributes. The result is remembered so that the later check
    // runs only if the source really carried one.
    const bool xattrs = ::setxattr(QFile::encodeName(file).constData(), "user.xdg.origin.url", origin.constData(),
                                   size_t(origin.size()), 0) == 0;
    home.write("Downloads/Shots/a.png", "a");
    home.write("Downloads/Shots/Deep/b.png", "b");
    QFile::link("Deep/b.png", home.path("Downloads/Shots/link.png"));

    const QList<Move> moves
        = FileOps::transfer({at(file), at(home.path("Downloads/Shots"))}, at(mount->path()), false);
    ASSERT_EQ(moves.size(), 2);
    const QString moved = mount->path("report.pdf");
    EXPECT_EQ(moves[0].inTrash, at(moved));
    EXPECT_EQ(contentOf(moved), Testing::patternBytes(50000, 2));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(moved).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_mtim.tv_sec, 1600000000);
    if (xattrs) {
        // The attribute was stored without a terminating zero. Its 30 bytes leave the rest of the
        // zeroed buffer to end the string for the comparison below.
        char value[64] = {};
        EXPECT_EQ(::getxattr(QFile::encodeName(moved).constData(), "user.xdg.origin.url", value, sizeof value),
                  origin.size());
        EXPECT_EQ(QByteArray(value), origin);
    }
    EXPECT_EQ(contentOf(mount->path("Shots/Deep/b.png")), "b");
    // The link was made with the relative target "Deep/b.png", and symLinkTarget gives it resolved
    // from where the link now lies. It therefore points into the moved folder, which it would not
    // do if the old absolute location had been written into it.
    EXPECT_EQ(QFileInfo(mount->path("Shots/link.png")).symLinkTarget(), mount->path("Shots/Deep/b.png"));
    EXPECT_THAT(entriesOf(home.path("Downloads")), IsEmpty());
    EXPECT_THAT(entriesOf(mount->path()), ::testing::ElementsAre("Shots", "report.pdf"));
}

// Covers a single file and a folder, since both can fail after part of the content has been
// written. The reported list must be empty, the sources complete and the destination without any
// entry, hidden ones included.
TEST_F(CrossDevice, FailedMoveLeavesSourceWholeAndNoPartialFile)
{
    // 2 MiB into a 1 MiB filesystem: the copy runs out of room half-way.
    const QString big = home.write("Downloads/big.bin", Testing::patternBytes(2 << 20, 3));
    home.write("Downloads/Folder/big.bin", Testing::patternBytes(2 << 20, 4));
    EXPECT_THAT(FileOps::transfer({at(big), at(home.path("Downloads/Folder"))}, at(mount->path()), false), IsEmpty());
    EXPECT_EQ(contentOf(big), Testing::patternBytes(2 << 20, 3));
    EXPECT_EQ(contentOf(home.path("Downloads/Folder/big.bin")), Testing::patternBytes(2 << 20, 4));
    EXPECT_THAT(entriesOf(mount->path()), IsEmpty());
}

TEST_F(CrossDevice, NameTakenBeforeTheCopyIsPlacedIsPassedOver)
{
    const QString source = home.write("Downloads/race.txt", "mine");
    QString rival;
    const std::optional<QString> landed = Platform::moveItem(source, racedAway(mount->path(), "race.txt", rival));
    ASSERT_TRUE(landed);
    EXPECT_EQ(rival, mount->path("race.txt"));
    EXPECT_EQ(contentOf(rival), "theirs");
    EXPECT_EQ(*landed, mount->path("race (2).txt"));
    EXPECT_EQ(contentOf(*landed), "mine");
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(entriesOf(mount->path()).size(), 2);
}

// ---- Across filesystems, while the source changes ----

// Runs `change` once, at the first point where the copy looks whether to stop: after the source
// was opened and before its content is read.
Platform::StopRequested changeOnce(std::function<void()> change)
{
    // The flag is shared because a std::function copies its callable, and copies with a flag of
    // their own could each run the change. It is set before the call, so a change that leads back
    // here does not run twice.
    auto done = std::make_shared<bool>(false);
    return [change = std::move(change), done] {
        if (!*done) {
            *done = true;
            change();
        }
        // False lets the copy carry on; the hook uses the question only for its timing.
        return false;
    };
}

// Writes beside the file and renames over it, as editors and downloaders do.
void replaceFile(const QString& path, const QByteArray& content)
{
    // The rename puts a different file under the same path, while a copy that already has the old
    // one open goes on reading the old content. Closing first makes sure the new content is
    // written out before it takes over the name.
    QFile file(path + ".new");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    ASSERT_EQ(::rename(QFile::encodeName(path + ".new").constData(), QFile::encodeName(path).constData()), 0);
}

Platform::NextDestination into(const QString& folder, const QString& name)
{
    // The name is looked up on each call and not once in advance, so a caller that finds it taken
    // can ask again and get the next number.
    return [=] { return FileOps::freeURL(at(folder), name).path(); };
}

// What was read is the old file, but the path now names another one. Removing the source would
// lose the new version, so the move reports failure, keeps the path and drops its copy.
TEST_F(CrossDevice, AFileReplacedDuringTheCopyStaysAndTheMoveFails)
{
    const QString file = home.write("Downloads/movie.mov", Testing::patternBytes(600000, 7));
    const std::optional<QString> landed = Platform::moveItem(
        file, into(mount->path(), "movie.mov"), changeOnce([&] { replaceFile(file, "the new version"); }));
    EXPECT_FALSE(landed);
    EXPECT_EQ(contentOf(file), "the new version");
    EXPECT_THAT(entriesOf(mount->path()), IsEmpty());
}

// Runs `change` once, as soon as the copy has begun to write `name` inside its temporary folder
// in `destination`: the source of that file is open by then and its content is being read.
Platform::StopRequested changeWhileCopying(const QString& destination, const QString& name, std::function<void()> change)
{
    auto done = std::make_shared<bool>(false);
    return [=] {
        if (*done)
            return false;
        // The temporary folder starts with a dot, so it is listed only with the Hidden filter.
        // `name` is looked for directly inside it, which means it has to be at the top level of
        // the folder being moved.
        for (const QString& temporary : QDir(destination).entryList({".sorvanta-partial-*"}, QDir::Dirs | QDir::Hidden)) {
            if (QFileInfo::exists(destination + '/' + temporary + '/' + name)) {
                *done = true;
                change();
            }
        }
        return false;
    };
}

TEST_F(CrossDevice, AFolderChangedDuringTheCopyStaysWholeWithTheChanges)
{
    const QString album = home.path("Downloads/Album");
    home.write("Downloads/Album/a.jpg", "a");
    home.write("Downloads/Album/edited.jpg", "old");
    home.write("Downloads/Album/Inner/b.jpg", "b");
    home.write("Downloads/Album/Quiet/c.jpg", "c");
    const std::optional<QString> landed = Platform::moveItem(
        album, into(mount->path(), "Album"), changeWhileCopying(mount->path(), "edited.jpg", [&] {
            home.write("Downloads/Album/arrived.jpg", "new file");
            replaceFile(album + "/edited.jpg", "new version");
        }));

    // What changed or arrived keeps the whole folder where it is: what had gone comes back, and
    // the copy, which holds the old version, goes.
    EXPECT_FALSE(landed);
    EXPECT_EQ(treeOf(album),
              (QStringList{"Inner/", "Inner/b.jpg", "Quiet/", "Quiet/c.jpg", "a.jpg", "arrived.jpg", "edited.jpg"}));
    EXPECT_EQ(contentOf(album + "/arrived.jpg"), "new file");
    EXPECT_EQ(contentOf(album + "/edited.jpg"), "new version");
    EXPECT_EQ(contentOf(album + "/a.jpg"), "a");
    EXPECT_EQ(contentOf(album + "/Inner/b.jpg") + contentOf(album + "/Quiet/c.jpg"), "bc");
    EXPECT_THAT(entriesOf(mount->path()), IsEmpty());
}

TEST_F(CrossDevice, APutBackMetByAChangeLeavesTheFolderWhereItIs)
{
    home.write("Downloads/Album/a.jpg", "a");
    const QList<Move> moves = FileOps::transfer({at(home.path("Downloads/Album"))}, at(mount->path()), false);
    ASSERT_EQ(moves.size(), 1);
    const QString moved = moves[0].inTrash.path();
    // Put back runs the same move the other way; a file added to the moved folder meanwhile keeps
    // all of it there.
    const std::optional<QString> back = Platform::moveItem(moved, into(home.path("Downloads"), "Album"),
                                                           changeOnce([&] { home.write("Volume/Album/late.jpg", "late"); }));
    EXPECT_FALSE(back);
    EXPECT_EQ(treeOf(moved), (QStringList{"a.jpg", "late.jpg"}));
    EXPECT_EQ(contentOf(moved + "/a.jpg"), "a");
    EXPECT_THAT(entriesOf(home.path("Downloads")), IsEmpty());
}

TEST_F(CrossDevice, AFolderHoldingAMountPointIsNotMovedAcross)
{
    home.write("Downloads/Card/DCIM/note.txt", "n");
    Testing::ScratchMount card(home.path("Downloads/Card/Mounted"), "size=1m");
    ASSERT_TRUE(card.mounted());
    // Written after mounting, so that the photo lies on the card's filesystem. A file put there
    // earlier would be hidden underneath the mount.
    home.write("Downloads/Card/Mounted/photo.jpg", "on the card");
    const QString loose = home.write("Downloads/loose.txt", "l");

    // Refusing the folder must not stop the other item: "loose.txt" comes second and still goes.
    // No part of Card may be carried over, not even "note.txt", which lies on the same filesystem
    // as Card itself.
    const QList<Move> moves = FileOps::transfer({at(home.path("Downloads/Card")), at(loose)}, at(mount->path()), false);
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves[0].original, at(loose));
    EXPECT_EQ(contentOf(card.path("photo.jpg")), "on the card");
    EXPECT_EQ(contentOf(home.path("Downloads/Card/DCIM/note.txt")), "n");
    EXPECT_THAT(entriesOf(mount->path()), ::testing::ElementsAre("loose.txt"));
    // A copy does not carry another filesystem along either.
    EXPECT_THAT(FileOps::transfer({at(home.path("Downloads/Card"))}, at(mount->path()), true), IsEmpty());
    EXPECT_THAT(entriesOf(mount->path()), ::testing::ElementsAre("loose.txt"));
}

// ---- Deep folders under a low open-file limit ----

int openDescriptors() { return int(QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size()); }

// Lowers the process's open-file limit for its lifetime.
class FileLimit {
public:
    explicit FileLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        struct rlimit lowered = m_saved;
        // Only the soft limit is lowered. The hard limit stays, which lets the destructor raise
        // the soft one again without privileges. Descriptors that are already open keep working
        // under the lower limit.
        lowered.rlim_cur = limit;
        m_ok = ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    ~FileLimit() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }
    bool ok() const { return m_ok; }

private:
    struct rlimit m_saved {};
    bool m_ok = false;
};

// A chain of `depth` folders with a file every tenth level; returns the number of files.
int writeChain(Testing::TempHome& home, const QString& relative, int depth)
{
    QString path = relative;
    int files = 0;
    // Level 0 counts, so a depth of 700 gives files at levels 0, 10 and so on to 690, 70 in total.
    // The last nine levels hold no file and exist only through the makeDir after the loop.
    for (int level = 0; level < depth; ++level) {
        path += "/d";
        if (level % 10 == 0) {
            home.write(path + "/f.txt", QByteArray::number(level));
            ++files;
        }
    }
    home.makeDir(path);
    return files;
}

int filesBelow(const QString& folder)
{
    int files = 0;
    QString path = folder;
    // Stops at the first missing level, so a chain broken midway gives a smaller count than
    // writeChain returned, and a folder that is absent gives 0.
    while (QFileInfo(path + "/d").isDir()) {
        path += "/d";
        files += QFileInfo::exists(path + "/f.txt");
    }
    return files;
}

// With 700 levels and 16 descriptors to spare, a walk that kept one open for each level would run
// out. The inner block restores the limit before the results are checked, as the checks open files
// themselves.
TEST_F(CrossDevice, DeepFoldersMoveWholeUnderALowOpenFileLimit)
{
    const int files = writeChain(home, "Downloads/Deep", 700);
    {
        const FileLimit limit(rlim_t(openDescriptors() + 16));
        ASSERT_TRUE(limit.ok());
        const QList<Move> moves = FileOps::transfer({at(home.path("Downloads/Deep"))}, at(mount->path()), false);
        ASSERT_EQ(moves.size(), 1);
    }
    EXPECT_EQ(filesBelow(mount->path("Deep")), files);
    EXPECT_FALSE(QFileInfo::exists(home.path("Downloads/Deep")));
}

TEST_F(CrossDevice, RunningOutOfDescriptorsMovesAllOrNothing)
{
    // Whatever the limit, the folder moves whole or stays whole: an error is never an empty folder.
    int moved = 0, stayed = 0;
    // Each margin starts with a fresh chain and an empty volume, hence the removal on both sides
    // at the end of the round. The range must be wide enough to meet both outcomes; the two counts
    // after the loop fail the test if it has drifted to one side.
    for (int margin = 0; margin <= 8; ++margin) {
        const int files = writeChain(home, "Downloads/Deep", 60);
        QList<Move> moves;
        {
            const FileLimit limit(rlim_t(openDescriptors() + margin));
            ASSERT_TRUE(limit.ok());
            moves = FileOps::transfer({at(home.path("Downloads/Deep"))}, at(mount->path()), false);
        }
        if (moves.isEmpty()) {
            ++stayed;
            EXPECT_EQ(filesBelow(home.path("Downloads/Deep")), files) << margin;
            EXPECT_THAT(entriesOf(mount->path()), IsEmpty()) << margin;
        } else {
            ++moved;
            EXPECT_EQ(filesBelow(mount->path("Deep")), files) << margin;
            EXPECT_FALSE(QFileInfo::exists(home.path("Downloads/Deep"))) << margin;
        }
        QDir(mount->path("Deep")).removeRecursively();
        QDir(home.path("Downloads/Deep")).removeRecursively();
    }
    EXPECT_GT(moved, 0);
    EXPECT_GT(stayed, 0);
}


namespace {

// Each entry below the folder with its mode; a file with its modification time and content too.
QStringList describe(const QString& folder)
{
    QStringList out;
    for (const QString& entry : treeOf(folder)) {
        const QString path = folder + '/' + entry;
        struct stat st {};
        ::lstat(QFile::encodeName(path).constData(), &st);
        QString line = entry + ' ' + QString::number(st.st_mode & 07777, 8);
        if (S_ISREG(st.st_mode))
            line += QStringLiteral(" %1.%2 %3")
                        .arg(st.st_mtim.tv_sec)
                        .arg(st.st_mtim.tv_nsec)
                        .arg(QString::fromUtf8(contentOf(path)));
        out << line;
    }
    return out;
}

} // namespace

// A folder this user cannot empty does not move at all: found out before anything is copied, or,
// when a folder is made read-only while the copy runs, by the removal, which then puts back what
// it took. Every file stays where it was, as it was, and nothing is left on the other filesystem.
TEST_F(CrossDevice, AFolderThisUserCannotEmptyStaysWhole)
{
    const QString half = home.path("Documents/half");
    const struct {
        const char* what;
        QStringList readOnly; // below half: "" is half itself, ".." the folder holding it
        bool duringCopy;      // made read-only once the copy has begun
    } cases[] = {
        {"a read-only folder inside", {"stuck"}, false},
        {"a read-only folder on top", {""}, false},
        {"read-only all through", {"stuck", ""}, false},
        {"a read-only folder holding it", {".."}, false},
        {"a folder inside made read-only during the copy", {"stuck"}, true},
        // All it holds has gone by the time its own folder refuses it: every entry comes back.
        {"the folder holding it made read-only during the copy", {".."}, true},
    };
    const uid_t user = ::geteuid() == 0 ? 65534 : ::geteuid();
    for (const auto& c : cases) {
        home.write("Documents/half/free.txt", "free");
        home.write("Documents/half/stuck/s.txt", "stuck");
        ::chmod(QFile::encodeName(home.root()).constData(), 0755);
        chownTree(home.path("Documents"), user);
        chownTree(mount->path(), user);
        const auto setReadOnly = [&](mode_t mode) {
            for (const QString& folder : c.readOnly)
                ::chmod(QFile::encodeName(QDir::cleanPath(half + '/' + folder)).constData(), mode);
        };
        if (!c.duringCopy)
            setReadOnly(0555);
        const QStringList before = describe(half);

        const int moved = Testing::inChildAsOrdinaryUser([&] {
            const Platform::StopRequested change = c.duringCopy ? changeOnce([&] { setReadOnly(0555); }) : nullptr;
            return Platform::moveItem(half, into(mount->path(), "half"), change) ? 1 : 0;
        });
        EXPECT_EQ(moved, 0) << c.what;
        if (c.duringCopy)
            setReadOnly(0755); // the test's own change undone, the rest must be as it was
        EXPECT_EQ(describe(half), before) << c.what;
        EXPECT_THAT(entriesOf(mount->path()), IsEmpty()) << c.what;

        setReadOnly(0755);
        QDir(half).removeRecursively();
    }
}

// A copy that fails half-way leaves nothing behind, also of a read-only folder it had finished.
// (A move of the same folder is not even begun: its read-only folders would keep their files.)
TEST_F(CrossDevice, AFailedFolderCopyLeavesNoReadOnlyPartOfIt)
{
    const QString full = home.path("Documents/full");
    home.write("Documents/full/a-stuck/s.txt", "stuck");
    home.write("Documents/full/b-big.bin", Testing::patternBytes(2 << 20, 5)); // more than the volume holds
    home.write("Documents/full/c-stuck/s.txt", "stuck");
    ::chmod(QFile::encodeName(home.root()).constData(), 0755);
    chownTree(home.path("Documents"), ::geteuid() == 0 ? 65534 : ::geteuid());
    chownTree(mount->path(), ::geteuid() == 0 ? 65534 : ::geteuid());
    for (const char* folder : {"a-stuck", "c-stuck"})
        ASSERT_EQ(::chmod(QFile::encodeName(full + '/' + folder).constData(), 0555), 0);

    for (const bool copy : {true, false}) {
        EXPECT_EQ(Testing::inChildAsOrdinaryUser(
                      [&] { return int(FileOps::transfer({at(full)}, at(mount->path()), copy).size()); }),
                  0);
        EXPECT_EQ(treeOf(full), (QStringList{"a-stuck/", "a-stuck/s.txt", "b-big.bin", "c-stuck/", "c-stuck/s.txt"}));
        EXPECT_THAT(entriesOf(mount->path()), IsEmpty());
    }
}

// ---- Copies interrupted by a kill ----

TEST(InterruptedCopy, LeavesNothingAfterTheNextStart)
{
    Testing::TempHome home;
    Testing::ScratchMount volume(home.path("Volume"), "size=2g");
    if (!volume.mounted())
        GTEST_SKIP() << "mounting a tmpfs was refused";
    const auto usedOnVolume = [&] {
        // Used space is total blocks minus free ones, in units of f_frsize. It shows the progress
        // of a copy even while that has no name in the folder.
        struct statvfs figures;
        ::statvfs(QFile::encodeName(volume.path()).constData(), &figures);
        return qint64(figures.f_blocks - figures.f_bfree) * qint64(figures.f_frsize);
    };
    // A gigabyte that costs no disk: the copy still has to write every byte of it.
    const QString file = home.write("Downloads/large.iso", "");
    ASSERT_TRUE(QFile::resize(file, qint64(1) << 30));
    home.write("Downloads/Folder/inner.txt", "inner");
    home.write("Downloads/Folder/large.iso", "");
    ASSERT_TRUE(QFile::resize(home.path("Downloads/Folder/large.iso"), qint64(1) << 30));

    for (const QString& item : {file, home.path("Downloads/Folder")}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child has its own copies of `home` and `volume`. Leaving through _exit skips their
        // destructors, which would otherwise take down the folders the parent is still using.
        if (child == 0) {
            Platform::moveItem(item, into(volume.path(), QFileInfo(item).fileName()));
            ::_exit(0);
        }
        // Waits until 32 MiB have arrived, far short of the 1 GiB to copy, so the kill lands in
        // the middle. The bound of 20000 rounds of a millisecond ends the wait after some 20
        // seconds if the copy never gets going.
        for (int i = 0; i < 20000 && usedOnVolume() < (32 << 20); ++i)
            ::usleep(1000);
        ::kill(child, SIGKILL);
        // waitpid also makes sure the child is gone, and its descriptors with it, before the
        // volume is looked at. A normal exit would mean there was no interruption to test.
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the move finished before the kill";

        // A file has no name until it is complete; a folder fills a recorded temporary.
        const bool folder = QFileInfo(item).isDir();
        EXPECT_EQ(entriesOf(volume.path()).size(), folder ? 1 : 0) << item.toStdString();
        // Constructing the store is what clears up after the killed copy; the object is not used
        // otherwise.
        const AppStore next; // the next start
        EXPECT_THAT(entriesOf(volume.path()), IsEmpty()) << item.toStdString();
        // Checks that the space came back, not just that the name went. The next round depends on
        // it too: with 32 MiB still in use its wait would end at once.
        EXPECT_LT(usedOnVolume(), 1 << 20) << item.toStdString();
        EXPECT_THAT(entriesOf(Platform::appDataFolder() + "/unfinished-copies"), IsEmpty()) << item.toStdString();
    }
    EXPECT_EQ(QFileInfo(file).size(), qint64(1) << 30);
    EXPECT_EQ(contentOf(home.path("Downloads/Folder/inner.txt")), "inner");
    EXPECT_EQ(QFileInfo(home.path("Downloads/Folder/large.iso")).size(), qint64(1) << 30);
}

TEST(InterruptedCopy, StartUpRemovesOnlyItsOwnRecordsInItsOwnFolder)
{
    Testing::TempHome home;
    const QString records = Platform::appDataFolder() + "/unfinished-copies";
    // What a record names: a temporary a killed copy left, and one it did not.
    const QString left = home.write("Volume/.sorvanta-partial-1a2b/inner.txt", "partial");
    const QString keep = home.write("Volume/.sorvanta-partial-9f9f/inner.txt", "someone's");
    const QByteArray leftTemporary = QFile::encodeName(home.path("Volume/.sorvanta-partial-1a2b"));
    const QByteArray keptTemporary = QFile::encodeName(home.path("Volume/.sorvanta-partial-9f9f"));

    // Stood in for by a link, the records folder names the user's own files: none is taken for
    // a damaged record, and a file there with a record's name and content is not followed either.
    home.write("Documents/thesis.odt", "thesis");
    home.write("Documents/taxes-2024.pdf", "taxes");
    home.write("Documents/00000000000000aa", leftTemporary);
    ASSERT_TRUE(QFile::link(home.path("Documents"), records));
    {
        const AppStore start;
    }
    EXPECT_EQ(entriesOf(home.path("Documents")), (QStringList{"00000000000000aa", "taxes-2024.pdf", "thesis.odt"}));
    EXPECT_EQ(contentOf(left), "partial");

    // A real folder of someone else's is not ours to empty either.
    ASSERT_TRUE(QFile::remove(records));
    home.write(records.mid(home.root().size() + 1) + "/00000000000000aa", leftTemporary);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(records).constData(), 65534, 65534), 0);
        {
            const AppStore start;
        }
        EXPECT_EQ(entriesOf(records), QStringList{"00000000000000aa"});
        EXPECT_EQ(contentOf(left), "partial");
        ASSERT_EQ(::chown(QFile::encodeName(records).constData(), 0, 0), 0);
    }

    // In the real folder, only entries named as records are read; others stay, whatever they hold.
    home.write(records.mid(home.root().size() + 1) + "/notes.txt", keptTemporary);
    home.write(records.mid(home.root().size() + 1) + "/00000000000000AA", keptTemporary);
    home.write(records.mid(home.root().size() + 1) + "/0000000000000bb", keptTemporary);
    {
        const AppStore start;
    }
    EXPECT_FALSE(QFileInfo::exists(home.path("Volume/.sorvanta-partial-1a2b")));
    EXPECT_EQ(contentOf(keep), "someone's");
    EXPECT_EQ(entriesOf(records), (QStringList{"00000000000000AA", "0000000000000bb", "notes.txt"}));
}
