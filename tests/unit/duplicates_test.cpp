#include "Sorvanta/Core/Scanner.h"

#include "tests/support/NoThreads.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>

#include <QDir>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

using namespace Sorvanta;
using Testing::patternBytes;

namespace {

class DuplicateFinder : public ::testing::Test {
protected:
    // Writes the file and returns its record, with `daysOld` as its arrival date.
    FileItem file(const QString& relative, const QByteArray& content, int daysOld = 10)
    {
        const QString path = home.write(relative, content);
        const QDateTime added = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC).addDays(-daysOld);
        return FileItem{FileUrl::fromPath(path), content.size(), added, added, std::nullopt};
    }
    static QStringList names(const DuplicateGroup& group)
    {
        QStringList out;
        for (const FileItem& f : group.files)
            out << f.url().path().section('/', -2);
        return out;
    }
    Testing::TempHome home;
};

} // namespace

TEST_F(DuplicateFinder, KeepsTheCopyOutsideDownloadsAndDesktop)
{
    const QByteArray picture = patternBytes(100'000, 1);
    const QList<FileItem> files{
        file("Downloads/photo.png", picture),
        file("Desktop/photo.png", picture),
        file("Documents/other.png", patternBytes(100'000, 2)),
    };
    const auto groups = Scanner::findDuplicates(files);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(names(groups[0]), (QStringList{"Desktop/photo.png", "Downloads/photo.png"}));
    EXPECT_EQ(groups[0].keep, groups[0].files[0].url());
    EXPECT_EQ(groups[0].id, QCryptographicHash::hash(picture, QCryptographicHash::Sha256).toHex());
}

TEST_F(DuplicateFinder, SizeBoundsAndExtensions)
{
    const struct {
        qint64 size;
        const char* ext;
        bool compared;
    } cases[] = {
        {65'535, "png", false},
        {65'536, "png", true},
        {70'000, "txt", false},
        {70'000, "PNG", true},
        {70'000, "svg", false},
    };
    int seed = 10;
    for (const auto& c : cases) {
        const QByteArray content = patternBytes(c.size, quint32(seed++));
        const QString ext = QString::fromLatin1(c.ext);
        const QList<FileItem> files{file("Documents/a." + ext, content), file("Documents/b." + ext.toLower(), content)};
        EXPECT_EQ(Scanner::findDuplicates(files).size(), c.compared ? 1 : 0) << c.size << " " << c.ext;
    }
}

TEST_F(DuplicateFinder, FilesOutsideTheSizeBoundsAreNeverRead)
{
    // The records claim sizes past the upper bound; nothing on disk backs them, so reading them
    // would make no group either way: the bound is checked on the record alone, so 4,000,000,000
    // is a candidate and 4,000,000,001 is not. Real 4 GB files would make the test slow.
    const QByteArray content = patternBytes(70'000, 3);
    FileItem a = file("Documents/a.zip", content);
    FileItem b = file("Documents/b.zip", content);
    a.setSize(4'000'000'000);
    b.setSize(4'000'000'000);
    EXPECT_EQ(Scanner::findDuplicates({a, b}).size(), 1);
    a.setSize(4'000'000'001);
    b.setSize(4'000'000'001);
    EXPECT_EQ(Scanner::findDuplicates({a, b}).size(), 0);
}

TEST_F(DuplicateFinder, SeparatesFilesThatDifferInTheFirstPartOrLater)
{
    QByteArray base = patternBytes(200'000, 4);
    QByteArray differsEarly = base;
    differsEarly[10] = char(differsEarly[10] ^ 1);
    QByteArray differsLate = base;
    differsLate[150'000] = char(differsLate[150'000] ^ 1);
    const QList<FileItem> files{
        file("Documents/base.pdf", base),
        file("Documents/early.pdf", differsEarly),
        file("Documents/late.pdf", differsLate),
        file("Documents/same.pdf", base),
    };
    const auto groups = Scanner::findDuplicates(files);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(names(groups[0]), (QStringList{"Documents/base.pdf", "Documents/same.pdf"}));
}

TEST_F(DuplicateFinder, PairsAreComparedWholeAtAnySize)
{
    // Two same-size candidates take the side-by-side comparison; big ones hash and compare on
    // separate threads. Either way a late difference separates them and equal bytes group them
    // under the content's digest.
    for (const qint64 size : {qint64(300'000), qint64(17 * 1'048'576)}) {
        const QByteArray content = patternBytes(size, 12);
        QByteArray differsAtEnd = content;
        differsAtEnd[size - 1] = char(differsAtEnd[size - 1] ^ 1);
        const QString dir = QString("Documents/%1/").arg(size);
        const auto apart = Scanner::findDuplicates({file(dir + "a.mov", content), file(dir + "b.mov", differsAtEnd)});
        EXPECT_TRUE(apart.isEmpty()) << size;

        const QList<FileItem> same{file(dir + "c.mov", content), file(dir + "d.mov", content),
                                   file(dir + "e.mov", differsAtEnd), file(dir + "f.mov", differsAtEnd)};
        const auto groups = Scanner::findDuplicates(same);
        ASSERT_EQ(groups.size(), 2) << size;
        EXPECT_NE(groups[0].id, groups[1].id);
        const auto alone = Scanner::findDuplicates({same[0], same[1]});
        ASSERT_EQ(alone.size(), 1);
        EXPECT_EQ(alone[0].id, QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
    }
}

TEST_F(DuplicateFinder, UnreadableAndVanishedFilesAreInNoGroup)
{
    const QByteArray content = patternBytes(80'000, 5);
    const FileItem a = file("Documents/a.jpg", content);
    const FileItem b = file("Documents/b.jpg", content);
    const FileItem locked = file("Documents/locked.jpg", content);
    const FileItem gone = file("Documents/gone.jpg", content);
    QFile::remove(gone.url().path());
    // Root reads any file, so a FIFO in place of the file stands for one that cannot be read:
    // opening must neither block nor succeed.
    QFile::remove(locked.url().path());
    ASSERT_EQ(::mkfifo(locked.url().path().toUtf8().constData(), 0600), 0);

    const auto groups = Scanner::findDuplicates({locked, a, gone, b});
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(names(groups[0]), (QStringList{"Documents/a.jpg", "Documents/b.jpg"}));
}

TEST_F(DuplicateFinder, SymlinksAreNotFollowed)
{
    const QByteArray content = patternBytes(80'000, 6);
    const FileItem a = file("Documents/a.jpg", content);
    const QString linkPath = home.path("Documents/link.jpg");
    ASSERT_EQ(::symlink(a.url().path().toUtf8().constData(), linkPath.toUtf8().constData()), 0);
    const FileItem link{FileUrl::fromPath(linkPath), a.size(), a.added(), a.added(), std::nullopt};
    EXPECT_TRUE(Scanner::findDuplicates({a, link}).isEmpty());
}

TEST_F(DuplicateFinder, HardLinksAreOneFileNotTwoCopies)
{
    const QByteArray content = patternBytes(90'000, 7);
    const FileItem a = file("Documents/a.png", content);
    const QString linked = home.path("Desktop/a-link.png");
    home.makeDir("Desktop");
    ASSERT_EQ(::link(a.url().path().toUtf8().constData(), linked.toUtf8().constData()), 0);
    const FileItem b{FileUrl::fromPath(linked), a.size(), a.added(), a.added(), std::nullopt};
    EXPECT_TRUE(Scanner::findDuplicates({a, b}).isEmpty());

    // A real copy beside the two links still forms a group, with the first link as its member.
    const FileItem c = file("Downloads/a.png", content);
    const auto groups = Scanner::findDuplicates({a, b, c});
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(names(groups[0]), (QStringList{"Documents/a.png", "Downloads/a.png"}));
}

TEST_F(DuplicateFinder, HardLinksStayUnderThePathTheKeepOrderPrefers)
{
    // The links come in catalogue order Downloads, Documents, Desktop; the file is one member of
    // the group, under its Documents path, beside the real copy.
    const QByteArray content = patternBytes(90'000, 41);
    const FileItem inDownloads = file("Downloads/pic.png", content);
    home.makeDir("Documents");
    home.makeDir("Desktop");
    const auto linkAs = [&](const QString& relative) {
        EXPECT_EQ(::link(QFile::encodeName(inDownloads.url().path()).constData(),
                         QFile::encodeName(home.path(relative)).constData()), 0);
        return FileItem{FileUrl::fromPath(home.path(relative)), inDownloads.size(), inDownloads.added(),
                        inDownloads.added(), std::nullopt};
    };
    const FileItem inDocuments = linkAs("Documents/pic.png");
    const FileItem onDesktop = linkAs("Desktop/pic (1).png");
    const FileItem copy = file("Desktop/copied.png", content, 20);
    const auto groups = Scanner::findDuplicates({inDownloads, copy, inDocuments, onDesktop});
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(names(groups[0]), (QStringList{"Documents/pic.png", "Desktop/copied.png"}));

    // Links the keep order cannot tell apart stay under the first in the catalogue.
    const FileItem twin = linkAs("Documents/pic-twin.png");
    const auto tied = Scanner::findDuplicates({twin, inDocuments, copy});
    ASSERT_EQ(tied.size(), 1);
    EXPECT_EQ(names(tied[0]), (QStringList{"Documents/pic-twin.png", "Desktop/copied.png"}));
}

TEST_F(DuplicateFinder, ASparseCopyIsACopyThoughItTakesLessSpace)
{
    // 64 KiB of data, 256 KiB of zeros, 64 KiB of data: written out once, and once with the zeros
    // left as a hole. The records carry the space each takes, as the walk gives it.
    const QByteArray data = patternBytes(65'536, 43);
    const QByteArray dense = data + QByteArray(262'144, '\0') + data;
    const QString densePath = home.write("Documents/dense.zip", dense);
    const QString sparsePath = home.path("Documents/sparse.zip");
    {
        QFile sparse(sparsePath);
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        ASSERT_EQ(sparse.write(data), data.size());
        ASSERT_TRUE(sparse.seek(dense.size() - data.size()));
        ASSERT_EQ(sparse.write(data), data.size());
    }
    const auto record = [](const QString& path) {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        return FileItem{FileUrl::fromPath(path), qint64(st.st_blocks) * 512, std::nullopt, std::nullopt, std::nullopt};
    };
    const FileItem a = record(densePath);
    const FileItem b = record(sparsePath);
    if (a.size() == b.size())
        GTEST_SKIP() << "this filesystem keeps no holes";
    const auto groups = Scanner::findDuplicates({b, a});
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(names(groups[0]), (QStringList{"Documents/sparse.zip", "Documents/dense.zip"}));
    EXPECT_EQ(groups[0].id, QCryptographicHash::hash(dense, QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(groups[0].files[0].size(), b.size()); // the records stay as given
}

TEST_F(DuplicateFinder, KeepOrderByNameScoreThenDate)
{
    const QByteArray content = patternBytes(70'000, 8);
    const QList<FileItem> files{
        file("Documents/photo copy.jpg", content, 300),
        file("Documents/photo (1).jpg", content, 100),
        file("Documents/photo.jpg", content, 5),
        file("Documents/Notes on copying.jpg", content, 200),
    };
    const auto groups = Scanner::findDuplicates(files);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(names(groups[0]), (QStringList{"Documents/photo.jpg", "Documents/photo copy.jpg",
                                             "Documents/Notes on copying.jpg", "Documents/photo (1).jpg"}));

    // Equal scores: the older arrival is kept; without any date a file goes last.
    FileItem young = file("Documents/young.jpg", content, 1);
    FileItem old = file("Documents/old.jpg", content, 365);
    FileItem undated = file("Documents/undated.jpg", content);
    undated.setAdded(std::nullopt);
    undated.setModified(std::nullopt);
    const auto byDate = Scanner::findDuplicates({undated, young, old});
    ASSERT_EQ(byDate.size(), 1);
    EXPECT_EQ(names(byDate[0]), (QStringList{"Documents/old.jpg", "Documents/young.jpg", "Documents/undated.jpg"}));
}

TEST_F(DuplicateFinder, GroupsOrderedByReclaimableBytes)
{
    const QByteArray big = patternBytes(1'000'000, 9);
    const QByteArray small = patternBytes(400'000, 10);
    const QList<FileItem> files{
        file("Documents/s1.mp3", small), file("Documents/s2.mp3", small), file("Documents/s3.mp3", small),
        file("Documents/b1.mov", big), file("Documents/b2.mov", big),
    };
    const auto groups = Scanner::findDuplicates(files);
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].files.size(), 2); // frees 1,000,000
    EXPECT_EQ(groups[1].files.size(), 3); // frees 800,000
}

TEST_F(DuplicateFinder, CancelledBeforeStartReadsNothing)
{
    const QByteArray content = patternBytes(70'000, 11);
    const QList<FileItem> files{file("Documents/a.png", content), file("Documents/b.png", content)};
    const CancelToken token = CancelToken::make();
    token.cancel();
    EXPECT_TRUE(Scanner::findDuplicates(files, token).isEmpty());
}

TEST_F(DuplicateFinder, ResultMatchesAOneByOnePassOnManyGroups)
{
    // Many size groups go through the worker threads; the order must not depend on them.
    QList<FileItem> files;
    for (int i = 0; i < 60; ++i) {
        const QByteArray content = patternBytes(65'536 + i * 1000, quint32(100 + i));
        files << file(QString("Documents/%1-a.png").arg(i), content, 3)
              << file(QString("Downloads/%1-b.png").arg(i), content, 1);
    }
    const auto first = Scanner::findDuplicates(files);
    ASSERT_EQ(first.size(), 60);
    for (int run = 0; run < 3; ++run)
        EXPECT_EQ(Scanner::findDuplicates(files), first);
    // Largest reclaimable first; each group keeps its Documents copy.
    EXPECT_EQ(first.front().files.first().size(), 65'536 + 59 * 1000);
    for (const DuplicateGroup& g : first)
        EXPECT_TRUE(g.keep.path().contains("/Documents/"));
}

TEST_F(DuplicateFinder, KeepOrderFollowsTheUsersOwnDownloadsAndDesktopFolders)
{
    home.write(".config/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\nXDG_DESKTOP_DIR=\"$HOME/Bureau\"\n");
    const QByteArray picture = patternBytes(90'000, 40);
    const QList<FileItem> files{
        file("Téléchargements/photo.png", picture, 300), // the oldest, but in Downloads
        file("Bureau/photo.png", picture, 200),
        file("Documents/Downloads/photo.png", picture, 100), // not the Downloads folder any more
    };
    const auto groups = Scanner::findDuplicates(files);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(names(groups[0]), (QStringList{"Downloads/photo.png", "Bureau/photo.png", "Téléchargements/photo.png"}));
}

namespace {

// Big copies of one size, written sparse (holes read as zeros without taking disk space), plus
// one pair of small ones: each large file once took a thread of its own.
QList<FileItem> manyBigCopies(Testing::TempHome& home, int count)
{
    constexpr qint64 size = 17 * 1'048'576;
    QList<FileItem> files;
    for (int i = 0; i < count; ++i) {
        const QString path = home.write(QString("Documents/big/%1.mov").arg(i), {});
        EXPECT_EQ(::truncate(QFile::encodeName(path).constData(), size), 0);
        files.append(FileItem{FileUrl::fromPath(path), size, std::nullopt, std::nullopt, std::nullopt});
    }
    const QByteArray small = patternBytes(70'000, 42);
    for (const char* name : {"Documents/a.png", "Documents/b.png"})
        files.append(FileItem{FileUrl::fromPath(home.write(name, small)), small.size(), std::nullopt,
                              std::nullopt, std::nullopt});
    return files;
}

int threadsNow()
{
    return int(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

} // namespace

TEST_F(DuplicateFinder, ReadsRunOnAFewThreadsWhateverTheNumberOfCopies)
{
    const QList<FileItem> files = manyBigCopies(home, 40);
    const int before = threadsNow();
    std::atomic<bool> done{false};
    std::atomic<int> most{0};
    std::thread watcher([&] {
        while (!done) {
            most = std::max(most.load(), threadsNow() - 1); // less the watcher itself
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    const auto groups = Scanner::findDuplicates(files);
    done = true;
    watcher.join();
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].files.size(), 40);
    EXPECT_LE(most.load(), before + 5) << "threads at the busiest moment seen";
}

TEST_F(DuplicateFinder, ThreadsThatCannotStartAreNotFatal)
{
    // The process limit does not bind root, so the search runs in a child that becomes an
    // ordinary user (nobody) with room for no thread besides its own.
    const QList<FileItem> files = manyBigCopies(home, 6);
    for (const QString& folder : {home.root(), home.path("Documents"), home.path("Documents/big")})
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    const QList<DuplicateGroup> expected = Scanner::findDuplicates(files);
    ASSERT_EQ(expected.size(), 2);

    EXPECT_EQ(Testing::inChildWithoutThreads([&] { return Scanner::findDuplicates(files) == expected; }), 0);
}
