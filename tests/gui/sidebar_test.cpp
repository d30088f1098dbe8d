/*
 * Checks the sidebar's list model against a real store: a test changes the store's section or scan
 * state, then reads back through the model's roles which rows are lit and what text trails a
 * title. The model is built on the store, so the store is made first, and no test asks the model
 * to refresh; it has to follow the store by itself. Clicks run the other way, from a row of the
 * model to the store's section.
 */
#include "Sorvanta/App/SidebarModel.h"

#include "tests/support/StoreHarness.h"

#include <gtest/gtest.h>

using namespace Sorvanta;
using namespace Sorvanta::Testing;
using App::SidebarModel;

namespace {

// The titles of the rows lit while the store shows `section`.
QStringList litRows(const SidebarModel& model)
{
    QStringList lit;
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.index(row).data(SidebarModel::SelectedRole).toBool())
            lit << model.index(row).data(SidebarModel::TitleRole).toString();
    return lit;
}

// Appends " green" when the row's green role is set, so one string comparison covers both text and
// colour. A missing title gives "no such row", which keeps it apart from a row whose trailing text
// is empty.
QString trailing(const SidebarModel& model, const QString& title)
{
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.index(row).data(SidebarModel::TitleRole).toString() == title)
            return model.index(row).data(SidebarModel::TrailingRole).toString()
                + (model.index(row).data(SidebarModel::GreenRole).toBool() ? QStringLiteral(" green") : QString());
    return QStringLiteral("no such row");
}

class Sidebar : public StoreHarness {};

} // namespace

TEST_F(Sidebar, ExactlyOneRowIsLitPerSectionAndNoneForAnUnknownFolder)
{
    AppStore& store = makeStore();
    SidebarModel model(store);
    // One model runs through all the cases, so a row left lit by the previous section fails the
    // next one. Shelves and apps have no row of their own and light Home; the Music folder lights
    // nothing.
    const struct {
        AppSection section;
        QStringList lit;
    } cases[] = {
        {AppSection::home, {"Home"}},
        {AppSection::search, {"Ask"}},
        {AppSection::recent, {"Recent"}},
        {AppSection::screenshots, {"Screenshots"}},
        {AppSection::forShelf(ShelfKind::pictures), {"Home"}},
        {AppSection::forShelf(ShelfKind::bundles), {"Home"}},
        {AppSection::apps, {"Home"}},
        {AppSection::sweep, {"Sweep"}},
        {AppSection::duplicates, {"Duplicates"}},
        {AppSection::activity, {"Activity"}},
        {AppSection::forFolder("Desktop"), {"Desktop"}},
        {AppSection::forFolder("Documents"), {"Documents"}},
        {AppSection::forFolder("Downloads"), {"Downloads"}},
        {AppSection::forFolder("Music"), {}},
        {AppSection::split, {"Split view"}},
    };
    for (const auto& c : cases) {
        store.setSection(c.section);
        EXPECT_EQ(litRows(model), c.lit) << c.section.kind() << " " << c.section.folderName().toStdString();
    }
}

TEST_F(Sidebar, ClickingARowShowsItsSectionAndTheLitRowFollows)
{
    AppStore& store = makeStore();
    SidebarModel model(store);
    int changes = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changes; });
    // The argument is a bare row position: adding or moving rows above Downloads means changing it
    // here and in the second click below.
    model.activate(9); // Downloads
    EXPECT_EQ(store.section(), AppSection::forFolder("Downloads"));
    EXPECT_EQ(litRows(model), QStringList{"Downloads"});
    EXPECT_EQ(changes, 1);
    model.activate(9); // the same section again: the store signals nothing, nothing redraws
    EXPECT_EQ(changes, 1);
}

TEST_F(Sidebar, TrailingTextsWhileIdleScanningAndReady)
{
    AppStore& store = makeStore();
    SidebarModel model(store);
    // Nothing scanned yet: counts and sizes already, the two sizes green.
    EXPECT_EQ(trailing(model, "Recent"), "0");
    EXPECT_EQ(trailing(model, "Screenshots"), "0");
    EXPECT_EQ(trailing(model, "Sweep"), "Zero KB green");
    EXPECT_EQ(trailing(model, "Duplicates"), "Zero KB green");
    EXPECT_EQ(trailing(model, "Ask"), "Ctrl+F");
    EXPECT_EQ(trailing(model, "Split view"), "Ctrl+\\");
    EXPECT_EQ(trailing(model, "Home"), "");
    EXPECT_EQ(trailing(model, "Activity"), "");

    // A scan held until the test lets it finish.
    ScanResult result = catalogue({file("Desktop/Screenshot 2026-06-14 at 10.00.00.png", 2'000, 1),
                                   file("Documents/film.mov", 3'000'000'000, 400)});
    // The film is the second file of the catalogue and the only one in a pile, so Sweep must later
    // show 3'000'000'000 bytes as "3 GB", in decimal units.
    result.piles[PileKind::large] = {SweepItem{result.files[1], "Over 1 GB", false}};
    // Shared with the runner, which captures it by value, so the gate lives as long as the runner
    // does.
    auto gate = std::make_shared<Gate>();
    store.setScanRunner([gate, result](const FileUrl&, const auto&, const CancelToken&) {
        gate->wait();
        return result;
    });
    store.scan(false);
    ASSERT_EQ(store.phase(), AppStore::scanning);
    for (const char* row : {"Recent", "Screenshots", "Sweep", "Duplicates"})
        EXPECT_EQ(trailing(model, row), "…") << row;

    // The runner returns its result only once the gate is open, so waiting for the ready phase has
    // to come after this.
    gate->open();
    waitForPhase(store, AppStore::ready);
    settle(store);
    EXPECT_EQ(trailing(model, "Recent"), "1");
    EXPECT_EQ(trailing(model, "Screenshots"), "1");
    EXPECT_EQ(trailing(model, "Sweep"), "3 GB green");
    EXPECT_EQ(trailing(model, "Duplicates"), "Zero KB green");
}
