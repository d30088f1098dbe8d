// The four cleanup piles a scan proposes, over real files in a temporary home.
#include "Sorvanta/Core/ScanPiles.h"
#include "Sorvanta/Design/Fmt.h"
#include "tests/support/ScanHome.h"

using namespace Sorvanta;
using Testing::ScanHome;

namespace {

// In seconds, so that the boundary cases can add a single second to a whole number of days.
constexpr qint64 day = 86'400;

class Piles : public ScanHome {};

} // namespace

// Names are compared by their letters alone, ignoring case: "Note Pad" and "NotePad-3.2.dmg" both
// give notepad. An app matches when its key is a prefix of the installer's key, so for
// "FooBar-2.dmg" both foo and foobar fit and the longer one names the app.
TEST_F(Piles, InstallersMatchInstalledAppsByTheLettersOfTheirNames)
{
    installApp("tube.us");
    installApp("Note Pad");
    installApp("Foo");
    installApp("Foo Bar");
    installApp("Ab 6"); // two letters: never matched
    installApp("Hidden Tool", "NoDisplay=true\n");   // installed, though not in menus
    installApp("Desk Tool", "OnlyShowIn=NoSuchDesktop;\n");
    installApp("Gone Tool", "TryExec=/nonexistent/gone-tool\n"); // its program was removed
    // An installer gets in by either of two ways: its app is installed, at whatever age, or it was
    // downloaded more than 60 days ago. "Tube 5.17.pkg" matches nothing and is 10 days old, so it
    // stays out; "Tube 5.18.pkg" at 70 days gets in by age.
    const struct {
        const char* name;
        double daysOld;
        const char* reasonStart; // nullptr: not proposed
        // Ticking takes both a match and more than 14 days: "NotePad-3.2.dmg" at 20 days is
        // ticked, "NotePad-3.3.DMG" at 3 days is not, and "OldTool-1.dmg" is not even after 365
        // days, because no installed app vouches for it.
        bool ticked;
    } cases[] = {
        {"Tube 5.17.pkg", 10, nullptr, false},        // key tube: tubeus is no prefix of it
        {"Tube 5.18.pkg", 70, "downloaded ", false},
        {"NotePad-3.2.dmg", 20, "Note Pad is installed", true},
        {"NotePad-3.3.DMG", 3, "Note Pad is installed", false},
        {"OldTool-1.dmg", 365, "downloaded ", false},
        {"FooBar-2.dmg", 1, "Foo Bar is installed", false}, // the longest matching key wins
        {"Ab6-1.dmg", 3, nullptr, false},
        {"HiddenTool.mpkg", 3, "Hidden Tool is installed", false},
        {"DeskTool.dmg", 3, "Desk Tool is installed", false},
        {"GoneTool-2.dmg", 3, nullptr, false},
        {"Xcode_15.xip", 61, "downloaded ", false},
        {"notes.zip", 400, nullptr, false}, // not an installer (it is a forgotten download)
    };
    for (const auto& c : cases) {
        file(QString("Downloads/") + c.name);
        // The added date is set by bare file name, not by path, so files in different folders need
        // different names to get different dates.
        setAdded(c.name, daysAgo(c.daysOld));
    }
    const auto piles = scan().piles;
    const auto& installers = piles.at(PileKind::installers);
    for (const auto& c : cases) {
        const SweepItem* item = find(installers, c.name);
        if (!c.reasonStart) {
            EXPECT_EQ(item, nullptr) << c.name;
            continue;
        }
        // Ends the whole test if the item is missing, so the lines below, and the lookup of
        // "OldTool-1.dmg" after the loop, can dereference the result.
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_TRUE(item->reason.startsWith(c.reasonStart)) << c.name << ": " << qPrintable(item->reason);
        EXPECT_EQ(item->preselected, c.ticked) << c.name;
    }
    EXPECT_EQ(find(installers, "OldTool-1.dmg")->reason, "downloaded " + Fmt::ago(daysAgo(365)));
}

// Each pair of cases lies one second apart around a limit: at exactly 60 days, 5,184,000 seconds,
// an unmatched installer is still out, and one second later it is in. This works only while the
// scan measures age from the same instant as `secondsAgo`.
TEST_F(Piles, AgeBoundariesAreStrict)
{
    installApp("Note Pad");
    const struct {
        const char* path;
        qint64 secondsOld;
        PileKind pile;
        bool inPile;
        // For the NotePad pair the limit moves only the tick: the match puts both files in the
        // pile, and passing 14 days ticks the second.
        bool ticked;
    } cases[] = {
        {"Downloads/Unknown-1.dmg", 60 * day, PileKind::installers, false, false},
        {"Downloads/Unknown-2.dmg", 60 * day + 1, PileKind::installers, true, false},
        {"Downloads/NotePad-1.dmg", 14 * day, PileKind::installers, true, false},
        {"Downloads/NotePad-2.dmg", 14 * day + 1, PileKind::installers, true, true},
        {"Desktop/Screenshot 1.png", 30 * day, PileKind::screenshots, false, false},
        {"Desktop/Screenshot 2.png", 30 * day + 1, PileKind::screenshots, true, true},
        {"Downloads/report-1.pdf", 90 * day, PileKind::forgotten, false, false},
        {"Downloads/report-2.pdf", 90 * day + 1, PileKind::forgotten, true, true},
    };
    for (const auto& c : cases) {
        const QString path = file(c.path);
        setAdded(QFileInfo(path).fileName(), secondsAgo(c.secondsOld));
    }
    const auto piles = scan().piles;
    for (const auto& c : cases) {
        const SweepItem* item = find(piles.at(c.pile), QFileInfo(c.path).fileName());
        EXPECT_EQ(item != nullptr, c.inPile) << c.path;
        // A missing item is no error in itself; the line above has already compared its absence
        // with the case.
        if (item) {
            EXPECT_EQ(item->preselected, c.ticked) << c.path;
        }
    }
}

// The first three files are big enough for the large pile but also fit an earlier one, which takes
// them. Only "movie.bin" is left for the large pile; "under.bin" is below its size limit.
TEST_F(Piles, EveryFileIsInOnePileAtMostAndTheLargePileTakesTheRest)
{
    installApp("Big Tool");
    allocated("Downloads/BigTool-1.dmg", 600'000'000);
    allocated("Desktop/Screenshot old.png", 600'000'000);
    allocated("Downloads/backup.tar", 650'000'000);
    allocated("Documents/movie.bin", 700'000'000);
    allocated("Documents/under.bin", 450'000'000);
    // Two gigabytes long but with no blocks: the allocated size is what counts.
    ASSERT_TRUE(QFile(file("Documents/sparse.bin", 0)).resize(2'000'000'000));
    // These ages settle the piles: the installer gets in by its match even at 2 days, the
    // screenshot is past 30 days and the archive past 90.
    setAdded("BigTool-1.dmg", daysAgo(2));
    setAdded("Screenshot old.png", daysAgo(40));
    setAdded("backup.tar", daysAgo(100));
    const auto piles = scan().piles;
    ASSERT_EQ(piles.size(), 4u);
    EXPECT_EQ(names(piles.at(PileKind::installers)), QStringList{"BigTool-1.dmg"});
    EXPECT_EQ(names(piles.at(PileKind::screenshots)), QStringList{"Screenshot old.png"});
    EXPECT_EQ(names(piles.at(PileKind::forgotten)), QStringList{"backup.tar"});
    EXPECT_EQ(names(piles.at(PileKind::large)), QStringList{"movie.bin"});
    EXPECT_FALSE(piles.at(PileKind::large)[0].preselected);
}

TEST_F(Piles, ScreenshotsAreTopLevelImagesWithScreenshotNamesOldestFirst)
{
    const struct {
        const char* path;
        std::optional<double> addedDaysAgo; // none: no added date, the modification date counts
        bool inPile;
    } cases[] = {
        {"Desktop/Screenshot 2024-05-01.png", 45, true},
        {"Downloads/Screen Shot 2024-06-01.JPG", 200, true},
        {"Desktop/CleanShot 1.webp", 31, true},
        {"Desktop/Снимок экрана 1.heic", 60, true},
        {"Desktop/Screenshot undated.png", std::nullopt, true},
        {"Desktop/Screenshot new.png", 5, false},
        {"Desktop/holiday.png", 100, false},
        {"Desktop/Screenshot bitmap.bmp", 100, false},
        {"Desktop/Screenshot text.txt", 100, false},
        {"Desktop/sub/Screenshot deep.png", 100, false},  // catalogued, but not at top level
        {"Documents/Screenshot doc.png", 100, false},     // Documents is not a candidate root
    };
    for (const auto& c : cases) {
        const QString path = file(c.path);
        // Every file gets the same modification time, yet only the one without an added date is
        // judged by it: 35 days is over the limit of 30, so it gets in. "Screenshot new.png" stays
        // out on its added date of 5 days.
        setModified(path, daysAgo(35));
        // The explicit `OptionalDate` gives both branches of the conditional a common type.
        setAdded(QFileInfo(path).fileName(), c.addedDaysAgo ? OptionalDate(daysAgo(*c.addedDaysAgo)) : std::nullopt);
    }
    const ScanResult result = scan();
    const auto& pile = result.piles.at(PileKind::screenshots);
    // The order follows the added date, and a missing one sorts first. That is why the undated
    // file, 35 days old by modification, stands ahead of the one added 200 days ago; the rest
    // follow at 60, 45 and 31 days.
    EXPECT_EQ(names(pile), (QStringList{"Screenshot undated.png", "Screen Shot 2024-06-01.JPG",
                                        "Снимок экрана 1.heic", "Screenshot 2024-05-01.png", "CleanShot 1.webp"}));
    for (const SweepItem& item : pile)
        EXPECT_TRUE(item.preselected);
    EXPECT_EQ(find(pile, "Screenshot undated.png")->reason, "taken " + Fmt::ago(daysAgo(35)));
    EXPECT_TRUE(catalogue(result).contains("Desktop/sub/Screenshot deep.png"));
}

TEST_F(Piles, TheScreenshotFolderAddsItsTopLevelImagesUnlessItIsARoot)
{
    const struct {
        // The setting may be a path starting with a tilde or a file URL, with or without a closing
        // slash. `$HOME` is the test's own placeholder, replaced by the temporary home before the
        // file is written.
        const char* setting; // Spectacle's save folder
        QStringList pile;
    } cases[] = {
        {"~/Pictures/Shots", {"Screenshot outside.png"}},
        {"file://$HOME/Desktop/Shots/", {"Screenshot inside.png"}},
        {"~/Desktop", {}},
        {"~/Documents", {}}, // a root: its top level is not read for screenshots
    };
    for (const QString folder : {"Pictures/Shots", "Desktop/Shots", "Documents"}) {
        const QString name = folder == "Pictures/Shots" ? "outside" : folder == "Desktop/Shots" ? "inside" : "doc";
        const QString path = file(folder + "/Screenshot " + name + ".png");
        // At 40 days every image is old enough, so only its place can keep it out of the pile. The
        // copies under "deeper" show that subfolders of the screenshot folder are not read.
        setAdded(QFileInfo(path).fileName(), daysAgo(40));
        file(folder + "/deeper/Screenshot deeper.png");
        setAdded("Screenshot deeper.png", daysAgo(40));
    }
    // The same home is scanned again for each setting, so the scan has to read the configuration
    // anew every time.
    for (const auto& c : cases) {
        home.write(".config/spectaclerc",
                   QString("[ImageSave]\nimageSaveLocation=%1\n").arg(QString(c.setting).replace("$HOME", home.root())).toUtf8());
        const ScanResult result = scan();
        // With "~/Desktop" the pile is empty because the images lie in subfolders of it. An empty
        // pile still needs its entry in the map for `at` to find.
        EXPECT_EQ(names(result.piles.at(PileKind::screenshots)), c.pile) << c.setting;
        // The folder outside the roots adds candidates, never catalogue entries.
        EXPECT_FALSE(catalogue(result).contains("Pictures/Shots/Screenshot outside.png"));
    }
}

// The first date available decides, against a limit of 90 days. "opened-lately.pdf" was added 300
// days ago but opened 10 days ago, so it is out; "opened-long-ago.pdf" was added 2 days ago but
// last opened 95 days ago, so it is in. "no-added.pdf" falls back to its modification 120 days
// ago.
TEST_F(Piles, ForgottenDownloadsGoByLastOpenedThenAddedThenModified)
{
    file("Downloads/old.pdf", 9000);
    file("Downloads/opened-lately.pdf", 20000);
    file("Downloads/opened-long-ago.pdf", 5000);
    file("Downloads/recent.pdf");
    setModified(file("Downloads/no-added.pdf", 100), daysAgo(120));
    // Old enough at 100 days, but only files directly in Downloads are considered.
    file("Downloads/folder/old-inside.pdf");
    setAdded("old.pdf", daysAgo(100));
    setAdded("opened-lately.pdf", daysAgo(300));
    setLastUsed("opened-lately.pdf", daysAgo(10));
    setAdded("opened-long-ago.pdf", daysAgo(2));
    setLastUsed("opened-long-ago.pdf", daysAgo(95));
    setAdded("recent.pdf", daysAgo(80));
    setAdded("no-added.pdf", std::nullopt);
    setAdded("old-inside.pdf", daysAgo(100));
    const ScanResult result = scan();
    const auto& pile = result.piles.at(PileKind::forgotten);
    EXPECT_EQ(names(pile), (QStringList{"old.pdf", "opened-long-ago.pdf", "no-added.pdf"})); // largest first
    const SweepItem* opened = find(pile, "opened-long-ago.pdf");
    // The pile holds its own copy of the record, with the last-opened date filled in.
    EXPECT_EQ(opened->file.lastUsed(), daysAgo(95));
    EXPECT_EQ(opened->reason, "untouched since " + Fmt::ago(daysAgo(95)));
    EXPECT_TRUE(opened->preselected);
    EXPECT_EQ(find(pile, "old.pdf")->file.lastUsed(), std::nullopt);
    // The catalogue record itself never carries the last-opened date.
    for (const FileItem& f : result.files)
        EXPECT_EQ(f.lastUsed(), std::nullopt);
}

TEST_F(Piles, LargeFileReasonsCountCalendarMonthsSinceLastUse)
{
    allocated("Documents/seven-months.bin", 520'000'000);
    allocated("Documents/last-week.bin", 510'000'000);
    // Unlike the other piles, the large one also takes files from subfolders.
    allocated("Documents/Sub/a-month.bin", 530'000'000);
    // Months are stepped in local time because the reason counts calendar months. The extra day
    // puts the date safely past the seventh month, so the count does not hang on the time of day.
    setLastUsed("seven-months.bin", now.toLocalTime().addMonths(-7).addDays(-1).toUTC());
    setLastUsed("last-week.bin", daysAgo(7));
    setLastUsed("a-month.bin", now.toLocalTime().addMonths(-1).addDays(-1).toUTC());
    // Copied by value, so the pile does not depend on the scan result staying alive.
    const auto pile = scan().piles.at(PileKind::large);
    EXPECT_EQ(names(pile), (QStringList{"a-month.bin", "seven-months.bin", "last-week.bin"}));
    EXPECT_EQ(find(pile, "seven-months.bin")->reason, "not opened in 7 months");
    EXPECT_EQ(find(pile, "last-week.bin")->reason, "opened " + Fmt::ago(daysAgo(7)));
    // A little over one month is still worded as "opened", not as a count of months.
    EXPECT_TRUE(find(pile, "a-month.bin")->reason.startsWith("opened "));
    EXPECT_EQ(find(pile, "last-week.bin")->file.lastUsed(), daysAgo(7));
}

// Records without any date cannot be made on disk (every file has a modification time), so the
// pile rules are given such records directly.
TEST_F(Piles, FilesWithoutDatesQualifyOnlyThroughAMatchOrALastOpenedDate)
{
    // The three empty values are the record's dates. Nothing needs to exist under "/h", as the
    // rules work from the records and the metadata alone.
    auto undated = [](const QString& path, qint64 size = 10) {
        return FileItem{FileUrl::fromPath(path), size, std::nullopt, std::nullopt, std::nullopt};
    };
    ScanPiles::Inputs in;
    in.now = now;
    in.metadata = metadata.get();
    in.apps = ScanPiles::appsByKey({Platform::DesktopEntry{{}, "np.desktop", "Note Pad", "np", ""}});
    in.topLevel["Downloads"] = {undated("/h/Downloads/NotePad.dmg"), undated("/h/Downloads/Other.dmg"),
                                undated("/h/Downloads/opened.pdf"), undated("/h/Downloads/never.pdf")};
    in.topLevel["Desktop"] = {undated("/h/Desktop/Screenshot 1.png")};
    in.files = {undated("/h/Documents/big.bin", 600'000'000)};
    setLastUsed("opened.pdf", daysAgo(100));

    // One set goes through all four calls, so the order matters: a file claimed by an earlier pile
    // is not offered by a later one.
    QSet<FileUrl> claimed;
    const auto installers = ScanPiles::installers(in, claimed);
    ASSERT_EQ(names(installers), QStringList{"NotePad.dmg"});
    EXPECT_FALSE(installers[0].preselected); // no arrival date: never ticked
    // Without a date the screenshot's age is unknown, and that keeps it out rather than letting it
    // in.
    EXPECT_TRUE(ScanPiles::screenshots(in, claimed).isEmpty());
    // "opened.pdf" qualifies by its last opening 100 days ago; "never.pdf" has no date at all to
    // go by.
    EXPECT_EQ(names(ScanPiles::forgotten(in, claimed)), QStringList{"opened.pdf"});
    const auto large = ScanPiles::large(in, claimed);
    ASSERT_EQ(large.size(), 1);
    // Size alone qualifies a large file, so one that was never opened gets in, with a dash where
    // the elapsed time would stand.
    EXPECT_EQ(large[0].reason, "opened —");
}
