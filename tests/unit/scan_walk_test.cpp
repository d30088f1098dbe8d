// What the walk of the three folders catalogues, over real trees in a temporary home.
#include "tests/support/OpenFileLimit.h"
#include "tests/support/Printers.h"
#include "tests/support/ScanHome.h"

#include <QDir>

#include <map>
#include <string>
#include <vector>

#include <linux/capability.h>
#include <sys/syscall.h>

using namespace Sorvanta;
using Testing::ScanHome;

namespace {

class Walk : public ScanHome {
protected:
    void makeFifo(const QString& relative)
    {
        home.makeDir(QFileInfo(home.path(relative)).path().mid(home.root().size() + 1));
        ASSERT_EQ(::mkfifo(QFile::encodeName(home.path(relative)).constData(), 0600), 0);
    }
    void link(const QString& target, const QString& relative)
    {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(home.path(relative)).constData()), 0);
    }
    void userDirs(const QByteArray& lines) { home.write(".config/user-dirs.dirs", lines); }
};

// Root reads every folder whatever its mode; for the length of one scan this thread gives up
// that privilege, so that a folder with mode 000 cannot be listed. A no-op for other users.
class WithoutFolderOverride {
public:
    WithoutFolderOverride()
    {
        ::syscall(SYS_capget, &m_header, m_saved);
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        ::syscall(SYS_capset, &m_header, reduced);
    }
    ~WithoutFolderOverride() { ::syscall(SYS_capset, &m_header, m_saved); }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
};

QStringList folders(const std::vector<ScanProgress>& reports)
{
    QStringList out;
    for (const ScanProgress& p : reports)
        out << p.folder;
    return out;
}

} // namespace

TEST_F(Walk, CataloguesRegularFilesDepthFirstInNameOrder)
{
    for (const char* path : {"Documents/b.txt", "Documents/a-dir/z.txt", "Documents/a-dir/m/n.txt", "Documents/C.txt",
                             "Documents/a.txt", "Desktop/x.png", "Downloads/y.zip"})
        file(path, 5000);
    const QString dated = file("Documents/a-dir/dated.txt");
    setModified(dated, QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::UTC));
    const ScanResult result = scan();
    EXPECT_EQ(catalogue(result), (QStringList{"Desktop/x.png", "Documents/C.txt", "Documents/a-dir/dated.txt",
                                              "Documents/a-dir/m/n.txt", "Documents/a-dir/z.txt",
                                              "Documents/a.txt", "Documents/b.txt", "Downloads/y.zip"}));
    for (const FileItem& f : result.files) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(f.url().path()).constData(), &st), 0);
        EXPECT_EQ(f.size(), qint64(st.st_blocks) * 512) << qPrintable(f.url().path()); // allocated, not logical
        EXPECT_EQ(f.lastUsed(), std::nullopt);
    }
    EXPECT_EQ(result.files[2].modified(), QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::UTC));
}

TEST_F(Walk, AddedIsTheBirthTimeWhenTheFilesystemKeepsOne)
{
    file("Documents/born.txt");
    struct statx st {};
    ASSERT_EQ(::statx(AT_FDCWD, QFile::encodeName(home.path("Documents/born.txt")).constData(), 0, STATX_BTIME, &st), 0);
    const Scanner scanner(Platform::homeFolder()); // the machine's own dates
    const ScanResult result = scanner.runBlocking([](const ScanProgress&) {});
    ASSERT_EQ(result.files.size(), 1);
    if (st.stx_mask & STATX_BTIME)
        EXPECT_EQ(result.files[0].added()->toSecsSinceEpoch(), qint64(st.stx_btime.tv_sec));
    else
        EXPECT_EQ(result.files[0].added(), std::nullopt);
}

TEST_F(Walk, LeavesOutHiddenEntriesLinksFifosAndNamesThatAreNotUtf8)
{
    file("Documents/kept.txt");
    file("Documents/.hidden.txt");
    file("Documents/.cache/inside.txt");
    file("Outside/elsewhere.txt");
    link(home.path("Outside"), "Documents/linked-folder");
    link(home.path("Documents/kept.txt"), "Documents/linked-file.txt");
    makeFifo("Documents/pipe.png");
    const QByteArray bad = QFile::encodeName(home.path("Documents")) + "/caf\xe9.txt";
    ASSERT_GE(::close(::open(bad.constData(), O_CREAT | O_WRONLY, 0600)), 0);
    const QByteArray badDir = QFile::encodeName(home.path("Documents")) + "/\xff-dir";
    ASSERT_EQ(::mkdir(badDir.constData(), 0700), 0);
    ASSERT_GE(::close(::open((badDir + "/inside.txt").constData(), O_CREAT | O_WRONLY, 0600)), 0);
    EXPECT_EQ(catalogue(scan()), QStringList{"Documents/kept.txt"});
    // Qt cannot name these entries either, so they are removed here rather than by the home.
    ::unlink((badDir + "/inside.txt").constData());
    ::rmdir(badDir.constData());
    ::unlink(bad.constData());
}

TEST_F(Walk, SkipsToolFoldersAndProjectsBelowTheRoots)
{
    const struct {
        const char* path;
        bool catalogued;
    } cases[] = {
        {"Documents/a/node_modules/x.png", false},
        {"Documents/Library/x.png", false},
        {"Desktop/build/x.png", false},
        {"Downloads/vendor/x.png", false},
        {"Documents/Pods/x.png", false},
        {"Documents/DerivedData/x.png", false},
        {"Documents/Build/x.png", true}, // the names are case-sensitive
        {"Documents/web/package.json", false},
        {"Documents/web/sub/x.png", false},
        {"Documents/rust/Cargo.toml", false},
        {"Documents/py/pyproject.toml", false},
        {"Documents/rb/Gemfile", false},
        {"Documents/gomod/go.mod", false},
        {"Documents/swift/Package.swift", false},
        {"Documents/repo/.git/HEAD", false},
        {"Documents/repo/x.png", false},
        {"Documents/backup/notes.git", false},       // ends with a "." marker
        {"Documents/mac/App.xcodeproj/project.pbxproj", false},
        {"Documents/near/Packages.swift", true},     // only "." markers count as endings
        {"Documents/near/x.png", true},
        {"Documents/package.json", true},            // a root holding a marker is still walked
        {"Documents/top.png", true},
        {"Documents/proj.xcodeproj", false},         // a file with a project extension is left out
        {"Documents/proj.XCODEPROJ", true},
    };
    QStringList expected;
    for (const auto& c : cases) {
        file(c.path);
        if (c.catalogued)
            expected << c.path;
    }
    expected.sort(); // byte order equals the walk's name order here
    EXPECT_EQ(catalogue(scan()), expected);
}

TEST_F(Walk, FoldersThatCannotBeListedGiveNothing)
{
    file("Desktop/a.txt");
    file("Documents/open/b.txt");
    file("Documents/locked/c.txt");
    file("Downloads/d.txt");
    ::chmod(QFile::encodeName(home.path("Documents/locked")).constData(), 0);
    ::chmod(QFile::encodeName(home.path("Downloads")).constData(), 0);
    std::vector<ScanProgress> reports;
    ScanResult result;
    {
        WithoutFolderOverride guard;
        result = scan(&reports);
    }
    ::chmod(QFile::encodeName(home.path("Documents/locked")).constData(), 0700);
    ::chmod(QFile::encodeName(home.path("Downloads")).constData(), 0700);
    EXPECT_EQ(catalogue(result), (QStringList{"Desktop/a.txt", "Documents/open/b.txt"}));
    EXPECT_EQ(folders(reports), (QStringList{"Desktop", "Documents", "", "", ""})); // no Downloads report
}

TEST_F(Walk, AMissingRootGivesNoFilesAndNoReport)
{
    file("Documents/a.txt");
    file("Downloads/b.txt");
    std::vector<ScanProgress> reports;
    const ScanResult result = scan(&reports);
    EXPECT_EQ(result.files.size(), 2);
    ASSERT_EQ(reports.size(), 5u);
    EXPECT_EQ(reports[0], (ScanProgress{"Documents", 1, 0.5, "Reading Documents"}));
    EXPECT_EQ(reports[1], (ScanProgress{"Downloads", 2, 0.75, "Reading Downloads"}));
}

TEST_F(Walk, RootsInsideOtherRootsAreWalkedOnceAsThemselves)
{
    userDirs("XDG_DOWNLOAD_DIR=\"$HOME/Documents/Incoming\"\n");
    file("Documents/a.txt");
    file("Documents/Incoming/old.zip");
    file("Documents/Incoming/sub/deep.txt");
    setAdded("old.zip", daysAgo(200));
    const ScanResult result = scan();
    EXPECT_EQ(catalogue(result), (QStringList{"Documents/a.txt", "Documents/Incoming/old.zip",
                                              "Documents/Incoming/sub/deep.txt"}));
    // The resolved Downloads folder is the one whose top level holds forgotten downloads.
    EXPECT_EQ(names(result.piles.at(PileKind::forgotten)), QStringList{"old.zip"});
}

TEST_F(Walk, RootsThatAreOneFolderOrTheHomeAreWalkedOnce)
{
    userDirs("XDG_DESKTOP_DIR=\"$HOME/Stuff\"\nXDG_DOWNLOAD_DIR=\"$HOME/Stuff\"\n");
    file("Stuff/old.zip");
    setAdded("old.zip", daysAgo(200));
    file("Documents/x.txt");
    link(home.path("Documents"), "Elsewhere");
    std::vector<ScanProgress> reports;
    ScanResult result = scan(&reports);
    EXPECT_EQ(catalogue(result), (QStringList{"Stuff/old.zip", "Documents/x.txt"}));
    EXPECT_EQ(folders(reports), (QStringList{"Desktop", "Documents", "Downloads", "", "", ""}));
    EXPECT_EQ(names(result.piles.at(PileKind::forgotten)), QStringList{"old.zip"});

    // A Downloads folder that is a symlink into Documents, and a Desktop that links to the home.
    userDirs("");
    QDir(home.path("Stuff")).removeRecursively();
    file("Documents/dl/got.pdf");
    link(home.path("Documents/dl"), "Downloads");
    link(home.root(), "Desktop");
    result = scan();
    EXPECT_EQ(catalogue(result), (QStringList{"Documents/x.txt", "Downloads/got.pdf"}));
}

namespace {

// A chain of `depth` folders named "d" below `folder` (made through folder handles, since its
// paths soon grow past what the system takes whole); `files` names a file to write at a depth.
void makeChain(const QString& folder, int depth, const std::map<int, std::vector<std::string>>& files)
{
    int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    for (int level = 0; level <= depth; ++level) {
        if (const auto it = files.find(level); it != files.end())
            for (const std::string& name : it->second)
                ::close(::openat(fd, name.c_str(), O_CREAT | O_WRONLY, 0600));
        if (level == depth)
            break;
        ASSERT_EQ(::mkdirat(fd, "d", 0700), 0);
        const int child = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
        ::close(fd);
        ASSERT_GE(child, 0);
        fd = child;
    }
    ::close(fd);
}

} // namespace

TEST_F(Walk, AChainOfTenThousandFoldersIsWalkedAndPathsTooLongToNameArePassedOver)
{
    // Below the root "chain" each level adds "/d"; at `last` the longest name that still gives a
    // path the system takes whole (4,095 bytes and its terminating zero) and one a byte longer.
    const QString chain = home.makeDir("Documents/chain");
    const int base = int(QFile::encodeName(chain).size());
    const int last = (4095 - base - 120) / 2;
    const int fits = 4095 - (base + 2 * last) - 1;
    const std::string longest = "y" + std::string(size_t(fits - 1), 'a');
    const std::string tooLong = "z" + std::string(size_t(fits), 'a');
    makeChain(chain, 10'000, {{1, {"zz.txt"}}, {40, {"zz.txt"}}, {last, {longest, tooLong}},
                              {(4095 - base) / 2, {"a.txt"}}, {10'000, {"bottom.txt"}}});
    file("Documents/z.txt");

    auto levels = [](int n) {
        QString out;
        for (int i = 0; i < n; ++i)
            out += "d/";
        return out;
    };
    const QStringList expected{
        "Documents/chain/" + levels(last) + QString::fromStdString(longest),
        "Documents/chain/" + levels(40) + "zz.txt",
        "Documents/chain/" + levels(1) + "zz.txt",
        "Documents/z.txt",
    };
    ASSERT_EQ(QFile::encodeName(home.path(expected[0])).size(), 4095);
    // Depth is paid for in memory, not in open folders: a few dozen handles are enough.
    Testing::OpenFileLimit limit(48);
    const ScanResult result = scan();
    EXPECT_EQ(catalogue(result), expected);
}
