// The mover's pane over real folders in a temporary home: the display order, what a listing
// holds, which reload's result is applied, the selection across reloads, a folder that goes away
// while shown, the way up, and the selection gestures of the list.
#include "Sorvanta/Features/Split/Pane.h"
#include "Sorvanta/Platform/FileMetadata.h"

#include "tests/support/StoreHarness.h" // Gate
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <map>

using namespace Sorvanta;
using namespace Sorvanta::Split;
using namespace Sorvanta::Testing;

namespace {

// Noon UTC on a day of March 2026, so a larger number is a newer date and valid arguments run from
// 1 to 31.
QDateTime day(int d)
{
    return QDateTime(QDate(2026, 3, d), QTime(12, 0), Qt::UTC);
}

// Added dates by file name (the filesystem cannot be given a birth time); a name it does not
// know has none, so the modification time decides. Can hold a listing at one name until opened.
class Dates final : public Platform::FileMetadataReader {
public:
    // This map and holdAt have no lock and may be read by a listing on another thread, so fill
    // them in before calling reload().
    std::map<QString, QDateTime> addedOn;
    QString holdAt;
    // Mutable, like the flag below, because added() is const in the interface and still has to
    // wait and report.
    mutable Gate gate;
    // Tells the test that a listing has arrived at holdAt. It is atomic because the listing sets
    // it while the test's own thread polls it.
    mutable std::atomic<bool> held{false};

    OptionalDate added(const FileUrl& file, const OptionalDate&) const override
    {
        if (!holdAt.isEmpty() && file.fileName() == holdAt) {
            // Set before the wait: the other way round, the flag would stay false until the gate
            // opened, and a test that opens the gate only after seeing the flag would get stuck.
            held = true;
            gate.wait();
        }
        const auto it = addedOn.find(file.fileName());
        return it == addedOn.end() ? OptionalDate() : OptionalDate(it->second);
    }
    OptionalDate lastUsed(const FileUrl&) const override { return std::nullopt; }
};

QStringList names(const QList<Pane::Item>& items)
{
    QStringList out;
    for (const Pane::Item& item : items)
        out << item.url.fileName();
    return out;
}

// Sorted, because a QSet iterates in no fixed order. The overload for lists keeps the order it is
// given, since that order is what its callers check.
QStringList names(const QSet<FileUrl>& urls)
{
    QStringList out;
    for (const FileUrl& url : urls)
        out << url.fileName();
    out.sort();
    return out;
}

// Runs the event loop while it polls, for up to 20 seconds, so results delivered through events
// can reach the pane. On a timeout the assertion fails the test but returns from this helper only;
// the calling test carries on.
void waitFor(const std::function<bool()>& condition)
{
    ASSERT_TRUE(QTest::qWaitFor(condition, 20'000));
}

void waitIdle(const Pane& pane)
{
    waitFor([&] { return !pane.loading(); });
}

class PaneTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so added dates set in one test don't reach
    // the next.
    void SetUp() override { dates = std::make_shared<Dates>(); }

    FileUrl folder(const QString& relative) { return FileUrl::fromPath(home.makeDir(relative)); }
    // The time is set after the content is written, as writing would move it to now. setFileTime
    // needs an open file, and ReadWrite opens it without emptying it, which WriteOnly would do.
    void write(const QString& relative, const QDateTime& modified, const QByteArray& content = "x")
    {
        QFile file(home.write(relative, content));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    // Gives back a pane whose first listing is already applied, so spies attached afterwards don't
    // count that first load. It comes in a pointer because a QObject can be neither copied nor
    // moved.
    std::unique_ptr<Pane> loaded(const FileUrl& at)
    {
        auto pane = std::make_unique<Pane>(at, dates);
        pane->reload();
        waitIdle(*pane);
        return pane;
    }

    TempHome home;
    std::shared_ptr<Dates> dates;
};

// The display order on plain items: folders first, then newest first, entries without a date
// last, and equal entries in the order they came.
TEST(PaneOrder, FoldersFirstNewestFirstStable)
{
    // The paths under /f need not exist, because ordering looks at the items alone. The size is
    // the same for all and plays no part.
    const auto item = [](const char* name, bool folder, OptionalDate date) {
        return Pane::Item{FileUrl::fromPath(QStringLiteral("/f/") + QLatin1String(name)), folder, 1, date};
    };
    struct Case {
        const char* what;
        QList<Pane::Item> input;
        QStringList expected;
    } cases[] = {
        {"folders before newer files",
         {item("new.txt", false, day(20)), item("old", true, day(1)), item("mid.txt", false, day(10))},
         {"old", "new.txt", "mid.txt"}},
        {"newest first among folders and among files",
         {item("a", true, day(2)), item("b", true, day(9)), item("c.txt", false, day(3)), item("d.txt", false, day(8))},
         {"b", "a", "d.txt", "c.txt"}},
        {"equal dates keep their order",
         {item("z.txt", false, day(5)), item("a.txt", false, day(5)), item("m.txt", false, day(5))},
         {"z.txt", "a.txt", "m.txt"}},
        {"no date after every dated entry, in their order",
         {item("n2.txt", false, std::nullopt), item("d.txt", false, day(1)), item("n1.txt", false, std::nullopt),
          item("f", true, std::nullopt), item("g", true, day(3))},
         {"g", "f", "d.txt", "n2.txt", "n1.txt"}},
    };
    // Taken by non-const reference because order() sorts the list in place. In the last case the
    // folders g (day 3) and f (undated) come first, then d.txt (day 1), then the undated n2.txt
    // and n1.txt as they came in.
    for (Case& c : cases) {
        Pane::order(c.input);
        EXPECT_EQ(names(c.input), c.expected) << c.what;
    }
}

TEST_F(PaneTest, ListingOfARealFolder)
{
    const FileUrl at = folder(QStringLiteral("Downloads"));
    write(QStringLiteral("Downloads/old.txt"), day(1), QByteArray(5000, 'o'));
    write(QStringLiteral("Downloads/modified.pdf"), day(4));
    // Day 28 is the newest date in this test, so a hidden file that slipped into the listing would
    // head the files and not go unnoticed at the end.
    write(QStringLiteral("Downloads/.hidden"), day(28));
    write(QStringLiteral("Downloads/inner/deep.txt"), day(28)); // not listed: one level only
    home.makeDir(QStringLiteral("Downloads/.cache"));
    home.makeDir(QStringLiteral("Downloads/Tool.app/Contents")); // a folder here
    // old.txt was modified on day 1 but added on day 9, which puts it ahead of modified.pdf from
    // day 4. By modification time alone the two would swap places.
    dates->addedOn = {{QStringLiteral("old.txt"), day(9)}, {QStringLiteral("inner"), day(2)},
                    {QStringLiteral("Tool.app"), day(3)}};

    const QList<Pane::Item> items = Pane::read(at, *dates);
    // The modification date stands in where no added date is known.
    EXPECT_EQ(names(items), (QStringList{"Tool.app", "inner", "old.txt", "modified.pdf"}));
    // Stops the test here if the count is off, because the lines below index into the list.
    ASSERT_EQ(items.size(), 4);
    EXPECT_TRUE(items[0].isFolder);
    EXPECT_TRUE(items[1].isFolder);
    EXPECT_FALSE(items[2].isFolder);
    EXPECT_EQ(items[2].date, day(9));
    EXPECT_EQ(items[3].date, day(4));
    // Allocated bytes: whole blocks, at least the content.
    EXPECT_GE(items[2].size, 5000);
    // Together with the check above, 5000 bytes of content must report at least 5120, which is ten
    // blocks of 512.
    EXPECT_EQ(items[2].size % 512, 0);
}

TEST_F(PaneTest, EmptyAndMissingFoldersListNothing)
{
    // The second folder is never created. Its listing must end just like that of the empty one,
    // with no items and without staying in the loading state.
    for (const FileUrl& at : {folder(QStringLiteral("Empty")), FileUrl::fromPath(home.path(QStringLiteral("Gone")))}) {
        auto pane = loaded(at);
        EXPECT_TRUE(pane->items().isEmpty()) << at.path().toStdString();
        EXPECT_FALSE(pane->loading());
    }
    // A file is not a folder to list.
    write(QStringLiteral("plain.txt"), day(1));
    EXPECT_TRUE(Pane::read(FileUrl::fromPath(home.path(QStringLiteral("plain.txt"))), *dates).isEmpty());
}

// Only the newest reload's result is applied, and only while the pane still shows its folder:
// the first listing is held until the second has been applied, then let go.
TEST_F(PaneTest, StaleListingsAreDropped)
{
    // What happens while the first listing is held: the same folder is read again, another folder
    // is set and read, or another folder is set and not read.
    enum class Then { reloadAgain, otherFolderReloaded, otherFolderOnly };
    struct Case {
        const char* what;
        Then then;
        QStringList expected;
        // True just for the case that sets a folder without a reload: the pane then counts as
        // loading with no items, and the late result of the old folder must not end that state.
        bool loadingAfter;
    } cases[] = {
        {"a second reload wins", Then::reloadAgain, {"b.txt", "a.txt"}, false},
        {"a reload of another folder wins", Then::otherFolderReloaded, {"other.txt"}, false},
        {"a result for a folder no longer shown is dropped", Then::otherFolderOnly, {}, true},
    };
    for (const Case& c : cases) {
        TempHome caseHome;
        // Each case gets its own reader, since the previous case has left its flag set and its
        // gate open.
        auto caseDates = std::make_shared<Dates>();
        const FileUrl at = FileUrl::fromPath(caseHome.makeDir(QStringLiteral("A")));
        const FileUrl other = FileUrl::fromPath(caseHome.makeDir(QStringLiteral("B")));
        caseHome.write(QStringLiteral("A/a.txt"), "a");
        caseHome.write(QStringLiteral("A/hold.txt"), "h");
        caseHome.write(QStringLiteral("B/other.txt"), "o");
        // b.txt is newer than a.txt, so the second listing of A reads b.txt, a.txt. The held one
        // knows hold.txt and not b.txt, so applying it by mistake would show in the names.
        caseDates->addedOn = {{QStringLiteral("a.txt"), day(1)}, {QStringLiteral("b.txt"), day(2)}};
        caseDates->holdAt = QStringLiteral("hold.txt");

        Pane pane(at, caseDates);
        pane.reload();
        // Changing the folder before the listing has reached the gate could let the new content
        // into the first result. hold.txt is then removed so that a second listing of A doesn't
        // stop at the same gate.
        waitFor([&] { return caseDates->held.load(); });
        // The first listing has read the folder's names and waits; the folder changes meanwhile.
        QFile::remove(caseHome.path(QStringLiteral("A/hold.txt")));
        caseHome.write(QStringLiteral("A/b.txt"), "b");
        switch (c.then) {
        case Then::reloadAgain:
            pane.reload();
            break;
        case Then::otherFolderReloaded:
            pane.setFolder(other);
            pane.reload();
            break;
        case Then::otherFolderOnly:
            pane.setFolder(other);
            break;
        }
        // The newer result has to be in place before the gate opens, so that the stale one arrives
        // last. The case that never reloads is left out, because its pane stays loading and the
        // wait would time out.
        if (c.loadingAfter == false)
            waitIdle(pane);
        caseDates->gate.open();
        // Long enough for the held listing to come back and be looked at.
        QTest::qWait(300);
        // Checked after the late result has had time to arrive; any earlier, a pane that wrongly
        // applied it could still pass.
        EXPECT_EQ(names(pane.items()), c.expected) << c.what;
        EXPECT_EQ(pane.loading(), c.loadingAfter) << c.what;
    }
}

TEST_F(PaneTest, UnchangedFolderNotifiesNothing)
{
    const FileUrl at = folder(QStringLiteral("Docs"));
    write(QStringLiteral("Docs/a.txt"), day(1));
    auto pane = loaded(at);
    // Selected before the spies are attached, so that this change isn't counted. The counts below
    // then belong to the second reload alone, which finds the same file with the same date.
    pane->setSelection({at.appending(QStringLiteral("a.txt"))});
    QSignalSpy items(pane.get(), &Pane::itemsChanged);
    QSignalSpy selection(pane.get(), &Pane::selectionChanged);
    QSignalSpy reset(pane.get(), &QAbstractItemModel::modelReset);
    pane->reload();
    waitIdle(*pane);
    EXPECT_EQ(items.count(), 0);
    EXPECT_EQ(selection.count(), 0);
    EXPECT_EQ(reset.count(), 0);
}

// After a reload the selection keeps exactly the URLs still listed.
TEST_F(PaneTest, SelectionKeptAndTrimmed)
{
    struct Case {
        const char* what;
        // other:a.txt shares its name with a file listed in Docs, so it would stay selected if the
        // pane matched by name and not by whole URL.
        QStringList selected; // names in Docs, or "other:NAME" in another folder
        QStringList removed;
        QStringList expected;
    } cases[] = {
        {"a moved-away file leaves the selection", {"a.txt", "b.txt"}, {"b.txt"}, {"a.txt"}},
        {"still listed stays selected", {"a.txt", "c.txt"}, {}, {"a.txt", "c.txt"}},
        {"URLs of another folder are dropped", {"other:a.txt", "other:x.txt"}, {}, {}},
        {"all gone", {"a.txt"}, {"a.txt"}, {}},
    };
    for (const Case& c : cases) {
        TempHome caseHome;
        const FileUrl at = FileUrl::fromPath(caseHome.makeDir(QStringLiteral("Docs")));
        const FileUrl other = FileUrl::fromPath(caseHome.makeDir(QStringLiteral("Other")));
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            caseHome.write(QStringLiteral("Docs/") + QLatin1String(name), "x");
        Pane pane(at, dates);
        pane.reload();
        waitIdle(pane);
        // The prefix "other:" is six characters long, hence mid(6) for the bare name. The files in
        // Other are not created; the selection is given URLs that this pane doesn't list.
        QSet<FileUrl> chosen;
        for (const QString& name : c.selected)
            chosen.insert(name.startsWith(QLatin1String("other:")) ? other.appending(name.mid(6)) : at.appending(name));
        pane.setSelection(chosen);
        // Deleted behind the pane's back, so the selection can't shrink before the reload below
        // finds the files gone.
        for (const QString& name : c.removed)
            ASSERT_TRUE(QFile::remove(at.appending(name).path()));
        pane.reload();
        waitIdle(pane);
        EXPECT_EQ(names(pane.selection()), c.expected) << c.what;
    }
}

TEST_F(PaneTest, FolderThatVanishesWhileShown)
{
    const FileUrl at = folder(QStringLiteral("Downloads/Batch"));
    write(QStringLiteral("Downloads/Batch/a.txt"), day(1));
    write(QStringLiteral("Downloads/Batch/b.txt"), day(2));
    auto pane = loaded(at);
    pane->selectAll();
    // Makes sure there is a selection to lose; otherwise the check for an empty one at the end
    // would prove nothing.
    ASSERT_EQ(pane->selection().size(), 2);
    ASSERT_TRUE(QDir(at.path()).removeRecursively());
    // Attached after the first load, so the single reset expected below is the one that empties
    // the list.
    QSignalSpy reset(pane.get(), &QAbstractItemModel::modelReset);
    pane->reload();
    waitIdle(*pane);
    EXPECT_TRUE(pane->items().isEmpty());
    EXPECT_EQ(pane->rowCount(), 0);
    EXPECT_TRUE(pane->selection().isEmpty());
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(pane->folder(), at); // still shown, empty
}

// The panes here are neither loaded nor given a date reader, so the answer has to come from the
// folder's path. Different spellings of home, such as /Downloads/.. and /./ after it, must count
// as home. The rule excludes home alone: its parent and even / are expected to allow going up.
TEST_F(PaneTest, CanGoUpEverywhereButHome)
{
    const QString root = home.root();
    struct Case {
        QString path;
        bool expected;
    } cases[] = {
        {root, false},
        {root + QStringLiteral("/Downloads/.."), false},
        {root + QStringLiteral("/./"), false},
        {root + QStringLiteral("/Downloads"), true},
        {QFileInfo(root).path(), true},
        {QStringLiteral("/"), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pane(FileUrl::fromPath(c.path)).canGoUp(), c.expected) << c.path.toStdString();
}

// Clicks, Ctrl-clicks, Shift ranges, arrows and select all, from a list of five rows.
TEST_F(PaneTest, SelectionGestures)
{
    const FileUrl at = folder(QStringLiteral("Rows"));
    // The added dates fall from day 20 for r0 to day 16 for r4, so the row number equals the
    // number in the name. The modification times are all equal and could not fix that order.
    for (int i = 0; i < 5; ++i) {
        const QString name = QStringLiteral("r%1.txt").arg(i);
        write(QStringLiteral("Rows/") + name, day(1));
        dates->addedOn[name] = day(20 - i); // r0 on top
    }
    constexpr int ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, none = 0;
    struct Step {
        enum { click, step, all } kind;
        // The row for a click and the offset for an arrow step, where -1 is up; select all ignores
        // it.
        int value;
        int modifiers;
    };
    // A plain click and a Ctrl-click both set the anchor, a Shift-click leaves it. Click 2, Shift
    // 4, Shift 1 therefore ends with rows 1 to 2, not 1 to 4. Click 0, Ctrl 3, Ctrl-Shift 4 adds
    // rows 3 to 4 and keeps row 0.
    struct Case {
        const char* what;
        QList<Step> steps;
        QStringList expected;
        // The current row is checked apart from the selection because the two can differ: a
        // Ctrl-click that deselects row 1 still makes it current, and select all leaves the
        // current row at 2.
        int current;
    } cases[] = {
        {"a click selects one row", {{Step::click, 2, none}}, {"r2.txt"}, 2},
        {"a second click replaces it", {{Step::click, 2, none}, {Step::click, 4, none}}, {"r4.txt"}, 4},
        {"Ctrl-click adds and removes", {{Step::click, 1, none}, {Step::click, 3, ctrl}, {Step::click, 1, ctrl}}, {"r3.txt"}, 1},
        {"Shift-click selects the range", {{Step::click, 1, none}, {Step::click, 3, shift}}, {"r1.txt", "r2.txt", "r3.txt"}, 3},
        {"Shift-click upwards", {{Step::click, 3, none}, {Step::click, 0, shift}}, {"r0.txt", "r1.txt", "r2.txt", "r3.txt"}, 0},
        {"the range follows the anchor, not the last end",
         {{Step::click, 2, none}, {Step::click, 4, shift}, {Step::click, 1, shift}}, {"r1.txt", "r2.txt"}, 1},
        {"Ctrl-Shift adds a range", {{Step::click, 0, none}, {Step::click, 3, ctrl}, {Step::click, 4, ctrl | shift}},
         {"r0.txt", "r3.txt", "r4.txt"}, 4},
        {"arrows move a single selection", {{Step::click, 1, none}, {Step::step, 1, none}, {Step::step, 1, none}}, {"r3.txt"}, 3},
        {"arrows stop at the ends", {{Step::click, 0, none}, {Step::step, -1, none}}, {"r0.txt"}, 0},
        {"the first arrow without a current row", {{Step::step, 1, none}}, {"r0.txt"}, 0},
        {"Shift-arrow extends", {{Step::click, 2, none}, {Step::step, 1, shift}, {Step::step, 1, shift}},
         {"r2.txt", "r3.txt", "r4.txt"}, 4},
        {"select all", {{Step::click, 2, none}, {Step::all, 0, none}}, {"r0.txt", "r1.txt", "r2.txt", "r3.txt", "r4.txt"}, 2},
    };
    // Each case starts on a new pane, so no selection, anchor or current row carries over; the
    // case of an arrow without a current row depends on that.
    for (const Case& c : cases) {
        auto pane = loaded(at);
        for (const Step& s : c.steps) {
            if (s.kind == Step::click)
                pane->clickRow(s.value, s.modifiers);
            else if (s.kind == Step::step)
                pane->stepRow(s.value, s.modifiers);
            else
                pane->selectAll();
        }
        EXPECT_EQ(names(pane->selection()), c.expected) << c.what;
        EXPECT_EQ(pane->currentRow(), c.current) << c.what;
        // The role each row reports must agree with the selection set, since a pane could hold the
        // right selection and still present the wrong rows as selected.
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(pane->data(pane->index(row), Pane::SelectedRole).toBool(),
                      c.expected.contains(pane->items()[row].url.fileName())) << c.what;
    }
}

} // namespace
