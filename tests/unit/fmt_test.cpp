#include "Sorvanta/Design/Fmt.h"
#include "Sorvanta/Platform/Clock.h"

#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <cstdlib>
#include <limits>
#include <thread>

using namespace Sorvanta;

TEST(FmtBytes, DecimalUnitsWithAdaptivePrecision)
{
    const struct {
        qint64 count;
        const char* text;
    } cases[] = {
        {0, "Zero KB"},
        {1, "0 KB"},
        {499, "0 KB"},
        {500, "1 KB"}, // half-way rounds away from zero
        {550, "1 KB"},
        {1'000, "1 KB"},
        {1'499, "1 KB"},
        {1'500, "2 KB"},
        {550'000, "550 KB"},
        {999'499, "999 KB"},
        {999'500, "1 MB"}, // rounds up to 1,000 KB, so shown in the next unit
        {1'000'000, "1 MB"},
        {1'050'000, "1.1 MB"},
        {5'500'000, "5.5 MB"},
        {12'345'678, "12.3 MB"},
        {100'000'000, "100 MB"},
        {123'456'789, "123.5 MB"},
        {999'949'999, "999.9 MB"},
        {999'950'000, "1 GB"},
        {1'234'567'898, "1.23 GB"},
        {1'005'000'000, "1.01 GB"},
        {12'345'678'987, "12.35 GB"},
        {999'995'000'000, "1 TB"},
        {std::numeric_limits<qint64>::max(), "9,223,372.04 TB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fmt::bytes(c.count).toStdString(), c.text) << c.count;
}

class FmtDates : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("TZ", "Europe/Berlin", 1);
        ::tzset();
        Platform::Clock::setOverride([this] { return now; });
    }
    void TearDown() override
    {
        Platform::Clock::setOverride({});
        ::unsetenv("TZ");
        ::tzset();
    }
    static QDateTime local(int y, int m, int d, int h = 12, int min = 0)
    {
        return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone("Europe/Berlin")).toUTC();
    }
    QDateTime now = local(2026, 3, 31, 12, 0);
};

TEST_F(FmtDates, AgoNamesTheLargestUnitReached)
{
    EXPECT_EQ(Fmt::ago(std::nullopt), "—");
    const struct {
        QDateTime date;
        const char* text;
    } cases[] = {
        {now, "0 sec. ago"},
        {now.addSecs(-30), "30 sec. ago"},
        {now.addSecs(-5 * 60), "5 min. ago"},
        {now.addSecs(-2 * 3600 - 59), "2 hr. ago"},
        {now.addDays(-1), "1 day ago"},
        {now.addDays(-6), "6 days ago"},
        {now.addDays(-7), "1 wk. ago"},
        {now.addDays(-20), "2 wk. ago"},
        {local(2026, 2, 28, 12), "1 mo. ago"},
        {local(2025, 12, 31, 13), "2 mo. ago"}, // an hour short of three whole months
        {local(2025, 3, 31, 12), "1 yr. ago"},
        {now.addSecs(2 * 3600), "in 2 hr."},
        {now.addDays(3), "in 3 days"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fmt::ago(c.date).toStdString(), c.text) << c.date.toString(Qt::ISODate).toStdString();
}

// A user whose locale is C (LANG unset or C.UTF-8) still reads English with its plurals. The
// formatter is made once per thread, so each locale is tried on a thread of its own.
TEST_F(FmtDates, AgoInTheCLocaleKeepsEnglishPlurals)
{
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    QString oneDay, twoDays;
    std::thread([&] {
        oneDay = Fmt::ago(now.addDays(-1));
        twoDays = Fmt::ago(now.addDays(-2));
    }).join();
    QLocale::setDefault(before);
    EXPECT_EQ(oneDay.toStdString(), "1 day ago");
    EXPECT_EQ(twoDays.toStdString(), "2 days ago");
}

// The locale decides the order of the fields and their punctuation, not a fixed pattern.
TEST(FmtDays, WeekdayMonthDayInTheLocalesOwnOrder)
{
    const QLocale before;
    const struct {
        QLocale locale;
        QDate day;
        const char* text;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), QDate(2027, 1, 1), "Friday, Jan 1"},
        {QLocale(QLocale::English, QLocale::UnitedStates), QDate(2026, 12, 31), "Thursday, Dec 31"},
        {QLocale(QLocale::German, QLocale::Germany), QDate(2027, 1, 1), "Freitag, 1. Jan."},
        {QLocale(QLocale::German, QLocale::Germany), QDate(2026, 3, 9), "Montag, 9. März"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), QDate(2027, 1, 1), "Friday, 1 Jan"},
        {QLocale::c(), QDate(2027, 1, 1), "Friday, Jan 1"},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        EXPECT_EQ(Fmt::weekdayMonthDay(c.day).toStdString(), c.text) << c.locale.name().toStdString();
    }
    QLocale::setDefault(before);
}

TEST_F(FmtDates, MonthsSinceCountsWholeCalendarMonths)
{
    EXPECT_EQ(Fmt::monthsSince(std::nullopt), 0);
    EXPECT_EQ(Fmt::monthsSince(now.addDays(-29)), 0);
    EXPECT_EQ(Fmt::monthsSince(local(2026, 2, 28, 12)), 1);
    EXPECT_EQ(Fmt::monthsSince(local(2026, 1, 31, 12)), 2);
    EXPECT_EQ(Fmt::monthsSince(local(2026, 1, 31, 12, 1)), 1); // a minute short of two months
    EXPECT_EQ(Fmt::monthsSince(local(2024, 3, 31, 12)), 24);
    EXPECT_EQ(Fmt::monthsSince(local(2026, 5, 31, 12)), -2);

    // Across the end of a short month: a month after Jan 31 is the last day of February.
    now = local(2026, 2, 28, 12);
    EXPECT_EQ(Fmt::monthsSince(local(2026, 1, 31, 12)), 1);
    EXPECT_EQ(Fmt::monthsSince(local(2026, 1, 28, 12, 1)), 0);
}

TEST(FmtShortPath, OnlyTheHomeFolderAndWhatIsInside)
{
    Testing::TempHome home;
    const QString root = home.root();
    EXPECT_EQ(Fmt::shortPath(FileUrl::fromPath(root)), "~");
    EXPECT_EQ(Fmt::shortPath(FileUrl::fromPath(root + "/Desktop/a.pdf")), "~/Desktop/a.pdf");
    EXPECT_EQ(Fmt::shortPath(FileUrl::fromPath("/usr/share/applications/x.desktop")),
              "/usr/share/applications/x.desktop");
    // A sibling whose name begins with the home folder's name is not inside it.
    EXPECT_EQ(Fmt::shortPath(FileUrl::fromPath(root + "g/notes.txt")), root + "g/notes.txt");
}
