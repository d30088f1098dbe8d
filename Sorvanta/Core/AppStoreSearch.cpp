// Answers a parsed question over the catalogue: filters, then words in the name or the text.
#include "Sorvanta/Core/AppStore.h"

#include "Sorvanta/Core/TextGraphemes.h"

#include <QStringMatcher>

#include <algorithm>
#include <future>
#include <thread>

namespace Sorvanta {

namespace {

// Below this the pass runs on the calling thread; above it, the catalogue is cut into slices
// that are searched side by side and joined in catalogue order, which gives the same answer.
constexpr qsizetype parallelThreshold = 40'000;
constexpr qsizetype snippetBefore = 30;
constexpr qsizetype snippetAfter = 60;

struct Hit {
    qsizetype position;       // in the catalogue
    qint64 recency;           // the row's, kept here so ordering reads no rows
    qsizetype textMatch = -1; // code-unit offset of the first word found in the lower-cased text
};

// One matcher per word: its skip table is built once for the pass, not once per name.
std::vector<QStringMatcher> wordMatchers(const ParsedQuery& query)
{
    std::vector<QStringMatcher> matchers;
    for (const QString& word : query.words)
        matchers.emplace_back(word, Qt::CaseSensitive);
    return matchers;
}

// True when every word is in the row's lower-cased name or text; `textMatch` gets the offset of
// the first word found in the text (left alone when none was).
bool wordsMatch(const std::vector<QStringMatcher>& matchers, const CatalogRow& row, qsizetype* textMatch)
{
    for (const QStringMatcher& word : matchers) {
        if (word.indexIn(row.lowerName) >= 0)
            continue;
        const qsizetype at = row.lowerText.isEmpty() ? -1 : word.indexIn(row.lowerText);
        if (at < 0)
            return false;
        if (*textMatch < 0)
            *textMatch = at;
    }
    return true;
}

std::vector<Hit> searchSlice(const QList<FileItem>& files, const CatalogIndex& catalog,
                             const ParsedQuery& query, qsizetype begin, qsizetype end)
{
    const std::vector<QStringMatcher> matchers = wordMatchers(query);
    std::vector<Hit> hits;
    for (qsizetype i = begin; i < end; ++i) {
        const CatalogRow& row = catalog.row(i);
        const FileItem& file = files[i];
        const QString* source = row.source.isEmpty() ? nullptr : &row.source;
        bool accepted = true;
        for (const QueryFilter& filter : query.filters) {
            if (!filter.rule.matches(file, source, row.extensionKey)) {
                accepted = false;
                break;
            }
        }
        if (!accepted)
            continue;
        Hit hit{i, row.recency};
        if (wordsMatch(matchers, row, &hit.textMatch))
            hits.push_back(hit);
    }
    return hits;
}

// For each family of twin filters (the same id), how many files pass every filter of the other
// families and all the words. A file that fails two families counts for none, so the words, the
// costly part, are looked at only for files that can still count.
std::vector<qsizetype> countSliceWithout(const QList<FileItem>& files, const CatalogIndex& catalog,
                                         const ParsedQuery& query, const std::vector<int>& familyOf,
                                         int families, qsizetype begin, qsizetype end)
{
    const std::vector<QStringMatcher> matchers = wordMatchers(query);
    std::vector<qsizetype> counts(size_t(families), 0);
    for (qsizetype i = begin; i < end; ++i) {
        const CatalogRow& row = catalog.row(i);
        const FileItem& file = files[i];
        const QString* source = row.source.isEmpty() ? nullptr : &row.source;
        int failed = -1; // the one family that failed, when only one did
        bool countsForNone = false;
        for (qsizetype f = 0; f < query.filters.size(); ++f) {
            if (query.filters[f].rule.matches(file, source, row.extensionKey) || familyOf[size_t(f)] == failed)
                continue;
            if (failed >= 0) {
                countsForNone = true;
                break;
            }
            failed = familyOf[size_t(f)];
        }
        qsizetype textMatch = -1;
        if (countsForNone || !wordsMatch(matchers, row, &textMatch))
            continue;
        if (failed >= 0) {
            ++counts[size_t(failed)];
        } else {
            for (qsizetype& count : counts)
                ++count;
        }
    }
    return counts;
}

} // namespace

QList<AskResult> AppStore::ask(const ParsedQuery& query, qsizetype limit) const
{
    if ((query.filters.isEmpty() && query.words.isEmpty()) || limit <= 0)
        return {};

    const qsizetype count = m_files.size();
    std::vector<Hit> hits;
    if (count < parallelThreshold) {
        hits = searchSlice(m_files, m_catalog, query, 0, count);
    } else {
        const qsizetype slices = std::clamp<qsizetype>(std::thread::hardware_concurrency(), 2, 8);
        const qsizetype step = (count + slices - 1) / slices;
        std::vector<std::future<std::vector<Hit>>> parts;
        for (qsizetype begin = step; begin < count; begin += step)
            parts.push_back(std::async(std::launch::async, searchSlice, std::cref(m_files),
                                       std::cref(m_catalog), std::cref(query), begin,
                                       std::min(count, begin + step)));
        hits = searchSlice(m_files, m_catalog, query, 0, std::min(count, step));
        for (auto& part : parts) {
            auto more = part.get();
            hits.insert(hits.end(), more.begin(), more.end());
        }
    }

    // Newest first, equal dates in catalogue order; only the first `limit` are ordered.
    const auto kept = hits.begin() + std::min<qsizetype>(limit, qsizetype(hits.size()));
    std::partial_sort(hits.begin(), kept, hits.end(), [](const Hit& a, const Hit& b) {
        return a.recency != b.recency ? a.recency > b.recency : a.position < b.position;
    });
    hits.erase(kept, hits.end());

    // Snippets depend on the file alone, so only the results that are returned get one.
    QList<AskResult> results;
    results.reserve(qsizetype(hits.size()));
    for (const Hit& hit : hits) {
        const FileItem& file = m_files[hit.position];
        AskResult result{file, std::nullopt};
        if (hit.textMatch >= 0) {
            const auto text = m_texts.constFind(file.url);
            if (text != m_texts.constEnd())
                result.snippet = snippet(*text, hit.textMatch, m_catalog.row(hit.position).lowerText);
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
    std::vector<qsizetype> counts;
    if (count < parallelThreshold) {
        counts = countSliceWithout(m_files, m_catalog, query, familyOf, families, 0, count);
    } else {
        const qsizetype slices = std::clamp<qsizetype>(std::thread::hardware_concurrency(), 2, 8);
        const qsizetype step = (count + slices - 1) / slices;
        std::vector<std::future<std::vector<qsizetype>>> parts;
        for (qsizetype begin = step; begin < count; begin += step)
            parts.push_back(std::async(std::launch::async, countSliceWithout, std::cref(m_files),
                                       std::cref(m_catalog), std::cref(query), std::cref(familyOf), families,
                                       begin, std::min(count, begin + step)));
        counts = countSliceWithout(m_files, m_catalog, query, familyOf, families, 0, std::min(count, step));
        for (auto& part : parts) {
            const std::vector<qsizetype> more = part.get();
            for (size_t family = 0; family < counts.size(); ++family)
                counts[family] += more[family];
        }
    }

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
