// Names built from the text inside files: the first usable line of a text, and the plan with its
// dates, dashes and numbers, including texts that would not make safe file names as they stand.
#include "Sorvanta/Features/Split/SmartRenamePlan.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <optional>
#include <ostream>

using namespace Sorvanta;
using namespace Sorvanta::Split;

// Lets a failed comparison show the text itself. GoogleTest finds this overload through the
// namespace of the argument, and QString lives in the global one, so the function has to stand
// outside the anonymous namespace.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// Reads up to the first NUL, as a plain pointer carries no length. Texts with a NUL inside need
// withNul instead.
QString S(const char16_t* text) { return QString::fromUtf16(text); }

// The whole literal, NUL characters inside it included.
template <size_t N>
QString withNul(const char16_t (&text)[N])
{
    // N counts the terminator the compiler appends, so one is taken off. The literal with six
    // escapes ending in \x00 has N = 7 and keeps all six characters, its own NUL included.
    return QString::fromUtf16(text, qsizetype(N) - 1);
}

// Repeats a whole string rather than one QChar, so a character made of several code units can be
// counted as one: "e" plus U+0301 taken 60 times is 120 code units but 60 characters, of which
// firstLine keeps 50.
QString repeat(const QString& piece, int times)
{
    QString out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// One row for firstLine. Both texts are optional because absence has a meaning of its own: no text
// at all on the way in, and no usable line on the way out.
struct LineCase {
    const char* what;
    std::optional<QString> text;
    std::optional<QString> line;
};

// Names a failing row by its label instead of by raw bytes. It sits in the same namespace as
// LineCase so that GoogleTest can find it.
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.what; }

class FirstLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(FirstLine, CleansTheFirstLineWithFourLetters)
{
    // Optionals are compared, so returning an empty string where no line is usable would fail
    // against nullopt.
    EXPECT_EQ(firstLine(GetParam().text), GetParam().line);
}

// Nine characters above the limit of 50, so the cut has something to remove.
const QString fiftyNine = QString(59, u'a');

// A line counts when it holds at least four letters, wherever they stand: "12 ab" has five
// characters but two letters and is passed over, and the search goes on with the next line.
// Cleaning comes before the final trim: 49 letters, a blank and more letters are cut to 50
// characters, and the blank now at the end goes too, which leaves 49.
INSTANTIATE_TEST_SUITE_P(Table, FirstLine, ::testing::Values(
    LineCase{"no text", std::nullopt, std::nullopt},
    LineCase{"empty", QString(), std::nullopt},
    LineCase{"only short lines", QStringLiteral("abc\n12 ab\n\n"), std::nullopt},
    LineCase{"cleaned", QStringLiteral("\n  ## 12/03: Invoice   for  March  \nsecond line"), QStringLiteral("12-03 Invoice for March")},
    LineCase{"leading arrow", QStringLiteral("--> Hello"), QStringLiteral("Hello")},
    LineCase{"leading digits stay", QStringLiteral("2024 annual report"), QStringLiteral("2024 annual report")},
    LineCase{"tabs collapse", QStringLiteral("Hello\t\t world\t"), QStringLiteral("Hello world")},
    LineCase{"fifty kept", fiftyNine, QString(50, u'a')},
    LineCase{"cut leaves no space", QString(49, u'a') + QStringLiteral(" bbbbbbbbbb"), QString(49, u'a')},
    LineCase{"characters not code units", repeat(S(u"e\u0301"), 60), repeat(S(u"e\u0301"), 50)},
    // Every kind of line break ends a line, not only the line feed.
    LineCase{"CR LF", QStringLiteral("ab\r\nInvoice March\r\nnext"), QStringLiteral("Invoice March")},
    LineCase{"CR alone", QStringLiteral("ab\rInvoice\rnext"), QStringLiteral("Invoice")},
    LineCase{"line separator", S(u"Total\u2028due now"), QStringLiteral("Total")},
    LineCase{"paragraph separator", S(u"ab\u2029Receipt"), QStringLiteral("Receipt")},
    LineCase{"next line", S(u"Receipt\u0085rest"), QStringLiteral("Receipt")},
    // Control and format characters vanish; a slash never reaches a name.
    LineCase{"only control characters", withNul(u"\x01\x02\x07\x1b\x7f\x00"), std::nullopt},
    LineCase{"NUL and escape dropped", withNul(u"Hel\x00lo\x1b[0m World"), QStringLiteral("Hello[0m World")},
    LineCase{"format characters dropped", S(u"\u202Egnp.exe\u200B Invoice\uFEFF"), QStringLiteral("gnp.exe Invoice")},
    LineCase{"other format characters dropped", S(u"In\u2060voice\u200E \u200FMarch\u2067 April\u2069\u00AD"),
             QStringLiteral("Invoice March April")},
    // The joiners stay where a word or an emoji is spelt with them, and go anywhere else.
    LineCase{"Persian non-joiner", S(u"\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645"),
             S(u"\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645")},
    LineCase{"Devanagari joiner after a virama", S(u"\u0915\u094D\u200D\u0937\u092E\u093E \u0915\u0930\u0947\u0902"),
             S(u"\u0915\u094D\u200D\u0937\u092E\u093E \u0915\u0930\u0947\u0902")},
    LineCase{"family emoji", S(u"Family \U0001F468\u200D\U0001F469\u200D\U0001F467 trip"),
             S(u"Family \U0001F468\u200D\U0001F469\u200D\U0001F467 trip")},
    LineCase{"emoji with a variation selector and a skin tone",
             S(u"Pride \U0001F3F3\uFE0F\u200D\U0001F308 \U0001F469\U0001F3FD\u200D\U0001F4BB"),
             S(u"Pride \U0001F3F3\uFE0F\u200D\U0001F308 \U0001F469\U0001F3FD\u200D\U0001F4BB")},
    LineCase{"stray leading joiner", S(u"\u200D\u200CInvoice March"), QStringLiteral("Invoice March")},
    LineCase{"stray joiners beside blanks, digits and signs",
             S(u"Invoice\u200D 42\u200C \u200DMarch-\u200Cpaid"), QStringLiteral("Invoice 42 March-paid")},
    LineCase{"slashes", QStringLiteral("../../etc/passwd notes"), QStringLiteral("etc-passwd notes")},
    LineCase{"dots only before letters", QStringLiteral(".. ... Quarterly"), QStringLiteral("Quarterly")},
    LineCase{"unpaired surrogate", S(u"Inv") + QChar(0xD800) + QStringLiteral("oice"), QStringLiteral("Invoice")}));

// Goes through the setters and leaves the modified date unset, so a test that needs the fallback
// date has to set it itself. The size is fixed since no expectation here depends on it.
FileItem fileAt(const QString& path, std::optional<QDateTime> added = std::nullopt)
{
    FileItem item;
    item.setUrl(FileUrl::fromPath(path));
    item.setSize(10);
    item.setAdded(added);
    return item;
}

// Noon by default, far enough from midnight that the UTC day is plain to see in the expected name.
QDateTime utc(int y, int m, int d, int h = 12, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone::utc());
}

QStringList names(const QList<RenameRow>& rows)
{
    QStringList out;
    for (const auto& row : rows)
        out.append(row.newName);
    return out;
}

QStringList notes(const QList<RenameRow>& rows)
{
    QStringList out;
    for (const auto& row : rows)
        out.append(row.note.value_or(QString()));
    // A row without a note becomes an empty string, so a whole plan can be compared as one list.
    // This hides the difference between no note and an empty one; where that matters the note is
    // checked directly.
    return out;
}

// The three flags are, in order: use the text, use the date, use the dashed style. They are set by
// position here and in the tests, so reordering the members would silently change the meaning of
// each test.
const RenameOptions textOnly{true, false, false};
const RenameOptions dateOnly{false, true, false};
const RenameOptions textAndDate{true, true, false};

// The dashed style turns the blank between the two words into a dash but must leave the non-joiner
// inside the first word, since dropping it would change the spelling.
TEST(RenamePlan, JoinersInsideWordsSurviveTheDashedStyle)
{
    const FileItem a = fileAt("/home/u/Desktop/a.png");
    const QString persian = S(u"\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645 \u06A9\u062A\u0627\u0628");
    const QList<RenameRow> rows = makePlan({a}, {true, false, true}, {{a.url(), persian}});
    EXPECT_EQ(names(rows), QStringList{S(u"\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645-\u06A9\u062A\u0627\u0628.png")});
}

// Numbers are given across the whole plan and not per folder: c.png lies in Documents, yet it
// becomes number 3 after the two files on the Desktop.
TEST(RenamePlan, RepeatedNamesAreNumberedBeforeTheExtension)
{
    const QList<FileItem> files{fileAt("/h/Desktop/a.png"), fileAt("/h/Desktop/b.png"), fileAt("/h/Documents/c.png")};
    QHash<FileUrl, QString> texts;
    for (const auto& f : files)
        texts.insert(f.url(), QStringLiteral("Invoice"));
    const auto rows = makePlan(files, textOnly, texts);
    EXPECT_EQ(names(rows), (QStringList{"Invoice.png", "Invoice (2).png", "Invoice (3).png"}));
    // The first file to take a name gets no note; just those that had to step aside carry one.
    EXPECT_EQ(notes(rows), (QStringList{"", "same name", "same name"}));
}

// Names are compared after folding case and composition, extension included, so "invoice.PNG"
// clashes with "Invoice.png", and "E" plus U+0301 clashes with a precomposed "é". The folded form
// serves the comparison alone: each new name keeps its own spelling.
TEST(RenamePlan, NamesClashRegardlessOfCaseAndComposition)
{
    const QList<FileItem> files{fileAt("/h/a.png"), fileAt("/h/b.PNG"), fileAt("/h/c.png"), fileAt("/h/d.png")};
    const QHash<FileUrl, QString> texts{{files[0].url(), "Invoice"}, {files[1].url(), "invoice"},
                                        {files[2].url(), S(u"Caf\u00e9 menu")}, {files[3].url(), S(u"CAFE\u0301 MENU")}};
    EXPECT_EQ(names(makePlan(files, textOnly, texts)),
              (QStringList{"Invoice.png", "invoice (2).PNG", S(u"Caf\u00e9 menu.png"), S(u"CAFE\u0301 MENU (2).png")}));
}

// A leading dot does not start an extension, so ".hidden" has none and nothing of its old name is
// carried over. The number then goes at the very end.
TEST(RenamePlan, NamesWithoutExtension)
{
    const QList<FileItem> files{fileAt("/h/one"), fileAt("/h/two"), fileAt("/h/.hidden")};
    const QHash<FileUrl, QString> texts{{files[0].url(), "Notes"}, {files[1].url(), "Notes"}, {files[2].url(), "Notes"}};
    EXPECT_EQ(names(makePlan(files, textOnly, texts)), (QStringList{"Notes", "Notes (2)", "Notes (3)"}));
}

TEST(RenamePlan, DashedStyleLowersAndJoinsWithDashes)
{
    const QList<FileItem> files{fileAt("/h/a.png", utc(2026, 10, 14)), fileAt("/h/b.png"), fileAt("/h/c.JPG", utc(2026, 10, 14))};
    const QHash<FileUrl, QString> texts{{files[0].url(), "Invoice for March"}, {files[1].url(), "invoice, for march"},
                                        {files[2].url(), "Invoice for March"}};
    EXPECT_EQ(names(makePlan(files, {true, false, true}, texts)),
              (QStringList{"invoice-for-march.png", "invoice-for-march (2).png", "invoice-for-march.JPG"}));
    EXPECT_EQ(names(makePlan(files, {true, true, true}, texts)),
              (QStringList{"invoice-for-march-2026-10-14.png", "invoice-for-march.png", "invoice-for-march-2026-10-14.JPG"}));
}

TEST(RenamePlan, TextAndDateJoinWithADash)
{
    const QList<FileItem> files{fileAt("/h/a.png", utc(2026, 10, 14))};
    const QHash<FileUrl, QString> texts{{files[0].url(), "Invoice for March"}};
    EXPECT_EQ(names(makePlan(files, textAndDate, texts)), QStringList{S(u"Invoice for March \u2014 2026-10-14.png")});
}

// With the text option on, a missing line keeps the old name as a whole; the date is not used
// alone. "ok 12" has two letters and so counts as no text. With just the date option on, the texts
// play no part and both files get the date.
TEST(RenamePlan, NoTextKeepsTheNameEvenWithADate)
{
    FileItem noText = fileAt("/h/Screenshot 1.png", utc(2026, 10, 14));
    FileItem shortText = fileAt("/h/Screenshot 2.png", utc(2026, 10, 14));
    const QHash<FileUrl, QString> texts{{shortText.url(), "ok 12"}};
    const auto kept = makePlan({noText, shortText}, textAndDate, texts);
    EXPECT_EQ(names(kept), (QStringList{"Screenshot 1.png", "Screenshot 2.png"}));
    EXPECT_EQ(notes(kept), (QStringList{kNoTextNote.toString(), kNoTextNote.toString()}));
    EXPECT_EQ(names(makePlan({noText, shortText}, dateOnly, texts)), (QStringList{"2026-10-14.png", "2026-10-14 (2).png"}));
}

// A row kept for lack of text does not reserve its name, so one plan can show "Invoice.png" twice.
// Callers must not take the new names to be unique within a plan.
TEST(RenamePlan, KeptRowsClaimNothing)
{
    const QList<FileItem> files{fileAt("/h/Invoice.png"), fileAt("/h/b.png")};
    const QHash<FileUrl, QString> texts{{files[1].url(), "Invoice"}};
    const auto rows = makePlan(files, textOnly, texts);
    EXPECT_EQ(names(rows), (QStringList{"Invoice.png", "Invoice.png"}));
    EXPECT_EQ(notes(rows), (QStringList{kNoTextNote.toString(), ""}));
}

// The counterpart of the test above: here the first name comes out of the text and merely equals
// the old one. It is claimed like any built name, so the second row is numbered, although the
// first row needs no renaming.
TEST(RenamePlan, RowsThatKeepTheirNameStillClaimIt)
{
    const QList<FileItem> files{fileAt("/h/Invoice.png"), fileAt("/h/b.png")};
    const QHash<FileUrl, QString> texts{{files[0].url(), "Invoice"}, {files[1].url(), "Invoice"}};
    const auto rows = makePlan(files, textOnly, texts);
    EXPECT_EQ(names(rows), (QStringList{"Invoice.png", "Invoice (2).png"}));
    EXPECT_FALSE(changesName(rows[0]));
    EXPECT_TRUE(changesName(rows[1]));
}

// The empty notes matter too: b.png has no text, but with the text option off that is no reason
// for the missing-text note.
TEST(RenamePlan, BothOptionsOffKeepEveryName)
{
    const QList<FileItem> files{fileAt("/h/a.png", utc(2026, 1, 1)), fileAt("/h/b.png")};
    const QHash<FileUrl, QString> texts{{files[0].url(), "Invoice"}};
    const auto rows = makePlan(files, {false, false, false}, texts);
    EXPECT_EQ(names(rows), (QStringList{"a.png", "b.png"}));
    EXPECT_EQ(notes(rows), (QStringList{"", ""}));
}

TEST(RenamePlan, DatesAreUtcDaysAndFallBackToModified)
{
    // 23:30 in New York on 13 October is 14 October in UTC.
    FileItem late = fileAt("/h/a.png", QDateTime(QDate(2026, 10, 13), QTime(23, 30), QTimeZone("America/New_York")));
    // Has no date added, so the plan uses the modified date.
    FileItem modifiedOnly = fileAt("/h/b.png");
    modifiedOnly.setModified(utc(2025, 2, 3));
    // Has neither date, so nothing can be built and the old name stays, without a note.
    FileItem undated = fileAt("/h/c.png");
    const auto rows = makePlan({late, modifiedOnly, undated}, dateOnly, {});
    EXPECT_EQ(names(rows), (QStringList{"2026-10-14.png", "2025-02-03.png", "c.png"}));
    EXPECT_EQ(notes(rows), (QStringList{"", "", ""}));
}

// The limit for a file name counts UTF-8 bytes, which can be several times the number of
// characters.
qsizetype bytes(const QString& name) { return name.toUtf8().size(); }

// Fifty characters of a script with two-scalar, six-byte characters make a 300-byte line.
const QString devanagari = repeat(S(u"\u0915\u093F"), 50);

TEST(RenamePlan, LongLinesAreCutAtACharacterSoTheNameAndANumberFit)
{
    // Confirms the premise: the limit of 50 characters in firstLine does not bound the bytes, so
    // makePlan has to shorten the line again.
    ASSERT_EQ(bytes(*firstLine(devanagari)), 300);
    const QList<FileItem> files{fileAt("/h/a.png", utc(2026, 10, 14)), fileAt("/h/b.png", utc(2026, 10, 14)),
                                fileAt("/h/c.png", utc(2026, 10, 14))};
    QHash<FileUrl, QString> texts;
    for (const auto& f : files)
        texts.insert(f.url(), devanagari);
    for (const RenameOptions& options : {textOnly, textAndDate, RenameOptions{true, true, true}}) {
        const auto rows = makePlan(files, options, texts);
        for (const auto& row : rows) {
            SCOPED_TRACE(row.newName.toStdString());
            // Besides fitting the limit itself, the name must leave kFolderClashRoom bytes free.
            EXPECT_LE(bytes(row.newName) + kFolderClashRoom, kMaxNameBytes);
            // The other side of the bound: a character takes six bytes here, so coming within six
            // of the limit means that one more would not have fitted. A cut that threw away too
            // much fails here.
            EXPECT_GT(bytes(row.newName), kMaxNameBytes - kFolderClashRoom - 6);
            EXPECT_TRUE(row.newName.endsWith(u".png"));
            const QString stem = row.newName.section(u' ', 0, 0).section(u'.', 0, 0);
            EXPECT_TRUE(stem.endsWith(u'\u093F')) << "cut inside a character";
        }
        // The number has to survive the shortening, so the text gives way to it and not the other
        // way round. All three lines are cut alike and therefore clash.
        EXPECT_TRUE(rows[1].newName.endsWith(u" (2).png"));
        EXPECT_TRUE(rows[2].newName.endsWith(u" (3).png"));
        EXPECT_EQ(rows[1].note, kSameNameNote.toString());
    }
}

// The dot and its 250 letters take 251 bytes, which leaves too little space for a stem built from
// the text. The old name stays, and unlike a file without text the row carries no note.
TEST(RenamePlan, ANameWithNoRoomBesideItsExtensionIsKept)
{
    const QString name = QStringLiteral("x.") + QString(250, u'e');
    const QList<FileItem> files{fileAt("/h/" + name)};
    const auto rows = makePlan(files, textOnly, {{files[0].url(), "Invoice for March"}});
    EXPECT_EQ(rows[0].newName, name);
    EXPECT_FALSE(rows[0].note);
}

TEST(RenamePlan, NamesFromHostileTextsAreSafe)
{
    // These try path parts, a text of nothing but slashes and dots, single letters between
    // slashes, and a direction override with a NUL and a bell inside the words.
    const QStringList hostile{QStringLiteral("../../etc/passwd"), QStringLiteral("/// ..... ////\n...."),
                              QStringLiteral("a/b/c/d"), withNul(u"Re\u202Eport\x00 \x07name")};
    QList<FileItem> files;
    QHash<FileUrl, QString> texts;
    for (int i = 0; i < hostile.size(); ++i) {
        // The files have no extension, so the cleaned text is the whole new name and nothing
        // appended can hide a bare "." or "..".
        files.append(fileAt(QStringLiteral("/h/f%1").arg(i)));
        texts.insert(files.last().url(), hostile[i]);
    }
    for (const RenameOptions& options : {textOnly, RenameOptions{true, false, true}}) {
        for (const auto& row : makePlan(files, options, texts)) {
            SCOPED_TRACE(row.newName.toStdString());
            // A slash would turn the name into a path, and a NUL would end it early in calls that
            // take C strings.
            EXPECT_FALSE(row.newName.contains(u'/'));
            EXPECT_FALSE(row.newName.contains(QChar(0)));
            EXPECT_NE(row.newName, u".");
            EXPECT_NE(row.newName, u"..");
            // Joiners are format characters as well, and the plan keeps them where a word is spelt
            // with them. The check can be this strict because these texts hold no joiner.
            for (QChar c : row.newName)
                EXPECT_FALSE(c.category() == QChar::Other_Control || c.category() == QChar::Other_Format);
        }
    }
    // The second text has no letters, so f1 keeps its name. "a/b/c/d" just reaches the four
    // letters needed, and its slashes become dashes.
    EXPECT_EQ(names(makePlan(files, textOnly, texts)), (QStringList{"etc-passwd", "f1", "a-b-c-d", "Report name"}));
}

} // namespace
