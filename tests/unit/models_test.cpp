/*
 * Checks the value types the rest of the program passes around: names recognised as screenshots,
 * the shelf and pile tables, duplicate groups, file records and file addresses. Most tests feed
 * literal inputs to one function and compare the answer. Those on FileItem instead change a record
 * step by step, because its copies share their fields until one is written to. FileUrl underlies
 * the record and group tests: it identifies a record and is what a group's keep is matched
 * against. The tests share no state and can run in any order.
 */
#include "Sorvanta/Core/FileUrl.h"
#include "Sorvanta/Core/Models.h"
#include "Sorvanta/Core/Scanner.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Sorvanta;

TEST(ScreenshotName, PrefixesInAnyCaseOnly)
{
    // Matching ignores case in Cyrillic as well as Latin, and the prefix must stand at the very
    // start: a leading space or another word before it is enough to fail. The bare word
    // "screenshot" passes, so nothing has to follow the prefix.
    const struct {
        const char* name;
        bool expected;
    } cases[] = {
        {"Screen Shot 2023-04-01 at 10.12.33.png", true},
        {"SCREENSHOT-1.jpg", true},
        {"CleanShot 2024-01-01.png", true},
        {"Снимок экрана 2024-03-05 в 12.00.00.png", true},
        {"СНИМОК ЭКРАНА 1.png", true},
        {"screenshot", true},
        {"My screenshot.png", false},
        {" screenshot.png", false},
        {"screen-shot.png", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Scanner::looksLikeScreenshot(QString::fromUtf8(c.name)), c.expected) << c.name;
}

TEST(ScreenshotName, ComparesWholeCharactersUnderCanonicalEquivalence)
{
    // A decomposed accent after the prefix is fine; one that joins the prefix's last letter makes
    // a different character, so the name no longer begins with the prefix.
    EXPECT_TRUE(Scanner::looksLikeScreenshot(QString::fromUtf8("Cleanshot e\xCC\x81t\xC3\xA9.png")));
    // The bytes CC 81 are a combining acute accent. Unicode has no single character for t with an
    // acute, so composing the name first would leave the ten prefix letters intact, and a plain
    // startsWith would wrongly accept it.
    EXPECT_FALSE(Scanner::looksLikeScreenshot(QString::fromUtf8("screenshot\xCC\x81.png")));
    // A Cyrillic name written decomposed (и + combining breve) still reads as its composed form.
    EXPECT_TRUE(Scanner::looksLikeScreenshot(QString::fromUtf8("Снимок экрана и\xCC\x86.png")));
}

TEST(ShelfKind, OfTakesTheLowerCasedExtensionExactly)
{
    // The lookup does not fold case itself, so callers must pass an extension already in lower
    // case, as FileUrl::lowerExtension() gives it.
    EXPECT_EQ(Shelves::of("jpg"), ShelfKind::pictures);
    EXPECT_EQ(Shelves::of("JPG"), std::nullopt);
    for (const char* ext : {"dmg", "pkg", "xip"})
        EXPECT_EQ(Shelves::of(ext), ShelfKind::bundles) << ext;
    EXPECT_EQ(Shelves::of("txt"), ShelfKind::docs);
    EXPECT_EQ(Shelves::of("md"), ShelfKind::docs);
    EXPECT_EQ(Shelves::of("webm"), ShelfKind::clips);
    EXPECT_EQ(Shelves::of("ogg"), ShelfKind::audio);
    // An extension outside the table, the empty one included, has no shelf at all; there is no
    // catch-all kind to fall back on.
    for (const char* ext : {"", "heif", "mp2"})
        EXPECT_EQ(Shelves::of(ext), std::nullopt) << ext;
}

TEST(ShelfKind, TableHoldsEveryExtensionOnce)
{
    // One set serves all the kinds, so an extension listed on two shelves is caught as well as one
    // repeated within a shelf. Either would make the answer of Shelves::of ambiguous.
    QSet<QString> seen;
    int total = 0;
    for (ShelfKind kind : Shelves::allCases()) {
        total += int(Shelves::extList(kind).size());
        for (const QString& ext : Shelves::extList(kind)) {
            EXPECT_FALSE(seen.contains(ext)) << ext.toStdString();
            seen.insert(ext);
        }
        EXPECT_EQ(Shelves::exts(kind).size(), Shelves::extList(kind).size());
    }
    // The sum is 51, one term for each shelf. Adding or removing an extension means changing its
    // term here.
    EXPECT_EQ(total, 12 + 6 + 8 + 15 + 10);
    EXPECT_TRUE(Shelves::tint(ShelfKind::pictures).has_value());
    EXPECT_FALSE(Shelves::tint(ShelfKind::docs).has_value());
    EXPECT_DOUBLE_EQ(Shelves::tint(ShelfKind::bundles)->front.opacity, 0.86);
}

TEST(PileKind, TextsAndRawValues)
{
    EXPECT_EQ(Piles::allCases().front(), PileKind::forgotten);
    EXPECT_EQ(Piles::allCases().back(), PileKind::duplicates);
    EXPECT_EQ(Piles::badge(PileKind::duplicates), QString::fromUtf8("2\u00D7"));
    EXPECT_EQ(Piles::title(PileKind::large), "Large files");
    EXPECT_EQ(Piles::trashNoun(PileKind::large), "large files");
    // Each kind must survive the trip to its raw value and back. The match is exact, so the
    // capitalised "Forgotten" below yields no kind.
    for (PileKind kind : Piles::allCases())
        EXPECT_EQ(Piles::fromRawValue(Piles::rawValue(kind)), kind);
    EXPECT_EQ(Piles::fromRawValue("Forgotten"), std::nullopt);
}

TEST(DuplicateGroup, ExtrasAndKeptFileFollowKeep)
{
    const FileItem a{FileUrl::fromPath("/h/a.png"), 10, {}, {}, {}};
    const FileItem b{FileUrl::fromPath("/h/b.png"), 10, {}, {}, {}};
    const FileItem c{FileUrl::fromPath("/h/c.png"), 10, {}, {}, {}};
    DuplicateGroup group{"x", {a, b, c}, a.url()};
    EXPECT_EQ(group.keptFile(), a);
    EXPECT_EQ(group.extras(), (QList<FileItem>{b, c}));
    group.keep = b.url();
    EXPECT_EQ(group.extras(), (QList<FileItem>{a, c}));
    // When keep names no file of the group there is no kept file, and extras() returns every copy.
    // Code that acts on the extras must not assume that one copy is left out.
    group.keep = FileUrl::fromPath("/elsewhere.png");
    EXPECT_EQ(group.keptFile(), std::nullopt);
    EXPECT_EQ(group.extras(), group.files);
}

TEST(FileItem, EqualityCoversEveryField)
{
    const FileItem a{FileUrl::fromPath("/h/a.png"), 10, QDateTime::fromSecsSinceEpoch(5), {}, {}};
    FileItem b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // The last-use date counts towards equality but not towards id(), so a record can be followed
    // by its id while its dates change. The hashes are not compared after the change, since
    // unequal records may still share one.
    b.setLastUsed(QDateTime::fromSecsSinceEpoch(9));
    EXPECT_NE(a, b);
    EXPECT_EQ(a.id(), b.id());
}

// Lists hold the catalogue's own records: a change to one record must reach no other list.
TEST(FileItem, ACopyKeepsItsFieldsWhenTheRecordItCameFromChanges)
{
    QList<FileItem> catalogue{FileItem{FileUrl::fromPath("/h/a.png"), 10, QDateTime::fromSecsSinceEpoch(5)},
                              FileItem{FileUrl::fromPath("/h/b.png"), 20}};
    catalogue.resize(4); // two records made empty, which start out sharing their fields
    const QList<FileItem> shelf = catalogue;
    const FileItem recent = catalogue[0];

    // The list detaches from shelf when accessed for writing, but its records still share their
    // fields with the copies. The setters below must therefore split each record before writing;
    // otherwise shelf and recent would change too.
    FileItem* records = catalogue.data();
    records[0].setUrl(FileUrl::fromPath("/h/Pictures/a.png"));
    records[0].setSize(11);
    records[0].setModified(QDateTime::fromSecsSinceEpoch(6));
    records[0].setAdded(QDateTime::fromSecsSinceEpoch(7));
    records[0].setLastUsed(QDateTime::fromSecsSinceEpoch(8));
    records[2].setUrl(FileUrl::fromPath("/h/c.png"));

    EXPECT_EQ(recent.url(), FileUrl::fromPath("/h/a.png"));
    EXPECT_EQ(recent.size(), 10);
    EXPECT_EQ(recent.modified().msecsOr(0), 5000);
    EXPECT_FALSE(recent.added());
    EXPECT_FALSE(recent.lastUsed());
    EXPECT_EQ(shelf[0], recent);
    // Nothing wrote to record 1, so both lists still share its fields: copying a list does not
    // duplicate the contents of its records.
    EXPECT_TRUE(shelf[1].isSharedWith(catalogue[1]));
    EXPECT_TRUE(shelf[2].url().isEmpty());
    EXPECT_TRUE(catalogue[3].url().isEmpty()) << "a change to one empty record reached another";
    EXPECT_EQ(catalogue[0].url(), FileUrl::fromPath("/h/Pictures/a.png"));
    EXPECT_EQ(catalogue[0].lastUsed().msecsOr(0), 8000);
    EXPECT_EQ(catalogue[2].url(), FileUrl::fromPath("/h/c.png"));
}

TEST(FileItem, DatesComeBackAsTheyWereGiven)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, Qt::LocalTime);
    const QDateTime utc(QDate(2021, 3, 4), QTime(5, 6, 7, 8), Qt::UTC);
    // This is 0.999 s after the lowest second a signed 32-bit count can hold, or -2147483647001
    // ms. It catches narrowing and wrong rounding of negative times.
    const QDateTime beforeTheEpoch(QDate(1901, 12, 13), QTime(20, 45, 52, 999), Qt::UTC);
    const QDateTime zoned(QDate(2024, 7, 1), QTime(12, 0), QTimeZone("Asia/Tokyo"));
    // An absent date and a present but invalid one are different values and must stay so: the
    // second comes back with has_value() true and isValid() false.
    const struct {
        const char* what;
        OptionalDate given;
        OptionalDate expected;
    } cases[] = {
        {"absent", std::nullopt, std::nullopt},
        {"invalid", QDateTime(), QDateTime()},
        {"local", local, local},
        {"utc", utc, utc},
        {"before the epoch", beforeTheEpoch, beforeTheEpoch},
        {"in another zone: the same instant in local time", zoned, zoned.toLocalTime()},
    };
    for (const auto& c : cases) {
        FileItem file;
        file.setModified(c.given);
        const OptionalDate back = file.modified();
        ASSERT_EQ(back.has_value(), c.expected.has_value()) << c.what;
        EXPECT_EQ(file.modified() == std::nullopt, !c.expected) << c.what;
        // An absent date has nothing to dereference, so the comparisons below are only for dates
        // that are present.
        if (!c.expected)
            continue;
        EXPECT_EQ(back->isValid(), c.expected->isValid()) << c.what;
        // QDateTime's own equality compares instants, so a UTC date returned as local time would
        // pass it. The time spec and the printed text are compared separately for that reason.
        EXPECT_EQ(back->timeSpec(), c.expected->timeSpec()) << c.what;
        EXPECT_EQ(back->toMSecsSinceEpoch(), c.expected->toMSecsSinceEpoch()) << c.what;
        EXPECT_EQ(file.modified()->toString(Qt::ISODateWithMs), c.expected->toString(Qt::ISODateWithMs)) << c.what;
        EXPECT_EQ(hashDate(file.modified()), hashDate(c.expected)) << c.what;
        EXPECT_EQ(file.modified().msecsOr(-1), c.expected->toMSecsSinceEpoch()) << c.what;
    }
}

TEST(FileUrl, NormalisesAndSplits)
{
    EXPECT_EQ(FileUrl::fromPath("/home//me/./Desktop/../Downloads/"), FileUrl::fromPath("/home/me/Downloads"));
    EXPECT_TRUE(FileUrl::fromPath("relative/a.txt").isEmpty());
    EXPECT_TRUE(FileUrl::fromQUrl(QUrl("https://example.com/a.txt")).isEmpty());

    const FileUrl url = FileUrl::fromPath("/home/me/archive.tar.GZ");
    EXPECT_EQ(url.fileName(), "archive.tar.GZ");
    EXPECT_EQ(url.pathExtension(), "GZ");
    EXPECT_EQ(url.lowerExtension(), "gz");
    EXPECT_EQ(url.baseName(), "archive.tar");
    EXPECT_EQ(url.parent(), FileUrl::fromPath("/home/me"));
    // A dot that begins the name or ends it starts no extension.
    EXPECT_EQ(FileUrl::fromPath("/home/me/.bashrc").pathExtension(), "");
    EXPECT_EQ(FileUrl::fromPath("/home/me/name.").pathExtension(), "");

    EXPECT_TRUE(url.isInside(FileUrl::fromPath("/home/me")));
    // "/home/meg/a" begins with the text "/home/me", yet lies outside it: containment goes by
    // whole path components.
    EXPECT_FALSE(FileUrl::fromPath("/home/meg/a").isInside(FileUrl::fromPath("/home/me")));

    const FileUrl spaced = FileUrl::fromPath("/home/me/Мой файл #1.pdf");
    // The "#" must be written as %23. Left bare, it would begin a fragment when the text is parsed
    // again, and the round trip below would lose the end of the name.
    EXPECT_EQ(spaced.toEncodedString(),
              "file:///home/me/%D0%9C%D0%BE%D0%B9%20%D1%84%D0%B0%D0%B9%D0%BB%20%231.pdf");
    EXPECT_EQ(FileUrl::fromQUrl(QUrl(spaced.toEncodedString())), spaced);
}
