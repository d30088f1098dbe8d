// Names that hold "%1", "%2", "%%" or "%L1" (URL-encoded downloads, percentages) pass through every
// text that shows a name, a folder, a line read from a file or a source unchanged: none of them
// is taken for a place to fill in. Real files in a temporary home, through the real store.
#include "Sorvanta/Core/ActivityListModel.h"
#include "Sorvanta/Features/Activity/ActivityViewModel.h"
#include "Sorvanta/Features/Duplicates/DuplicatesViewModel.h"
#include "Sorvanta/Features/Screenshots/ScreenshotMonths.h"
#include "Sorvanta/Features/Split/Pane.h"
#include "Sorvanta/Features/Split/PaneViewModel.h"
#include "Sorvanta/Features/Split/SmartRenamePlan.h"

#include "tests/support/StoreHarness.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTest>

#include <ostream>

using namespace Sorvanta;
using namespace Sorvanta::Testing;

// Each test runs once per name in the table at the end and compares finished texts with strings
// joined by +, which never interprets a percent sign. Some tests call the text functions directly;
// the pane and move tests create real folders with the name and wait for asynchronous work before
// reading the text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

const QString dot = QStringLiteral(" \u00b7 ");

class PercentNames : public StoreHarness, public ::testing::WithParamInterface<const char*> {
protected:
    QString name() const { return QString::fromUtf8(GetParam()); }
};

TEST_P(PercentNames, DuplicateCardTitleAndFolders)
{
    // A chained QString::arg would search the inserted name again: for "50%1off" in "%1 · %2
    // copies", the second arg(2) would fill the name's own %1 and give "502off · %2 copies".
    EXPECT_EQ(Duplicates::DuplicatesViewModel::cardTitle(name(), 2), name() + dot + "2 copies");
    EXPECT_EQ(Duplicates::DuplicatesViewModel::foldersLine("~/" + name(), "~/Downloads/" + name()),
              "Keep ~/" + name() + dot + "trash ~/Downloads/" + name());
}

TEST_P(PercentNames, PaneParentLine)
{
    home.write("Downloads/" + name() + "/inner/a.txt", "a");
    home.write("Downloads/" + name() + "/inner/b.txt", "b");
    // The pane shows "inner", so the name under test is its parent folder and appears in the info
    // line.
    Split::Pane pane(FileUrl::fromPath(home.path("Downloads/" + name() + "/inner")));
    Split::Pane other(FileUrl::fromPath(home.path("Documents")));
    Split::PaneViewModel view(&pane, &other);
    pane.reload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pane.loading(); }, 20'000));
    EXPECT_EQ(view.infoLine(), "~/Downloads/" + name() + dot + "2 items");
    EXPECT_EQ(view.folderName(), "inner");
}

TEST_P(PercentNames, MoveToastAndActivityTitle)
{
    home.write("Documents/notes.txt", "n");
    const QString target = home.makeDir("Desktop/" + name());
    AppStore& store = makeStore();
    // Read before the transfer starts, so the wait below cannot miss the change that the transfer
    // makes.
    const qint64 version = store.fileOpsVersion();
    store.transfer({FileUrl::fromPath(home.path("Documents/notes.txt"))}, FileUrl::fromPath(target), false);
    waitUntil([&] { return store.fileOpsVersion() > version; });
    ASSERT_TRUE(QFileInfo::exists(target + "/notes.txt"));
    ASSERT_TRUE(store.toast().has_value());
    EXPECT_EQ(store.toast()->message, "1 file moved to " + name());
    ASSERT_FALSE(store.activity().isEmpty());
    EXPECT_EQ(store.activity().first().title, "Moved 1 file to " + name());
}

TEST_P(PercentNames, ActivitySubtitle)
{
    // Three names go in, two are written out and the third is only counted, so "c.png" never
    // appears.
    const QString names = ActivityListModel::joinNames({name(), name() + ".png", "c.png"});
    EXPECT_EQ(names, name() + ", " + name() + ".png and 1 more");
    EXPECT_EQ(Activity::ActivityViewModel().subtitle(name(), "9:41 AM", names),
              "From " + name() + dot + "9:41 AM" + dot + names);
}

TEST_P(PercentNames, RenamedFromTheTextInsideAndCaptioned)
{
    const QString line = "Invoice " + name();
    QList<FileItem> files;
    QHash<FileUrl, QString> texts;
    for (const char* shot : {"Desktop/Screenshot 1.png", "Desktop/Screenshot 2.png"}) {
        files << file(shot, 3, 1);
        // Both files get the same text, which makes their new names collide: the first keeps
        // "Invoice 50%1off.png", the second becomes "Invoice 50%1off (2).png".
        texts.insert(files.last().url(), line);
    }
    const QList<Split::RenameRow> rows = Split::makePlan(files, {true, false, false}, texts);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].newName, line + ".png");
    EXPECT_EQ(rows[1].newName, line + " (2).png");
    EXPECT_EQ(Screenshots::captionOf(&line), QString(u'\u201C') + line + u'\u201D');
}

// The values cover a plain marker, the locale form %L1, a doubled percent sign that must stay
// doubled, and two adjacent markers with no other text.
INSTANTIATE_TEST_SUITE_P(Table, PercentNames,
                         ::testing::Values("report%2B2024.pdf", "50%1off", "100%% sure", "Q3 %L1 draft", "%1%2"));

} // namespace
