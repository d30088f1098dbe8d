// The text index without recognising anything: its cache file, which files a run reads and in
// what order, how results are handed over and saved, download sources, and a worker that fails.
#include "Sorvanta/Core/TextIndex.h"
#include "Sorvanta/Core/TextIndexFile.h"
#include "Sorvanta/Platform/DecoderClient.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <gmock/gmock.h>

#include <thread>

#include <sys/xattr.h>

using namespace Sorvanta;
using Sorvanta::Testing::TempHome;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;

namespace {

// Files that make the decoder loop then cost a moment of CPU time, not the default minute.
class ShortTimeLimit {
public:
    // The pool is shared by the whole process, so the old limit is saved before the new one is
    // set; otherwise it would leak into later tests.
    explicit ShortTimeLimit(std::chrono::milliseconds limit = std::chrono::milliseconds(1500))
        : m_saved(Platform::DecoderPool::shared().timeLimit())
    {
        Platform::DecoderPool::shared().setTimeLimit(limit);
    }
    // Restoring in the destructor also covers a test that leaves early through a failed ASSERT.
    ~ShortTimeLimit() { Platform::DecoderPool::shared().setTimeLimit(m_saved); }

private:
    std::chrono::milliseconds m_saved;
};

// A decoder that makes no progress is given up after a moment, not after the default minutes.
class ShortPatience {
public:
    // There is no default here: the right patience depends on how long the other files of the test
    // may take.
    explicit ShortPatience(std::chrono::milliseconds patience)
        : m_saved(Platform::DecoderPool::shared().patience())
    {
        Platform::DecoderPool::shared().setPatience(patience);
    }
    // Puts the shared pool back as it was, as above.
    ~ShortPatience() { Platform::DecoderPool::shared().setPatience(m_saved); }

private:
    std::chrono::milliseconds m_saved;
};

// One call of the indexer's batch callback.
struct BatchCall {
    // The files whose entries came with this call; a file that was tried but got no entry is
    // missing here.
    QList<FileUrl> urls;
    // A running count of finished files, including those without an entry, so it can exceed the
    // number of addresses delivered.
    int done;
    int total;
};

// Each test gets its own home, so the cache file starts out absent. Tests describe files as
// records, run the indexer over them and look at the batches, the entries in last and the cache on
// disk.
class TextIndex : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifdef SORVANTA_DECODER_TESTHOOKS
        // Points the worker at a decoder build that misbehaves on purpose for names such as
        // "crash-the-decoder", "hang-the-decoder" and "stall-the-decoder".
        qputenv("SORVANTA_DECODER", SORVANTA_DECODER_TESTHOOKS);
#endif
        home.makeDir("Downloads");
        home.makeDir("Documents");
    }

    QString cachePath() const { return home.path(".local/share/Sorvanta/text-index.json"); }

    // A record as the scanner makes it; the file itself need not exist for the selection.
    FileItem item(const QString& relative, qint64 size, qint64 modifiedSecs = 1700000000,
                  OptionalDate lastUsed = std::nullopt) const
    {
        // The dates are given in the order modified, added, last used.
        return FileItem{FileUrl::fromPath(home.path(relative)), size,
                        QDateTime::fromSecsSinceEpoch(modifiedSecs, Qt::UTC), std::nullopt, lastUsed};
    }

    // Runs a fresh indexer over the files, recording every batch call.
    QList<BatchCall> runOver(const QList<FileItem>& files, const CancelToken& cancel = {},
                             std::function<void(const BatchCall&)> onBatch = {})
    {
        // A new indexer has nothing in memory, so whatever it knows of earlier runs comes from the
        // cache file. Tests that need to keep one across runs call runOn.
        TextIndexer indexer;
        return runOn(indexer, files, cancel, std::move(onBatch));
    }

    QList<BatchCall> runOn(TextIndexer& indexer, const QList<FileItem>& files, const CancelToken& cancel = {},
                           std::function<void(const BatchCall&)> onBatch = {})
    {
        QList<BatchCall> calls;
        indexer.run(
            files,
            [&](const IndexEntries& entries, int done, int total) {
                // Collected over all runs of a test and not cleared between them; a later entry
                // for the same file replaces the earlier one.
                for (auto it = entries.cbegin(); it != entries.cend(); ++it)
                    last.insert(it.key(), it.value());
                calls.append({entries.keys(), done, total});
                // Called after the batch is recorded and while the run is still going, so a test
                // can cancel from here or look at what is on disk at that moment.
                if (onBatch)
                    onBatch(calls.last());
            },
            cancel);
        return calls;
    }

    // The number of entries in the cache file, or -1 when there is none.
    int entriesOnDisk() const
    {
        QFile file(cachePath());
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        // A file that cannot be parsed also gives 0, since a failed parse yields an empty object;
        // only a missing or unopenable file gives -1.
        return int(QJsonDocument::fromJson(file.readAll()).object().size());
    }

    static QList<int> doneCounts(const QList<BatchCall>& calls)
    {
        QList<int> counts;
        for (const BatchCall& call : calls)
            counts.append(call.done);
        return counts;
    }

    // Repeats are kept, so a file delivered twice would show up in the size.
    QList<FileUrl> processed(const QList<BatchCall>& calls) const
    {
        QList<FileUrl> urls;
        for (const BatchCall& call : calls)
            urls += call.urls;
        return urls;
    }

    TempHome home;
    IndexEntries last; // every entry delivered, by file
};

// ---- the cache file ----------------------------------------------------------------------------

TEST_F(TextIndex, CacheFileIsCompactEscapesSlashesAndReadsBackExactly)
{
    // Dates that are hard to write in decimal, such as 0.1 + 0.2, which is not exactly 0.3. They
    // must survive the round trip bit for bit, because an entry is matched to its file by exact
    // date.
    const double awkward[] = {0, 1700000000.123, 0.1 + 0.2, 1e-7, 1234567890.0005, 5e300};
    QHash<QString, IndexEntry> cache;
    // The text holds quotes, a line break, a backslash, a tab, characters beyond ASCII and a
    // control character, which all have to come back unchanged.
    for (int i = 0; i < int(std::size(awkward)); ++i)
        cache.insert(QStringLiteral("/home/me/Documents/file %1.pdf").arg(i),
                     IndexEntry{awkward[i], QStringLiteral("line \"one\"\nline\\two\t/ü😀\x01"), std::nullopt});
    cache[QStringLiteral("/home/me/Downloads/a.zip")] = IndexEntry{12.5, QString(), QStringLiteral("Gmail")};

    const QByteArray data = *TextIndexFile::encode(cache);
    // The texts do contain line breaks, but those are escaped; a raw one could only come from
    // formatting.
    EXPECT_FALSE(data.contains('\n'));
    EXPECT_FALSE(data.contains(": ")) << "no spacing";
    // An unescaped path would contain "home/" and "me/", both of which this would find.
    EXPECT_FALSE(data.contains("e/")) << "every slash is escaped";
    EXPECT_TRUE(data.contains("\"\\/home\\/me\\/Downloads\\/a.zip\":{"));
    EXPECT_EQ(data.count("\"source\""), 1) << "left out when absent";

    const auto back = TextIndexFile::decode(data);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), cache.size());
    for (auto it = cache.cbegin(); it != cache.cend(); ++it) {
        const IndexEntry& read = back->value(it.key());
        // Compared for exact equality, not nearness: a date off by the last bit would make the
        // file look changed.
        EXPECT_EQ(read.mtime, it->mtime) << it.key().toStdString();
        EXPECT_EQ(read.text, it->text);
        EXPECT_EQ(read.source, it->source);
    }
}

TEST_F(TextIndex, ReaderAcceptsEitherSlashAnyOrderNullSourceAndUnknownKeys)
{
    // The first entry has plain slashes, its keys in another order and an unknown one; the second
    // has escaped slashes and a null source, which must read as no source.
    const QByteArray data = R"({"/a/b.png":{"text":"x/y","extra":[1],"mtime":3},)"
                            R"("\/c\/d.png":{"mtime":4.25,"text":"","source":null}})";
    const auto cache = TextIndexFile::decode(data);
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache->value("/a/b.png").text, "x/y");
    EXPECT_EQ(cache->value("/c/d.png").mtime, 4.25);
    EXPECT_FALSE(cache->value("/c/d.png").source);
}

TEST_F(TextIndex, AnyFaultInTheFileDropsTheWholeCache)
{
    // This entry is valid and matches the file asked for below. If a reader salvaged it from a
    // damaged file, the lookup would find it and the test would fail.
    const QByteArray good = R"("/x/good.png":{"mtime":1700000000,"text":"kept?"})";
    // The faults cover empty and foreign content, a wrong outer type, missing fields, fields of
    // the wrong type, an entry that is no object, and a file cut short.
    const QByteArray damaged[] = {
        "",
        "not json",
        "[" + good + "]",
        "{" + good + ",\"/x/b.png\":{\"text\":\"no mtime\"}}",
        "{" + good + ",\"/x/b.png\":{\"mtime\":1}}",
        "{" + good + ",\"/x/b.png\":{\"mtime\":\"1\",\"text\":\"\"}}",
        "{" + good + ",\"/x/b.png\":{\"mtime\":1,\"text\":7}}",
        "{" + good + ",\"/x/b.png\":{\"mtime\":1,\"text\":\"\",\"source\":3}}",
        "{" + good + ",\"/x/b.png\":[]}",
        "{" + good,
    };
    for (const QByteArray& content : damaged) {
        home.write(".local/share/Sorvanta/text-index.json", content);
        // A new indexer for each content, so that the cache is read afresh and not remembered from
        // the round before.
        TextIndexer indexer;
        const FileItem file{FileUrl::fromPath("/x/good.png"), 9000,
                            QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC), {}, {}};
        EXPECT_TRUE(indexer.cached({file}).isEmpty()) << content.toStdString();
    }
}

TEST_F(TextIndex, EntriesAreFreshOnlyWhileTheModificationDateIsExactlyTheStoredOne)
{
    // Stored dates are seconds with a fraction, while the records below count in milliseconds.
    home.write(".local/share/Sorvanta/text-index.json",
               R"({"/x/same.png":{"mtime":1700000000.5,"text":"same"},)"
               R"("/x/changed.png":{"mtime":1700000000.5,"text":"old"},)"
               R"("/x/undated.png":{"mtime":0,"text":"undated"}})");
    TextIndexer indexer;
    const auto at = [](qint64 ms) { return OptionalDate(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)); };
    // 1700000000500 ms is 1700000000.5 s and matches; one millisecond more does not. A file
    // without a date counts as 0, which matches the stored 0. The last file has no entry at all.
    const QList<FileItem> files = {
        {FileUrl::fromPath("/x/same.png"), 9000, at(1700000000500), {}, {}},
        {FileUrl::fromPath("/x/changed.png"), 9000, at(1700000000501), {}, {}},
        {FileUrl::fromPath("/x/undated.png"), 9000, std::nullopt, {}, {}},
        {FileUrl::fromPath("/x/unknown.png"), 9000, at(1), {}, {}},
    };
    const IndexEntries fresh = indexer.cached(files);
    EXPECT_THAT(fresh.keys(), UnorderedElementsAreArray({files[0].url(), files[2].url()}));
    EXPECT_EQ(fresh.value(files[2].url()).text, "undated");
}

TEST_F(TextIndex, EntriesOutliveTheirFilesAndChangedFilesAreReadAgain)
{
    const QString zip = home.write("Downloads/a.zip", "zip");
    FileItem file = item("Downloads/a.zip", 3, 1700000000);
    runOver({file});
    ::unlink(QFile::encodeName(zip).constData());
    // The file is gone from disk, but what is due is decided from the record's date, so one
    // millisecond is enough.
    file.setModified(file.modified()->addMSecs(1));
    // This run's indexer is new and compares against the entry the first run saved.
    const QList<BatchCall> again = runOver({file});
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again[0].total, 1) << "a changed date makes the file due";
    EXPECT_EQ(TextIndexer().cached({file}).value(file.url()).mtime, 1700000000.001);
    EXPECT_EQ(entriesOnDisk(), 1) << "replaced under the same path, never removed";
}

// ---- which files a run reads -------------------------------------------------------------------

TEST_F(TextIndex, CandidatesAreImagesAndPdfsWithinTheirSizeBounds)
{
    // Images must be larger than 8,000 and smaller than 40,000,000 bytes. PDFs must be smaller
    // than 150,000,000 and have no lower bound, so even an empty one counts. The case of the
    // extension does not matter.
    const struct {
        const char* name;
        qint64 size;
        bool candidate;
    } cases[] = {
        {"Documents/a.png", 8000, false},          {"Documents/b.png", 8001, true},
        {"Documents/c.jpg", 39999999, true},       {"Documents/d.jpeg", 40000000, false},
        {"Documents/E.PNG", 9000, true},           {"Documents/f.HeIc", 9000, true},
        {"Documents/g.pdf", 149999999, true},      {"Documents/h.pdf", 150000000, false},
        {"Documents/empty.pdf", 0, true},          {"Documents/notes.txt", 9000, false},
        {"Documents/i.svg", 9000, false},          {"Documents/j.webp", 9000, true},
    };
    QList<FileItem> files;
    QList<FileUrl> expected;
    for (const auto& c : cases) {
        // None of these files exists on disk; a candidate that cannot be read is still delivered,
        // so the batches show the choice itself.
        files.append(item(c.name, c.size));
        if (c.candidate)
            expected.append(files.last().url());
    }
    EXPECT_THAT(processed(runOver(files)), UnorderedElementsAreArray(expected));
}

TEST_F(TextIndex, DownloadsGetEveryFileReadWithItsSourceWhateverItsSize)
{
    // Its record says 5,000 bytes, too small for an image candidate, so it is read only because it
    // lies in Downloads.
    const QString tiny = home.write("Downloads/tiny.png", "not really an image");
    ::setxattr(QFile::encodeName(tiny).constData(), "user.xdg.origin.url", "https://files.slack.com/x", 25, 0);
    // Subfolders of Downloads count. Downloads2 must not, which a comparison of path beginnings
    // without the slash would get wrong.
    const QList<FileItem> files = {item("Downloads/tiny.png", 5000), item("Downloads/huge.pdf", 200000000),
                                   item("Downloads/archive.zip", 10), item("Downloads/sub/inner.dmg", 10),
                                   item("Documents/archive.zip", 10), item("Downloads2/other.zip", 10)};
    const QList<BatchCall> calls = runOver(files);
    EXPECT_THAT(processed(calls), UnorderedElementsAreArray({files[0].url(), files[1].url(), files[2].url(), files[3].url()}));
    EXPECT_EQ(last.value(files[0].url()).source, "Slack");
    // The archive is read for its source only and has no text.
    EXPECT_TRUE(last.value(files[2].url()).text.isEmpty());
    EXPECT_FALSE(last.value(files[2].url()).source) << "nothing recorded, nothing known";
}

TEST_F(TextIndex, ScreenshotsComeFirstThenTheMostRecentlyUsedThenTheGivenOrder)
{
    const auto at = [](qint64 secs) { return OptionalDate(QDateTime::fromSecsSinceEpoch(secs, Qt::UTC)); };
    QList<FileItem> files;
    // Twenty files with rising dates, so the last of them is the most recent.
    for (int i = 0; i < 20; ++i)
        files.append(item(QStringLiteral("Documents/doc-%1.pdf").arg(i), 100, 1600000000 + i));
    // Modified late but last used long ago: the last use wins over the modification date and sends
    // it to the back.
    files.append(item("Documents/stale-use.pdf", 100, 1950000000, at(1000)));
    // The same date twice, so the given order has to decide.
    files.append(item("Documents/tie-b.pdf", 100, 1500));
    files.append(item("Documents/tie-a.pdf", 100, 1500));
    files.append(item("Documents/recent-use.pdf", 100, 1000, at(1900000000)));
    FileItem added = item("Documents/added.pdf", 100, 1000);
    // With no last use, the added date is taken before the modification date; this file would be
    // near the end otherwise.
    added.setAdded(at(1700000000));
    files.append(added);
    files.append(item("Documents/Screenshot old.png", 9000, 1000));
    // Dated 100 to 105, older than all the rest, so only one of them fits among the 27.
    for (int i = 0; i < 6; ++i)
        files.append(item(QStringLiteral("Documents/older-%1.pdf").arg(i), 100, 100 + i));

    // Stopping at the first batch shows which come first: the 27 taken by then.
    const CancelToken cancel = CancelToken::make();
    const QList<BatchCall> calls = runOver(files, cancel, [&](const BatchCall&) { cancel.cancel(); });
    EXPECT_EQ(doneCounts(calls), (QList<int>{24, 27}));
    // The screenshot leads in spite of its old date, then come the uses of 1900000000 and
    // 1700000000.
    QList<FileUrl> expected = {files[25].url(), files[23].url(), files[24].url()};
    for (int i = 19; i >= 0; --i)
        expected.append(files[i].url());
    // After 3 + 20 files come the two ties at 1500, the stale one at 1000 and the newest of the
    // older ones at 105, which makes 27. Only membership is compared, not the order inside a
    // batch.
    expected += {files[21].url(), files[22].url(), files[20].url(), files[31].url()};
    EXPECT_THAT(processed(calls), UnorderedElementsAreArray(expected));
}

TEST_F(TextIndex, AtMostSixThousandAreReadAndACutCandidateIsNoDownloadsExtra)
{
    QList<FileItem> files;
    for (int i = 0; i < 6000; ++i)
        files.append(item(QStringLiteral("Documents/doc-%1.pdf").arg(i), 100, 1600000000));
    EXPECT_EQ(runOver(files).last().total, 6000) << "exactly 6,000 stay whole";

    // Without this the 6,000 files would be fresh from the first run and no longer due.
    QFile::remove(cachePath());
    // The 6,001st in order lies in Downloads: neither read nor taken as an extra.
    files.append(item("Downloads/oldest.pdf", 100, 10));
    // A zip is no candidate, so it does not compete for the 6,000 places and is added on top.
    files.append(item("Downloads/archive.zip", 100, 10));
    const QList<BatchCall> calls = runOver(files);
    const QList<FileUrl> urls = processed(calls);
    const QSet<FileUrl> read(urls.begin(), urls.end());
    EXPECT_EQ(calls.last().total, 6001) << "6,000 candidates and one extra";
    EXPECT_EQ(calls.last().done, 6001);
    // As many different files as were counted, so none was read twice.
    EXPECT_EQ(read.size(), 6001);
    EXPECT_FALSE(read.contains(files[6000].url()));
    EXPECT_TRUE(read.contains(files[6001].url()));
}

// ---- handing over and saving -------------------------------------------------------------------

// Files in Downloads that are no candidates: each is an extra, read without the worker.
QList<FileItem> archives(int count)
{
    // The home is looked up through QDir, since this function stands outside the fixture; a test's
    // TempHome must be alive when it is called.
    QList<FileItem> files;
    for (int i = 0; i < count; ++i)
        files.append(FileItem{FileUrl::fromPath(QDir::homePath() + QStringLiteral("/Downloads/a-%1.zip").arg(i)), 10,
                              QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC), {}, {}});
    return files;
}

TEST_F(TextIndex, BatchesOfTwentyFourAndSavesEveryHundredAndTwenty)
{
    // 50 files give 24 + 24 + 2. With 240, the batch that reaches 120 is handed over before the
    // save, so the disk shows 120 entries only from the batch of 144 on. The batch of 240 likewise
    // still sees 120.
    const struct {
        int files;
        QList<int> batches;
        QList<int> onDiskAtEachBatch;
    } cases[] = {
        {50, {24, 48, 50}, {-1, -1, -1}},
        {240, {24, 48, 72, 96, 120, 144, 168, 192, 216, 240}, {-1, -1, -1, -1, -1, 120, 120, 120, 120, 120}},
    };
    for (const auto& c : cases) {
        // The cases share file names, so a cache left by the first would make some files of the
        // second not due.
        QFile::remove(cachePath());
        QList<int> onDisk;
        const QList<BatchCall> calls = runOver(archives(c.files), {}, [&](const BatchCall&) {
            onDisk.append(entriesOnDisk());
        });
        EXPECT_EQ(doneCounts(calls), c.batches);
        EXPECT_EQ(onDisk, c.onDiskAtEachBatch);
        EXPECT_EQ(calls.last().total, c.files);
        // The last save comes after the last batch and brings the disk up to the full count.
        EXPECT_EQ(entriesOnDisk(), c.files);
    }
}

TEST_F(TextIndex, ARunWithNothingToDoReportsOnceAndWritesNothing)
{
    // One file has the wrong type and one is too small, and neither lies in Downloads.
    const QList<FileItem> nothingDue = {item("Documents/notes.txt", 100), item("Documents/small.png", 100)};
    for (const QList<FileItem>& files : {QList<FileItem>{}, nothingDue}) {
        const QList<BatchCall> calls = runOver(files);
        // The single call with 0 of 0 still tells the listener that the run has ended.
        ASSERT_EQ(calls.size(), 1);
        EXPECT_TRUE(calls[0].urls.isEmpty());
        EXPECT_EQ(calls[0].done, 0);
        EXPECT_EQ(calls[0].total, 0);
        EXPECT_FALSE(QFileInfo::exists(cachePath()));
    }
}

TEST_F(TextIndex, CancellingTakesNoFurtherFileDeliversWhatIsDoneAndSaves)
{
    // One file is taken for each one finished; when the batch of 24 is handed over, the three
    // taken after the 21st, 22nd and 23rd are in hand and still finish.
    const CancelToken cancel = CancelToken::make();
    const QList<BatchCall> calls = runOver(archives(60), cancel, [&](const BatchCall&) { cancel.cancel(); });
    EXPECT_EQ(doneCounts(calls), (QList<int>{24, 27}));
    EXPECT_EQ(calls[0].total, 60);
    EXPECT_EQ(calls[1].urls.size(), 3);
    // Far fewer than 120 are done, so this save is owed to the end of the run and not to the
    // regular interval.
    EXPECT_EQ(entriesOnDisk(), 27);
}

TEST_F(TextIndex, ACancelWhileFilesAreInHandLetsThemFinishAndTakesNoOther)
{
    // Four files that make the decoder loop hold every reader; the cancel arrives meanwhile.
    const ShortTimeLimit limit(std::chrono::milliseconds(2000));
    QList<FileItem> files;
    for (int i = 0; i < 4; ++i) {
        // The names do two things: "Screenshot" puts these files ahead of the plain ones below,
        // and the rest makes the test decoder loop.
        const QString name = QStringLiteral("Documents/Screenshot %1 hang-the-decoder.png").arg(i);
        home.write(name, "stands in for a file that makes a decoder loop");
        files.append(item(name, 9000));
    }
    // These wait their turn behind the screenshots and must not be taken after the cancel.
    for (int i = 0; i < 4; ++i)
        files.append(item(QStringLiteral("Documents/p%1.png").arg(i), 9000));
    const CancelToken cancel = CancelToken::make();
    std::thread canceller([&] {
        // One second lies inside the two seconds of CPU time each looping file gets, so the cancel
        // comes while all four are still in hand.
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        cancel.cancel();
    });
    const QList<BatchCall> calls = runOver(files, cancel);
    // Joined before the first ASSERT: leaving the test with a running thread object would end the
    // whole program.
    canceller.join();
    // Four finished files do not fill a batch of 24, so they come together in the closing one.
    ASSERT_EQ(calls.size(), 1);
    EXPECT_THAT(calls[0].urls, UnorderedElementsAreArray(QList<FileUrl>{files[0].url(), files[1].url(), files[2].url(),
                                                                       files[3].url()}));
    EXPECT_EQ(calls[0].done, 4);
    // The total stays at what was due when the run began, so a cancelled run ends with done below
    // total.
    EXPECT_EQ(calls[0].total, 8);
    EXPECT_EQ(entriesOnDisk(), 4);
}

// ---- a worker that fails -----------------------------------------------------------------------

TEST_F(TextIndex, AFileThatCrashesTheDecoderOrUsesUpItsCpuTimeGetsAnEmptyEntryAndTheRunGoesOn)
{
    const ShortTimeLimit limit;
    const QList<FileItem> files = {
        item("Documents/crash-the-decoder.png", 9000), item("Documents/hang-the-decoder.pdf", 10),
        item("Documents/crash-the-decoder again.pdf", 10), item("Documents/a.pdf", 10),
        item("Documents/b.pdf", 10), item("Documents/c.pdf", 10)};
    // These have to exist, or the decoder would have nothing to open. The cut removes the home and
    // its slash, as write takes a relative path.
    for (const FileItem& file : files)
        home.write(file.url().path().mid(home.root().size() + 1), "stands in for a file that breaks a decoder");
    TextIndexer indexer;
    const QList<BatchCall> calls = runOn(indexer, files);
    ASSERT_FALSE(calls.isEmpty());
    // Broken files count as done and are delivered like the others, so the three good ones after
    // them are reached.
    EXPECT_EQ(calls.last().done, 6);
    EXPECT_EQ(processed(calls).size(), 6);
    for (const FileItem& file : files)
        EXPECT_TRUE(last.value(file.url()).text.isEmpty());
    // Stored like any other entry: not tried again until the file changes.
    EXPECT_EQ(runOn(indexer, files).last().total, 0);
    EXPECT_EQ(entriesOnDisk(), 6);
}

TEST_F(TextIndex, NothingIsStoredWhenTheDecoderCannotStartAndTheNextRunReadsTheFiles)
{
    const QList<FileItem> files = {item("Documents/a.pdf", 10), item("Documents/b.png", 9000),
                                   item("Downloads/c.pdf", 10)};
    for (const FileItem& file : files)
        home.write(file.url().path().mid(home.root().size() + 1), "no text in here");
    // Kept so that the second run can use the working decoder again.
    const QByteArray decoder = qgetenv("SORVANTA_DECODER");
    qputenv("SORVANTA_DECODER", QFile::encodeName(home.path("no-such-decoder")));
    TextIndexer indexer;
    const QList<BatchCall> calls = runOn(indexer, files);
    // Put back before the first ASSERT, so a failure here cannot leave the missing decoder set for
    // later tests.
    qputenv("SORVANTA_DECODER", decoder);
    ASSERT_FALSE(calls.isEmpty());
    // The run still counts to the end although it delivers nothing; progress must not hang on a
    // missing worker.
    EXPECT_EQ(calls.last().done, 3);
    EXPECT_EQ(calls.last().total, 3);
    EXPECT_TRUE(processed(calls).isEmpty());
    // 0 and not -1: a cache file is written, but without entries. An empty entry here would
    // wrongly mark the files as read.
    EXPECT_EQ(entriesOnDisk(), 0);

    // The same indexer goes on, so it must not have remembered the failed attempt either.
    const QList<BatchCall> again = runOn(indexer, files);
    EXPECT_EQ(again.last().total, 3) << "every file is still due";
    EXPECT_EQ(processed(again).size(), 3);
    EXPECT_EQ(entriesOnDisk(), 3);
}

TEST_F(TextIndex, AStalledDecoderStoresNothingForItsFileAndTheRunGoesOn)
{
    // A decoder that gets no CPU time, or waits on a read that never returns, is not the file's
    // fault: the file is left for the next run.
    const ShortPatience patience(std::chrono::milliseconds(5000));
    // The first file never gets an answer; the second shows that the run carries on after giving
    // up.
    const QList<FileItem> files = {item("Documents/stall-the-decoder.pdf", 10), item("Documents/a.pdf", 10)};
    for (const FileItem& file : files)
        home.write(file.url().path().mid(home.root().size() + 1), "stands in for a file on a stuck disk");
    TextIndexer indexer;
    const QList<BatchCall> calls = runOn(indexer, files);
    // Both files count as done, but only the second has an entry. A crash or used-up CPU time, by
    // contrast, does store an empty one.
    EXPECT_EQ(calls.last().done, 2);
    EXPECT_THAT(processed(calls), ElementsAre(files[1].url()));
    const QList<BatchCall> again = runOn(indexer, files);
    // Only the stalled file is due again, and as it stalls once more the cache still holds one
    // entry.
    EXPECT_EQ(again.last().total, 1);
    EXPECT_EQ(entriesOnDisk(), 1);
}

// ---- download sources --------------------------------------------------------------------------

TEST_F(TextIndex, RecordedAddressesGiveTheServiceOrTheBareHost)
{
    const struct {
        const char* origin;
        const char* referrer;
        std::optional<QString> source;
    } cases[] = {
        {"https://mail.google.com/mail/u/0/?ui=2&attid=0.1", nullptr, "Gmail"},
        {"https://drive.google.com/uc?id=1", nullptr, "Google Drive"},
        {"https://docs.google.com/document/d/1/export", nullptr, "Google Drive"},
        {"https://doc-0k-2c-docs.googleusercontent.com/docs/x", nullptr, "Google Drive"},
        {"https://files.slack.com/files-pri/T1/f.pdf", nullptr, "Slack"},
        {"https://files.oaiusercontent.com/file-1", "https://chatgpt.com/c/1", "ChatGPT"},
        {"https://cdn.openai.com/x.pdf", nullptr, "ChatGPT"},
        {"https://s3-alpha.figma.com/x", nullptr, "Figma"},
        {"https://media.whatsapp.net/x", nullptr, "WhatsApp"},
        {"https://web.telegram.org/k/", nullptr, "Telegram"},
        {"https://t.me/channel/12", nullptr, "Telegram"},
        {"https://objects.githubusercontent.com/x", "https://github.com/o/r/releases", "GitHub"},
        {"https://uc1.dl.dropboxusercontent.com/x", nullptr, "Dropbox"},
        {"https://file.notion.so/f/x", nullptr, "Notion"},
        {"https://cvws.icloud-content.com/x", nullptr, "iCloud"},
        {"https://attachments.office.net/x", "https://outlook.office.com/mail/", "Outlook"},
        {"https://download.wetransfer.com/x", nullptr, "WeTransfer"},
        {"https://cdn.discordapp.com/attachments/x", nullptr, "Discord"},
        // The page (recorded last) is tried against every row before the download host is.
        {"https://github.com/o/r/raw/x", "https://mail.google.com/mail/u/0", "Gmail"},
        {"https://WWW.Example.COM/files/a.zip", "https://www.another.org/page", "example.com"},
        {"https://dl.example.net/a.zip", nullptr, "dl.example.net"},
        {"not a url", "mailto:someone", std::nullopt},
    };
    QList<FileItem> files;
    int n = 0;
    for (const auto& c : cases) {
        const QString path = home.write(QStringLiteral("Downloads/file-%1.bin").arg(n++), "x");
        const QByteArray name = QFile::encodeName(path);
        ::setxattr(name.constData(), "user.xdg.origin.url", c.origin, strlen(c.origin), 0);
        // The page is optional; rows without one are judged by the download address alone.
        if (c.referrer)
            ::setxattr(name.constData(), "user.xdg.referrer.url", c.referrer, strlen(c.referrer), 0);
        files.append(item(path.mid(home.root().size() + 1), 1));
    }
    // This file has a recorded address that would give a service, but it lies outside Downloads,
    // so its source must not be looked up.
    const QString outside = home.write("Documents/elsewhere.zip", "x");
    ::setxattr(QFile::encodeName(outside).constData(), "user.xdg.origin.url", "https://github.com/x", 20, 0);
    files.append(item("Documents/elsewhere.zip", 1));

    runOver(files);
    // files and cases share their index; the file from Documents was added last and lies past the
    // table.
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(last.value(files[i].url()).source, cases[i].source) << cases[i].origin;
    EXPECT_FALSE(last.contains(files.last().url())) << "a file outside Downloads that is no candidate is not read";
    EXPECT_FALSE(TextIndexer::sourceFromAddresses({}));
}

TEST_F(TextIndex, ASymlinksOwnAttributesAreReadNotItsTargets)
{
    // The target carries an address and the link gets none, so following the link would give
    // "GitHub" below.
    const QString target = home.write("Documents/target.zip", "x");
    ::setxattr(QFile::encodeName(target).constData(), "user.xdg.origin.url", "https://github.com/x", 20, 0);
    const QString link = home.path("Downloads/link.zip");
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
    EXPECT_FALSE(TextIndexer::source(FileUrl::fromPath(link)));
    // Shows that the attribute was really stored, so the empty result above comes from the link
    // and not from a file system without attributes.
    EXPECT_EQ(TextIndexer::source(FileUrl::fromPath(target)), "GitHub");
}

} // namespace
