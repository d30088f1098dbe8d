// A walk on several threads hands over exactly what the one-thread walk does, in the same order,
// over real trees: files, their records, the folders refused, and where a stop cuts the walk.
#include "Sorvanta/Platform/FolderWalker.h"

#include "tests/support/NoThreads.h"
#include "tests/support/OpenFileLimit.h"
#include "tests/support/Printers.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

using namespace Sorvanta;

namespace {

// Records what it is handed; refuses folders named "skip…" and, when asked, stops after a
// number of files.
class Recorder final : public Platform::FolderVisitor {
public:
    explicit Recorder(qsizetype stopAfter = -1) : m_stopAfter(stopAfter) {}

    bool enter(const Platform::WalkedFolder& folder) override
    {
        ++entered;
        return !folder.name.startsWith("skip") && !folder.entryNames.contains("marker");
    }
    void file(const Platform::WalkedFile& f) override
    {
        seen << QString("%1|%2|%3|%4|%5")
                    .arg(f.url.path())
                    .arg(f.size)
                    .arg(f.modified ? f.modified->toMSecsSinceEpoch() : -1)
                    .arg(f.birth ? f.birth->toMSecsSinceEpoch() : -1)
                    .arg(f.topLevel);
    }
    bool stopped() const override { return m_stopAfter >= 0 && seen.size() >= m_stopAfter; }

    QStringList seen;
    std::atomic<int> entered{0};

private:
    qsizetype m_stopAfter;
};

// A seeded tree of nested folders and files of assorted sizes and dates, with what the walk
// passes over mixed in: hidden entries, symlinks, a FIFO, refused folders, a marked folder, a
// chain deeper than the handles kept, and a folder of more subfolders than handles kept.
void makeTree(Testing::TempHome& home, const QString& top)
{
    QRandomGenerator random(20260101);
    QStringList folders{top};
    for (int i = 0; i < 300; ++i) {
        const QString parent = folders[random.bounded(int(folders.size()))];
        const QString name = i % 37 == 5 ? QString("skip-%1").arg(i) : QString("F%1 é").arg(random.bounded(1000));
        folders << home.makeDir(QString(parent + "/" + name).mid(home.root().size() + 1));
    }
    for (int i = 0; i < 2000; ++i) {
        const QString folder = folders[random.bounded(int(folders.size()))];
        const QString path = folder + QString("/file-%1.%2").arg(random.bounded(100000)).arg(i % 3 ? "png" : "pdf");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(random.bounded(9000), 'x'));
        f.close();
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime::fromSecsSinceEpoch(1'600'000'000 + random.bounded(100'000'000), Qt::UTC),
                      QFileDevice::FileModificationTime);
    }
    home.write(QString(top + "/.hidden/a.png").mid(home.root().size() + 1), "a");
    home.write(QString(top + "/.hidden.png").mid(home.root().size() + 1), "a");
    home.write(QString(top + "/marked/marker").mid(home.root().size() + 1), "a");
    home.write(QString(top + "/marked/inside.png").mid(home.root().size() + 1), "a");
    ::symlink(QFile::encodeName(folders[5]).constData(), QFile::encodeName(top + "/linked").constData());
    ::symlink(QFile::encodeName(top + "/marked/inside.png").constData(), QFile::encodeName(top + "/link.png").constData());
    ::mkfifo(QFile::encodeName(top + "/pipe.png").constData(), 0600);
    QString chain = top + "/chain";
    for (int level = 0; level < 80; ++level) {
        chain += "/c";
        home.write(QString(chain + "/at-%1.txt").arg(level).mid(home.root().size() + 1), "c");
    }
    for (int i = 0; i < 400; ++i)
        home.write(QString(top + "/wide/%1/w.txt").arg(i).mid(home.root().size() + 1), QByteArray(i, 'w'));
}

// The tree above in a home of its own, and what the one-thread walk hands over from it.
class WalkOfATree : public ::testing::Test {
protected:
    WalkOfATree()
    {
        makeTree(home, top);
        EXPECT_TRUE(Platform::walkFolder(root, one, 1));
    }

    Testing::TempHome home;
    const QString top = home.makeDir("Documents");
    const FileUrl root = FileUrl::fromPath(top);
    Recorder one;
};

} // namespace

TEST_F(WalkOfATree, HandsOverExactlyWhatTheOneThreadWalkDoes)
{
    ASSERT_GT(one.seen.size(), 1500);
    for (const int threads : {2, 4, 8}) {
        Recorder many;
        ASSERT_TRUE(Platform::walkFolder(root, many, threads));
        EXPECT_EQ(many.seen, one.seen) << threads << " threads";
        EXPECT_EQ(many.entered.load(), one.entered.load()) << threads << " threads";
    }
}

TEST(ParallelWalk, MoreFilesThanTheThreadsMayReadAhead)
{
    // The threads pause once they are far enough ahead of the visitor, and go on as it catches up.
    Testing::TempHome home;
    const QString top = home.makeDir("Documents");
    for (int folder = 0; folder < 50; ++folder) {
        const QByteArray dir = QFile::encodeName(home.makeDir(QString("Documents/%1").arg(folder)));
        for (int i = 0; i < 500; ++i)
            ::close(::open((dir + "/" + QByteArray::number(i)).constData(), O_CREAT | O_WRONLY, 0644));
    }
    Recorder one;
    ASSERT_TRUE(Platform::walkFolder(FileUrl::fromPath(top), one, 1));
    ASSERT_EQ(one.seen.size(), 25'000);
    Recorder many;
    ASSERT_TRUE(Platform::walkFolder(FileUrl::fromPath(top), many, 8));
    EXPECT_EQ(many.seen, one.seen);
}

TEST_F(WalkOfATree, FoldersWaitingToBeReadFitUnderALowOpenFileLimit)
{
    // Queued folders keep their handles only while the limit leaves room for the threads' own.
    Recorder many;
    {
        Testing::OpenFileLimit limit(40);
        ASSERT_TRUE(Platform::walkFolder(root, many, 8));
    }
    EXPECT_EQ(many.seen, one.seen);
}

TEST_F(WalkOfATree, ThreadsThatCannotStartLeaveTheWalkToTheCaller)
{
    ::chmod(QFile::encodeName(home.root()).constData(), 0755); // the child reads as nobody
    EXPECT_EQ(Testing::inChildWithoutThreads([&] {
                  Recorder many;
                  return Platform::walkFolder(root, many, 4) && many.seen == one.seen;
              }),
              0);
}

TEST_F(WalkOfATree, AStopCutsTheWalkWhereTheOneThreadWalkIsCut)
{
    for (const qsizetype stopAfter : {0, 1, 700, 2500}) {
        Recorder stoppedOne(stopAfter);
        ASSERT_TRUE(Platform::walkFolder(root, stoppedOne, 1));
        Recorder many(stopAfter);
        ASSERT_TRUE(Platform::walkFolder(root, many, 4));
        EXPECT_EQ(many.seen, stoppedOne.seen) << "stopped after " << stopAfter;
    }
}

TEST(ParallelWalk, AFolderReplacedByASymlinkWhileQueuedIsNotFollowed)
{
    // More folders wait than keep their handle, so the later ones are opened again by path;
    // one of them is swapped for a symlink to a folder outside once it has been listed.
    Testing::TempHome home;
    const QString top = home.makeDir("Documents");
    for (int i = 0; i < 600; ++i)
        home.write(QString("Documents/%1/f.txt").arg(i, 3, 10, QChar('0')), "f");
    home.write("Outside/secret.txt", "s");
    class Swapper final : public Platform::FolderVisitor {
    public:
        explicit Swapper(const QString& top) : m_top(top) {}
        bool enter(const Platform::WalkedFolder& folder) override
        {
            if (folder.name == "599") {
                QDir(folder.path).removeRecursively();
                ::symlink(QFile::encodeName(QFileInfo(m_top).path() + "/Outside").constData(),
                          QFile::encodeName(folder.path).constData());
            }
            return true;
        }
        void file(const Platform::WalkedFile& f) override { seen << f.url.path(); }
        QStringList seen;

    private:
        QString m_top;
    } swapper(top);
    ASSERT_TRUE(Platform::walkFolder(FileUrl::fromPath(top), swapper, 4));
    EXPECT_EQ(swapper.seen.size(), 599);
    for (const QString& path : swapper.seen)
        EXPECT_FALSE(path.contains("secret")) << qPrintable(path);
}
