// What the GUI thread pays per keystroke (parse + search) and for applying a scan, over
// synthetic catalogues in a temporary home.
//
//   bench_store [--benchmark_filter=...]
#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Core/Query.h"
#include "Sorvanta/Core/TextIndexFile.h"
#include "Sorvanta/Platform/AppData.h"

#include "tests/support/TempHome.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <map>
#include <memory>
#include <random>

using namespace Sorvanta;

namespace {

const QStringList words{"invoice", "report", "holiday", "budget", "draft", "photo", "meeting",
                        "notes", "contract", "receipt", "family", "project", "summary", "plan"};
const QStringList exts{"txt", "zip", "mp3", "docx", "csv", "mov", "key", "md"};

// A home of `count` catalogued files, 6,000 of them PDFs with 2,000 characters of cached text.
struct Catalogue {
    explicit Catalogue(int count)
    {
        std::mt19937 random(7);
        const QDateTime base = QDateTime::fromSecsSinceEpoch(1'760'000'000, Qt::UTC);
        QHash<QString, IndexEntry> cache;
        for (int i = 0; i < count; ++i) {
            const bool hasText = i % (count / 6000) == 0 && cache.size() < 6000;
            const QString name = words[int(random() % words.size())] + QString("-%1.").arg(i)
                + (hasText ? QStringLiteral("pdf") : exts[int(random() % exts.size())]);
            const QString folder = QString("%1/%2/f%3").arg(home.root(),
                i % 3 == 0 ? "Documents" : (i % 3 == 1 ? "Downloads" : "Desktop")).arg(i % 500);
            const QDateTime date = base.addSecs(qint64(random() % 40'000'000));
            FileItem file{FileUrl::fromPath(folder + "/" + name), qint64(random() % 50'000'000), date, date, std::nullopt};
            if (hasText) {
                QString text;
                while (text.size() < 2000)
                    text += words[int(random() % words.size())] + QLatin1Char(' ');
                cache.insert(file.url.path(), IndexEntry{double(date.toSecsSinceEpoch()), text.left(2000),
                                                         i % 2 ? std::optional<QString>("Gmail") : std::nullopt});
            }
            result.files.append(file);
        }
        for (PileKind kind : {PileKind::installers, PileKind::screenshots, PileKind::forgotten, PileKind::large})
            result.piles[kind] = {};
        Platform::writeFileAtomically(Platform::appDataFolder() + "/text-index.json", *TextIndexFile::encode(cache));
        store = std::make_unique<AppStore>();
        store->setScanRunner([this](const FileUrl&, const auto&, const CancelToken&) { return result; });
    }

    // Runs a scan and returns how long the GUI thread spent applying its result.
    double applyScan()
    {
        store->scan(false);
        store->waitForBackgroundWork(); // the result now waits in the event queue
        QElapsedTimer timer;
        timer.start();
        QCoreApplication::sendPostedEvents();
        const double seconds = timer.nsecsElapsed() / 1e9;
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
        slot->applyScan();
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

void applyScan(benchmark::State& state)
{
    Catalogue& c = catalogueOf(int(state.range(0)));
    for (auto _ : state)
        state.SetIterationTime(c.applyScan());
}

} // namespace

BENCHMARK_CAPTURE(keystroke, word, "budget")->Arg(100'000)->Arg(500'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(keystroke, word_in_text, "receipt holiday")->Arg(100'000)->Arg(500'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(keystroke, filtered, "pdfs from gmail last year")->Arg(100'000)->Arg(500'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(keystroke, no_match, "zzzqqq")->Arg(100'000)->Arg(500'000)->Unit(benchmark::kMillisecond);
BENCHMARK(applyScan)->Arg(500'000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
