// The library's sort orders over files made in memory: the orders a shelf or folder page lists.
#include "Sorvanta/Features/Library/SortOrder.h"

#include <gmock/gmock.h>

#include <QLocale>
#include <QTimeZone>

using namespace Sorvanta;
using namespace Sorvanta::Library;
using ::testing::ElementsAreArray;

namespace {

// Checks apply(), which returns a sorted copy of a file list, and the conversion between a
// SortOrder and its raw text. Most of the cases sit in one table: each gives an order, files built
// by item() and the names expected back, and a single parameterized test runs them. Dates count
// back from a fixed moment, so the results do not depend on when the tests run. The C locale gets
// a test of its own because it changes the process-wide default.
const QDateTime base = QDateTime(QDate(2026, 6, 15), QTime(12, 0), QTimeZone::utc());

// A larger number means an older file, and the date order puts it later.
OptionalDate daysAgo(int days)
{
    return base.addDays(-days);
}

// Left at the defaults, a file has no bytes and no dates, so a case states just the values its
// order looks at.
FileItem item(const QString& name, qint64 size = 0, OptionalDate lastUsed = {}, OptionalDate added = {},
              OptionalDate modified = {})
{
    FileItem file;
    file.setUrl(FileUrl::fromPath(QStringLiteral("/home/someone/Downloads/") + name));
    file.setSize(size);
    file.setLastUsed(lastUsed);
    file.setAdded(added);
    file.setModified(modified);
    return file;
}

QStringList names(const QList<FileItem>& files)
{
    QStringList out;
    for (const FileItem& file : files)
        out << file.url().fileName();
    return out;
}

// `what` is printed when a case fails, which tells the rows of the table apart.
struct Case {
    const char* what;
    SortOrder order;
    QList<FileItem> input;
    QStringList expected;
};

class SortOrders : public ::testing::TestWithParam<Case> {};

TEST_P(SortOrders, ListInTheirOrderAndKeepTiesInInputOrder)
{
    const Case& c = GetParam();
    // A copy of the input for the check below; QList copies on write, so a sort in place would not
    // alter this one.
    const QList<FileItem> before = c.input;
    EXPECT_THAT(names(apply(c.order, c.input)), ElementsAreArray(c.expected)) << c.what;
    EXPECT_EQ(c.input, before) << "the argument is left as it was";
}

// The date used is the last use, else the date added, else the modified date: used-last-year was
// added 1 day ago, yet its last use 365 days back puts it behind a file added 2 days ago. Ties
// depend on a stable sort: the three report.pdf spellings have sizes 2, 1 and 3 and stay in that
// order, so size does not break a tie between names. 5'000'000'000 is more than 32 bits hold, so
// sizes must be compared as 64-bit values.
INSTANTIATE_TEST_SUITE_P(
    Table, SortOrders,
    ::testing::Values(
        Case{"empty", SortOrder::name, {}, {}},
        Case{"one file", SortOrder::size, {item("a")}, {"a"}},
        Case{"last use wins over a later date added", SortOrder::date,
             {item("added-recently", 0, {}, daysAgo(2)), item("used-last-year", 0, daysAgo(365), daysAgo(1))},
             {"added-recently", "used-last-year"}},
        Case{"modified only, then undated after every dated file", SortOrder::date,
             {item("undated-1"), item("modified", 0, {}, {}, daysAgo(900)), item("undated-2"),
              item("added", 0, {}, daysAgo(3))},
             {"added", "modified", "undated-1", "undated-2"}},
        Case{"equal dates keep input order", SortOrder::date,
             {item("c", 0, daysAgo(1)), item("a", 0, {}, daysAgo(1)), item("b", 0, {}, {}, daysAgo(1))},
             {"c", "a", "b"}},
        Case{"larger first, equal sizes in input order", SortOrder::size,
             {item("small", 10), item("big-1", 5'000'000'000LL), item("mid", 300), item("big-2", 5'000'000'000LL)},
             {"big-1", "big-2", "mid", "small"}},
        Case{"numbers inside names by value", SortOrder::name,
             {item("File 10.txt"), item("File 2.txt"), item("File 1.txt")},
             {"File 1.txt", "File 2.txt", "File 10.txt"}},
        Case{"case ignored", SortOrder::name,
             {item("Banana.txt"), item("apple.txt"), item("Cherry.txt")},
             {"apple.txt", "Banana.txt", "Cherry.txt"}},
        Case{"names equal to the comparison keep input order", SortOrder::name,
             {item("report.pdf", 2), item("Report.pdf", 1), item("REPORT.pdf", 3)},
             {"report.pdf", "Report.pdf", "REPORT.pdf"}},
        Case{"other scripts and accents", SortOrder::name,
             {item("Émile.txt"), item("Zoe.txt"), item("eve.txt"), item("Ärger.txt"), item("Яблоко.txt"),
              item("Берег.txt")},
             {"Ärger.txt", "Émile.txt", "eve.txt", "Zoe.txt", "Берег.txt", "Яблоко.txt"}}));

// A person whose system runs the C locale (LANG=C.UTF-8) still gets numbers by value and case
// ignored, where the C collation would compare code points.
TEST(SortOrderNames, StayNaturalAndCaselessInTheCLocale)
{
    // A default-constructed QLocale is a copy of the current default, kept so it can be put back.
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    const QStringList sorted = names(apply(SortOrder::name, {item("Zoom.pkg"), item("File 10.txt"), item("code.deb"),
                                                             item("File 2.txt"), item("apple.txt")}));
    // Put back before the check, with the sorted names already stored, so other tests do not
    // inherit the C locale. By code points the result would have been File 10, File 2, Zoom,
    // apple, code.
    QLocale::setDefault(before);
    EXPECT_THAT(sorted, ElementsAreArray({"apple.txt", "code.deb", "File 2.txt", "File 10.txt", "Zoom.pkg"}));
}

TEST(SortOrderNames, AreExactlyTheThreeRawValues)
{
    // The order of this list is part of the check, not just its content.
    EXPECT_EQ(allRawValues(), (QStringList{"Date", "Size", "Name"}));
    EXPECT_EQ(sortOrderFromRaw("Date"), SortOrder::date);
    EXPECT_EQ(sortOrderFromRaw("Name"), SortOrder::name);
    // The match is exact: other case, an empty text or a trailing space gives no value, and no
    // fallback order is chosen.
    for (const char* text : {"date", "NAME", "", "Size "})
        EXPECT_FALSE(sortOrderFromRaw(text).has_value()) << text;
}

} // namespace
