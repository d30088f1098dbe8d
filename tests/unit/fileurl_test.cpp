// Locations are kept as a folder path and a name; these pin that they still behave as the whole
// path would: its code-unit order, its equality and hash whatever way a location was made, and
// the folder relations.
#include "Sorvanta/Core/FileUrl.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Sorvanta;

namespace {

// Paths whose pieces differ in every way that could make a piecewise order disagree with the
// whole path's: characters below and above "/" where one path has a separator, prefixes of
// folders and of names, the root, case, and characters outside the BMP, whose surrogates sort
// below U+E000..U+FFFF by code unit.
const QStringList paths = {
    "/",
    "/a",
    "/a b",
    "/a b/c",
    "/a!",
    "/a-b/c",
    "/a.b",
    "/a/",  // cleaned to "/a"
    "/a/b",
    "/a/b c",
    "/a/b!",
    "/a/b/c",
    "/a/b/c/d",
    "/a/bc",
    "/a0/x",
    "/ab/c",
    "/A/b",
    "/x/\u00e9",
    "/x/z",
    "/\u00fc/a",
    "/u/a",
    "/x/\U0001F600",
    "/x/\uFFFD",
    "/x/\U0001F600/a",
    "/x/\uFFFD/a",
    "/x/y/z",
    "/x/y z",
    "/x/y",
};

// QString::compare promises only the sign of its result, so both kinds of comparison are reduced
// to -1, 0 or 1 before they are set against each other.
int sign(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }

int sign(std::strong_ordering o) { return o < 0 ? -1 : (o > 0 ? 1 : 0); }

// The same location made in each way the code makes one.
std::vector<std::pair<const char*, FileUrl>> spellings(const QString& path)
{
    // Each entry carries a label for failure messages. For "/a/b", the doubled form is "//a//b/"
    // and the dot form "/./a/b"; both have to be cleaned back to the same location.
    const FileUrl url = FileUrl::fromPath(path);
    std::vector<std::pair<const char*, FileUrl>> out = {
        {"fromPath", url},
        {"fromPath with doubled and trailing slashes", FileUrl::fromPath(QString(path).replace("/", "//") + "/")},
        {"fromPath through a dot segment", FileUrl::fromPath("/./" + path.mid(1))},
        {"fromCleanPath", FileUrl::fromCleanPath(url.path())},
        {"fromQUrl", FileUrl::fromQUrl(QUrl::fromLocalFile(path))},
        {"fromQUrl of the encoded text", FileUrl::fromQUrl(QUrl(url.toEncodedString()))},
        {"parent of a child", url.appending("child").parent()},
        {"through \"..\"", url.appending("child/..")},
    };
    // The root has no name below a parent, as its fileName is "/" itself, so it cannot be rebuilt
    // from two parts.
    if (url.path() != "/") {
        out.push_back({"fromCleanParts", FileUrl::fromCleanParts(url.parent().path(), url.fileName())});
        out.push_back({"parent appending the name", url.parent().appending(url.fileName())});
    }
    // The search starts at index 1 to pass over the leading slash. For "/a/b/c" it finds index 2,
    // which gives "/a" with "b/c" appended. A path such as "/a" has no further slash and goes
    // without this spelling.
    const qsizetype second = url.path().indexOf('/', 1);
    if (second > 0) // two components appended at once
        out.push_back({"appending a relative path", FileUrl::fromPath(url.path().left(second))
                                                        .appending(url.path().mid(second + 1))});
    return out;
}

} // namespace

// The full path text is the reference, and folder-then-name comparison can disagree with it. For
// "/a b/c" against "/a/b", the folder "/a b" sorts after "/a", yet in the whole paths a space
// meets a slash at index 2 and is lower, so "/a b/c" comes first. Each pair is compared in all
// combinations of spellings, because the result must not depend on how either side was made.
TEST(FileUrlPieces, OrderIsTheWholePathsCodeUnitOrder)
{
    for (const QString& a : paths) {
        for (const QString& b : paths) {
            const FileUrl ua = FileUrl::fromPath(a);
            const FileUrl ub = FileUrl::fromPath(b);
            const int expected = sign(QString::compare(ua.path(), ub.path(), Qt::CaseSensitive));
            for (const auto& [how, sa] : spellings(a))
                for (const auto& [how2, sb] : spellings(b))
                    ASSERT_EQ(sign(sa <=> sb), expected) << a.toStdString() << " (" << how << ") against "
                                                          << b.toStdString() << " (" << how2 << ")";
            // Equality is checked apart from the ordering, since a type can define the two
            // separately. "/a/" and "/a" are listed as different texts but must come out equal.
            EXPECT_EQ(ua == ub, expected == 0) << a.toStdString() << " / " << b.toStdString();
        }
    }
    // The empty location comes before everything, the root included.
    EXPECT_LT(FileUrl(), FileUrl::fromPath("/"));
    EXPECT_EQ(FileUrl() <=> FileUrl(), std::strong_ordering::equal);
}

TEST(FileUrlPieces, EveryWayOfMakingALocationGivesEqualLocationsAndHashes)
{
    for (const QString& path : paths) {
        const FileUrl url = FileUrl::fromPath(path);
        ASSERT_FALSE(url.isEmpty()) << path.toStdString();
        for (const auto& [how, other] : spellings(path)) {
            SCOPED_TRACE(path.toStdString() + " made by " + how);
            EXPECT_EQ(other, url);
            EXPECT_EQ(other.path(), url.path());
            // The buffer starts out with a longer text, so a writePath that overwrote the
            // beginning and left the old length would be noticed.
            QString buffer = QStringLiteral("/a longer text left over from an earlier location");
            other.writePath(buffer);
            EXPECT_EQ(buffer, url.path());
            EXPECT_EQ(other.fileName(), url.fileName());
            EXPECT_EQ(other.folderPath(), url.folderPath());
            // Equal locations must hash alike, or a lookup with one spelling would miss an entry
            // stored under another. This holds with a seed as well and for std::hash, which the
            // standard unordered containers use.
            EXPECT_EQ(qHash(other), qHash(url));
            EXPECT_EQ(qHash(other, 77), qHash(url, 77));
            EXPECT_EQ(std::hash<FileUrl>()(other), std::hash<FileUrl>()(url));
        }
    }
}

TEST(FileUrlPieces, TheRootAndTheEmptyLocationStayApart)
{
    const FileUrl root = FileUrl::fromPath("/");
    const FileUrl empty;
    EXPECT_FALSE(root.isEmpty());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_NE(root, empty);
    EXPECT_EQ(root.path(), "/");
    EXPECT_EQ(empty.path(), "");
    // One buffer goes through both calls: the root has to replace the old text, and the empty
    // location has to clear what the root wrote, not leave it standing.
    QString buffer = QStringLiteral("/left over");
    root.writePath(buffer);
    EXPECT_EQ(buffer, "/");
    empty.writePath(buffer);
    EXPECT_EQ(buffer, "");
    EXPECT_EQ(root.fileName(), "/");
    EXPECT_EQ(empty.fileName(), "");
    // The root's folder path is empty although its parent is the root again, so folderPath cannot
    // stand in for parent().path() there.
    EXPECT_EQ(root.folderPath(), "");
    EXPECT_EQ(root.pathExtension(), "");
    EXPECT_EQ(root.baseName(), "/");
    EXPECT_EQ(root.toQUrl(), QUrl("file:///"));
    EXPECT_EQ(empty.toQUrl(), QUrl());
    EXPECT_EQ(root.toEncodedString(), "file:///");
    EXPECT_EQ(empty.toEncodedString(), "");
    // Relative and empty texts do not name a location and give the empty one; they are not
    // resolved against the current folder.
    for (const QString& made : {QString("relative"), QString(), QString("a/b")}) {
        EXPECT_EQ(FileUrl::fromPath(made), empty) << made.toStdString();
        EXPECT_EQ(FileUrl::fromCleanPath(made), empty) << made.toStdString();
    }
    // Appending to the empty location must not produce "/a", which would turn a missing location
    // into a real one directly below the root.
    EXPECT_EQ(empty.appending("a"), empty);
    EXPECT_EQ(empty.parent(), empty);
}

TEST(FileUrlPieces, NamesFoldersAndParents)
{
    struct Case {
        QString path;
        QString fileName;
        QString folderPath;
        QString parent;
    };
    const Case cases[] = {
        {"/", "/", "", "/"},
        {"/x", "x", "/", "/"},
        {"/x/y", "y", "/x", "/x"},
        {"/home/me/archive.tar.GZ", "archive.tar.GZ", "/home/me", "/home/me"},
        {"/home/me/.bashrc", ".bashrc", "/home/me", "/home/me"},
        {"/a b/c d", "c d", "/a b", "/a b"},
        {"/x/\U0001F600", "\U0001F600", "/x", "/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const FileUrl url = FileUrl::fromPath(c.path);
        EXPECT_EQ(url.path(), c.path);
        EXPECT_EQ(url.fileName(), c.fileName);
        EXPECT_EQ(url.folderPath(), c.folderPath);
        EXPECT_EQ(url.parent(), FileUrl::fromPath(c.parent));
        EXPECT_EQ(url.parent().path(), c.parent);
    }
    // Walking up ends at the root, which is its own parent.
    FileUrl url = FileUrl::fromPath("/a/b/c");
    // Three steps lead from "/a/b/c" over "/a/b" and "/a" to the root. Code that walks upwards has
    // to stop when the parent equals the location itself, as it never becomes empty.
    for (int i = 0; i < 3; ++i)
        url = url.parent();
    EXPECT_EQ(url, FileUrl::fromPath("/"));
    EXPECT_EQ(url.parent(), url);
}

TEST(FileUrlPieces, AppendingCleansWhatItIsGiven)
{
    struct Case {
        QString base;
        QString component;
        QString expected;
    };
    // Dot segments are resolved against the base, so "../c" on "/a/b" gives "/a/c" and the result
    // can lie outside the base. An empty component or "." leaves the base as it was.
    const Case cases[] = {
        {"/", "a", "/a"},
        {"/a", "b", "/a/b"},
        {"/a", "b/c", "/a/b/c"},
        {"/a", "b//c/", "/a/b/c"},
        {"/a/b", "..", "/a"},
        {"/a/b", "../c", "/a/c"},
        {"/a", ".", "/a"},
        {"/a", "", "/a"},
        {"/a", "b/../c", "/a/c"},
        {"/a", "b c.txt", "/a/b c.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.base + " + " + c.component).toStdString());
        const FileUrl url = FileUrl::fromPath(c.base).appending(c.component);
        EXPECT_EQ(url.path(), c.expected);
        // The path alone could match while folder and name were divided differently. Comparing
        // with a location made from the expected text covers the stored parts as well.
        EXPECT_EQ(url, FileUrl::fromPath(c.expected));
    }
}

TEST(FileUrlPieces, InsideMeansTheFolderItselfOrBelowIt)
{
    struct Case {
        QString item;
        QString folder;
        bool inside;
    };
    // A shared beginning of the text is not enough: "/home/meg/a" starts with "/home/me" but lies
    // in another folder, so a separator must follow the folder's path. The root already ends in
    // its separator, and "/a/b" must still count as inside it.
    const Case cases[] = {
        {"/a/b", "/a", true},
        {"/a/b", "/a/b", true},
        {"/a/b/c/d", "/a/b", true},
        {"/a/b/c/d", "/a", true},
        {"/a/bc", "/a/b", false},
        {"/a/b c/d", "/a/b", false},
        {"/ab", "/a", false},
        {"/a b/c", "/a", false},
        {"/a", "/a/b", false},
        {"/a/b", "/a/b/c", false},
        {"/x/a/b", "/a/b", false},
        {"/a/b", "/", true},
        {"/", "/", true},
        {"/", "/a", false},
        {"/home/meg/a", "/home/me", false},
        {"/home/me/a", "/home/me", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileUrl::fromPath(c.item).isInside(FileUrl::fromPath(c.folder)), c.inside)
            << c.item.toStdString() << " in " << c.folder.toStdString();
    // The empty location is not inside even the root, and as a folder it does not hold "/a",
    // although an empty text is a prefix of any path.
    EXPECT_FALSE(FileUrl().isInside(FileUrl::fromPath("/")));
    EXPECT_FALSE(FileUrl::fromPath("/a").isInside(FileUrl()));
}
