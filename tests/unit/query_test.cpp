/*
 * Checks how a typed question turns into filters and leftover words, and how a filter's rule then
 * decides about one file. Parsed filters pass through filterText, ruleText and localText, so
 * expected and actual results are compared as plain strings. The rule tests build their input with
 * file, exts and utc and ask matches in several forms that have to agree. Time zone and default
 * locale are shared by the whole process: QueryParse sets the zone before its test and clears it
 * afterwards, and the table loop sets the locale before each parse.
 */
#include "Sorvanta/Core/Query.h"
#include "Sorvanta/Core/Scanner.h"

#include <gmock/gmock.h>

#include <QLocale>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Sorvanta;
using ::testing::ElementsAreArray;
using Rule = QueryFilter::Rule;

namespace {

// Dates in local time with their offset, so a wrong time zone or a wrong day shows plainly.
std::string localText(const QDateTime& date)
{
    const QDateTime local = date.toLocalTime();
    // Qt writes a local-time value in ISO form without an offset, so the moment is first restated
    // with the offset valid at that very date. The day of 29 March 2026 in Berlin then reads
    // 00:00:00+01:00 to 00:00:00+02:00, which shows its 23 hours.
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate).toStdString();
}

// Writes the kind of the rule and its payload in one fixed spelling that the tables can quote.
// std::get throws when another type is held, so kind() and value have to agree. A new kind needs
// its own branch here, or its rules print as an empty string.
std::string ruleText(const Rule& rule)
{
    switch (rule.kind()) {
    case Rule::Kind::exts: {
        // A QSet hands out its values in no fixed order, so they are sorted before joining;
        // without that the expected text would match on some runs and fail on others.
        QStringList exts = std::get<Rule::Exts>(rule.value).set().values();
        exts.sort();
        return "exts:" + exts.join(',').toStdString();
    }
    case Rule::Kind::screenshots:
        return "screenshots";
    case Rule::Kind::dates: {
        // Start belongs to the range and end does not: November is written as 1 November 00:00 up
        // to 1 December 00:00, so neighbouring periods share a bound without sharing a moment.
        const auto& d = std::get<Rule::Dates>(rule.value);
        return "dates:" + localText(d.start) + ".." + localText(d.end);
    }
    case Rule::Kind::larger:
        // Bytes are printed in full, which exposes the unit factor: units go up in steps of 1000,
        // so 5 mb is 5000000 and 1.5 g is 1500000000. It also shows the upper limit: 9000000000 gb
        // is 9e18 and fits a signed 64-bit number, while 9300000000 gb is 9.3e18, beyond its
        // maximum of about 9.22e18, and stays three plain words.
        return "larger:" + std::to_string(std::get<Rule::Larger>(rule.value).bytes);
    case Rule::Kind::smaller:
        return "smaller:" + std::to_string(std::get<Rule::Smaller>(rule.value).bytes);
    case Rule::Kind::source:
        return "source:" + std::get<Rule::Source>(rule.value).name.toStdString();
    }
    // Reached when no case above matched. The switch has no default label, which lets compilers
    // with switch warnings point at an enumerator that was left out.
    return {};
}

// Joins title, label, typed phrase and rule with bars, so "pdfs" becomes "Kind|PDF|pdfs|exts:pdf".
// The phrase is the part of the question the filter used up, in lower case, which lets a row check
// how many words were taken as well as what they meant.
std::string filterText(const QueryFilter& f)
{
    return (f.title + '|' + f.label + '|' + f.phrase + '|').toStdString() + ruleText(f.rule);
}

// Fixture for tests whose expected text depends on local midnight. Both things it controls, the TZ
// variable and the default QLocale, are process-wide, so whatever a test changes has to be undone
// for the tests that run after it.
class QueryParse : public ::testing::Test {
protected:
    // Changing the variable is not enough: tzset makes the C library read it again. It has to
    // happen before a date is converted to local time, or day bounds would come out in the zone of
    // the machine.
    void SetUp() override
    {
        ::setenv("TZ", "Europe/Berlin", 1);
        ::tzset();
    }
    void TearDown() override
    {
        ::unsetenv("TZ");
        ::tzset();
        // The table loop leaves the locale of its last row as the default, so a fixed one is set
        // here. TearDown also runs after a failed ASSERT in the middle of the loop.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
};

} // namespace

// Every question is asked at a fixed moment in Berlin (which keeps summer time, so month and week
// ends cross offset changes); the locale decides the first day of the week.
TEST_F(QueryParse, QuestionsBecomeFiltersAndWords)
{
    // 16 December 2026 is a Wednesday, so the current week starts on another date for each
    // convention: Sunday the 13th in the US, Monday the 14th in Britain. A question asked on a
    // Sunday or Monday would show less of that difference.
    constexpr const char* wednesday = "2026-12-16T15:00:00+01:00";
    // One row of the table. The two last members have defaults, so most rows give just question,
    // filters and words. Initialisation goes by position, which is why a row that sets a locale
    // has to name the moment too, even if it is the default one, as the "en_GB" row with wednesday
    // does.
    const struct Case {
        const char* question;
        std::vector<std::string> filters;
        std::vector<std::string> words;
        const char* now = wednesday;
        const char* locale = "en_US";
    } cases[] = {
        // The example of the ask screen, and its capitalised form.
        {"pdfs from gmail last month",
         {"Kind|PDF|pdfs|exts:pdf", "From|Gmail|from gmail|source:Gmail",
          "When|Last month|last month|dates:2026-11-01T00:00:00+01:00..2026-12-01T00:00:00+01:00"},
         {}},
        {"PDFs From Gmail", {"Kind|PDF|pdfs|exts:pdf", "From|Gmail|from gmail|source:Gmail"}, {}},

        // Kinds: the first kind word makes the filter, later ones are swallowed.
        {"screenshots with wifi", {"Kind|Screenshots|screenshots|screenshots"}, {"wifi"}},
        {"screen", {"Kind|Screenshots|screen|screenshots"}, {}},
        {"images and videos", {"Kind|Images|images|exts:gif,heic,jpeg,jpg,png,tiff,webp"}, {}},
        {"docs pdf", {"Kind|Docs|docs|exts:doc,docx,md,pages,pdf,rtf,txt"}, {}},
        {"keynote", {"Kind|Slides|keynote|exts:key,ppt,pptx"}, {}},

        // Sources need their lead word; a lone lead word falls through.
        {"on drive via openai",
         {"From|Google Drive|on drive|source:Google Drive", "From|ChatGPT|via openai|source:ChatGPT"},
         {}},
        {"from slack from slack",
         {"From|Slack|from slack|source:Slack", "From|Slack|from slack|source:Slack"}, {}},
        {"report from", {}, {"report"}},
        {"from notes", {}, {"notes"}},
        {"via notes", {}, {"via", "notes"}},
        {"gmail", {}, {"gmail"}},

        // Sizes.
        {"over 5 mb", {"Size|> 5 MB|over 5 mb|larger:5000000"}, {}},
        {"over 5mb", {"Size|> 5 MB|over 5mb|larger:5000000"}, {}},
        {"under 5 mb", {"Size|< 5 MB|under 5 mb|smaller:5000000"}, {}},
        {"larger than 2gb", {"Size|> 2 GB|larger than 2gb|larger:2000000000"}, {}},
        {"bigger 2 gb", {"Size|> 2 GB|bigger 2 gb|larger:2000000000"}, {}},
        {"under 1.5 g", {"Size|< 1.5 GB|under 1.5 g|smaller:1500000000"}, {}},
        {"more than 5 megs notes", {"Size|> 5 MB|more than 5 megs|larger:5000000"}, {"notes"}},
        {"< 10k", {"Size|< 10 KB|< 10k|smaller:10000"}, {}},
        {"over 1e3 kb", {"Size|> 1 MB|over 1e3 kb|larger:1000000"}, {}},
        {"over 9000000000 gb", {"Size|> 9,000,000 TB|over 9000000000 gb|larger:9000000000000000000"}, {}},
        {"under .5g", {"Size|< 500 MB|under .5g|smaller:500000000"}, {}},
        {"over 1e-400 mb", {"Size|> Zero KB|over 1e-400 mb|larger:0"}, {}}, // underflows to zero
        {"over 1e400 mb", {}, {"over", "1e400", "mb"}},
        {"over 99999999999 gb", {}, {"over", "99999999999", "gb"}},
        {"over 9300000000 gb", {}, {"over", "9300000000", "gb"}},
        {"more than", {}, {"more", "than"}},
        {"over five mb", {}, {"over", "five", "mb"}},
        {"over 5 mbs", {}, {"over", "5", "mbs"}},
        {"over 0x10 mb", {}, {"over", "0x10", "mb"}},
        {"over 1,5 gb", {}, {"over", "1", "5", "gb"}},
        {"huge", {"Size|> 100 MB|huge|larger:100000000"}, {}},

        // Days.
        {"today today",
         {"When|Today|today|dates:2026-12-16T00:00:00+01:00..2026-12-17T00:00:00+01:00",
          "When|Today|today|dates:2026-12-16T00:00:00+01:00..2026-12-17T00:00:00+01:00"},
         {}},
        {"today yesterday",
         {"When|Today|today|dates:2026-12-16T00:00:00+01:00..2026-12-17T00:00:00+01:00",
          "When|Yesterday|yesterday|dates:2026-12-15T00:00:00+01:00..2026-12-16T00:00:00+01:00"},
         {}},
        // The day summer time begins has 23 hours.
        {"today", {"When|Today|today|dates:2026-03-29T00:00:00+01:00..2026-03-30T00:00:00+02:00"}, {},
         "2026-03-29T12:00:00+02:00"},

        // Weeks start on Sunday in the US and on Monday in Britain and Germany.
        {"images this week",
         {"Kind|Images|images|exts:gif,heic,jpeg,jpg,png,tiff,webp",
          "When|This week|this week|dates:2026-12-13T00:00:00+01:00..2026-12-20T00:00:00+01:00"},
         {}},
        {"this week", {"When|This week|this week|dates:2026-12-14T00:00:00+01:00..2026-12-21T00:00:00+01:00"},
         {}, wednesday, "en_GB"},
        {"this week", {"When|This week|this week|dates:2026-12-20T00:00:00+01:00..2026-12-27T00:00:00+01:00"},
         {}, "2026-12-20T10:00:00+01:00"},
        {"this week", {"When|This week|this week|dates:2026-12-14T00:00:00+01:00..2026-12-21T00:00:00+01:00"},
         {}, "2026-12-20T10:00:00+01:00", "en_GB"},
        {"past week", {"When|Past week|past week|dates:2026-12-06T00:00:00+01:00..2026-12-13T00:00:00+01:00"},
         {}},
        {"this week", {"When|This week|this week|dates:2026-03-23T00:00:00+01:00..2026-03-30T00:00:00+02:00"},
         {}, "2026-03-25T12:00:00+01:00", "de_DE"},

        // Month boundary: just after midnight on the 1st.
        {"this month last month yesterday",
         {"When|This month|this month|dates:2026-03-01T00:00:00+01:00..2026-04-01T00:00:00+02:00",
          "When|Last month|last month|dates:2026-02-01T00:00:00+01:00..2026-03-01T00:00:00+01:00",
          "When|Yesterday|yesterday|dates:2026-02-28T00:00:00+01:00..2026-03-01T00:00:00+01:00"},
         {}, "2026-03-01T00:30:00+01:00"},

        // Year boundary, with "now" given in UTC: it is already New Year's Day in Berlin.
        {"last year this year last month",
         {"When|Last year|last year|dates:2026-01-01T00:00:00+01:00..2027-01-01T00:00:00+01:00",
          "When|This year|this year|dates:2027-01-01T00:00:00+01:00..2028-01-01T00:00:00+01:00",
          "When|Last month|last month|dates:2026-12-01T00:00:00+01:00..2027-01-01T00:00:00+01:00"},
         {}, "2026-12-31T23:30:00Z"},
        {"last week this week",
         {"When|Last week|last week|dates:2026-12-20T00:00:00+01:00..2026-12-27T00:00:00+01:00",
          "When|This week|this week|dates:2026-12-27T00:00:00+01:00..2027-01-03T00:00:00+01:00"},
         {}, "2026-12-31T23:30:00Z"},
        {"last week",
         {"When|Last week|last week|dates:2026-12-21T00:00:00+01:00..2026-12-28T00:00:00+01:00"},
         {}, "2026-12-31T23:30:00Z", "de_DE"},

        // Period lead words without their period word.
        {"last notes", {}, {"last", "notes"}},
        {"this notes", {}, {"notes"}},
        {"last", {}, {"last"}},
        {"past", {}, {"past"}},

        // Months: without a year, the latest such month not after the current one.
        {"march", {"When|March|march|dates:2026-03-01T00:00:00+01:00..2026-04-01T00:00:00+02:00"}, {}},
        {"march", {"When|March|march|dates:2026-03-01T00:00:00+01:00..2026-04-01T00:00:00+02:00"}, {},
         "2026-12-31T23:30:00Z"},
        {"mar", {"When|March|mar|dates:2026-03-01T00:00:00+01:00..2026-04-01T00:00:00+02:00"}, {},
         "2026-03-10T09:00:00+01:00"},
        {"marc", {"When|March|marc|dates:2025-03-01T00:00:00+01:00..2025-04-01T00:00:00+02:00"}, {},
         "2026-02-10T09:00:00+01:00"},
        {"december", {"When|December|december|dates:2026-12-01T00:00:00+01:00..2027-01-01T00:00:00+01:00"},
         {}},
        {"sept may",
         {"When|September|sept|dates:2026-09-01T00:00:00+02:00..2026-10-01T00:00:00+02:00",
          "When|May|may|dates:2026-05-01T00:00:00+02:00..2026-06-01T00:00:00+02:00"},
         {}},
        {"mar 2023", {"When|March 2023|mar 2023|dates:2023-03-01T00:00:00+01:00..2023-04-01T00:00:00+02:00"},
         {}},
        {"march +2024", {"When|March 2024|march +2024|dates:2024-03-01T00:00:00+01:00..2024-04-01T00:00:00+02:00"},
         {}},
        {"dece 2100", {"When|December 2100|dece 2100|dates:2100-12-01T00:00:00+01:00..2101-01-01T00:00:00+01:00"},
         {}},
        {"march 1999",
         {"When|March|march|dates:2026-03-01T00:00:00+01:00..2026-04-01T00:00:00+02:00"}, {"1999"}},
        {"ma junee", {}, {"ma", "junee"}},

        // Years.
        {"2024", {"When|2024|2024|dates:2024-01-01T00:00:00+01:00..2025-01-01T00:00:00+01:00"}, {}},
        {"2000", {"When|2000|2000|dates:2000-01-01T00:00:00+01:00..2001-01-01T00:00:00+01:00"}, {}},
        {"2101 1999 20x4", {}, {"2101", "1999", "20x4"}},

        // Free words: quotes, commas and surrounding punctuation go, repetitions stay.
        {"\u201Creport\u201D \"draft\"", {}, {"report", "draft"}},
        {"report, report.", {}, {"report", "report"}},
        {"... \u00BFqu\u00E9? (notes)", {}, {"qu\u00E9", "notes"}},
        {"R\u00C9SUM\u00C9 \u0130stanbul", {}, {"r\u00E9sum\u00E9", "i\u0307stanbul"}},
        {"notes\tdraft", {}, {"notes\tdraft"}},
        {"show me all the files", {}, {}},
        {"", {}, {}},
        {" , ,  ", {}, {}},
    };
    for (const Case& c : cases) {
        // parse receives the question and the moment but no locale, so the locale has to be in
        // place as the process default before the call. Setting it for each row also keeps one
        // row's choice from leaking into the next.
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        const QDateTime now = QDateTime::fromString(QString::fromLatin1(c.now), Qt::ISODate);
        // A mistyped date would give an invalid QDateTime and a string of confusing mismatches.
        // The fatal check ends the test at once and names the literal.
        ASSERT_TRUE(now.isValid()) << c.now;
        // The moment is passed in rather than read from the clock, which keeps words like "today"
        // repeatable. It may carry any offset: 2026-12-31T23:30:00Z is 00:30 on 1 January 2027 in
        // Berlin, so "this year" has to mean 2027.
        const ParsedQuery parsed = QueryParser::parse(QString::fromUtf8(c.question), now);

        std::vector<std::string> filters;
        for (const QueryFilter& f : parsed.filters)
            filters.push_back(filterText(f));
        std::vector<std::string> words;
        for (const QString& w : parsed.words)
            words.push_back(w.toStdString());
        // ElementsAreArray compares order and count, so filters must come in the order of the
        // question and repeats must stay: "today today" expects two equal filters. An empty
        // expectation accepts nothing but an empty result. The check is not fatal, so the
        // remaining rows still run.
        EXPECT_THAT(filters, ElementsAreArray(c.filters)) << '"' << c.question << "\" at " << c.now;
        // Checked for each row, even where a filter is expected, because a word must not be both
        // used by a filter and left over. "march 1999" shows the split: March becomes a filter,
        // and the year, outside the accepted range, stays a word.
        EXPECT_THAT(words, ElementsAreArray(c.words)) << '"' << c.question << "\" at " << c.now;
    }
}

// Guards the parser's word tables. The counts make an accidental loss or addition of an entry fail
// here, so a deliberate change to a table has to update its number as well.
TEST(QueryTables, HoldTheWholeVocabulary)
{
    EXPECT_EQ(QueryParser::kinds().size(), 10);
    EXPECT_EQ(QueryParser::sources().size(), 17);
    EXPECT_EQ(QueryParser::stopwords().size(), 39);
    EXPECT_EQ(QueryParser::months().size(), 12);
    // No word is claimed by two kind rows, or by a kind and a source.
    QSet<QString> seen;
    // A word claimed twice would have two possible meanings, and which one won would hang on
    // lookup order. The loop walks the rows once and remembers each word it has met.
    for (const auto& row : QueryParser::kinds())
        for (const QString& word : row.words) {
            // The word is looked up before it is inserted, so a word repeated inside a single row
            // fails just like one shared by two rows.
            EXPECT_FALSE(seen.contains(word)) << word.toStdString();
            EXPECT_FALSE(QueryParser::sources().contains(word)) << word.toStdString();
            seen.insert(word);
        }
}

namespace {

// Reads an ISO text and keeps the offset written in it: a trailing Z gives a UTC value, while
// "+01:00" gives a value with that offset. Some tests depend on this to hold the same moment in
// two representations.
QDateTime utc(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// Builds an item from just what a case needs; size is 0 and both dates are absent unless given.
// Mind the order: the parameters take added before modified, whereas the FileItem initialiser
// takes modified first.
FileItem file(const char* path, qint64 size = 0, OptionalDate added = {}, OptionalDate modified = {})
{
    return FileItem{FileUrl::fromPath(QString::fromUtf8(path)), size, modified, added, std::nullopt};
}

// Shorthand for an extension rule. The names go in without a dot and in lower case, the form the
// parser's own rules show, and pass through UTF-8 so that "café" works too.
Rule exts(std::initializer_list<const char*> list)
{
    QSet<QString> set;
    for (const char* e : list)
        set.insert(QString::fromUtf8(e));
    return {Rule::Exts{set}};
}

} // namespace

// Table for a single rule against a single file. Larger and Smaller both include their bound: a
// file of exactly 5,000,000 bytes matches either one, and a single byte less or more decides the
// other way.
TEST(QueryRule, MatchesOneFile)
{
    // March 2026 in UTC, with the end left out. A file added at 00:30+01:00 on 1 March is really
    // 23:30Z on 28 February and falls outside; at 01:30+01:00 it is 00:30Z and falls inside.
    const Rule dates{Rule::Dates{utc("2026-03-01T00:00:00Z"), utc("2026-04-01T00:00:00Z")}};
    const Rule gmail{Rule::Source{"Gmail"}};
    // The rows hold pointers to these strings, so they need names and must live as long as the
    // table. A null pointer in a row stands for a file without a known source, which a source rule
    // never accepts here.
    const QString gmailText = "Gmail";
    const QString slackText = "Slack";
    const struct Case {
        Rule rule;
        FileItem file;
        const QString* source;
        bool expected;
    } cases[] = {
        {exts({"pdf"}), file("/h/a.pdf"), nullptr, true},
        {exts({"pdf"}), file("/h/A.PDF"), nullptr, true},
        {exts({"pdf"}), file("/h/pdf"), nullptr, false},
        {exts({"pdf"}), file("/h/.pdf"), nullptr, false},
        {exts({"pdf"}), file("/h/a.pdf."), nullptr, false},
        {exts({"pdf"}), file("/h/a.pdf.zip"), nullptr, false},
        {exts({"zip", "gz"}), file("/h/a.tar.GZ"), nullptr, true},
        // Full case mapping: the Kelvin sign lower-cases to "k".
        {exts({"key"}), file("/h/deck.\u212AEY"), nullptr, true},
        {exts({"key"}), file("/h/deck.keys"), nullptr, false},
        {exts({"numbers", "spreadsheet"}), file("/h/q.NUMBERS"), nullptr, true},
        {exts({"numbers", "spreadsheet"}), file("/h/q.SpreadSheet"), nullptr, true},
        {exts({"numbers", "spreadsheet"}), file("/h/q.spreadsheets"), nullptr, false},
        {exts({"café"}), file("/h/menu.CAFÉ"), nullptr, true},

        {Rule{Rule::Screenshots{}}, file("/h/Screenshot 2026-03-01 at 10.00.00.png"), nullptr, true},
        {Rule{Rule::Screenshots{}}, file("/h/screen shot.png"), nullptr, true},
        {Rule{Rule::Screenshots{}}, file("/h/CleanShot 2026.png"), nullptr, true},
        {Rule{Rule::Screenshots{}}, file("/h/\u0421\u043D\u0438\u043C\u043E\u043A \u044D\u043A\u0440\u0430\u043D\u0430 1.png"), nullptr, true},
        {Rule{Rule::Screenshots{}}, file("/h/my screenshot.png"), nullptr, false},
        {Rule{Rule::Screenshots{}}, file("/h/scr.png"), nullptr, false},
        {Rule{Rule::Screenshots{}}, file("/h/Screenshot\u0301.png"), nullptr, false},
        {Rule{Rule::Screenshots{}}, file("/h/SCREENSHOT"), nullptr, true},

        {dates, file("/h/a", 0, utc("2026-03-01T00:00:00Z")), nullptr, true},
        {dates, file("/h/a", 0, utc("2026-03-31T23:59:59Z")), nullptr, true},
        {dates, file("/h/a", 0, utc("2026-04-01T00:00:00Z")), nullptr, false},
        {dates, file("/h/a", 0, utc("2026-02-28T23:59:59Z")), nullptr, false},
        {dates, file("/h/a", 0, std::nullopt, utc("2026-03-15T00:00:00Z")), nullptr, true},
        // The date added decides when there is one.
        {dates, file("/h/a", 0, utc("2026-05-01T00:00:00Z"), utc("2026-03-15T00:00:00Z")), nullptr, false},
        {dates, file("/h/a"), nullptr, false},
        // Dates in any time representation compare as moments.
        {dates, file("/h/a", 0, utc("2026-03-01T00:30:00+01:00")), nullptr, false},
        {dates, file("/h/a", 0, utc("2026-03-01T01:30:00+01:00")), nullptr, true},

        {Rule{Rule::Larger{5'000'000}}, file("/h/a", 5'000'000), nullptr, true},
        {Rule{Rule::Larger{5'000'000}}, file("/h/a", 4'999'999), nullptr, false},
        {Rule{Rule::Smaller{5'000'000}}, file("/h/a", 5'000'000), nullptr, true},
        {Rule{Rule::Smaller{5'000'000}}, file("/h/a", 5'000'001), nullptr, false},

        {gmail, file("/h/a"), &gmailText, true},
        {gmail, file("/h/a"), &slackText, false},
        {gmail, file("/h/a"), nullptr, false},
    };
    for (const Case& c : cases) {
        // The pointer is turned into an optional so that the same row can go through both ways of
        // passing a source; null becomes nullopt.
        const std::optional<QString> source = c.source ? std::optional<QString>(*c.source) : std::nullopt;
        const std::string what = c.file.url().path().toStdString() + " / " + ruleText(c.rule);
        EXPECT_EQ(c.rule.matches(c.file, source), c.expected) << what;
        EXPECT_EQ(c.rule.matches(c.file, c.source), c.expected) << what;
        // This form gets the extension key worked out beforehand. It has to agree with the others
        // even when the key is 0, as for "spreadsheet", where the key says nothing and the rule
        // must look at the path.
        EXPECT_EQ(c.rule.matches(c.file, c.source, Rule::extensionKey(c.file.url())), c.expected) << what;
    }
}

// The rule reads the name in place and decides most names without lower-casing them; it must
// agree with the screenshot name test everywhere.
TEST(QueryRule, ScreenshotsAgreeWithTheNameTest)
{
    // Names around the edges of the test: combining marks and a joiner straight after the prefix,
    // doubled blanks, prefixes cut short, capitals, Cyrillic, letters that change under full case
    // mapping, and an empty name. A combining mark belongs to the letter before it, so
    // "Screenshot" followed by U+0301 is not the plain word.
    const char* names[] = {"Screenshot", "screenshot 1.png", "SCREENSHOTS.zip", "Screenshot\u2014x.png",
        "Screenshot\u0301 1.png", "Screenshot\u200D.png", "Screen Shot 2019.png", "Screen shot\u0308",
        "screen  shot.png", "Screensho", "CleanShot 2026.png", "Clean shot.png", "s", "c", "",
        "\u0130screenshot.png", "S\u0301creenshot.png", "\u0421\u043D\u0438\u043C\u043E\u043A \u044D\u043A\u0440\u0430\u043D\u0430",
        "\u0421\u041D\u0418\u041C\u041E\u041A \u042D\u041A\u0420\u0410\u041D\u0410.png",
        "Scre\u00E9nshot.png", "\u212Aey.png", "screenshot\r\n.png"};
    const Rule rule{Rule::Screenshots{}};
    for (const char* name : names) {
        const QString text = QString::fromUtf8(name);
        // The byte array made by toUtf8 is a temporary, but it lives until the end of the full
        // statement, so the pointer stays valid for the whole call.
        const FileItem item = file(("/h/" + text).toUtf8().constData());
        // Both sides get the name from the same item, so whatever FileUrl does with an odd name,
        // such as the empty one, affects them alike. This asserts agreement alone; which answer is
        // right is settled in MatchesOneFile.
        EXPECT_EQ(rule.matches(item, std::nullopt), Scanner::looksLikeScreenshot(item.url().fileName()))
            << name;
    }
}

// A key is a number standing for a short ASCII extension, equal for equal extensions whatever
// their case. Zero means there is no key, so zero alone must not be read as "has no extension".
TEST(QueryRule, ExtensionKeysIgnoreAsciiCaseAndLeaveTheRestToThePath)
{
    const auto key = [](const char* path) { return Rule::extensionKey(FileUrl::fromPath(QString::fromUtf8(path))); };
    EXPECT_NE(key("/h/a.pdf"), 0u);
    EXPECT_EQ(key("/h/a.PDF"), key("/h/b.pdf"));
    EXPECT_NE(key("/h/a.pdf"), key("/h/a.pd"));
    // Seven letters still get a key, while the eleven of "spreadsheet" in the list below do not.
    EXPECT_EQ(key("/h/a.numbers"), key("/h/x.Numbers"));
    // Two reasons lead to zero. The first three names have no extension at all: no dot, just a
    // leading dot, or nothing after the dot. The last two do have one, but it is too long or not
    // ASCII, and matching them takes the path itself.
    for (const char* none : {"/h/a", "/h/.pdf", "/h/a.", "/h/a.spreadsheet", "/h/a.caf\u00E9"})
        EXPECT_EQ(key(none), 0u) << none;
}

// A source name is matched exactly, unlike an extension: neither case nor a trailing blank is
// forgiven. The parser therefore stores the fixed spelling "Gmail" even when the question says
// "gmail".
TEST(QueryRule, SourceIsComparedCharacterForCharacter)
{
    const Rule gmail{Rule::Source{"Gmail"}};
    EXPECT_FALSE(gmail.matches(file("/h/a"), QString("gmail")));
    EXPECT_FALSE(gmail.matches(file("/h/a"), QString("Gmail ")));
}

// Runs without the Berlin fixture, so the bounds of "today" depend on the zone of the process.
// Just identities and colours are compared, which do not depend on it.
TEST(QueryFilter, IdentityAndColourFollowTheFilter)
{
    const ParsedQuery q = QueryParser::parse("pdf from gmail today over 5 mb",
                                             utc("2026-12-16T15:00:00+01:00"));
    // Fatal on purpose: the lines below index four filters, and going on with fewer would read
    // past the end of the list.
    ASSERT_EQ(q.filters.size(), 4);
    // The identity is title and label run together with nothing between them. The typed phrase is
    // left out, so different wordings of one filter share an identity.
    EXPECT_EQ(q.filters[0].id(), "KindPDF");
    EXPECT_EQ(q.filters[1].id(), "FromGmail");
    EXPECT_EQ(q.filters[2].id(), "WhenToday");
    EXPECT_EQ(q.filters[3].id(), "Size> 5 MB");
    EXPECT_EQ(q.filters[0].color(), (Rgb{47, 123, 246}));
    EXPECT_EQ(q.filters[1].color(), (Rgb{229, 48, 43}));
    EXPECT_EQ(q.filters[2].color(), (Rgb{255, 122, 26}));
    EXPECT_EQ(q.filters[3].color(), (Rgb{22, 180, 126}));
    // Built by hand to show that filters with the same title share a colour across rule kinds:
    // Screenshots looks like PDF, and a Smaller rule looks like a Larger one. The extra
    // parentheses keep the macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ((QueryFilter{"Kind", "Screenshots", "screen", Rule{Rule::Screenshots{}}}).color(),
              (Rgb{47, 123, 246}));
    EXPECT_EQ((QueryFilter{"Size", "< 1 KB", "under 1k", Rule{Rule::Smaller{1000}}}).color(),
              (Rgb{22, 180, 126}));
}

TEST(QueryFilter, EqualityAndHashCoverCaseAndPayload)
{
    // Sets compare as sets; moments compare as moments, whatever their time representation.
    EXPECT_EQ(exts({"a", "b"}), exts({"b", "a"}));
    // Equal rules must hash equally under the same seed, or a hash container would lose them. For
    // a set this means that the order of insertion must not reach the hash.
    EXPECT_EQ(qHash(exts({"a", "b"}), 7), qHash(exts({"b", "a"}), 7));
    EXPECT_NE(exts({"a"}), exts({"a", "b"}));
    const Rule inUtc{Rule::Dates{utc("2026-03-01T00:00:00Z"), utc("2026-04-01T00:00:00Z")}};
    // The same two moments as above: 01:00+01:00 and 02:00+02:00 are both midnight UTC. The
    // offsets differ between start and end as well, so comparing clock readings would fail.
    const Rule withOffset{Rule::Dates{utc("2026-03-01T01:00:00+01:00"), utc("2026-04-01T02:00:00+02:00")}};
    EXPECT_EQ(inUtc, withOffset);
    EXPECT_EQ(qHash(inUtc, 3), qHash(withOffset, 3));
    // Same number, different case.
    EXPECT_NE((Rule{Rule::Larger{5}}), (Rule{Rule::Smaller{5}}));
    // A hash may collide without breaking anything, so this asks for more than correctness needs:
    // it shows that the kind of the rule is mixed in and not just the number 5.
    EXPECT_NE(qHash(Rule{Rule::Larger{5}}), qHash(Rule{Rule::Smaller{5}}));

    const QueryFilter a{"Size", "> 5 MB", "over 5 mb", Rule{Rule::Larger{5'000'000}}};
    QueryFilter b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.phrase = "over 5mb"; // same identity, another filter
    EXPECT_NE(a, b);
    // Identity is coarser than equality: both ids are "Size> 5 MB" although the filters differ in
    // phrase. Code that looks filters up by id will treat the two wordings as one.
    EXPECT_EQ(a.id(), b.id());
}
