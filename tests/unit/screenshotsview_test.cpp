// The screenshots page over a store's catalogue: month sections across midnight and years, the
// cap of tiles per month, captions from the read text, the "Has text" filter and what "Smart
// rename…" offers the sheet.
#include "Sorvanta/Features/Screenshots/ScreenshotsViewModel.h"

#include "Sorvanta/Design/Fmt.h"

#include "tests/support/StoreHarness.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QLocale>

#include <ostream>

using namespace Sorvanta;
using namespace Sorvanta::Screenshots;
using namespace Sorvanta::Testing;

// Checks how screenshots are grouped into months, laid out as heading and tile rows, captioned,
// filtered and offered for renaming. Tests build file records with chosen dates, apply them to a
// store as a finished scan, then attach the view model and read its rows or what it placed in the
// store. The grouping and caption functions are also called directly, without a store. Texts must
// be in the cache file before the store is made, and the printer makes failed QString comparisons
// readable.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

class ScreenshotsView : public StoreHarness {
protected:
    // The number is padded to three digits, so each n up to 999 gives its own name of equal
    // length. Both dates are set alike: with std::nullopt the record has neither, and no fallback
    // date can place it in a month.
    FileItem shot(int n, const OptionalDate& date) const
    {
        FileItem item = file(QStringLiteral("Desktop/Screenshot 2026-01-01 at 10.00.%1.png").arg(n, 3, 10, QChar(u'0')), 1'000, 0);
        item.setAdded(date);
        item.setModified(date);
        return item;
    }

    QStringList headings(const QList<Month>& months) const
    {
        QStringList out;
        for (const Month& month : months)
            out.append(month.start.toString(Qt::ISODate) + " " + QString::number(month.files.size()));
        return out;
    }

    // A heading row becomes its count text and a tile row the number of its tiles, so one list
    // shows both the order of rows and how they are filled.
    QStringList rowKinds(const ScreenshotsViewModel& model) const
    {
        QStringList out;
        for (int i = 0; i < model.rowCount(); ++i) {
            const QModelIndex at = model.index(i);
            if (model.data(at, ScreenshotsViewModel::KindRole) == "heading")
                out.append(model.data(at, ScreenshotsViewModel::CountTextRole).toString());
            else
                out.append(QString::number(model.data(at, ScreenshotsViewModel::TilesRole).toList().size()));
        }
        return out;
    }
};

TEST_F(ScreenshotsView, MonthsAcrossMidnightAndYearsNewestFirst)
{
    // Shots 1 and 2 are an hour apart across midnight and belong to different months; shots 4 and
    // 5 share a month name but not a year. Shot 3, without a date, goes to the year 1 section,
    // which sorts last.
    const QList<FileItem> files{shot(1, localTime(2026, 2, 1, 0, 30)), shot(2, localTime(2026, 1, 31, 23, 30)),
                                shot(3, std::nullopt), shot(4, localTime(2026, 3, 9, 9)), shot(5, localTime(2025, 3, 9, 9)),
                                shot(6, localTime(2026, 3, 1, 0, 1))};
    const QList<Month> months = monthsOf(files);
    EXPECT_EQ(headings(months), (QStringList{"2026-03-01 2", "2026-02-01 1", "2026-01-01 1", "2025-03-01 1", "0001-01-01 1"}));
    // Inside a month the order given stays.
    EXPECT_EQ(months[0].files[0].url(), files[3].url());
    EXPECT_EQ(monthHeading(QDate(2026, 3, 1)), QLocale().toString(QDate(2026, 3, 1), "MMMM yyyy"));
}

TEST_F(ScreenshotsView, AMonthShowsAtMostItsCapOfTilesButCountsAll)
{
    QList<FileItem> files;
    // One minute apart going back from 09:00, the last is at 06:31, so all 150 stay in one day and
    // month.
    for (int i = 0; i < 150; ++i)
        files.append(shot(i, localTime(2026, 6, 10, 9).addSecs(-60 * i)));
    files.append(shot(200, localTime(2026, 4, 2, 9)));
    AppStore& store = makeStore();
    applyScan(store, catalogue(files));
    ScreenshotsViewModel model;
    // Attached before the store is set, so it also watches the model fill; a broken model rule
    // ends the test run.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setColumns(50);
    model.setStore(&store);
    // 120 of the 150 tiles are shown, in rows of 50, 50 and 20, while the heading still counts
    // 150.
    EXPECT_EQ(rowKinds(model), (QStringList{"150 screenshots", "50", "50", "20", "1 screenshots", "1"}));
    EXPECT_EQ(model.subtitle(), QStringLiteral("%1 screenshots \u00b7 %2 \u00b7 text inside each one is searchable")
                                    .arg(QLocale().toString(151), Fmt::bytes(151'000)));
}

TEST_F(ScreenshotsView, CaptionsQuoteTheFirstUsableLine)
{
    // The empty first line is passed over, and the heading marks and the colon are dropped from
    // the second.
    const QString text = QStringLiteral("\n## Invoice: March\nmore");
    const QString none = QStringLiteral("ok 1");
    EXPECT_EQ(captionOf(&text), QString::fromUtf16(u"\u201CInvoice March\u201D"));
    EXPECT_EQ(captionOf(&none), "No text");
    EXPECT_EQ(captionOf(nullptr), "No text");
}

TEST_F(ScreenshotsView, SmartRenameOffersTheNewestTwoHundredWithText)
{
    QList<FileItem> files;
    QList<CachedText> texts;
    for (int i = 0; i < 260; ++i) {
        files.append(shot(i, localTime(2026, 6, 10, 9).addSecs(-60 * i)));
        // Shots 0, 26, ... 234 get no text: 10 of 260, which leaves 250 with text, more than the
        // 200 offered.
        if (i % 26 != 0)
            texts.append({files.last(), QStringLiteral("Receipt number %1").arg(i), std::nullopt});
    }
    writeTextCache(texts);
    AppStore& store = makeStore();
    applyScan(store, catalogue(files));
    ASSERT_EQ(store.texts().size(), 250);
    ScreenshotsViewModel model;
    model.setStore(&store);
    EXPECT_TRUE(model.canSmartRename());
    model.smartRename();
    ASSERT_TRUE(store.renameFiles());
    const QList<FileItem>& offered = *store.renameFiles();
    ASSERT_EQ(offered.size(), 200);
    // Shot 0 is the newest but has no text, so the offer starts at shot 1.
    EXPECT_EQ(offered.first().url(), files[1].url());
    for (const FileItem& item : offered)
        EXPECT_TRUE(store.texts().contains(item.url()));

    // Cleared first, so that an empty value after the next call shows that the call offered
    // nothing.
    store.setRenameFiles(std::nullopt);
    model.renameOne(files[0].url().toQUrl()); // no text: nothing to offer
    EXPECT_FALSE(store.renameFiles());
    model.renameOne(files[3].url().toQUrl());
    ASSERT_TRUE(store.renameFiles());
    EXPECT_EQ(store.renameFiles()->size(), 1);
}

TEST_F(ScreenshotsView, HasTextWithNothingReadIsEmptyButTheSubtitleCountsAll)
{
    AppStore& store = makeStore();
    applyScan(store, catalogue({shot(1, localTime(2026, 6, 1, 9)), shot(2, localTime(2026, 6, 2, 9))}));
    ScreenshotsViewModel model;
    model.setStore(&store);
    EXPECT_FALSE(model.empty());
    model.setOnlyText(true);
    EXPECT_TRUE(model.empty());
    EXPECT_EQ(model.emptyText(), "No screenshots found.");
    EXPECT_FALSE(model.canSmartRename());
    // The filter hides both shots from the rows, but the subtitle counts the catalogue.
    EXPECT_TRUE(model.subtitle().startsWith("2 screenshots"));
    EXPECT_FALSE(model.bannerShown());
}

} // namespace
