// The folder page over real folders in a temporary home: what a listing holds, which folder a
// name stands for, and that the page ends up showing the folder it shows now, whatever order the
// listings finish in.
#include "Sorvanta/Features/Library/FolderViewModel.h"
#include "Sorvanta/Platform/FolderListing.h"

#include "tests/support/StoreHarness.h"
#include "tests/support/OpenRecorder.h"
#include "tests/support/TempHome.h"

#include <gmock/gmock.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>

#include <sys/stat.h>

using namespace Sorvanta;
using namespace Sorvanta::Library;
using Sorvanta::Testing::Gate;
using Sorvanta::Testing::OpenRecorder;
using Sorvanta::Testing::TempHome;
using ::testing::UnorderedElementsAre;

namespace {

// Runs Platform::listFolder and FolderViewModel against real files in a temporary home. A page is
// given a folder name, resolves it to a path, lists that path on a worker thread and emits listed
// once the rows are in its model. The tests therefore connect to listed first, then call setName,
// then pump events until the signal has come. Two tests pass the page a lister of their own that
// waits on a Gate, which fixes the order in which listings finish.
QStringList names(const QList<FileItem>& files)
{
    QStringList out;
    for (const FileItem& file : files)
        out << file.url().fileName();
    return out;
}

// Names come out in row order, so comparing with a QStringList checks the sorting as well as the
// content.
QStringList rowNames(const QAbstractItemModel& model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.index(row, 0).data(FileRoles::name).toString();
    return out;
}

// Results reach the page through the event loop, so a plain sleep would never let them in. 2000
// rounds of at least 2 ms each give a condition 4 seconds or more before it fails. ASSERT_TRUE
// returns from this helper alone; the calling test carries on after a timeout.
void waitFor(const std::function<bool()>& condition)
{
    for (int i = 0; i < 2000 && !condition(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    ASSERT_TRUE(condition());
}

TEST(FolderListing, ListsOneLevelSkippingHiddenEntriesWithTheirSizesAndDates)
{
    TempHome home;
    home.write("Downloads/a.pdf", QByteArray(10'000, 'x'));
    home.write("Downloads/b.txt", "hello");
    home.write("Downloads/.hidden", "secret");
    // Writing the nested file also creates Sub, which must be listed as an entry while deep.txt
    // must not.
    home.write("Downloads/Sub/deep.txt", QByteArray(50'000, 'y'));
    home.write("Downloads/c.zip", "");

    const QList<FileItem> files = Platform::listFolder(home.path("Downloads"));
    ASSERT_THAT(names(files), UnorderedElementsAre("a.pdf", "b.txt", "Sub", "c.zip"));
    for (const FileItem& file : files) {
        struct stat st {};
        // The expected values come straight from the file system. Sizes are allocated space,
        // st_blocks in units of 512 bytes, and not the length: with 4096-byte blocks the 5 bytes
        // of b.txt take 8 units, 4096 bytes. lstat describes a link itself and does not follow it.
        ASSERT_EQ(::lstat(QFile::encodeName(file.url().path()).constData(), &st), 0);
        if (file.url().fileName() == "Sub")
            EXPECT_EQ(file.size(), 0) << "a folder counts no bytes of its own";
        else
            EXPECT_EQ(file.size(), qint64(st.st_blocks) * 512) << file.url().fileName().toStdString();
        // Must stop the test when there is no date, because the next line dereferences the
        // optional.
        ASSERT_TRUE(file.modified().has_value());
        EXPECT_EQ(file.modified()->toSecsSinceEpoch(), st.st_mtime);
        EXPECT_FALSE(file.lastUsed().has_value());
    }
    // A folder that cannot be listed gives an empty list, so callers cannot tell it from an empty
    // folder by the result.
    EXPECT_TRUE(Platform::listFolder(home.path("Nowhere")).isEmpty());
    EXPECT_TRUE(Platform::listFolder(home.path("Downloads/b.txt")).isEmpty()) << "a file is no folder";
}

TEST(FolderPage, SortsTheListingAndCountsItsItemsAndBytes)
{
    TempHome home;
    home.write("Documents/small.txt", "s");
    home.write("Documents/large.bin", QByteArray(200'000, 'l'));
    // Were the hidden file counted, the subtitle would begin with 3 items.
    home.write("Documents/.dotfile", QByteArray(900'000, 'h'));
    FolderViewModel page;
    bool listed = false;
    QObject::connect(&page, &FolderViewModel::listed, [&] { listed = true; });
    EXPECT_EQ(page.subtitle(), "0 items · Zero KB") << "before the first listing";
    page.setName("Documents");
    waitFor([&] { return listed; });
    // No sort has been chosen yet and the two files are written moments apart, so their order is
    // left open here.
    EXPECT_THAT(rowNames(*page.files()), UnorderedElementsAre("small.txt", "large.bin"));
    EXPECT_TRUE(page.subtitle().startsWith("2 items · ")) << page.subtitle().toStdString();
    page.setSort("Size");
    // Rows are in the new order as soon as setSort returns, with no new listing to wait for. The
    // 200'000 bytes put large.bin first by size, and "l" before "s" puts it first by name too.
    EXPECT_EQ(rowNames(*page.files()), (QStringList{"large.bin", "small.txt"}));
    page.setSort("Name");
    EXPECT_EQ(rowNames(*page.files()), (QStringList{"large.bin", "small.txt"}));
    EXPECT_EQ(page.folderPath(), home.path("Documents"));
}

TEST(FolderPage, ListsAndOpensTheUsersFolderUnderItsOwnName)
{
    TempHome home;
    // "Documents" is a key here, not a directory name: the page looks up XDG_DOCUMENTS_DIR, puts
    // the temporary home in place of $HOME and lists Dokumente.
    home.write(".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    home.write("Dokumente/Brief.pdf", "b");
    home.write("Documents/stray.txt", "s"); // an English-named folder beside it is not the one
    FolderViewModel page;
    bool listed = false;
    QObject::connect(&page, &FolderViewModel::listed, [&] { listed = true; });
    page.setName("Documents");
    waitFor([&] { return listed; });
    EXPECT_EQ(rowNames(*page.files()), QStringList{"Brief.pdf"});
    EXPECT_TRUE(page.subtitle().startsWith("1 items · ")) << page.subtitle().toStdString();

    OpenRecorder recorder;
    // Sends file URLs to the recorder's open slot, so no file manager starts. The handler is
    // registered for the whole application and has to be removed again before the recorder goes
    // out of scope.
    QDesktopServices::setUrlHandler("file", &recorder, "open");
    page.openFolder();
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened[0].toLocalFile(), home.path("Dokumente"));
}

TEST(FolderPage, ALateListingForAFolderNoLongerShownIsDropped)
{
    TempHome home;
    home.write("Desktop/on-desktop.txt", "d");
    home.write("Documents/in-documents.txt", "d");
    // The Desktop listing is held back until the Documents one has been shown.
    auto gate = std::make_shared<Gate>();
    const QString desktop = home.path("Desktop");
    // The lister runs on a worker thread, so waiting there holds up one listing and leaves the
    // page responsive. The lambda owns a share of the gate, which keeps it alive for as long as a
    // worker may still use it.
    FolderViewModel page([gate, desktop](const QString& folder) {
        if (folder == desktop)
            gate->wait();
        return Platform::listFolder(folder);
    });
    int listings = 0;
    QObject::connect(&page, &FolderViewModel::listed, [&] { ++listings; });
    page.setName("Desktop");
    // Desktop is still being listed at this point, so two listings are under way and the later
    // request is the one that counts.
    page.setName("Documents");
    EXPECT_EQ(page.name(), "Documents") << "the title changes at once";
    waitFor([&] { return listings == 1; });
    EXPECT_EQ(rowNames(*page.files()), QStringList{"in-documents.txt"});

    gate->open();
    // The Desktop listing finishes now; give its result every chance to arrive.
    QThreadPool::globalInstance()->waitForDone();
    // waitForDone ends the worker, but its result still has to travel through the event queue;
    // without these rounds the checks below would pass before the late result was even looked at.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    // A dropped listing does not emit listed either, so the count stays at 1.
    EXPECT_EQ(listings, 1);
    EXPECT_EQ(rowNames(*page.files()), QStringList{"in-documents.txt"});
}

TEST(FolderPage, KeepsThePreviousRowsUntilTheNewListingArrives)
{
    TempHome home;
    home.write("Desktop/on-desktop.txt", "d");
    home.write("Downloads/x.dmg", "d");
    auto gate = std::make_shared<Gate>();
    const QString downloads = home.path("Downloads");
    FolderViewModel page([gate, downloads](const QString& folder) {
        if (folder == downloads)
            gate->wait();
        return Platform::listFolder(folder);
    });
    int listings = 0;
    QObject::connect(&page, &FolderViewModel::listed, [&] { ++listings; });
    page.setName("Desktop");
    waitFor([&] { return listings == 1; });
    page.setName("Downloads");
    // Handles what setName has queued while the gate is still shut; the old rows must survive
    // this, so the page does not go blank between two folders.
    QCoreApplication::processEvents();
    EXPECT_EQ(rowNames(*page.files()), QStringList{"on-desktop.txt"});
    gate->open();
    waitFor([&] { return listings == 2; });
    EXPECT_EQ(rowNames(*page.files()), QStringList{"x.dmg"});
}

} // namespace
