// The library pages' texts: play times, the greeting by the hour, the page subtitles and the
// recent groups by calendar day.
#include "Sorvanta/Features/Library/LibraryTexts.h"
#include "Sorvanta/Features/Library/RecentGroups.h"
#include "Sorvanta/Platform/Clock.h"

#include <gmock/gmock.h>

#include <limits>

using namespace Sorvanta;
using namespace Sorvanta::Library;

namespace {

// Checks the functions that turn numbers, flags and dates into what the library pages say. The
// Texts functions are called directly with plain values and compared with whole strings, mostly at
// the points where the wording changes. RecentGroups::of gets its files, the present moment and
// the time zone as arguments, and the tests look at which of its three lists a file lands in.
TEST(PlayTime, RoundsToTheSecondAndWritesMinutesOrHours)
{
    // Rounding comes before the split into minutes and hours. 59.5 becomes 60 s and so "1:00",
    // never "0:60"; 3599.5 becomes 3600 s, which also switches to the form with hours. Hours are
    // not wrapped into days: 100 * 3600 s stays "100:00:00".
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {59.4, "0:59"},         {59.5, "1:00"},       {3599.4, "59:59"}, {3599.5, "1:00:00"},
        {2 * 3600 + 3 * 60 + 9, "2:03:09"}, {0.4, "0:00"}, {12 * 60 + 5, "12:05"}, {100 * 3600, "100:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Texts::playTime(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
}

TEST(PlayTime, NothingForTimesThatAreNotNumbersOrDoNotFit)
{
    // Converting a double that does not fit an integer type is undefined in C++, so such values
    // have to be turned away before the conversion. No value also differs from zero: 0.4 s above
    // still gives "0:00".
    for (double seconds : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), 1e300, -5.0})
        EXPECT_FALSE(Texts::playTime(seconds).has_value()) << seconds;
}

TEST(Greeting, ChangesOnTheHourBoundaries)
{
    // The hours come in pairs around the changes at 5, 12 and 18, plus both ends of the day:
    // evening runs from 18 over midnight to 4.
    const struct {
        int hour;
        const char* text;
    } cases[] = {{0, "Good evening"},    {4, "Good evening"},    {5, "Good morning"}, {11, "Good morning"},
                 {12, "Good afternoon"}, {17, "Good afternoon"}, {18, "Good evening"}, {23, "Good evening"}};
    for (const auto& c : cases)
        EXPECT_EQ(Texts::greeting(c.hour), c.text) << c.hour;
}

TEST(PageTexts, CountsAreGroupedOnShelvesOnlyAndNounsNeverChange)
{
    EXPECT_EQ(Texts::shelfSubtitle(false, 1, 1'500'000), "1 files · 1.5 MB");
    EXPECT_EQ(Texts::shelfSubtitle(false, 2500, 0), "2,500 files · Zero KB");
    // While the scan runs its text replaces the numbers, even when some are already there.
    EXPECT_EQ(Texts::shelfSubtitle(true, 2500, 10), "Reading your folders…");
    EXPECT_EQ(Texts::shelfEmptyText(ShelfKind::audio, false), "No audio in Desktop, Documents or Downloads.");
    EXPECT_EQ(Texts::shelfEmptyText(ShelfKind::clips, false), "No clips in Desktop, Documents or Downloads.");
    EXPECT_EQ(Texts::shelfEmptyText(ShelfKind::clips, true), "Still reading…");
    // No thousands separator here, unlike the 2,500 of a shelf; the apps line below does the same
    // with 1200.
    EXPECT_EQ(Texts::folderSubtitle(1234, 0), "1234 items · Zero KB");
    EXPECT_EQ(Texts::recentSubtitle(1), "1 files added or changed in the last 7 days");
    EXPECT_EQ(Texts::groupCount(75), "75 files");
    EXPECT_EQ(Texts::appsSubtitle(1, 0), "1 apps · 0 not opened in 6 months");
    EXPECT_EQ(Texts::appsSubtitle(1200, 3), "1200 apps · 3 not opened in 6 months");
}

// The zone is fixed to Berlin and passed on explicitly, so the results do not depend on the zone
// of the machine. It is one hour ahead of UTC on the winter dates used here.
class RecentDays : public ::testing::Test {
protected:
    ~RecentDays() override { Platform::Clock::setOverride({}); }

    const QTimeZone zone{"Europe/Berlin"};

    QDateTime local(int year, int month, int day, int hour, int minute) const
    {
        return QDateTime(QDate(year, month, day), QTime(hour, minute), zone);
    }

    // Without an added date the modified date decides the day; with neither, the file counts as
    // undated.
    static FileItem arrived(const QString& name, OptionalDate added, OptionalDate modified = {})
    {
        FileItem file;
        file.setUrl(FileUrl::fromPath("/home/someone/Downloads/" + name));
        file.setAdded(added);
        file.setModified(modified);
        return file;
    }

    static QStringList names(const QList<FileItem>& files)
    {
        QStringList out;
        for (const FileItem& file : files)
            out << file.url().fileName();
        return out;
    }
};

TEST_F(RecentDays, SplitAtMidnightOfTheZoneInListOrder)
{
    // Monday 2026-03-02, ten past midnight in Berlin; as UTC it is still Sunday.
    const QDateTime now = local(2026, 3, 2, 0, 10);
    // A day includes its first instant: 00:00 on the 2nd is today and 00:00 on the 1st is
    // yesterday. late-last-night is just 11 minutes older than now and still yesterday, because
    // calendar days count and not hours passed. A date in the future and a missing date fall in
    // with the earlier files, so no file is dropped.
    const QList<FileItem> recent = {
        arrived("midnight", local(2026, 3, 2, 0, 0)),
        arrived("late-last-night", local(2026, 3, 1, 23, 59)),
        arrived("modified-today", {}, local(2026, 3, 2, 0, 5)),
        arrived("two-days-ago", local(2026, 2, 28, 12, 0)),
        arrived("last-week-sunday", local(2026, 3, 1, 0, 0)),
        arrived("tomorrow", local(2026, 3, 3, 9, 0)),
        arrived("undated", {}),
    };
    const RecentGroups groups = RecentGroups::of(recent, now, zone);
    // Within a group the files keep their input order: modified-today is five minutes newer than
    // midnight but stays behind it.
    EXPECT_EQ(names(groups.today), (QStringList{"midnight", "modified-today"}));
    EXPECT_EQ(names(groups.yesterday), (QStringList{"late-last-night", "last-week-sunday"}));
    EXPECT_EQ(names(groups.earlier), (QStringList{"two-days-ago", "tomorrow", "undated"}));
}

TEST_F(RecentDays, FollowTheZoneNotUtc)
{
    // 23:30 UTC on the 1st is already the 2nd in Berlin.
    const QDateTime now = local(2026, 3, 2, 8, 0);
    const QList<FileItem> recent = {arrived("just-after-local-midnight",
                                            QDateTime(QDate(2026, 3, 1), QTime(23, 30), QTimeZone::utc()))};
    // The file's date is given in UTC and must be converted to the zone first: 23:30 on the 1st
    // becomes 00:30 on the 2nd.
    EXPECT_EQ(names(RecentGroups::of(recent, now, zone).today), QStringList{"just-after-local-midnight"});
    // Same file and same moment, other zone: in UTC now is 07:00 on the 2nd and the file still
    // belongs to the 1st.
    EXPECT_EQ(names(RecentGroups::of(recent, now, QTimeZone::utc()).yesterday),
              QStringList{"just-after-local-midnight"});
}

TEST_F(RecentDays, YesterdayCrossesMonthAndYearEnds)
{
    // One day before 1 January is 31 December of the year before, so yesterday has to come from
    // date arithmetic; comparing day numbers within a month or year would miss it.
    const QDateTime now = local(2027, 1, 1, 9, 0);
    const QList<FileItem> recent = {arrived("new-years-eve", local(2026, 12, 31, 23, 59)),
                                    arrived("dec-30", local(2026, 12, 30, 23, 59))};
    const RecentGroups groups = RecentGroups::of(recent, now, zone);
    EXPECT_EQ(names(groups.yesterday), QStringList{"new-years-eve"});
    EXPECT_EQ(names(groups.earlier), QStringList{"dec-30"});
}

} // namespace
