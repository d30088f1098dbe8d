// The progress reports of a scan and what a cancelled scan still returns.
#include "tests/support/ScanHome.h"

#include <QDir>

using namespace Sorvanta;
using Testing::ScanHome;

namespace {

// Runs whole scans over a temporary home and checks the ordered progress reports, their fractions
// and what a scan cancelled from its own callback still returns. Tests lay out the files first,
// then scan, then compare the collected reports. File counts run on from one root to the next,
// while a root takes up a quarter of the fraction and the last quarter is left to the later
// phases.
class Progress : public ScanHome {
protected:
    // `count` empty files spread over subfolders of `root` (100 to a folder).
    void manyFiles(const QString& root, int count)
    {
        for (int i = 0; i < count; ++i) {
            // A folder is made when its first file comes up, as opening a file does not create
            // folders. File 250 goes to f0002/250.txt.
            if (i % 100 == 0)
                QDir().mkpath(home.path(QString("%1/f%2").arg(root).arg(i / 100, 4, 10, QChar('0'))));
            QFile f(home.path(QString("%1/f%2/%3.txt").arg(root).arg(i / 100, 4, 10, QChar('0')).arg(i)));
            // A failed ASSERT leaves only this helper; the calling test runs on.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
};

const QString checking = "Checking when files were last opened";

} // namespace

TEST_F(Progress, AnEmptyScanReportsEachRootAndEachPhase)
{
    for (const char* root : {"Desktop", "Documents", "Downloads"})
        home.makeDir(root);
    std::vector<ScanProgress> reports;
    const ScanResult result = scan(&reports);
    const std::vector<ScanProgress> expected{
        {"Desktop", 0, 0.25, "Reading Desktop"},
        {"Documents", 0, 0.5, "Reading Documents"},
        {"Downloads", 0, 0.75, "Reading Downloads"},
        {"", 0, 0.8, checking},
        {"", 0, 0.88, "Looking for copies"},
        {"", 0, 1.0, "Done"},
    };
    EXPECT_EQ(reports, expected);
    EXPECT_TRUE(result.files.isEmpty());
    EXPECT_TRUE(result.duplicates.isEmpty());
    ASSERT_EQ(result.piles.size(), 4u);
    for (PileKind kind : {PileKind::installers, PileKind::screenshots, PileKind::forgotten, PileKind::large})
        EXPECT_TRUE(result.piles.at(kind).isEmpty());
}

TEST_F(Progress, ReportsEvery400FilesOfARoot)
{
    // Exactly 400 files give one report from within the walk and one at the end of the root, both
    // with 400 files seen.
    manyFiles("Desktop", 400);
    manyFiles("Documents", 18'000);
    std::vector<ScanProgress> reports;
    scan(&reports);
    ASSERT_GE(reports.size(), 4u);
    EXPECT_EQ(reports[0], (ScanProgress{"Desktop", 400, 0.02 * 0.25, "Reading Desktop"}));
    EXPECT_EQ(reports[1], (ScanProgress{"Desktop", 400, 0.25, "Reading Desktop"}));
    std::vector<ScanProgress> documents;
    for (const ScanProgress& p : reports)
        if (p.folder == "Documents")
            documents.push_back(p);
    // 45 reports from within the walk, 400 files apart, plus the closing one.
    ASSERT_EQ(documents.size(), 18'000u / 400 + 1);
    EXPECT_EQ(documents[0].filesSeen, 800);
    EXPECT_DOUBLE_EQ(documents[0].fraction, (0.02 + 1) * 0.25);
    // Of the 46 reports this is the 44th, at 17,600 files: (0.88 + 1) * 0.25 = 0.47.
    EXPECT_DOUBLE_EQ(documents[documents.size() - 3].fraction, (17'600.0 / 20'000 + 1) * 0.25);
    EXPECT_DOUBLE_EQ(documents[documents.size() - 2].fraction, (0.9 + 1) * 0.25); // 18,000 reaches the cap
    EXPECT_EQ(documents.back(), (ScanProgress{"Documents", 18'400, 0.5, "Reading Documents"}));
    EXPECT_EQ(reports.back(), (ScanProgress{"", 18'400, 1.0, "Done"}));
}

TEST_F(Progress, ACancelledScanStopsWalkingAndBuildsPilesFromWhatItRead)
{
    file("Desktop/Old-1.dmg");
    setAdded("Old-1.dmg", daysAgo(100));
    // A full walk of 1,200 files would give 3 + 1 = 4 Documents reports, so a cancel at the first
    // one comes well before the end.
    manyFiles("Documents", 1'200);
    file("Downloads/Old-2.dmg");
    file("Downloads/forgotten.pdf");
    setAdded("Old-2.dmg", daysAgo(100));
    setAdded("forgotten.pdf", daysAgo(100));
    const CancelToken cancel = CancelToken::make();
    std::vector<ScanProgress> reports;
    const Scanner scanner(Platform::homeFolder(), metadata);
    const ScanResult result = scanner.runBlocking(
        [&](const ScanProgress& p) {
            reports.push_back(p);
            if (p.folder == "Documents")
                cancel.cancel();
        },
        cancel);
    QStringList seen;
    for (const ScanProgress& p : reports)
        seen << p.folder + ":" + p.step;
    // The second Documents entry is the closing report, sent even though the scan is cancelled.
    // Downloads has no entry, yet the later phases still report.
    EXPECT_EQ(seen, (QStringList{"Desktop:Reading Desktop", "Documents:Reading Documents",
                                 "Documents:Reading Documents", ":" + checking, ":Looking for copies", ":Done"}));
    EXPECT_LT(result.files.size(), 1'201); // Documents stopped early, Downloads not walked
    for (const FileItem& f : result.files)
        EXPECT_FALSE(f.url().path().contains("/Downloads/"));
    EXPECT_EQ(names(result.piles.at(PileKind::installers)), QStringList{"Old-1.dmg"});
    EXPECT_TRUE(result.piles.at(PileKind::forgotten).isEmpty());
}
