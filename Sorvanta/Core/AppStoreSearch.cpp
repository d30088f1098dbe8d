// Answers a parsed question over the catalogue: filters, then words in the name or the text.
#include "Sorvanta/Core/AppStore.h"

#include "Sorvanta/Core/TextGraphemes.h"

#include <QStringMatcher>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace Sorvanta {

namespace {

// The catalogue is searched in chunks of this many rows. The calling thread and the search
// threads take chunks in turn until none is left, so a thread the machine does not run soon
// holds up no more than the one chunk it took; answers are joined in catalogue order.
constexpr qsizetype chunkRows = 8'192;
constexpr qsizetype snippetBefore = 30;
constexpr qsizetype snippetAfter = 60;

// Threads that stay up between keystrokes: starting fresh ones for each search cost more than
// the search of a chunk.
QThreadPool& searchPool()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(std::clamp(int(std::thread::hardware_concurrency()) - 1, 1, 7));
        p->setExpiryTimeout(60'000);
        return p;
    }();
    return *pool;
}

// One search's chunks. The threads share it through a pointer of their own, so one that starts
// after the last chunk was taken finds nothing left and touches nothing else.
struct ChunkRun {
    explicit ChunkRun(qsizetype chunks, const std::function<void(qsizetype)>* work)
        : chunks(chunks), work(work) {}
    const qsizetype chunks;
    const std::function<void(qsizetype)>* const work; // only read after taking a chunk
    std::atomic<qsizetype> next{0};
    std::atomic<qsizetype> finished{0};
    std::mutex mutex;
    std::condition_variable done;

    void drain()
    {
        for (qsizetype chunk = next.fetch_add(1); chunk < chunks; chunk = next.fetch_add(1)) {
            (*work)(chunk);
            if (finished.fetch_add(1) + 1 == chunks) {
                const std::lock_guard lock(mutex);
                done.notify_all();
            }
        }
    }
};

// Runs `work` once for every chunk of `rows` rows and returns when all have run.
void forEachChunk(qsizetype rows, const std::function<void(qsizetype)>& work)
{
    const qsizetype chunks = (rows + chunkRows - 1) / chunkRows;
    if (chunks <= 1) {
        for (qsizetype chunk = 0; chunk < chunks; ++chunk)
            work(chunk);
        return;
    }
    auto run = std::make_shared<ChunkRun>(chunks, &work);
    const qsizetype helpers = std::min<qsizetype>(searchPool().maxThreadCount(), chunks - 1);
    for (qsizetype h = 0; h < helpers; ++h)
        searchPool().start([run] { run->drain(); });
    run->drain();
    std::unique_lock lock(run->mutex);
    run->done.wait(lock, [&] { return run->finished.load() == chunks; });
}

struct Hit {
    qsizetype position;       // in the catalogue
    qint64 recency;           // the row's, kept here so ordering reads no rows
    qsizetype textMatch = -1; // code-unit offset of the first word found in the lower-cased text
};

// Newest first, equal dates in catalogue order.
constexpr auto ranksBefore = [](const Hit& a, const Hit& b) {
    return a.recency != b.recency ? a.recency > b.recency : a.position < b.position;
};

// A word of the question, looked for in names (short: a scan for its first code unit does best)
// and in texts (long: the matcher's skip table pays).
struct Word {
    explicit Word(const QString& word)
        : text(word), signature(unitsSignature(word)), matcher(word, Qt::CaseSensitive) {}
    QString text;
    quint64 signature;
    QStringMatcher matcher;

    bool inName(const CatalogRow& row, QStringView name) const
    {
        if ((row.nameSignature & signature) != signature)
            return false;
        const qsizetype length = text.size();
        if (length == 0)
            return true;
        const char16_t* const wordUnits = QStringView(text).utf16();
        const char16_t first = wordUnits[0];
        const char16_t* const units = name.utf16();
        const qsizetype last = name.size() - length;
        for (qsizetype at = 0; at <= last; ++at) {
            if (units[at] == first
                && std::equal(wordUnits + 1, wordUnits + length, units + at + 1))
                return true;
        }
        return false;
    }
};

std::vector<Word> wordsOf(const ParsedQuery& query)
{
    std::vector<Word> words;
    words.reserve(size_t(query.words.size()));
    for (const QString& word : query.words)
        words.emplace_back(word);
    return words;
}

// True when every word is in the row's lower-cased name or text; `textMatch` gets the offset of
// the first word found in the text (left alone when none was).
bool wordsMatch(const std::vector<Word>& words, const CatalogIndex& catalog, qsizetype i, qsizetype* textMatch)
{
    if (words.empty())
        return true;
    const CatalogRow& row = catalog.row(i);
    const QStringView name = catalog.lowerName(i);
    for (const Word& word : words) {
        if (word.inName(row, name))
            continue;
        if (!row.textSlot)
            return false;
        const QString& text = catalog.lowerText(i);
        const qsizetype at = text.isEmpty() ? -1 : word.matcher.indexIn(QStringView(text));
        if (at < 0)
            return false;
        if (*textMatch < 0)
            *textMatch = at;
    }
    return true;
}

// The query's filters, cheapest test first: whether a file passes them all, or which of them
// it fails, does not depend on the order they are tested in.
std::vector<qsizetype> cheapestFirst(const ParsedQuery& query)
{
    using Kind = QueryFilter::Rule::Kind;
    const auto cost = [](Kind kind) {
        switch (kind) {
        case Kind::exts: return 0;
        case Kind::larger:
        case Kind::smaller: return 1;
        case Kind::source: return 2;
        case Kind::dates: return 3;
        case Kind::screenshots: break;
        }
        return 4;
    };
    std::vector<qsizetype> order(size_t(query.filters.size()));
    for (size_t f = 0; f < order.size(); ++f)
        order[f] = qsizetype(f);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return cost(query.filters[a].rule.kind()) < cost(query.filters[b].rule.kind());
    });
    return order;
}

const QString* sourceOf(const CatalogIndex& catalog, qsizetype i)
{
    if (!catalog.row(i).textSlot)
        return nullptr;
    const QString& source = catalog.source(i);
    return source.isEmpty() ? nullptr : &source;
}

bool filtersPass(const ParsedQuery& query, const std::vector<qsizetype>& order, const FileItem& file,
                 const CatalogIndex& catalog, qsizetype i)
{
    const CatalogRow& row = catalog.row(i);
    const QString* source = order.empty() ? nullptr : sourceOf(catalog, i);
    for (qsizetype f : order)
        if (!query.filters[f].rule.matches(file, source, row.extensionKey))
            return false;
    return true;
}

// The first `limit` hits of the rows from `begin` to `end`, in no particular order: a heap whose
// top is the last of those kept, so each row that comes after all of them costs one comparison.
std::vector<Hit> searchChunk(const QList<FileItem>& files, const CatalogIndex& catalog, const ParsedQuery& query,
                             const std::vector<Word>& words, qsizetype limit, qsizetype begin, qsizetype end)
{
    std::vector<Hit> kept;
    const std::vector<qsizetype> order = cheapestFirst(query);
    for (qsizetype i = begin; i < end; ++i) {
        const CatalogRow& row = catalog.row(i);
        if (!filtersPass(query, order, files[i], catalog, i))
            continue;
        Hit hit{i, row.recency};
        if (qsizetype(kept.size()) == limit && !ranksBefore(hit, kept.front()))
            continue; // would not be returned, whatever its words
        if (!wordsMatch(words, catalog, i, &hit.textMatch))
            continue;
        if (qsizetype(kept.size()) == limit) {
            std::pop_heap(kept.begin(), kept.end(), ranksBefore);
            kept.back() = hit;
        } else {
            kept.push_back(hit);
        }
        std::push_heap(kept.begin(), kept.end(), ranksBefore);
    }
    return kept;
}

// For each family of twin filters (the same id), how many files pass every filter of the other
// families and all the words. A file that fails two families counts for none, so the words, the
// costly part, are looked at only for files that can still count.
void countChunkWithout(const QList<FileItem>& files, const CatalogIndex& catalog, const ParsedQuery& query,
                       const std::vector<Word>& words, const std::vector<int>& familyOf,
                       std::vector<qsizetype>& counts, qsizetype begin, qsizetype end)
{
    const std::vector<qsizetype> order = cheapestFirst(query);
    for (qsizetype i = begin; i < end; ++i) {
        const CatalogRow& row = catalog.row(i);
        const FileItem& file = files[i];
        const QString* source = sourceOf(catalog, i);
        int failed = -1; // the one family that failed, when only one did
        bool countsForNone = false;
        for (qsizetype f : order) {
            if (familyOf[size_t(f)] == failed || query.filters[f].rule.matches(file, source, row.extensionKey))
                continue;
            if (failed >= 0) {
                countsForNone = true;
                break;
            }
            failed = familyOf[size_t(f)];
        }
        qsizetype textMatch = -1;
        if (countsForNone || !wordsMatch(words, catalog, i, &textMatch))
            continue;
        if (failed >= 0) {
            ++counts[size_t(failed)];
        } else {
            for (qsizetype& count : counts)
                ++count;
        }
    }
}

} // namespace

QList<AskResult> AppStore::ask(const ParsedQuery& query, qsizetype limit) const
{
    if ((query.filters.isEmpty() && query.words.isEmpty()) || limit <= 0)
        return {};

    const qsizetype count = m_files.size();
    const std::vector<Word> words = wordsOf(query);
    std::vector<std::vector<Hit>> perChunk(size_t((count + chunkRows - 1) / chunkRows));
    forEachChunk(count, [&](qsizetype chunk) {
        const qsizetype begin = chunk * chunkRows;
        perChunk[size_t(chunk)] = searchChunk(m_files, m_catalog, query, words, limit, begin,
                                              std::min(count, begin + chunkRows));
    });
    std::vector<Hit> hits;
    for (const std::vector<Hit>& some : perChunk)
        hits.insert(hits.end(), some.begin(), some.end());

    // Only the first `limit` are ordered.
    const auto kept = hits.begin() + std::min<qsizetype>(limit, qsizetype(hits.size()));
    std::partial_sort(hits.begin(), kept, hits.end(), ranksBefore);
    hits.erase(kept, hits.end());

    // Snippets depend on the file alone, so only the results that are returned get one.
    QList<AskResult> results;
    results.reserve(qsizetype(hits.size()));
    for (const Hit& hit : hits) {
        const FileItem& file = m_files[hit.position];
        AskResult result{file, std::nullopt};
        if (hit.textMatch >= 0) {
            const auto text = m_texts.constFind(file.url());
            if (text != m_texts.constEnd())
                result.snippet = snippet(*text, hit.textMatch, m_catalog.lowerText(hit.position));
        }
        results.append(std::move(result));
    }
    return results;
}

QList<qsizetype> AppStore::countsWithout(const ParsedQuery& query, qsizetype limit) const
{
    // Families of filters that share an id, in order of first appearance.
    std::vector<int> familyOf;
    QStringList ids;
    for (const QueryFilter& filter : query.filters) {
        const QString id = filter.id();
        qsizetype family = ids.indexOf(id);
        if (family < 0) {
            family = ids.size();
            ids.append(id);
        }
        familyOf.push_back(int(family));
    }
    const int families = int(ids.size());
    QList<qsizetype> out(query.filters.size(), 0);
    if (families == 0 || limit <= 0)
        return out;

    const qsizetype count = m_files.size();
    const std::vector<Word> words = wordsOf(query);
    std::vector<std::vector<qsizetype>> perChunk(size_t((count + chunkRows - 1) / chunkRows),
                                                 std::vector<qsizetype>(size_t(families), 0));
    forEachChunk(count, [&](qsizetype chunk) {
        const qsizetype begin = chunk * chunkRows;
        countChunkWithout(m_files, m_catalog, query, words, familyOf, perChunk[size_t(chunk)], begin,
                          std::min(count, begin + chunkRows));
    });
    std::vector<qsizetype> counts(size_t(families), 0);
    for (const std::vector<qsizetype>& some : perChunk)
        for (size_t family = 0; family < counts.size(); ++family)
            counts[family] += some[family];

    for (qsizetype f = 0; f < query.filters.size(); ++f) {
        const int family = familyOf[size_t(f)];
        // Without this family nothing is left to ask: such a question finds nothing.
        const bool othersLeft = query.words.size() > 0
            || std::any_of(familyOf.begin(), familyOf.end(), [family](int other) { return other != family; });
        out[f] = othersLeft ? std::min(counts[size_t(family)], limit) : 0;
    }
    return out;
}

QString AppStore::snippet(const QString& text, qsizetype matchPosition, const QString& lowerText)
{
    // Positions count what the user sees as characters, not code units.
    const qsizetype position = graphemeCount(QStringView(lowerText).left(matchPosition));
    QString flat = text;
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const GraphemeBounds bounds(flat);
    const qsizetype length = bounds.count();

    const qsizetype start = position - snippetBefore;
    const qsizetype end = position + snippetAfter;
    const qsizetype from = std::clamp<qsizetype>(start, 0, length);
    const qsizetype to = std::clamp<qsizetype>(end, 0, length);
    QString out;
    if (start >= 1)
        out += QChar(0x2026);
    if (to > from)
        out += flat.mid(bounds.offset(from), bounds.offset(to) - bounds.offset(from));
    if (end < length)
        out += QChar(0x2026);
    return out;
}

} // namespace Sorvanta
