// The rules behind the shared components: sections by name, pill colours and opacities, where the folder's cards
// go, the version text, and what the toast and the trash confirmation show and do, the last two
// over a real store in a temporary home and its real Trash.
#include "Sorvanta/Core/Settings.h"
#include "Sorvanta/Design/AppSections.h"
#include "Sorvanta/Design/ConfirmTrashViewModel.h"
#include "Sorvanta/Design/FrostedFolderLayout.h"
#include "Sorvanta/Design/Palette.h"
#include "Sorvanta/Design/PillButtonStyle.h"
#include "Sorvanta/Design/ToastViewModel.h"
#include "Sorvanta/Design/Updater.h"

#include "tests/support/StoreHarness.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFileInfo>

using namespace Sorvanta;
using namespace Sorvanta::Testing;

namespace {

// The table pairs each kind name with its fill and label colour, and the list check ahead of the
// loop ties the table to the style's own list.
TEST(PillButtonStyle, ColoursByKind)
{
    const struct {
        const char* kind;
        QColor fill;
        QColor label;
    } rows[] = {
        {"soft", SV::soft(), SV::ink()},          {"card", SV::card(), SV::ink()},
        {"dark", SV::ink(), Qt::white},           {"accent", SV::accent(), Qt::white},
        {"danger", SV::red(), Qt::white},         {"green", SV::greenButton(), Qt::white},
    };
    // The whole list is compared, order included, so a kind added to the style without being added
    // here stops the test before the loop.
    ASSERT_EQ(PillButtonStyle::kinds(), (QStringList{"soft", "card", "dark", "accent", "danger", "green"}));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(PillButtonStyle::fill(QString::fromLatin1(row.kind)), row.fill);
        EXPECT_EQ(PillButtonStyle::labelColor(QString::fromLatin1(row.kind)), row.label);
    }
    // An unknown name falls back to the soft fill instead of giving an invalid colour.
    EXPECT_EQ(PillButtonStyle::fill(QStringLiteral("purple")), SV::soft());
}

// The first argument is pressed, the second enabled. Being disabled replaces the pressed value
// rather than multiplying with it: the last case gives 0.4, not 0.75 × 0.4 = 0.3.
TEST(PillButtonStyle, PressedAndDisabledOpacity)
{
    EXPECT_DOUBLE_EQ(PillButtonStyle::opacity(false, true), 1.0);
    EXPECT_DOUBLE_EQ(PillButtonStyle::opacity(true, true), 0.75);
    EXPECT_DOUBLE_EQ(PillButtonStyle::opacity(false, false), 0.4);
    EXPECT_DOUBLE_EQ(PillButtonStyle::opacity(true, false), 0.4); // a disabled pill is never pressed
}

TEST(FrostedFolderLayout, OnlyTheFirstThreeCardsEachInItsPlace)
{
    const QList<QColor> five{Qt::red, Qt::green, Qt::blue, Qt::black, Qt::yellow};
    const auto cards = FrostedFolderLayout::cardsFor(five);
    // This has to be an ASSERT: the loop below indexes three cards, and a shorter list would be
    // read past its end.
    ASSERT_EQ(cards.size(), 3);
    const struct {
        QColor color;
        qreal x, y, rotation;
    } expected[] = {{Qt::red, 18, 8, -9}, {Qt::green, 44, 2, -2}, {Qt::blue, 70, 6, 7}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cards[i].color, expected[i].color);
        EXPECT_EQ(cards[i].x, expected[i].x);
        EXPECT_EQ(cards[i].y, expected[i].y);
        EXPECT_EQ(cards[i].rotation, expected[i].rotation);
    }
    // A lone card keeps the first of the three places, x 18 and turned by -9; it is not centred
    // for being alone.
    const auto one = FrostedFolderLayout::cardsFor({Qt::cyan});
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].x, 18);
    EXPECT_EQ(one[0].rotation, -9);
    EXPECT_TRUE(FrostedFolderLayout::cardsFor({}).isEmpty());
    // QML hands colours over as texts.
    EXPECT_EQ(FrostedFolderLayout::cards({QStringLiteral("#ff0000"), QStringLiteral("#00ff00")}).size(), 2);
}

TEST(FrostedFolderLayout, DimmedColoursAreGreyAndKeepTheirOpacity)
{
    const QColor accent = SV::accent();
    EXPECT_EQ(FrostedFolderLayout::tone(accent, false), accent);
    const QColor grey = FrostedFolderLayout::tone(accent, true);
    EXPECT_EQ(grey.red(), grey.green());
    EXPECT_EQ(grey.green(), grey.blue());
    // The grey is the weighted sum of the three channels as stored, with no conversion to linear
    // light first. The tolerance of 0.004 is just over one step of an 8-bit channel (1/255 is
    // about 0.0039), so rounding passes and a plain average of the channels would not for a
    // strongly coloured accent.
    EXPECT_NEAR(grey.redF(), 0.2126 * accent.redF() + 0.7152 * accent.greenF() + 0.0722 * accent.blueF(), 0.004);
    EXPECT_NEAR(FrostedFolderLayout::tone(QColor(255, 255, 255, 115), true).alphaF(), 115 / 255.0, 0.004);
    // The three weights add up to 1, so white must come out as exactly white. The right side is
    // wrapped in QColor to compare two colours, not a colour and an enum value.
    EXPECT_EQ(FrostedFolderLayout::tone(Qt::white, true), QColor(Qt::white));
}

TEST(Updater, VersionTextAndNoController)
{
    // The two macros are joined to the text between them at compile time, so both must be defined
    // as string literals in the build.
    EXPECT_EQ(Updater::versionText(), QStringLiteral(SORVANTA_VERSION " (" SORVANTA_BUILD_NUMBER ")"));
    // Each missing part is replaced by a question mark on its own; a known version still shows
    // beside an unknown build.
    EXPECT_EQ(Updater::versionText(QStringLiteral("2.3"), std::nullopt), "2.3 (?)");
    EXPECT_EQ(Updater::versionText(std::nullopt, std::nullopt), "? (?)");
    // The shared updater lives for the whole process, so this holds only while no earlier test in
    // the same run has given it a controller.
    EXPECT_EQ(Updater::shared().controller(), nullptr);
    EXPECT_FALSE(Updater::shared().hasController());
    Updater::shared().checkForUpdates(); // nothing to ask, nothing happens
}

class Components : public StoreHarness {
protected:
    // Puts real bytes on the disk and returns a record with the same path and size, so that a
    // trash request has something to move. The content is seeded from the path, which makes files
    // at different paths differ even when their sizes match.
    FileItem real(const QString& relative, int bytes = 2000)
    {
        home.write(relative, patternBytes(bytes, quint32(qHash(relative))));
        return file(relative, bytes, 100);
    }
    bool exists(const QString& relative) const { return QFileInfo::exists(home.path(relative)); }
    // Names come back sorted, without hidden files or folders. A Trash folder that does not exist
    // yet also gives an empty list, so an empty result means nothing was trashed in either case.
    QStringList trashed() const
    {
        return QDir(home.path(".local/share/Trash/files")).entryList(QDir::NoDotAndDotDot | QDir::Files);
    }
    // Only the id and the kind are filled in, as the label depends on nothing else. The fresh id
    // lets each entry be found on its own in the log.
    static ActivityEntry entry(std::optional<ActivityEntry::Kind> kind)
    {
        ActivityEntry e;
        e.id = QUuid::createUuid();
        e.kind = kind;
        return e;
    }
};

// An entry without a kind counts as a trash entry, and so does an id that finds nothing. Only a
// move, copy or rename that is really in the log leads to a folder.
TEST_F(Components, RevealLabelByEntryKind)
{
    const ActivityEntry trash = entry(std::nullopt), trashKind = entry(ActivityEntry::Kind::trash),
                        move = entry(ActivityEntry::Kind::move), copy = entry(ActivityEntry::Kind::copy),
                        rename = entry(ActivityEntry::Kind::rename);
    const QList<ActivityEntry> log{trash, trashKind, move, copy, rename};
    const struct {
        std::optional<QUuid> id;
        const char* label;
    } rows[] = {
        {trash.id, "Show in Trash"},  {trashKind.id, "Show in Trash"}, {move.id, "Show in Folder"},
        {copy.id, "Show in Folder"},  {rename.id, "Show in Folder"},
        {QUuid::createUuid(), "Show in Trash"}, // an entry that is not in the log
        {std::nullopt, "Show in Trash"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ToastViewModel::revealText(log, row.id), row.label);
}

TEST_F(Components, ToastButtonsByEntryAndUndoLeavesNoToast)
{
    const FileItem a = real("Downloads/a.dmg"), b = real("Downloads/b.dmg");
    AppStore& store = makeStore();
    applyScan(store, catalogue({a, b}));
    ToastViewModel toast;
    toast.setStore(&store);
    EXPECT_FALSE(toast.shown());
    EXPECT_EQ(ToastViewModel::undoText(), "Undo Ctrl+Z");

    // Without this the request would wait for a confirmation and no toast would appear. The text
    // must equal the source given to requestTrash below, since the setting is kept per source.
    Settings::setSkipsConfirmation("Old installers");
    store.requestTrash({a, b}, PileKind::installers, "Old installers");
    ASSERT_TRUE(toast.shown());
    EXPECT_TRUE(toast.hasEntry());
    // Two files of 2,000 bytes make 4,000, shown as 4 KB because the units are decimal.
    EXPECT_EQ(toast.message(), "2 files moved to Trash · 4 KB freed");
    EXPECT_EQ(toast.revealText(), "Show in Trash");

    toast.undo();
    EXPECT_FALSE(toast.shown()); // the put-back's own toast went as well
    EXPECT_TRUE(exists("Downloads/a.dmg"));
    EXPECT_TRUE(exists("Downloads/b.dmg"));

    // A put-back result carries no entry: no undo, no reveal.
    store.requestTrash({a}, PileKind::installers, "Old installers");
    // Undoing through the store, not through the toast's own button, leaves the put-back's toast
    // up, which is what the checks below need.
    store.undoLast();
    ASSERT_TRUE(toast.shown());
    EXPECT_FALSE(toast.hasEntry());
    // Closing has to clear the toast in the store itself, not merely hide it in the view model.
    toast.close();
    EXPECT_FALSE(store.toast().has_value());
}

TEST_F(Components, ConfirmationNounsAndFurtherLine)
{
    const struct {
        std::optional<PileKind> pile;
        const char* label;
    } nouns[] = {
        {PileKind::forgotten, "Don\u2019t ask again for downloads"},
        {PileKind::installers, "Don\u2019t ask again for installers"},
        {PileKind::screenshots, "Don\u2019t ask again for screenshots"},
        {PileKind::large, "Don\u2019t ask again for large files"},
        {PileKind::duplicates, "Don\u2019t ask again for copies"},
        {std::nullopt, "Don\u2019t ask again for this"},
    };
    // The labels hold a curly apostrophe, so they are decoded as UTF-8 before the comparison.
    for (const auto& row : nouns)
        EXPECT_EQ(ConfirmTrashViewModel::checkboxText(row.pile), QString::fromUtf8(row.label));

    // The sheet names three files, so the line counts the rest: 3 gives no text, 4 gives 4 - 3 =
    // 1, and 1003 gives 1000, written without a thousands separator.
    const struct {
        qsizetype files;
        const char* more;
    } lines[] = {{1, ""}, {3, ""}, {4, "and 1 more"}, {5, "and 2 more"}, {1003, "and 1000 more"}};
    for (const auto& row : lines)
        EXPECT_EQ(ConfirmTrashViewModel::moreText(row.files), row.more) << row.files;
}

TEST_F(Components, ConfirmationListsTheFirstThreeFiles)
{
    AppStore& store = makeStore();
    ConfirmTrashViewModel sheet;
    sheet.setStore(&store);
    EXPECT_FALSE(sheet.shown());
    QList<FileItem> files;
    // The sizes grow with the number, 1.5 MB for the first and 6 MB for the fourth, so a wrong
    // first row would show in its size text. The upper-case ending is there to check that the row
    // gives it in lower case.
    for (int i = 1; i <= 4; ++i)
        files << file(QStringLiteral("Downloads/clip %1.MOV").arg(i), 1'500'000 * i, 1);
    const struct {
        int count;
        QStringList names;
        const char* more;
    } rows[] = {
        {1, {"clip 1.MOV"}, ""},
        {3, {"clip 1.MOV", "clip 2.MOV", "clip 3.MOV"}, ""},
        {4, {"clip 1.MOV", "clip 2.MOV", "clip 3.MOV"}, "and 1 more"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.count);
        // No round is confirmed or cancelled: each request replaces the one still pending, and the
        // sheet must follow it. This source must not be set to skip confirmation, or nothing would
        // be pending.
        store.requestTrash(files.mid(0, row.count), PileKind::large, "Large files");
        ASSERT_TRUE(sheet.shown());
        QStringList names;
        for (const QVariant& r : sheet.rows())
            names << r.toMap().value("name").toString();
        EXPECT_EQ(names, row.names);
        EXPECT_EQ(sheet.moreText(), row.more);
        EXPECT_EQ(sheet.rows().first().toMap().value("ext").toString(), "mov");
        EXPECT_EQ(sheet.rows().first().toMap().value("sizeText").toString(), "1.5 MB");
        EXPECT_EQ(sheet.checkboxText(), QString::fromUtf8("Don\u2019t ask again for large files"));
        EXPECT_EQ(sheet.title(), store.pendingTrash()->title);
    }
}

TEST_F(Components, TheBoxStartsUntickedForEveryRequestAndCancelStoresNothing)
{
    const FileItem a = real("Downloads/a.zip"), b = real("Downloads/b.zip");
    AppStore& store = makeStore();
    applyScan(store, catalogue({a, b}));
    ConfirmTrashViewModel sheet;
    sheet.setStore(&store);

    store.requestTrash({a}, PileKind::forgotten, "Forgotten downloads");
    sheet.setDontAsk(true);
    // The first request is still open and its box ticked. The tick must not carry over, or
    // agreeing to the second request would silence later questions without the user having chosen
    // that.
    store.requestTrash({a, b}, PileKind::forgotten, "Forgotten downloads"); // a new request id
    EXPECT_FALSE(sheet.dontAsk());

    sheet.setDontAsk(true);
    // Cancelling with the box ticked must drop the request and the tick together: no setting is
    // stored, and the file stays where it was.
    sheet.cancel();
    EXPECT_FALSE(store.pendingTrash().has_value());
    EXPECT_FALSE(sheet.dontAsk());
    EXPECT_FALSE(Settings::skipsConfirmation("Forgotten downloads"));
    EXPECT_TRUE(exists("Downloads/a.zip"));
    EXPECT_TRUE(trashed().isEmpty());
}

TEST_F(Components, ConfirmingWithTheBoxSkipsLaterRequestsOfThatSourceOnly)
{
    const FileItem a = real("Downloads/a.zip"), b = real("Downloads/b.zip"), c = real("Documents/c.mov");
    AppStore& store = makeStore();
    applyScan(store, catalogue({a, b, c}));
    ConfirmTrashViewModel sheet;
    sheet.setStore(&store);

    store.requestTrash({a}, PileKind::forgotten, "Forgotten downloads");
    sheet.setDontAsk(true);
    // Confirming does two things, it trashes the pending file and stores the choice under the
    // request's source. The next request relies on the second.
    sheet.confirm();
    EXPECT_FALSE(sheet.shown());
    EXPECT_EQ(trashed(), QStringList{"a.zip"});

    store.requestTrash({b}, PileKind::forgotten, "Forgotten downloads");
    EXPECT_FALSE(sheet.shown()); // done at once
    EXPECT_FALSE(exists("Downloads/b.zip"));
    // The stored choice is looked up by source, so another source still asks, and its box starts
    // unticked although the last one was confirmed ticked.
    store.requestTrash({c}, PileKind::large, "Large files");
    EXPECT_TRUE(sheet.shown());
    EXPECT_FALSE(sheet.dontAsk());
}

} // namespace

namespace {

// Each name goes to a section and back again, so a case whose two directions disagree, or that
// falls back to home, fails under its own name.
TEST(AppSections, EveryCaseIsMadeAndReadByItsName)
{
    const char* names[] = {"home", "search", "recent", "screenshots", "shelf", "apps",
                           "folder", "split", "sweep", "duplicates", "activity"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(AppSections::make(QString::fromLatin1(name)).caseName(), name);
    }
    EXPECT_EQ(AppSections::make(QStringLiteral("Sweep")).kind(), AppSection::home); // names are exact
    EXPECT_EQ(AppSections::make(QString()).kind(), AppSection::home);
    // The text form must give the same section as the enum form. A name that is no shelf, like the
    // plural below, gives home instead of an empty shelf.
    EXPECT_EQ(AppSections::forShelf(QStringLiteral("audio")), AppSection::forShelf(ShelfKind::audio));
    EXPECT_EQ(AppSections::forShelf(QStringLiteral("videos")).kind(), AppSection::home);
    EXPECT_EQ(AppSections::forFolder(QStringLiteral("Desktop")).folderName(), "Desktop");
    // Both sections are of the folder kind, so comparing kinds alone would call them the same; the
    // folder name has to count too.
    EXPECT_FALSE(AppSections::same(AppSections::forFolder(QStringLiteral("Desktop")),
                                   AppSections::forFolder(QStringLiteral("Documents"))));
}

} // namespace
