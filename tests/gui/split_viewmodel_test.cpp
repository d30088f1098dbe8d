// The mover's screen and pane view models over a real store and a temporary home: which side
// is the source, what Move and Copy act on and when they can, the targets of a row's menu,
// drops, Swap, the header texts, and both panes following the store's file operations.
#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Features/Split/Pane.h"
#include "Sorvanta/Features/Split/PaneViewModel.h"
#include "Sorvanta/Features/Split/SplitViewModel.h"

#include "tests/support/OutsideFileUrls.h"
#include "tests/support/StoreHarness.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

using namespace Sorvanta;
using namespace Sorvanta::Split;
using namespace Sorvanta::Testing;

namespace {

// Files in a temporary home are moved, copied and dropped through a SplitViewModel and its two
// pane view models, and the outcome is read back from the panes, the store and the disk. The
// fixture builds a store and a model for each test and waits for the first listings before the
// body runs. Listing and transfers finish later than the call that starts them, so a test notes
// fileOpsVersion, starts the operation, and hands that number to transferred() before it looks at
// a pane. File names are compared in sorted order, so the checks do not depend on how a pane
// orders its rows.
QStringList nameList(const QList<FileUrl>& urls)
{
    QStringList out;
    for (const FileUrl& url : urls)
        out << url.fileName();
    out.sort();
    return out;
}

// Reads the items the pane holds at this moment, so call it after idle() or transferred(); during
// a reload the result says nothing about the folder on disk.
QStringList listed(const Pane& pane)
{
    QStringList out;
    for (const Pane::Item& item : pane.items())
        out << item.url.fileName();
    out.sort();
    return out;
}

// Holds one store and one model on it, both panes already listed when a test body starts. Tests
// that need an untouched model build their own on the same store.
class SplitViewModelTest : public StoreHarness {
protected:
    void SetUp() override
    {
        // Each file's content is its own relative path, so none is empty and the sizes differ by
        // name length: "Downloads/a.pdf" gives 15 bytes, "Documents/notes.txt" 19. Later size
        // checks rely on a missing file, which reports 0, not matching.
        for (const char* name : {"Downloads/a.pdf", "Downloads/b.zip", "Downloads/c.txt", "Documents/notes.txt"})
            home.write(QString::fromLatin1(name), QByteArray(name));
        home.makeDir(QStringLiteral("Desktop"));
        store = &makeStore();
        model = std::make_unique<SplitViewModel>();
        // The store is set before appear(), and idle() then waits for the listings, so the tests
        // start from filled panes.
        model->setStore(store);
        model->appear();
        idle();
    }

    // Runs the event loop until neither pane is loading, for at most 20 seconds. Both sides are
    // awaited because one file operation makes both list again.
    void idle()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model->left().loading() && !model->right().loading(); }, 20'000));
    }
    // Waits for the store's transfer and the panes' reloads after it.
    void transferred(qint64 fromVersion)
    {
        // The version must have been read before the operation was started. If it were read
        // afterwards, a transfer that had already finished would be counted in it and this wait
        // would run to its timeout.
        ASSERT_TRUE(QTest::qWaitFor([&] { return store->fileOpsVersion() > fromVersion; }, 20'000));
        idle();
    }
    // Gives the row index that the view model's row calls take, or -1 when the name is not listed.
    // Indexes hold only for the current listing, so look the row up again after a reload.
    int row(const Pane& pane, const QString& name) const
    {
        for (qsizetype i = 0; i < pane.items().size(); ++i)
            if (pane.items()[i].url.fileName() == name)
                return int(i);
        return -1;
    }
    // Builds the URLs from the pane's current folder without checking that the names are listed.
    // An empty list sets an empty selection, which does not make that side the source.
    void select(Pane& pane, const QStringList& rowNames)
    {
        QSet<FileUrl> urls;
        for (const QString& name : rowNames)
            urls.insert(pane.folder().appending(name));
        pane.setSelection(urls);
    }

    // A plain pointer to the store that makeStore() returned by reference; the fixture does not
    // delete it. The model is a member of this class, so on destruction it goes before the
    // StoreHarness base.
    AppStore* store = nullptr;
    std::unique_ptr<SplitViewModel> model;
};

// Pins the state before any input: the left side is the source though nothing is selected, so the
// arrow points right while Move and Copy stay off.
TEST_F(SplitViewModelTest, StartsOnDownloadsAndDocumentsWithTheLeftActive)
{
    EXPECT_EQ(model->left().folder().path(), home.path(QStringLiteral("Downloads")));
    EXPECT_EQ(model->right().folder().path(), home.path(QStringLiteral("Documents")));
    EXPECT_TRUE(model->activeLeft());
    EXPECT_TRUE(model->leftView()->active());
    EXPECT_FALSE(model->rightView()->active());
    EXPECT_EQ(model->moveSymbol(), QStringLiteral("arrow.right"));
    EXPECT_FALSE(model->canTransfer());
    EXPECT_EQ(listed(model->left()), (QStringList{"a.pdf", "b.zip", "c.txt"}));
    // The line shows the folder's parent with home written as "~", then the item count; Downloads
    // and Documents both sit directly in home. One item also reads "1 items".
    EXPECT_EQ(model->leftView()->infoLine(), QStringLiteral("~ · 3 items"));
    EXPECT_EQ(model->rightView()->infoLine(), QStringLiteral("~ · 1 items"));
    EXPECT_EQ(model->leftView()->folderName(), QStringLiteral("Downloads"));
    // Each label names the folder of the opposite pane, which is where that side's files would go.
    EXPECT_EQ(model->leftView()->moveToLabel(), QStringLiteral("Move to Documents"));
    EXPECT_EQ(model->rightView()->copyToLabel(), QStringLiteral("Copy to Downloads"));
}

// Move and Copy can be pressed exactly when the source side has a selection; the source is the
// side last clicked or last given a selection.
TEST_F(SplitViewModelTest, SourceSideAndWhenMoveAndCopyCanBePressed)
{
    struct Case {
        const char* what;
        QStringList leftSelected, rightSelected;
        // The click that follows the selections. clickLeft stands for a click on the right card
        // and then one on the left, so that the last click has a change to make.
        enum { none, clickLeft, clickRight } click;
        bool activeLeft, canTransfer;
    } cases[] = {
        {"nothing selected", {}, {}, Case::none, true, false},
        {"a left selection", {"a.pdf"}, {}, Case::none, true, true},
        {"a right selection makes the right the source", {}, {"notes.txt"}, Case::none, false, true},
        {"a click on the right card with only a left selection", {"a.pdf"}, {}, Case::clickRight, false, false},
        {"back to the left card", {"a.pdf"}, {}, Case::clickLeft, true, true},
    };
    for (const Case& c : cases) {
        // A new model for each row, since the source side and the selections would otherwise carry
        // over from the row before.
        SplitViewModel fresh;
        fresh.setStore(store);
        fresh.appear();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !fresh.left().loading() && !fresh.right().loading(); }, 20'000));
        // The left is set before the right, so a right selection is the later one and wins. With
        // {"a.pdf"} and {} the empty right set leaves the left as source; a click on the right
        // then gives activeLeft false and canTransfer false, because only the source's own
        // selection counts.
        select(fresh.left(), c.leftSelected);
        select(fresh.right(), c.rightSelected);
        if (c.click == Case::clickRight)
            fresh.rightView()->activate();
        if (c.click == Case::clickLeft) {
            fresh.rightView()->activate();
            fresh.leftView()->activate();
        }
        EXPECT_EQ(fresh.activeLeft(), c.activeLeft) << c.what;
        EXPECT_EQ(fresh.canTransfer(), c.canTransfer) << c.what;
        EXPECT_EQ(fresh.moveSymbol(), c.activeLeft ? QStringLiteral("arrow.right") : QStringLiteral("arrow.left")) << c.what;
        EXPECT_EQ(fresh.leftView()->active(), c.activeLeft) << c.what;
    }
}

// A row's menu and drag act on the whole selection when the row is in it, else on the row.
TEST_F(SplitViewModelTest, TargetsOfARow)
{
    Pane& left = model->left();
    select(left, {"a.pdf", "b.zip", "c.txt"});
    EXPECT_EQ(nameList(model->leftView()->targets(row(left, QStringLiteral("b.zip")))), (QStringList{"a.pdf", "b.zip", "c.txt"}));
    select(left, {"a.pdf", "b.zip"});
    EXPECT_EQ(nameList(model->leftView()->targets(row(left, QStringLiteral("c.txt")))), (QStringList{"c.txt"}));
    // Only three rows exist, so index 17 is out of range and yields an empty list.
    EXPECT_TRUE(model->leftView()->targets(17).isEmpty());
    // a.pdf belongs to the selection of two set above, so the text carries both files. Each URI
    // ends in its own line break, the last one too, which makes the count 2.
    const QString uris = model->leftView()->uriList(row(left, QStringLiteral("a.pdf")));
    EXPECT_EQ(uris.count(QStringLiteral("\r\n")), 2);
    EXPECT_TRUE(uris.contains(FileUrl::fromPath(home.path(QStringLiteral("Downloads/b.zip"))).toEncodedString()));
}

// Runs a move, a copy the other way and an undo in sequence; each step starts from the files the
// step before left behind.
TEST_F(SplitViewModelTest, MoveThenCopyBackFollowsBothPanes)
{
    select(model->left(), {"a.pdf", "b.zip"});
    qint64 version = store->fileOpsVersion();
    model->move();
    transferred(version);
    EXPECT_EQ(listed(model->left()), (QStringList{"c.txt"}));
    EXPECT_EQ(listed(model->right()), (QStringList{"a.pdf", "b.zip", "notes.txt"}));
    EXPECT_TRUE(model->left().selection().isEmpty()); // moved away, so no longer selected
    EXPECT_TRUE(QFile::exists(home.path(QStringLiteral("Documents/a.pdf"))));

    // The right side becomes the source by its selection; a copy stays selected.
    select(model->right(), {"notes.txt"});
    // copy() takes its files from the source side, so the test stops here if the selection did not
    // make the right side the source.
    ASSERT_FALSE(model->activeLeft());
    version = store->fileOpsVersion();
    model->copy();
    transferred(version);
    EXPECT_EQ(listed(model->left()), (QStringList{"c.txt", "notes.txt"}));
    // The selected file is still in its folder after a copy, so the reload keeps it selected,
    // unlike the moved files above.
    EXPECT_EQ(model->right().selection().size(), 1);
    EXPECT_TRUE(QFile::exists(home.path(QStringLiteral("Documents/notes.txt"))));

    // Putting the copy back is a file operation too: both sides list again.
    version = store->fileOpsVersion();
    store->undoLast();
    transferred(version);
    EXPECT_EQ(listed(model->left()), (QStringList{"c.txt"}));
}

// moveTo and copyTo act from the side whose menu was opened, whichever side is the source, and
// send the row's targets to the opposite pane's folder.
TEST_F(SplitViewModelTest, RowMenuMovesTheTargetsFromEitherSide)
{
    // The inactive right side's row menu copies into the left side's folder.
    select(model->left(), {"a.pdf"});
    model->leftView()->activate();
    qint64 version = store->fileOpsVersion();
    // Nothing is selected on the right, so the row alone is the target.
    model->rightView()->copyTo(row(model->right(), QStringLiteral("notes.txt")));
    transferred(version);
    EXPECT_TRUE(QFile::exists(home.path(QStringLiteral("Downloads/notes.txt"))));
    EXPECT_TRUE(QFile::exists(home.path(QStringLiteral("Documents/notes.txt"))));

    select(model->left(), {"a.pdf", "b.zip", "c.txt"});
    version = store->fileOpsVersion();
    // b.zip is part of the selection, so all three files move. notes.txt, copied in above and not
    // selected, is what remains.
    model->leftView()->moveTo(row(model->left(), QStringLiteral("b.zip")));
    transferred(version);
    EXPECT_EQ(listed(model->left()), (QStringList{"notes.txt"}));
}

// A drop takes local files only: any other payload is refused and nothing happens.
TEST_F(SplitViewModelTest, DropsTakeLocalFilesOnly)
{
    const QUrl file = QUrl::fromLocalFile(home.path(QStringLiteral("Documents/notes.txt")));
    struct Case {
        const char* what;
        QList<QUrl> urls;
    } refused[] = {
        {"nothing", {}},
        {"a web address", {QUrl(QStringLiteral("https://example.org/notes.txt"))}},
        {"a file among other addresses", {file, QUrl(QStringLiteral("sftp://host/x.txt"))}},
        {"text that is no URL", {QUrl(QStringLiteral("just some words"))}},
        {"a trash address", {QUrl(QStringLiteral("trash:///notes.txt"))}},
    };
    // Serves both halves of the test: the refused drops must leave it unchanged, so it is still
    // the right starting number for the accepted drop at the end.
    const qint64 version = store->fileOpsVersion();
    for (const Case& c : refused) {
        EXPECT_FALSE(PaneViewModel::accepts(c.urls)) << c.what;
        EXPECT_FALSE(model->leftView()->drop(c.urls, false)) << c.what;
        EXPECT_FALSE(store->transferring()) << c.what;
        EXPECT_FALSE(store->toast().has_value()) << c.what;
    }
    // Keeps the event loop running for a moment, so that an operation started by a refused drop
    // would have time to show in the version or on disk.
    QTest::qWait(100);
    EXPECT_EQ(store->fileOpsVersion(), version);
    EXPECT_TRUE(QFile::exists(file.toLocalFile()));
    EXPECT_FALSE(QFile::exists(home.path(QStringLiteral("Downloads/notes.txt"))));

    // A drop of a file copies it when asked to, and changes neither side nor selection.
    select(model->left(), {"a.pdf"});
    // The second argument asks for a copy, so the file must exist in both folders afterwards.
    EXPECT_TRUE(model->leftView()->drop({file}, true));
    transferred(version);
    EXPECT_TRUE(QFile::exists(home.path(QStringLiteral("Downloads/notes.txt"))));
    EXPECT_TRUE(QFile::exists(file.toLocalFile()));
    EXPECT_TRUE(model->activeLeft());
    EXPECT_EQ(model->left().selection().size(), 1);
}

// A file URL is taken only as naming a file on this machine; a drop holding one that does not
// is refused whole, the good ones with it.
TEST_F(SplitViewModelTest, DropsTakeFileUrlsOfThisMachineOnly)
{
    home.write(QStringLiteral("Documents/a b.txt"), "a b");
    const QUrl notes = QUrl::fromLocalFile(home.path(QStringLiteral("Documents/notes.txt")));
    const QString root = home.root();
    // The home path is put into URL texts as it stands. If it held characters that need
    // percent-encoding, the URLs would name other paths and the table's expectations would not
    // apply.
    ASSERT_EQ(QUrl::toPercentEncoding(root, "/"), root.toUtf8()) << "the table needs a plain home path";
    for (const OutsideFileUrl& c : outsideFileUrls) {
        const QUrl url(outsideUrlText(c, root));
        const qint64 version = store->fileOpsVersion();
        // A row without a local path must be refused. It is dropped together with a valid file,
        // which shows that one bad URL refuses the whole drop. For other rows, local is the path
        // under home that the URL must resolve to.
        if (!c.local) {
            EXPECT_FALSE(PaneViewModel::accepts({notes, url})) << c.what;
            EXPECT_FALSE(model->leftView()->drop({notes, url}, false)) << c.what;
            EXPECT_FALSE(store->transferring()) << c.what;
            continue;
        }
        EXPECT_TRUE(PaneViewModel::accepts({url})) << c.what;
        ASSERT_TRUE(model->leftView()->drop({url}, true)) << c.what;
        transferred(version);
        const QString copied = home.path(QStringLiteral("Downloads/") + QFileInfo(QString::fromUtf8(c.local)).fileName());
        // Equal sizes show that the URL led to the intended file: 3 bytes for "a b.txt", 19 for
        // "notes.txt". A copy that is missing would report 0.
        EXPECT_EQ(QFileInfo(copied).size(), QFileInfo(home.path(QString::fromUtf8(c.local))).size()) << c.what;
        // Takes the copy away again, so the next row that names the same file finds Downloads as
        // it was, and the final listing can expect only the three original files.
        ASSERT_TRUE(QFile::remove(copied)) << c.what;
    }
    QTest::qWait(100);
    EXPECT_EQ(QDir(home.path(QStringLiteral("Documents"))).entryList(QDir::Files), (QStringList{"a b.txt", "notes.txt"}));
    EXPECT_EQ(QDir(home.path(QStringLiteral("Downloads"))).entryList(QDir::Files), (QStringList{"a.pdf", "b.zip", "c.txt"}));
    EXPECT_TRUE(QDir(home.path(QStringLiteral("Documents"))).exists());
}

// Swap clears both selections and starts new listings at once, while the source stays with the
// side, not with the folder that moved.
TEST_F(SplitViewModelTest, SwapExchangesFoldersAndKeepsTheActiveSide)
{
    select(model->left(), {"a.pdf"});
    select(model->right(), {"notes.txt"});
    // The right selection just above made the right side the source; this click gives it back to
    // the left, which the last check expects to survive the swap.
    model->leftView()->activate();
    model->swap();
    EXPECT_TRUE(model->left().selection().isEmpty());
    EXPECT_TRUE(model->right().selection().isEmpty());
    EXPECT_TRUE(model->left().loading());
    idle();
    EXPECT_EQ(model->left().folder().path(), home.path(QStringLiteral("Documents")));
    EXPECT_EQ(model->right().folder().path(), home.path(QStringLiteral("Downloads")));
    EXPECT_EQ(listed(model->left()), (QStringList{"notes.txt"}));
    EXPECT_TRUE(model->activeLeft());
}

// Goes through goUp, openRow, goTo and choose in turn. The folder and the empty selection show at
// once, the items only after idle().
TEST_F(SplitViewModelTest, NavigationEmptiesTheSelectionAndLists)
{
    PaneViewModel& view = *model->leftView();
    Pane& left = model->left();
    select(left, {"a.pdf"});
    view.goUp();
    // The parent of Downloads is the temporary home itself, so the expected name is the last
    // section of its path.
    EXPECT_EQ(view.folderName(), home.root().section(QLatin1Char('/'), -1)); // at once
    EXPECT_EQ(view.infoLine(), QStringLiteral("Reading…"));
    EXPECT_TRUE(left.selection().isEmpty());
    idle();
    EXPECT_FALSE(left.canGoUp());
    view.goUp(); // nothing above home
    EXPECT_EQ(left.folder().path(), home.root());

    view.openRow(row(left, QStringLiteral("Documents")));
    EXPECT_EQ(left.folder().path(), home.path(QStringLiteral("Documents")));
    idle();
    select(left, {"notes.txt"});
    // The name is taken from home, not from the folder being shown: the pane is already in
    // Documents and stays at home's Documents instead of looking for one inside it.
    view.goTo(QStringLiteral("Documents")); // the same folder again: emptied and listed again
    EXPECT_TRUE(left.selection().isEmpty());
    EXPECT_TRUE(left.loading());
    idle();
    view.choose(QUrl()); // a cancelled chooser changes nothing
    EXPECT_EQ(left.folder().path(), home.path(QStringLiteral("Documents")));
    view.choose(QUrl::fromLocalFile(home.path(QStringLiteral("Desktop"))));
    idle();
    EXPECT_EQ(view.infoLine(), QStringLiteral("~ · 0 items"));
}

// Every file operation of the store lists both sides again, also one made elsewhere.
TEST_F(SplitViewModelTest, PanesFollowFileOperationsMadeElsewhere)
{
    // Written straight to disk, so the store does not count it. It can appear only when the left
    // pane is listed again, although the transfer below involves neither the left folder nor this
    // file.
    home.write(QStringLiteral("Downloads/new.txt"), "n");
    const qint64 version = store->fileOpsVersion();
    // With false the file is moved, not copied, which is why the right pane ends up empty.
    store->transfer({FileUrl::fromPath(home.path(QStringLiteral("Documents/notes.txt")))},
                    FileUrl::fromPath(home.path(QStringLiteral("Desktop"))), false);
    transferred(version);
    EXPECT_EQ(listed(model->left()), (QStringList{"a.pdf", "b.zip", "c.txt", "new.txt"}));
    EXPECT_TRUE(model->right().items().isEmpty());
}

} // namespace
