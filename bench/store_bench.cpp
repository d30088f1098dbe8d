// What the GUI thread pays per keystroke (parse + search), for applying a scan and for the
// steps inside it, over synthetic catalogues in a temporary home.
//
//   bench_store [--benchmark_filter=...] [--benchmark_repetitions=3]
#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Core/Query.h"
#include "Sorvanta/Core/StoreModels.h"
#include "Sorvanta/Core/TextIndexFile.h"
#include "Sorvanta/Platform/AppData.h"

#include "tests/support/TempHome.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <map>
#include <memory>
#include <random>

namespace Sorvanta {

// Calls into the store's private steps, as the store itself makes them on the GUI thread.
struct AppStoreProbe {
    static void rebuildLibrary(AppStore& store) { store.rebuildLibrary(); }
    static void relocate(AppStore& store, const QHash<FileUrl, FileUrl>& moved) { store.relocate(moved); }
    static void removeFromResults(AppStore& store, const QSet<FileUrl>& urls) { store.removeFromResults(urls); }
    static void absorb(AppStore& store, const IndexEntries& entries, const QHash<FileUrl, QString>& lower)
    {
        store.absorb(entries, &lower);
    }
};

} // namespace Sorvanta

using namespace Sorvanta;

namespace {

constexpr int textCount = 6000;
constexpr int textLength = 2000;

const QStringList words{"invoice", "report", "holiday", "budget", "draft", "photo", "meeting",
                        "notes", "contract", "receipt", "family", "project", "summary", "plan"};
const QStringList exts{"txt", "zip", "mp3", "docx", "csv", "mov", "key", "md", "png", "jpg"};

double secondsSince(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e9; }

// A scan builds every record and path anew; equal values in fresh memory make the store compare
// them for real, as it does after a rescan of an unchanged home.
FileItem freshCopy(const FileItem& file)
{
    FileItem copy = file;
    copy.setUrl(FileUrl::fromPath(QString(file.url().path().constData(), file.url().path().size())));
    return copy;
}

template <typename T, typename Copy>
QList<T> freshList(const QList<T>& list, Copy copy)
{
    QList<T> out;
    out.reserve(list.size());
    for (const T& item : list)
        out.append(copy(item));
    return out;
}

ScanResult freshCopy(const ScanResult& result)
{
    ScanResult out;
    out.files = freshList(result.files, [](const FileItem& f) { return freshCopy(f); });
    for (const auto& [kind, items] : result.piles)
        out.piles[kind] = freshList(items, [](SweepItem item) {
            item.file = freshCopy(item.file);
            return item;
        });
    out.duplicates = freshList(result.duplicates, [](DuplicateGroup group) {
        group.files = freshList(group.files, [](const FileItem& f) { return freshCopy(f); });
        return group;
    });
    return out;
}

// A home of `count` catalogued files, 6,000 of them PDFs with 2,000 characters of cached text,
// and a text cache as the indexer leaves it once it has caught up: an entry (mostly without
// text) for every image and every file in Downloads, so a scan finds nothing left to read.
struct Catalogue {
    explicit Catalogue(int count)
    {
        QElapsedTimer timer;
        timer.start();
        std::mt19937 random(7);
        const QDateTime base = QDateTime::fromSecsSinceEpoch(1'760'000'000, Qt::UTC);
        const QString roots[] = {home.root() + "/Documents", home.root() + "/Downloads", home.root() + "/Desktop"};
        const int textEvery = count / textCount;
        QHash<QString, IndexEntry> cache;
        result.files.reserve(count);
        int texts = 0;
        for (int i = 0; i < count; ++i) {
            const bool hasText = i % textEvery == 0 && texts < textCount;
            const QString ext = hasText ? QStringLiteral("pdf") : exts[int(random() % exts.size())];
            const bool image = ext == QLatin1String("png") || ext == QLatin1String("jpg");
            const QString stem = image && i % 4 == 0 ? QStringLiteral("Screenshot %1").arg(i)
                                                     : words[int(random() % words.size())] + QString("-%1").arg(i);
            const int root = i % 3;
            const QString folder = i % 10 < 3 ? roots[root] : QString("%1/f%2").arg(roots[root]).arg(i % 500);
            const QDateTime date = base.addSecs(qint64(random() % 40'000'000));
            const qint64 size = image ? 8'001 + qint64(random() % 5'000'000) : qint64(random() % 50'000'000);
            FileItem file{FileUrl::fromPath(folder + "/" + stem + "." + ext), size, date, date, std::nullopt};
            const double mtime = double(date.toSecsSinceEpoch());
            if (hasText) {
                QString text;
                while (text.size() < textLength)
                    text += words[int(random() % words.size())] + QLatin1Char(' ');
                cache.insert(file.url().path(), IndexEntry{mtime, text.left(textLength),
                                                         texts % 2 ? std::optional<QString>("Gmail") : std::nullopt});
                ++texts;
            } else if (image || root == 1) {
                cache.insert(file.url().path(), IndexEntry{mtime, QString(),
                                                         root == 1 && i % 5 == 0 ? std::optional<QString>("Slack") : std::nullopt});
            }
            result.files.append(file);
        }
        // Piles and duplicate groups of a cluttered home: a few thousand records in all.
        for (PileKind kind : {PileKind::installers, PileKind::screenshots, PileKind::forgotten, PileKind::large})
            result.piles[kind] = {};
        for (int i = 0; i < count; i += 97)
            result.piles[i % 2 ? PileKind::forgotten : PileKind::large].append(
                SweepItem{result.files[i], QStringLiteral("Not opened in 14 months"), i % 3 != 0});
        for (int i = 1; i + 1 < count && result.duplicates.size() < 1000; i += 211)
            result.duplicates.append(DuplicateGroup{QString::number(i, 16).repeated(8),
                                                    {result.files[i], result.files[i + 1]}, result.files[i].url()});
        const double made = secondsSince(timer);
        const QByteArray json = *TextIndexFile::encode(cache);
        Platform::writeFileAtomically(Platform::appDataFolder() + "/text-index.json", json);
        const double written = secondsSince(timer);
        store = std::make_unique<AppStore>();
        store->setScanRunner([this](const FileUrl&, const auto&, const CancelToken&) { return freshCopy(result); });
        std::fprintf(stderr, "catalogue of %d files: records %.2f s, text cache of %d entries (%.1f MB) %.2f s\n",
                     count, made, int(cache.size()), json.size() / 1e6, written - made);
    }

    // Runs a scan and returns how long the GUI thread spent applying its result.
    double applyScan()
    {
        store->scan(false);
        store->waitForBackgroundWork(); // the result now waits in the event queue
        QElapsedTimer timer;
        timer.start();
        QCoreApplication::sendPostedEvents();
        const double seconds = secondsSince(timer);
        store->waitForBackgroundWork();
        QCoreApplication::sendPostedEvents();
        return seconds;
    }

    Testing::TempHome home;
    ScanResult result;
    std::unique_ptr<AppStore> store;
};

Catalogue& catalogueOf(int count)
{
    static std::map<int, std::unique_ptr<Catalogue>> made;
    auto& slot = made[count];
    if (!slot) {
        slot = std::make_unique<Catalogue>(count);
        QElapsedTimer timer;
        timer.start();
        const double applied = slot->applyScan();
        std::fprintf(stderr, "first scan of %d files: %.2f s, of it applying %.3f s\n", count,
                     secondsSince(timer), applied);
    }
    return *slot;
}

void keystroke(benchmark::State& state, const char* question)
{
    Catalogue& c = catalogueOf(int(state.range(0)));
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    qsizetype found = 0;
    for (auto _ : state) {
        const auto results = c.store->ask(QueryParser::parse(QString::fromUtf8(question), now), 300);
        found = results.size();
        benchmark::DoNotOptimize(results);
    }
    state.counters["results"] = double(found);
}

// What a keystroke that finds nothing adds: how many each filter hides.
void noResultsCounts(benchmark::State& state, const char* question)
{
    Catalogue& c = catalogueOf(int(state.range(0)));
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    const ParsedQuery query = QueryParser::parse(QString::fromUtf8(question), now);
    for (auto _ : state)
        benchmark::DoNotOptimize(c.store->countsWithout(query, 500));
}

void applyScan(benchmark::State& state)
{
    Catalogue& c = catalogueOf(int(state.range(0)));
    for (auto _ : state)
        state.SetIterationTime(c.applyScan());
}

void rebuildLibrary(benchmark::State& state)
{
    Catalogue& c = catalogueOf(int(state.range(0)));
    for (auto _ : state)
        AppStoreProbe::rebuildLibrary(*c.store);
}

// The upkeep after a move of 2,000 files from a folder outside the three roots into Documents,
// and after its undo: none of the files is catalogued, so every key is also taken for a folder
// whose catalogued contents would move along.
void relocateMovedIn(benchmark::State& state, bool undo)
{
    Catalogue& c = catalogueOf(int(state.range(0)));
    QHash<FileUrl, FileUrl> moved;
    for (int i = 0; i < 2000; ++i) {
        const FileUrl outside = FileUrl::fromPath(QString("/srv/elsewhere/f%1/in-%2.txt").arg(i % 40).arg(i));
        const FileUrl inside = FileUrl::fromPath(c.home.root() + QString("/Documents/in-%1.txt").arg(i));
        undo ? moved.insert(inside, outside) : moved.insert(outside, inside);
    }
    for (auto _ : state)
        AppStoreProbe::relocate(*c.store, moved);
}

// The upkeep after renaming 2,000 catalogued files, timed; renaming them back is not. `shown`:
// with the store's list models following it, as in the app, so that the catalogue and the
// lists are shared when they change.
void relocateRenamed(benchmark::State& state, bool shown)
{
    Catalogue& c = catalogueOf(int(state.range(0)));
    std::unique_ptr<StoreModels> models = shown ? std::make_unique<StoreModels>(*c.store) : nullptr;
    QHash<FileUrl, FileUrl> there, back;
    const qsizetype step = c.result.files.size() / 2000;
    for (int i = 0; i < 2000; ++i) {
        const FileUrl from = c.result.files[i * step].url();
        const FileUrl to = from.parent().appending(QString("renamed-%1.%2").arg(i).arg(from.pathExtension()));
        there.insert(from, to);
        back.insert(to, from);
    }
    for (auto _ : state) {
        AppStoreProbe::relocate(*c.store, there);
        state.PauseTiming();
        AppStoreProbe::relocate(*c.store, back);
        state.ResumeTiming();
    }
}

// The upkeep after trashing 2,000 catalogued files spread over the catalogue (some of them in
// piles and duplicate groups), timed; bringing the catalogue back with a scan is not.
void removeTrashed(benchmark::State& state)
{
    Catalogue& c = catalogueOf(int(state.range(0)));
    QSet<FileUrl> trashed;
    const qsizetype step = c.result.files.size() / 2000;
    for (int i = 0; i < 2000; ++i)
        trashed.insert(c.result.files[i * step + i % 7].url());
    for (auto _ : state) {
        AppStoreProbe::removeFromResults(*c.store, trashed);
        state.PauseTiming();
        c.applyScan();
        state.ResumeTiming();
    }
}

// One batch of the indexing run, as it arrives on the GUI thread: 24 files' texts of 2,000
// characters each, lower-cased on the indexing thread.
void absorbBatch(benchmark::State& state)
{
    Catalogue& c = catalogueOf(int(state.range(0)));
    IndexEntries batch;
    QHash<FileUrl, QString> lower;
    std::mt19937 random(11);
    const qsizetype step = c.result.files.size() / 24;
    for (int i = 0; i < 24; ++i) {
        QString text;
        while (text.size() < textLength)
            text += words[int(random() % words.size())] + QLatin1Char(' ');
        const FileUrl url = c.result.files[i * step + 3].url();
        batch.insert(url, IndexEntry{0, text.left(textLength), i % 3 ? std::nullopt : std::optional<QString>("Gmail")});
        lower.insert(url, batch.value(url).text.toLower());
    }
    for (auto _ : state)
        AppStoreProbe::absorb(*c.store, batch, lower);
}

// What the Sweep and library screens ask of the store: ticking a file and unticking it again,
// picking a pile (which ticks its preselected files), and picking the copy a group keeps.
void tickAndSelect(benchmark::State& state, int what)
{
    Catalogue& c = catalogueOf(int(state.range(0)));
    AppStore& store = *c.store;
    store.select(PileKind::forgotten);
    const FileUrl file = store.piles().at(PileKind::forgotten).at(10).file.url();
    const DuplicateGroup group = store.duplicates().first();
    int round = 0;
    for (auto _ : state) {
        ++round;
        switch (what) {
        case 0:
            store.toggle(file);
            break;
        case 1:
            store.select(round % 2 ? PileKind::large : PileKind::forgotten);
            break;
        default:
            store.setKeep(group.id, group.files[round % 2].url());
        }
    }
}

// Absorbing what the scan found in the text cache, texts already lower-cased off the GUI thread.
void absorbCached(benchmark::State& state)
{
    Catalogue& c = catalogueOf(int(state.range(0)));
    IndexEntries cached = c.store->indexer().cached(c.result.files);
    // As the scan hands them over: only entries that carry a text or a source.
    cached.removeIf([](const auto& entry) { return entry.value().text.isEmpty() && !entry.value().source; });
    QHash<FileUrl, QString> lower;
    for (auto it = cached.constBegin(); it != cached.constEnd(); ++it)
        if (!it->text.isEmpty())
            lower.insert(it.key(), it->text.toLower());
    for (auto _ : state)
        AppStoreProbe::absorb(*c.store, cached, lower);
    state.counters["entries"] = double(cached.size());
}

// The public hand-over of cached texts, on the calling thread: waits for the text cache to be
// read, looks every catalogued file up in it and absorbs what it finds.
void startIndexingWithCache(benchmark::State& state)
{
    Catalogue& c = catalogueOf(int(state.range(0)));
    for (auto _ : state) {
        c.store->startIndexing(true);
        state.PauseTiming();
        c.store->waitForBackgroundWork();
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
}

// A store starting in a home with that text cache: what its constructor holds the GUI thread
// for (the cache itself is read on a thread of its own).
void storeStart(benchmark::State& state)
{
    Catalogue& c = catalogueOf(int(state.range(0)));
    for (auto _ : state) {
        auto store = std::make_unique<AppStore>();
        state.PauseTiming();
        store->waitForBackgroundWork();
        QCoreApplication::sendPostedEvents();
        store.reset();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(c);
}

} // namespace

BENCHMARK_CAPTURE(keystroke, word, "budget")->Arg(100'000)->Arg(500'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(keystroke, word_in_text, "receipt holiday")->Arg(100'000)->Arg(500'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(keystroke, filtered, "pdfs from gmail last year")->Arg(100'000)->Arg(500'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(keystroke, no_match, "zzzqqq")->Arg(100'000)->Arg(500'000)->Unit(benchmark::kMillisecond);
// Words most names hold, and filters alone. CPU time is that of every thread of the process.
BENCHMARK_CAPTURE(keystroke, one_letter, "p")->Arg(500'000)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(keystroke, two_letters, "la")->Arg(500'000)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(keystroke, filters_alone, "pdfs from gmail")->Arg(500'000)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(keystroke, word_all_threads, "budget")->Arg(500'000)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(keystroke, no_match_all_threads, "zzzqqq")->Arg(500'000)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(noResultsCounts, filters_and_word, "pdfs from gmail last year mont")->Arg(500'000)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(applyScan)->Arg(500'000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(rebuildLibrary)->Arg(500'000)->Unit(benchmark::kMillisecond);
BENCHMARK(absorbCached)->Arg(500'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(relocateMovedIn, move, false)->Arg(100'000)->Arg(500'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(relocateMovedIn, undo, true)->Arg(100'000)->Arg(500'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(relocateRenamed, alone, false)->Arg(100'000)->Arg(500'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(relocateRenamed, shown, true)->Arg(500'000)->Unit(benchmark::kMillisecond);
BENCHMARK(removeTrashed)->Arg(500'000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(absorbBatch)->Arg(500'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(tickAndSelect, tick, 0)->Arg(500'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(tickAndSelect, select, 1)->Arg(500'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(tickAndSelect, keep, 2)->Arg(500'000)->Unit(benchmark::kMillisecond);
BENCHMARK(startIndexingWithCache)->Arg(500'000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(storeStart)->Arg(500'000)->Iterations(3)->Unit(benchmark::kMillisecond);
