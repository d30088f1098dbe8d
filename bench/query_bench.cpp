// Times the question parser (run on every keystroke) and the per-file filter rules over a
// catalogue of 500,000 synthetic files (run for every filter on every keystroke).
//
//   bench_query [--benchmark_filter=...]
#include "Sorvanta/Core/Query.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLocale>

#include <array>

using namespace Sorvanta;
using Rule = QueryFilter::Rule;

namespace {

constexpr int catalogueSize = 500'000;

const QDateTime& benchNow()
{
    static const QDateTime now = QDateTime::fromString("2026-12-16T15:00:00Z", Qt::ISODate);
    return now;
}

struct Catalogue {
    QList<FileItem> files;
    QList<quint64> extensionKeys; // what a store would keep per file
    QList<std::optional<QString>> sources;
};

// Names and extensions in a realistic mix: mostly lower-case, some upper-case extensions, one
// file in twenty a screenshot, many names starting with "s" or "c" so the screenshot test's quick
// rejection does not always apply; dates spread over two years.
Catalogue makeCatalogue(Qt::TimeSpec timeSpec)
{
    static const std::array<const char*, 16> exts = {"pdf", "png", "JPG", "jpeg", "mov", "mp4", "docx",
        "txt", "zip", "dmg", "csv", "key", "heic", "md", "gz", "py"};
    static const std::array<const char*, 6> stems = {"report", "scan", "Screenshot 2026-01-02 at 10.00.",
        "clip", "notes", "invoice"};
    static const std::array<const char*, 4> sourceNames = {"Gmail", "Slack", "Google Drive", "GitHub"};
    Catalogue c;
    c.files.reserve(catalogueSize);
    const qint64 base = benchNow().toMSecsSinceEpoch() - 2LL * 365 * 86'400'000;
    for (int i = 0; i < catalogueSize; ++i) {
        const char* stem = i % 20 == 0 ? stems[2] : stems[(i * 7) % 6 == 2 ? 0 : (i * 7) % 6];
        const QString path = QStringLiteral("/home/user/Downloads/folder%1/%2 %3.%4")
                                 .arg(i % 300).arg(QLatin1String(stem)).arg(i).arg(QLatin1String(exts[i % 16]));
        const qint64 at = base + qint64(i) * 126'000LL; // about two years across the catalogue
        const QDateTime date = QDateTime::fromMSecsSinceEpoch(at, timeSpec);
        const OptionalDate added = i % 3 == 0 ? OptionalDate{} : OptionalDate{date};
        c.files.append(FileItem{FileUrl::fromPath(path), qint64(i) * 997, date, added, std::nullopt});
        c.extensionKeys.append(Rule::extensionKey(c.files.last().url()));
        c.sources.append(i % 5 == 0 ? std::optional<QString>(sourceNames[i % 4]) : std::nullopt);
    }
    return c;
}

const Catalogue& catalogue(Qt::TimeSpec timeSpec = Qt::UTC)
{
    if (timeSpec == Qt::LocalTime) {
        static const Catalogue local = makeCatalogue(Qt::LocalTime);
        return local;
    }
    static const Catalogue utc = makeCatalogue(Qt::UTC);
    return utc;
}

const std::array<const char*, 6> questions = {
    "pdfs from gmail last month",
    "screenshots with wifi",
    "invoice",
    "images this week over 5 mb",
    "larger than 2gb mar 2023 via slack",
    "“quarterly report”, draft notes from the team",
};

void BM_Parse(benchmark::State& state)
{
    const QString question = QString::fromUtf8(questions[state.range(0)]);
    state.SetLabel(questions[state.range(0)]);
    for (auto _ : state)
        benchmark::DoNotOptimize(QueryParser::parse(question, benchNow()));
}
BENCHMARK(BM_Parse)->DenseRange(0, int(questions.size()) - 1);

Rule ruleOf(const char* question)
{
    return QueryParser::parse(QString::fromUtf8(question), benchNow()).filters.first().rule;
}

// One rule over the whole catalogue. Variants: 0 = the optional-source form, 1 = pointer source,
// 2 = pointer source with the kept extension key.
void matchCatalogue(benchmark::State& state, const Rule& rule, const Catalogue& c)
{
    const int variant = int(state.range(0));
    for (auto _ : state) {
        int hits = 0;
        for (qsizetype i = 0; i < c.files.size(); ++i) {
            const std::optional<QString>& source = c.sources[i];
            const QString* sourcePtr = source ? &*source : nullptr;
            bool hit = false;
            if (variant == 0)
                hit = rule.matches(c.files[i], source);
            else if (variant == 1)
                hit = rule.matches(c.files[i], sourcePtr);
            else
                hit = rule.matches(c.files[i], sourcePtr, c.extensionKeys[i]);
            hits += hit;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * c.files.size());
}

void BM_MatchExts(benchmark::State& state) { matchCatalogue(state, ruleOf("images"), catalogue()); }
void BM_MatchScreenshots(benchmark::State& state) { matchCatalogue(state, ruleOf("screenshots"), catalogue()); }
void BM_MatchDatesUtc(benchmark::State& state) { matchCatalogue(state, ruleOf("last month"), catalogue()); }
void BM_MatchDatesLocal(benchmark::State& state)
{
    matchCatalogue(state, ruleOf("last month"), catalogue(Qt::LocalTime));
}
void BM_MatchLarger(benchmark::State& state) { matchCatalogue(state, ruleOf("over 5 mb"), catalogue()); }
void BM_MatchSource(benchmark::State& state) { matchCatalogue(state, ruleOf("from gmail"), catalogue()); }

BENCHMARK(BM_MatchExts)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchScreenshots)->DenseRange(1, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchDatesUtc)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchDatesLocal)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchLarger)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchSource)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// A whole question's filters in order, stopping at the first that fails, as the search does.
void BM_MatchQuestion(benchmark::State& state)
{
    const ParsedQuery q = QueryParser::parse(QString::fromUtf8(questions[state.range(0)]), benchNow());
    const Catalogue& c = catalogue();
    state.SetLabel(questions[state.range(0)]);
    for (auto _ : state) {
        int hits = 0;
        for (qsizetype i = 0; i < c.files.size(); ++i) {
            const QString* source = c.sources[i] ? &*c.sources[i] : nullptr;
            bool all = true;
            for (const QueryFilter& f : q.filters)
                if (!(all = f.rule.matches(c.files[i], source, c.extensionKeys[i])))
                    break;
            hits += all;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * c.files.size());
}
BENCHMARK(BM_MatchQuestion)->Arg(0)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

} // namespace
