// The sweep screen itself, loaded from its QML module into an offscreen window over a store
// with known piles: what it shows in each state, and what clicks on it do to the store.
#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Core/Settings.h"
#include "Sorvanta/Core/StoreModels.h"
#include "Sorvanta/Design/Fmt.h"
#include "Sorvanta/Design/StoreRegistration.h"

#include "tests/support/StoreHarness.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>
#include <memory>

using namespace Sorvanta;
using namespace Sorvanta::Testing;

namespace {

// Loads SweepView.qml into a window and checks it from both ends: scan results put into the store
// must appear as item properties, and mouse clicks on items must change the store. A test fills
// the store, calls show() once, lets a frame pass, then finds items by object name with find() and
// text(). The store is the shared state, while the models, engine, window and root item belong to
// the fixture. They depend on each other and on the store, so TearDown releases them from the root
// item down to the models.
class SweepViewTest : public StoreHarness {
protected:
    void SetUp() override
    {
        // Reset before and after each test, so that a stored choice to skip confirmations neither
        // reaches this test nor stays behind for the next. The trash tests need the request to
        // stop at pendingTrash.
        Settings::resetSkipConfirmations();
        // The static initialiser runs once per process. Qt needs the graphics API chosen before
        // the first window sets up its scene graph, so this cannot wait until show().
        static const bool software = [] {
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
            return true;
        }();
        Q_UNUSED(software)
    }

    void TearDown() override
    {
        Settings::resetSkipConfirmations();
        // The order matters: the root item sits in the window and was created by the engine, and
        // its bindings read the models. Each is released before the thing it uses.
        m_root.reset();
        m_window.reset();
        m_engine.reset();
        m_models.reset();
    }

    // Writes a file of the given size to the temporary home and returns an item describing it, so
    // the store can act on something that exists. The path's hash seeds the content.
    FileItem real(const QString& relative, qint64 size, int daysOld = 100)
    {
        home.write(relative, patternBytes(size, quint32(qHash(relative))));
        return file(relative, size, daysOld);
    }

    // The screen over `store`, in a window of the main window's content size.
    QQuickItem& show(AppStore& store, QSize size = {1000, 700})
    {
        m_models = std::make_unique<StoreModels>(store);
        m_engine = std::make_unique<QQmlEngine>();
        // The store and models must be exposed before create(), because bindings are evaluated
        // while the component is being created.
        exposeStore(*m_engine, store, *m_models);
        QQmlComponent component(m_engine.get(), QUrl("qrc:/Sorvanta/Features/Sweep/SweepView.qml"));
        m_root.reset(qobject_cast<QQuickItem*>(component.create()));
        // EXPECT rather than ASSERT, since the fatal form can only be used in functions that
        // return void. The error string tells which QML error stopped the load.
        EXPECT_TRUE(m_root) << component.errorString().toStdString();
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(size);
        // This sets only the visual parent. Ownership stays with m_root, and a plain window does
        // not resize its children, hence the explicit size on the next line.
        m_root->setParentItem(m_window->contentItem());
        m_root->setSize(size);
        m_window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        return *m_root;
    }

    // The first visible item of that object name, searched through the visual tree (list
    // delegates have no QObject parent in it).
    QQuickItem* find(const QString& name, QQuickItem* from = nullptr) const
    {
        QQuickItem* start = from ? from : m_root.get();
        // Searches depth first, testing an item before its children, so among equal names the
        // first in child order wins. isVisible() also takes hidden ancestors into account, so an
        // item in a hidden panel is not found. Passing `from` limits the search to one row or
        // chip, where names such as "tick" repeat.
        const std::function<QQuickItem*(QQuickItem*)> walk = [&](QQuickItem* item) -> QQuickItem* {
            if (item->objectName() == name && item->isVisible())
                return item;
            for (QQuickItem* child : item->childItems())
                if (QQuickItem* found = walk(child))
                    return found;
            return nullptr;
        };
        return start ? walk(start) : nullptr;
    }

    // A missing item yields a text such as "<rowName not shown>", so a failed comparison says what
    // was absent. For names repeated in each row it reads the first visible one.
    QString text(const QString& name) const
    {
        QQuickItem* item = find(name);
        return item ? item->property("text").toString() : QStringLiteral("<%1 not shown>").arg(name);
    }

    // Clicks the item's centre unless a point in its own coordinates is given; a negative x stands
    // for the centre. A null item fails the test and returns before it is used.
    void click(QQuickItem* item, Qt::MouseButton button = Qt::LeftButton, QPointF at = {-1, -1})
    {
        ASSERT_TRUE(item);
        const QPointF local = at.x() < 0 ? QPointF(item->width() / 2, item->height() / 2) : at;
        QTest::mouseClick(m_window.get(), button, {}, item->mapToScene(local).toPoint());
        QCoreApplication::processEvents();
    }

    // Lets the window lay out and draw.
    void frame() { QTest::qWait(30); }

    // Saves what the window shows when SORVANTA_SHOTS names a folder: for looking, not checking.
    void shot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("SORVANTA_SHOTS");
        if (dir.isEmpty())
            return;
        // Lets pending changes be drawn first, so the picture shows the state the test has just
        // checked.
        frame();
        QDir().mkpath(dir);
        m_window->grabWindow().save(dir + "/" + name + ".png");
    }

    // Gives access to items outside the root, such as menus in the overlay. Valid only after
    // show().
    QQuickWindow& window() { return *m_window; }

    static ScanResult installersAndDownloads(const QList<FileItem>& installers, const QList<FileItem>& downloads)
    {
        QList<FileItem> all = installers + downloads;
        ScanResult result = catalogue(all);
        // Only the first installer is preselected, so with installers a and b the screen starts
        // with a ticked and b not. Downloads are not preselected.
        for (qsizetype i = 0; i < installers.size(); ++i)
            result.piles[PileKind::installers] << SweepItem{installers[i], "Untouched for 60 days", i == 0};
        for (const FileItem& f : downloads)
            result.piles[PileKind::forgotten] << SweepItem{f, "Not opened in 120 days", false};
        return result;
    }


private:
    // Declared so that destruction in reverse order matches TearDown: root, window, engine,
    // models.
    std::unique_ptr<StoreModels> m_models;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_root;
};

} // namespace

// Checks the totals against known sizes: the header counts each pile, the title and buttons only
// the selected one.
TEST_F(SweepViewTest, HeaderChipsAndListShowTheStore)
{
    const FileItem a = real("Downloads/Editor-4.2.dmg", 3'000'000), b = real("Downloads/Tools.pkg", 1'000'000);
    const FileItem zip = real("Downloads/photos.zip", 500'000);
    AppStore& store = makeStore();
    applyScan(store, installersAndDownloads({a, b}, {zip}));
    store.setSection(AppSection::sweep);
    show(store);
    frame();

    // 3,000,000 + 1,000,000 + 500,000 over both piles; the detail line below leaves out the zip
    // and arrives at 4,000,000 for two files.
    EXPECT_EQ(text("sweepTotal"), Fmt::bytes(4'500'000));
    EXPECT_EQ(text("pileTitle"), "Old installers");
    EXPECT_EQ(text("pileDetail"), Piles::explanation(PileKind::installers) + " · 2 files · " + Fmt::bytes(4'000'000));
    EXPECT_EQ(text("trashSelected"), "Trash selected (1)");
    EXPECT_EQ(text("trashAll"), "Trash all 2");
    EXPECT_EQ(text("rowName"), "Editor-4.2.dmg");
    EXPECT_EQ(text("rowReason"), " — Untouched for 60 days");
    // Each chip has its own valueText, so the search starts at the chip. The pile of forgotten
    // downloads shows its size though it is not selected, and a pile without items reads "All
    // clear".
    EXPECT_EQ(find("valueText", find("pileChip_forgotten"))->property("text").toString(), Fmt::bytes(500'000));
    EXPECT_EQ(find("valueText", find("pileChip_screenshots"))->property("text").toString(), "All clear");
    EXPECT_EQ(find("progressLine"), nullptr) << "no scan runs";
    EXPECT_EQ(text("sweepSubtitle"), "Everything goes to the Trash first.");
    EXPECT_EQ(find("scanAgain")->property("text").toString(), "Scan again");
    shot("sweep-list");
}

// The tick lives in the store and the box only mirrors it, so each step compares both after a
// click or a direct change.
TEST_F(SweepViewTest, ARowClickOrItsTickBoxFlipsTheStoresTickOnce)
{
    const FileItem a = real("Downloads/a.dmg", 3000), b = real("Downloads/b.dmg", 1000);
    AppStore& store = makeStore();
    applyScan(store, installersAndDownloads({a, b}, {}));
    store.setSection(AppSection::sweep);
    show(store);
    frame();

    QQuickItem* second = find("sweepRow_1");
    ASSERT_TRUE(second);
    QQuickItem* box = find("tick", second);
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->property("checked").toBool());

    click(second); // on the row, away from the box
    EXPECT_TRUE(store.checked().contains(b.url()));
    EXPECT_TRUE(box->property("checked").toBool());
    EXPECT_EQ(text("trashSelected"), "Trash selected (2)");

    // The box lies inside a row that reacts to clicks as well. If both handled this one, the tick
    // would flip twice and b would still be in checked().
    click(box); // on the box itself: one flip, not two
    EXPECT_FALSE(store.checked().contains(b.url()));
    EXPECT_FALSE(box->property("checked").toBool());

    // The store changes the tick by itself: the box follows.
    store.toggle(b.url());
    EXPECT_TRUE(box->property("checked").toBool());
    // Selecting the pile already shown also resets its ticks: b was ticked by the toggle above and
    // is cleared, while the preselected a is ticked.
    store.select(PileKind::installers); // back to the preselected items only
    EXPECT_FALSE(box->property("checked").toBool());
    EXPECT_TRUE(find("tick", find("sweepRow_0"))->property("checked").toBool());
}

// The menu acts on the row under the pointer and ignores ticks: a is ticked throughout, yet only b
// ends up in the request.
TEST_F(SweepViewTest, TheRowMenuRevealsOpensOrTrashesThatOneFile)
{
    const FileItem a = real("Downloads/a.dmg", 3000), b = real("Downloads/b.dmg", 1000);
    AppStore& store = makeStore();
    applyScan(store, installersAndDownloads({a, b}, {}));
    store.setSection(AppSection::sweep);
    show(store);
    frame();

    click(find("sweepRow_1"), Qt::RightButton);
    frame();
    // The menu lives in the window's overlay, not under the row.
    QQuickItem* trash = find("rowMenuTrash", window().contentItem());
    ASSERT_TRUE(trash) << "the menu did not open";
    QStringList titles;
    for (const char* name : {"rowMenuReveal", "rowMenuOpen", "rowMenuTrash"})
        titles << find(name, window().contentItem())->property("text").toString();
    EXPECT_EQ(titles, (QStringList{"Show in Folder", "Open", "Move to Trash"}));
    EXPECT_EQ(store.checked(), QSet<FileUrl>{a.url()}) << "a right click ticks nothing";

    click(trash);
    // The menu entry only files a request. Nothing is trashed until it is confirmed, and
    // cancelTrash() at the end withdraws it.
    ASSERT_TRUE(store.pendingTrash().has_value());
    EXPECT_EQ(names(store.pendingTrash()->files), QStringList{"b.dmg"});
    EXPECT_EQ(store.pendingTrash()->source, "Old installers");
    EXPECT_EQ(store.checked(), QSet<FileUrl>{a.url()});
    store.cancelTrash();
}

// Follows one pile from ticking to its cleared panel, then on to the next pile that has something
// in it.
TEST_F(SweepViewTest, TrashSelectedGoesThroughTheConfirmationThenTheClearedPanelShows)
{
    const FileItem a = real("Downloads/a.dmg", 3000), b = real("Downloads/b.dmg", 1000);
    const FileItem zip = real("Downloads/photos.zip", 500);
    AppStore& store = makeStore();
    applyScan(store, installersAndDownloads({a, b}, {zip}));
    store.setSection(AppSection::sweep);
    show(store);
    frame();

    // Adds b to the preselected a, so the request covers the whole pile and confirming it leaves
    // the pile empty, which the cleared panel needs.
    click(find("sweepRow_1"));
    click(find("trashSelected"));
    ASSERT_TRUE(store.pendingTrash().has_value());
    EXPECT_EQ(names(store.pendingTrash()->files), (QStringList{"a.dmg", "b.dmg"}));
    EXPECT_EQ(store.pendingTrash()->source, "Old installers");
    // Confirms on the store directly with the pending request, in place of a click in a dialog.
    store.confirm(*store.pendingTrash(), false);
    frame();

    EXPECT_EQ(text("clearedTitle"), "Old installers are cleared");
    // 3000 + 1000 bytes were freed. The message then offers the other filled pile, which holds the
    // 500 bytes of photos.zip.
    EXPECT_EQ(text("clearedBytes"), Fmt::bytes(4000));
    EXPECT_EQ(text("clearedMessage"), " is back. Next up: Forgotten downloads, " + Fmt::bytes(500) + ".");
    EXPECT_EQ(text("reviewNext"), "Review Forgotten downloads");
    EXPECT_EQ(find("pileRows"), nullptr);
    shot("sweep-cleared");

    click(find("reviewNext"));
    frame();
    EXPECT_EQ(store.selectedPile(), PileKind::forgotten);
    EXPECT_EQ(text("pileTitle"), "Forgotten downloads");
    EXPECT_EQ(text("rowName"), "photos.zip");
    settle(store);
}

// Holds a scan halfway to look at the screen while it runs, then lets it finish with no files to
// see the empty state.
TEST_F(SweepViewTest, ScanningShowsTheCardPlaceholdersAndSkeletonRows)
{
    AppStore& store = makeStore();
    store.setSection(AppSection::sweep);
    // The runner captures the shared pointer by value, so the gate lives as long as either side
    // needs it. It waits at the gate while the test goes on checking, so the scan has to run on
    // another thread than this one.
    auto gate = std::make_shared<Gate>();
    store.setScanRunner([gate](const FileUrl&, const auto& progress, const CancelToken&) {
        progress(ScanProgress{"Downloads", 1234, 0.5, "Reading Downloads"});
        gate->wait();
        return catalogue({});
    });
    show(store);
    store.scan(false);
    // Progress arrives after scan() has returned, so the screen is checked only once the reported
    // count has reached the store.
    waitUntil([&] { return store.progress().filesSeen == 1234; });
    frame();

    EXPECT_EQ(text("progressLine"), "Reading Downloads · 1,234 files");
    EXPECT_EQ(text("progressPercent"), "50%");
    EXPECT_EQ(text("sweepTotal"), "…");
    EXPECT_FALSE(find("scanAgain")->isEnabled());
    ASSERT_TRUE(find("valuePlaceholder", find("pileChip_large")));
    EXPECT_EQ(find("valuePlaceholder", find("pileChip_large"))->width(), 56);
    QList<qreal> widths;
    for (int i = 0; i < 6; ++i)
        widths << find("skeletonName", find(QString("skeletonRow_%1").arg(i)))->width();
    // Bars of uneven length, each 37 wider than the one before from 180 up to 328, then back to
    // 205. The values fit 180 + (37 · i mod 160): for i = 5, 185 mod 160 is 25.
    EXPECT_EQ(widths, (QList<qreal>{180, 217, 254, 291, 328, 205}));
    shot("sweep-scanning");

    // Opened only after the checks on the running scan, since from here on the scan can end and
    // take the progress line away.
    gate->open();
    waitForPhase(store, AppStore::ready);
    settle(store);
    frame();
    EXPECT_EQ(find("progressLine"), nullptr);
    EXPECT_EQ(text("emptyText"), "No installers to clean right now. We’ll check again next time you open Sorvanta.");
    EXPECT_TRUE(find("scanAgain")->isEnabled());
    shot("sweep-empty");
}

// The list reports its full count but creates items only around the visible part, which keeps a
// pile of 20,000 usable.
TEST_F(SweepViewTest, ALongPileBuildsOnlyTheRowsInView)
{
    QList<FileItem> files;
    for (int i = 0; i < 20'000; ++i)
        files << file(QString("Desktop/installer-%1.dmg").arg(i), 1000 + i, 100);
    ScanResult result = catalogue(files);
    for (const FileItem& f : files)
        result.piles[PileKind::installers] << SweepItem{f, "Untouched for 60 days", false};
    AppStore& store = makeStore();
    applyScan(store, result);
    store.setSection(AppSection::sweep);
    show(store);
    frame();

    QQuickItem* rows = find("pileRows");
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->property("count").toInt(), 20'000);
    int built = 0;
    // A list view keeps its delegates as children of contentItem. Only names starting with
    // "sweepRow_" are counted, each adding 1, so other children do not distort the number.
    for (QQuickItem* child : qvariant_cast<QQuickItem*>(rows->property("contentItem"))->childItems())
        built += child->objectName().startsWith("sweepRow_");
    // The lower bound shows that rows were built at all; without it an empty list would pass the
    // upper one.
    EXPECT_GT(built, 5);
    EXPECT_LT(built, 60) << "rows are built for the view, not for the pile";
    EXPECT_EQ(text("trashAll"), "Trash all 20000");
}

// Covers the elided line as the real row lays it out, name and reason being two text items side by
// side.
TEST_F(SweepViewTest, ALongNameAndReasonShareOneLineShortenedInTheMiddle)
{
    const FileItem f = real("Downloads/A-very-long-installer-name-that-goes-on-and-on-version-12.3.4-universal.dmg", 10);
    ScanResult result = catalogue({f});
    result.piles[PileKind::installers] = {{f, "Untouched for 60 days, and the app it installs is already on this computer", false}};
    AppStore& store = makeStore();
    applyScan(store, result);
    store.setSection(AppSection::sweep);
    // Narrower than the default 1000, so that name and reason together cannot fit and the middle
    // must give way.
    show(store, {760, 600});
    frame();

    QQuickItem* name = find("rowName");
    QQuickItem* reason = find("rowReason");
    ASSERT_TRUE(name && reason);
    // Joined, the two texts form the line as shown. The ellipsis may fall in either part, so the
    // start and end are checked on the whole.
    const QString shown = name->property("text").toString() + reason->property("text").toString();
    EXPECT_TRUE(shown.contains("…")) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith("A-very-long")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("computer")) << shown.toStdString();
    EXPECT_EQ(name->y(), reason->y()) << "one line";
    // The room for the line is the width of the item two levels above the name. The half pixel
    // below allows for fractional text widths.
    const qreal lineRoom = name->parentItem()->parentItem()->width();
    EXPECT_LE(name->width() + reason->width(), lineRoom + 0.5);
    shot("sweep-long-row");
}
