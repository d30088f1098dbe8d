/*
 * Pins down the activity log at two levels: the JSON text that ActivityLogFormat writes and reads,
 * and the file that ActivityStore keeps in the app folder. The format tests compare exact bytes,
 * round trips and tolerated variations, then feed in one fault at a time, made by altering a
 * single valid entry. One fault refuses the whole log, which the store shows as an empty list. The
 * store tests run in a temporary home, created before the store so that its paths land there, and
 * cover permissions, the 500-entry limit and the setting aside of damaged logs.
 */
#include "Sorvanta/Core/ActivityLog.h"
#include "Sorvanta/Core/ActivityLogFormat.h"
#include "Sorvanta/Platform/AppData.h"
#include "Sorvanta/Platform/Clock.h"

#include "tests/support/OutsideFileUrls.h"
#include "tests/support/TempHome.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Sorvanta;
using Kind = ActivityEntry::Kind;

namespace {

QDateTime utc(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs); }

// The date has whole seconds, so an entry built here comes back equal after encoding, which drops
// fractions. The random id keeps entries apart even when their other fields agree.
ActivityEntry entry(const QString& title, std::optional<Kind> kind, QList<ActivityEntry::Move> moves = {})
{
    ActivityEntry e;
    e.id = QUuid::createUuid();
    e.date = utc("2026-03-05T14:07:31Z");
    e.title = title;
    e.source = QStringLiteral("Split view");
    e.moves = std::move(moves);
    e.kind = kind;
    return e;
}

ActivityEntry::Move move(const char* original, const char* inTrash, qint64 size)
{
    return {FileUrl::fromPath(QString::fromUtf8(original)), FileUrl::fromPath(QString::fromUtf8(inTrash)), size};
}

// Title and size both carry the index, so a lost, repeated or reordered entry shows up when lists
// are compared.
QList<ActivityEntry> numbered(int count)
{
    QList<ActivityEntry> list;
    for (int i = 0; i < count; ++i)
        list.append(entry(QString::number(i), Kind::move, {move("/home/u/a.txt", "/home/u/Documents/a.txt", i)}));
    return list;
}

// One valid entry object; each rejection case below spoils one part of it.
const char* validEntry = R"({"id":"8F0E3C1A-1B2C-4D5E-8F90-A1B2C3D4E5F6","date":"2026-03-05T14:07:31Z",)"
                         R"("title":"Trashed 1 files","source":"Old screenshots",)"
                         R"("moves":[{"original":"file:///home/u/a%20b.png","inTrash":"file:///t/a%20b.png","size":12}],)"
                         R"("restored":false})";

// Undefined removes the key, while another value replaces it or, as with "kind", which the valid
// entry lacks, adds it. QJsonObject does not keep the written key order, so these cases also lean
// on the reader accepting keys in any order. The result is an array of one entry and starts with
// "[{", which the rejection test looks for.
QByteArray spoiled(const char* key, const QJsonValue& value)
{
    QJsonObject object = QJsonDocument::fromJson(validEntry).object();
    if (value.isUndefined())
        object.remove(QLatin1String(key));
    else
        object.insert(QLatin1String(key), value);
    return QJsonDocument(QJsonArray{object}).toJson(QJsonDocument::Compact);
}

QByteArray spoiledMove(const char* key, const QJsonValue& value)
{
    QJsonObject object = QJsonDocument::fromJson(validEntry).object();
    QJsonObject first = object.value(QLatin1String("moves")).toArray().first().toObject();
    if (value.isUndefined())
        first.remove(QLatin1String(key));
    else
        first.insert(QLatin1String(key), value);
    // The objects taken out above are copies, so the changed move has to be put back into the
    // entry.
    object.insert(QLatin1String("moves"), QJsonArray{first});
    return QJsonDocument(QJsonArray{object}).toJson(QJsonDocument::Compact);
}

} // namespace

TEST(ActivityLogFormat, WritesTheExactCompactForm)
{
    ActivityEntry e = entry(QStringLiteral("Trashed 1 files"), std::nullopt,
                            {move("/home/u/Desktop/a b#?%é.png", "/home/u/.local/share/Trash/files/a b#?%é.png", 12)});
    e.id = QUuid::fromString(QStringLiteral("8f0e3c1a-1b2c-4d5e-8f90-a1b2c3d4e5f6"));
    // An offset and a fraction together: 15:07:31.750+01:00 must come out as 14:07:31Z, converted
    // to UTC and cut rather than rounded up to :32.
    e.date = utc("2026-03-05T15:07:31.750+01:00");
    e.source = QStringLiteral("Old screenshots");
    // With no kind set, the key is left out altogether instead of being written as null. In the
    // URLs "#", "?" and "%" have to be escaped, or they would read as fragment, query or escape
    // marks; "é" becomes its two UTF-8 bytes, %C3%A9.
    EXPECT_EQ(ActivityLogFormat::encode({e}),
              QByteArray(R"([{"id":"8F0E3C1A-1B2C-4D5E-8F90-A1B2C3D4E5F6","date":"2026-03-05T14:07:31Z",)"
                         R"("title":"Trashed 1 files","source":"Old screenshots","moves":[{"original":)"
                         R"("file:///home/u/Desktop/a%20b%23%3F%25%C3%A9.png","inTrash":)"
                         R"("file:///home/u/.local/share/Trash/files/a%20b%23%3F%25%C3%A9.png","size":12}],)"
                         R"("restored":false}])"));

    e.kind = Kind::rename;
    e.restored = true;
    EXPECT_TRUE(ActivityLogFormat::encode({e}).endsWith(R"("restored":true,"kind":"rename"}])"));
}

TEST(ActivityLogFormat, RoundTripKeepsEveryFieldButFractionsOfSeconds)
{
    QList<ActivityEntry> list;
    list.append(entry(QStringLiteral("quote \" backslash \\ tab \t newline \n bell \x07 emoji 📄"), std::nullopt,
                      {move("/a/ü ✓.txt", "/b/ü ✓ (2).txt", 4096), move("/a/x", "/b/x", 0)}));
    // These land at indexes 1 to 4, after the entry with awkward characters at 0, so list[1] below
    // is the trash entry and list[2] the move entry.
    for (Kind kind : {Kind::trash, Kind::move, Kind::copy, Kind::rename})
        list.append(entry(ActivityEntry::kindName(kind), kind));
    list[1].restored = true;
    list[2].date = utc("2026-03-05T14:07:31.999Z");

    const std::optional<QList<ActivityEntry>> back = ActivityLogFormat::decode(ActivityLogFormat::encode(list));
    ASSERT_TRUE(back);
    // The expected value is cut to the second: 31.999 reads back as 31, not 32.
    list[2].date = utc("2026-03-05T14:07:31Z");
    EXPECT_EQ(*back, list);
    // The names come from the original paths; the trashed copy of the first file is called "ü ✓
    // (2).txt".
    EXPECT_EQ(back->first().names(), (QStringList{QStringLiteral("ü ✓.txt"), QStringLiteral("x")}));
}

TEST(ActivityLogFormat, ReaderAcceptsWhatTheFormatAllows)
{
    // Null or missing kind, unknown keys, any key order, lower-case ids, offsets, integral numbers.
    const QByteArray json = R"([{"kind":null,"restored":true,"moves":[],"source":"s","title":"t",)"
                            R"("date":"2026-03-05T16:07:31+02:00","id":"8f0e3c1a-1b2c-4d5e-8f90-a1b2c3d4e5f6","extra":1},)"
                            R"({"id":"8F0E3C1A-1B2C-4D5E-8F90-A1B2C3D4E5F7","date":"2026-03-05t14:07:31z","title":"t",)"
                            R"("source":"s","moves":[{"original":"file:///a","inTrash":"file://localhost/b","size":12.0,"x":"y"}],)"
                            R"("restored":false,"kind":"copy"}])";
    const std::optional<QList<ActivityEntry>> list = ActivityLogFormat::decode(json);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2);
    EXPECT_EQ(list->at(0).kind, std::nullopt);
    // 16:07:31 at +02:00 is the same instant as 14:07:31 UTC.
    EXPECT_EQ(list->at(0).date, utc("2026-03-05T14:07:31Z"));
    EXPECT_EQ(list->at(0).id, QUuid::fromString(QStringLiteral("8F0E3C1A-1B2C-4D5E-8F90-A1B2C3D4E5F6")));
    EXPECT_EQ(list->at(1).kind, Kind::copy);
    // One comparison covers three allowances: the host "localhost" counts as this machine, 12.0 is
    // a whole number, and the unknown key "x" is skipped.
    EXPECT_EQ(list->at(1).moves, (QList<ActivityEntry::Move>{move("/a", "/b", 12)}));
}

// Either URL of a move is read as a file on this machine or refuses the whole log.
TEST(ActivityLogFormat, ReadsOnlyFileUrlsOfThisMachine)
{
    for (const Testing::OutsideFileUrl& c : Testing::outsideFileUrls) {
        for (const char* key : {"original", "inTrash"}) {
            const QString url = Testing::outsideUrlText(c, QStringLiteral("/home/u"));
            const std::optional<QList<ActivityEntry>> list = ActivityLogFormat::decode(spoiledMove(key, url));
            // A row without a local path must be refused, and one bad URL refuses the log even
            // though the move's other URL is good. Rows with a path must be read as that path
            // below /home/u.
            if (!c.local) {
                EXPECT_EQ(list, std::nullopt) << c.what << " " << key;
                continue;
            }
            // Checked fatally because the next line indexes into both lists.
            ASSERT_TRUE(list && list->size() == 1 && list->at(0).moves.size() == 1) << c.what << " " << key;
            const ActivityEntry::Move& read = list->at(0).moves[0];
            EXPECT_EQ(QString(key) == "original" ? read.original : read.inTrash,
                      FileUrl::fromPath(QStringLiteral("/home/u/") + c.local))
                << c.what << " " << key;
        }
    }
}

// The description serves twice, as the failure message and, with its punctuation replaced, as the
// test's name.
struct Rejection {
    const char* what;
    QByteArray json;
};

class ActivityLogRejects : public ::testing::TestWithParam<Rejection> {};

TEST_P(ActivityLogRejects, WholeFileAsEmptyList)
{
    // Without this check, a mistake in the shared valid entry would make the rejections below pass
    // for the wrong reason.
    ASSERT_TRUE(ActivityLogFormat::decode(QByteArray("[") + validEntry + "]")); // the base case is fine
    EXPECT_EQ(ActivityLogFormat::decode(GetParam().json), std::nullopt) << GetParam().what;

    // A damaged entry among good ones still empties the whole list.
    Testing::TempHome home;
    ActivityStore store;
    const QList<ActivityEntry> good = numbered(2);
    QByteArray mixed = ActivityLogFormat::encode(good);
    // Splices the bad entry in after the good ones: "[A,B]" loses its "]", then "," and the case
    // without its "[" are added, giving "[A,B,C]". The malformed case has no "]" of its own, so
    // the mix stays unclosed. Cases that do not start with "[{" cannot be spliced this way and
    // replace the file whole.
    if (GetParam().json.startsWith("[{")) {
        mixed.chop(1);
        mixed += ',' + GetParam().json.mid(1);
    } else {
        mixed = GetParam().json;
    }
    ASSERT_TRUE(Platform::writeFileAtomically(store.file().path(), mixed));
    EXPECT_TRUE(store.load().isEmpty()) << GetParam().what;
}

// Each row departs from the valid entry in one respect. Some values are ones a lenient parser
// would take, such as an id in braces or a date with fractions; the reader refuses them, although
// the writer accepts a date with fractions and cuts it.
INSTANTIATE_TEST_SUITE_P(
    EachFault, ActivityLogRejects,
    ::testing::Values(
        Rejection{"malformed JSON", QByteArray("[") + validEntry},
        Rejection{"not an array", validEntry},
        Rejection{"entry not an object", "[[1]]"},
        Rejection{"no id", spoiled("id", QJsonValue::Undefined)},
        Rejection{"id not a UUID", spoiled("id", QStringLiteral("8F0E3C1A1B2C4D5E8F90A1B2C3D4E5F6"))},
        Rejection{"id in braces", spoiled("id", QStringLiteral("{8F0E3C1A-1B2C-4D5E-8F90-A1B2C3D4E5F6}"))},
        Rejection{"no date", spoiled("date", QJsonValue::Undefined)},
        Rejection{"date with fractions", spoiled("date", QStringLiteral("2026-03-05T14:07:31.250Z"))},
        Rejection{"date without zone", spoiled("date", QStringLiteral("2026-03-05T14:07:31"))},
        Rejection{"date without seconds", spoiled("date", QStringLiteral("2026-03-05T14:07Z"))},
        Rejection{"date that does not exist", spoiled("date", QStringLiteral("2026-02-30T14:07:31Z"))},
        Rejection{"date as a number", spoiled("date", 1772719651)},
        Rejection{"no title", spoiled("title", QJsonValue::Undefined)},
        Rejection{"title not text", spoiled("title", 7)},
        Rejection{"no source", spoiled("source", QJsonValue::Undefined)},
        Rejection{"no moves", spoiled("moves", QJsonValue::Undefined)},
        Rejection{"moves not a list", spoiled("moves", QStringLiteral("none"))},
        Rejection{"move not an object", spoiled("moves", QJsonArray{1})},
        Rejection{"no restored", spoiled("restored", QJsonValue::Undefined)},
        Rejection{"restored as text", spoiled("restored", QStringLiteral("true"))},
        Rejection{"unknown kind", spoiled("kind", QStringLiteral("delete"))},
        Rejection{"kind not text", spoiled("kind", 1)},
        Rejection{"no original", spoiledMove("original", QJsonValue::Undefined)},
        Rejection{"original not a URL", spoiledMove("original", QStringLiteral("not a url"))},
        Rejection{"original not a file URL", spoiledMove("original", QStringLiteral("https://example.com/a"))},
        Rejection{"inTrash a relative path", spoiledMove("inTrash", QStringLiteral("a.txt"))},
        Rejection{"inTrash with a query", spoiledMove("inTrash", QStringLiteral("file:///t/a?b"))},
        Rejection{"no size", spoiledMove("size", QJsonValue::Undefined)},
        Rejection{"size with a fraction", spoiledMove("size", 1.5)},
        Rejection{"size as text", spoiledMove("size", QStringLiteral("12"))}),
    [](const ::testing::TestParamInfo<Rejection>& info) {
        // GoogleTest allows only letters, digits and underscores in these names and needs them
        // unique, so "no id" becomes "no_id" and two descriptions must not differ in punctuation
        // alone.
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(ActivityStore, LivesInThePrivateAppFolder)
{
    Testing::TempHome home;
    ActivityStore store;
    EXPECT_EQ(store.file().path(), home.path(".local/share/Sorvanta/activity.json"));
    EXPECT_TRUE(store.load().isEmpty()); // nothing written yet
    // Asking for the path and loading must not create the file.
    EXPECT_FALSE(QFileInfo::exists(store.file().path()));

    const QList<ActivityEntry> list = numbered(3);
    store.save(list);
    // Qt's permission flags are hex digits laid out like octal modes, so 0x0600 is read and write
    // for the user alone. The mask drops the separate owner digit, 0x7000, which Qt reports as
    // well.
    EXPECT_EQ(QFileInfo(store.file().path()).permissions() & 0x0777, QFileDevice::Permissions(0x0600));
    EXPECT_EQ(QFileInfo(home.path(".local/share/Sorvanta")).permissions() & 0x0777, QFileDevice::Permissions(0x0700));
    // A new store is used so that the list has to come from the disk.
    EXPECT_EQ(ActivityStore().load(), list);
}

TEST(ActivityStore, WritesTheNewestFiveHundred)
{
    Testing::TempHome home;
    ActivityStore store;
    // The limit itself and one above it. Lists run newest first, so of 501 entries the last,
    // titled "500", is the one dropped.
    for (int count : {500, 501}) {
        const QList<ActivityEntry> list = numbered(count);
        store.save(list);
        const QList<ActivityEntry> back = store.load();
        EXPECT_EQ(back, list.first(500)) << count;
        EXPECT_EQ(list.size(), count); // the caller's list is never shortened
    }
}

TEST(ActivityStore, DamagedLogIsSetAsideBeforeTheNextSave)
{
    Testing::TempHome home;
    // The name of a set-aside copy contains the current time to the second, so the clock is fixed
    // to make the name predictable and to let two copies collide.
    Platform::Clock::setOverride([] { return utc("2026-12-19T01:16:02Z"); });
    ActivityStore store;
    const QString file = store.file().path();
    // A log cut off in the middle of its second entry; the complete first entry is not rescued.
    const QByteArray damaged = QByteArray("[") + validEntry + ",{\"id\":";
    ASSERT_TRUE(Platform::writeFileAtomically(file, damaged));

    EXPECT_TRUE(store.load().isEmpty());
    EXPECT_EQ(Platform::readWholeFile(file), damaged); // reading leaves it alone
    const QList<ActivityEntry> list = numbered(1);
    store.save(list);
    // By now the file is sound. Setting it aside again would leave an extra file, which the count
    // at the end would catch.
    store.save(list); // only the first save sets anything aside
    EXPECT_EQ(Platform::readWholeFile(file + ".damaged-20261219T011602Z"), damaged);
    EXPECT_EQ(store.load(), list);

    // A second damaged log in the same second keeps the first one's copy and gets its own.
    ASSERT_TRUE(Platform::writeFileAtomically(file, "{}"));
    // "{}" is valid JSON but not a list, so it counts as damaged too.
    EXPECT_TRUE(store.load().isEmpty());
    store.save(list);
    EXPECT_EQ(Platform::readWholeFile(file + ".damaged-20261219T011602Z"), damaged);
    EXPECT_EQ(Platform::readWholeFile(file + ".damaged-20261219T011602Z-2"), QByteArray("{}"));
    // The log itself and the two copies, and no leftovers besides.
    EXPECT_EQ(QDir(QFileInfo(file).path()).entryList(QDir::Files).size(), 3);
    // The override belongs to neither the home nor the store, so it would otherwise carry over
    // into later tests in this process.
    Platform::Clock::setOverride({});
}
