#include "Sorvanta/Core/FileOps.h"
#include "Sorvanta/Platform/FileMoves.h"

#include "tests/support/Printers.h"
#include "tests/support/ScratchMount.h"
#include "tests/support/TempHome.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace Sorvanta;
using Move = ActivityEntry::Move;
using ::testing::IsEmpty;

namespace {

FileUrl at(const QString& path) { return FileUrl::fromPath(path); }

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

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

TEST_P(FreeURL, FirstNameWithNothingThere)
{
    Testing::TempHome home;
    const QString folder = home.makeDir("Documents");
    for (const QString& name : GetParam().present)
        home.write("Documents/" + name, "x");
    EXPECT_EQ(FileOps::freeURL(at(folder), QString::fromUtf8(GetParam().name)),
              at(folder + '/' + QString::fromUtf8(GetParam().expected)));
}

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
    ASSERT_EQ(::symlink("/nowhere/at/all", QFile::encodeName(folder + "/Link").constData()), 0);
    EXPECT_EQ(FileOps::freeURL(at(folder), "Photos"), at(folder + "/Photos (2)"));
    EXPECT_EQ(FileOps::freeURL(at(folder), "Link"), at(folder + "/Link (2)"));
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
    const auto allocated = [](const QString& path) {
        struct stat st;
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : -1;
    };
    const qint64 sizeA = allocated(from + "/a.txt");
    const qint64 sizeB = allocated(from + "/b.txt");

    const QList<Move> moves = FileOps::transfer({at(from + "/a.txt"), at(from + "/b.txt")}, at(to), false);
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
    void SetUp() override
    {
        mount.emplace(home.path("Volume"), "size=1m");
        if (!mount->mounted())
            GTEST_SKIP() << "mounting a tmpfs was refused";
    }
    Testing::TempHome home;
    std::optional<Testing::ScratchMount> mount;
};

TEST_F(CrossDevice, MoveKeepsContentAndMetadataAndLeavesNoSource)
{
    const QString file = home.write("Downloads/report.pdf", Testing::patternBytes(50000, 2));
    ::chmod(QFile::encodeName(file).constData(), 0640);
    const struct timespec times[2] = {{1700000000, 0}, {1600000000, 500}};
    ::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0);
    const QByteArray origin = "https://example.com/report.pdf";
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
        char value[64] = {};
        EXPECT_EQ(::getxattr(QFile::encodeName(moved).constData(), "user.xdg.origin.url", value, sizeof value),
                  origin.size());
        EXPECT_EQ(QByteArray(value), origin);
    }
    EXPECT_EQ(contentOf(mount->path("Shots/Deep/b.png")), "b");
    EXPECT_EQ(QFileInfo(mount->path("Shots/link.png")).symLinkTarget(), mount->path("Shots/Deep/b.png"));
    EXPECT_THAT(entriesOf(home.path("Downloads")), IsEmpty());
    EXPECT_THAT(entriesOf(mount->path()), ::testing::ElementsAre("Shots", "report.pdf"));
}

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
