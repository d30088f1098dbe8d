// The store's search against the plainest pass there is: every catalogued file read in turn,
// its lower-cased name and text tested with QString::contains, the hits sorted. Over a scanned
// home large enough to be searched in several pieces, with cached texts and a PDF read by the
// indexer, before and after renames, moves, a trash and a put-back, for a table of questions
// that includes those no index can narrow (one letter, substrings most names hold, filters with
// no words) and lower-casing beyond ASCII.
#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Core/CatalogIndex.h"
#include "Sorvanta/Core/Query.h"
#include "Sorvanta/Core/Settings.h"

#include "tests/support/StoreHarness.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

using namespace Sorvanta;
using namespace Sorvanta::Testing;

namespace {

constexpr qsizetype resultLimit = 300;
constexpr qsizetype countLimit = 500;

struct Reference {
    QList<AskResult> results;
    qsizetype total = 0;
};

// What the search answers, worked out the long way.
Reference linearAsk(const AppStore& store, const ParsedQuery& query, qsizetype limit)
{
    Reference out;
    if (query.filters.isEmpty() && query.words.isEmpty())
        return out;
    struct Hit {
        qsizetype position;
        qint64 recency;
        qsizetype textMatch;
    };
    std::vector<Hit> hits;
    const QList<FileItem>& files = store.files();
    for (qsizetype i = 0; i < files.size(); ++i) {
        const FileItem& file = files[i];
        const QString name = file.url().fileName().toLower();
        const QString text = store.lowerTexts().value(file.url());
        const auto source = store.sources().constFind(file.url());
        const QString* sourcePtr = source == store.sources().constEnd() ? nullptr : &*source;
        const bool passes = std::all_of(query.filters.begin(), query.filters.end(), [&](const QueryFilter& f) {
            return f.rule.matches(file, sourcePtr, QueryFilter::Rule::extensionKey(file.url()));
        });
        if (!passes)
            continue;
        qsizetype textMatch = -1;
        bool all = true;
        for (const QString& word : query.words) {
            if (name.contains(word))
                continue;
            const qsizetype at = text.indexOf(word);
            if (at < 0) {
                all = false;
                break;
            }
            if (textMatch < 0)
                textMatch = at;
        }
        if (all)
            hits.push_back({i, recencyKey(file), textMatch});
    }
    out.total = qsizetype(hits.size());
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.recency > b.recency; });
    for (const Hit& hit : hits) {
        if (out.results.size() == limit)
            break;
        const FileItem& file = files[hit.position];
        AskResult result{file, std::nullopt};
        if (hit.textMatch >= 0)
            result.snippet = AppStore::snippet(store.texts().value(file.url()), hit.textMatch,
                                               store.lowerTexts().value(file.url()));
        out.results.append(result);
    }
    return out;
}

// For each filter, what the question finds without it and its twins, counted the long way.
QList<qsizetype> linearCounts(const AppStore& store, const ParsedQuery& query)
{
    QList<qsizetype> counts;
    for (const QueryFilter& filter : query.filters) {
        ParsedQuery others{{}, query.words};
        for (const QueryFilter& other : query.filters)
            if (other.id() != filter.id())
                others.filters.append(other);
        counts.append(std::min(linearAsk(store, others, countLimit).total, countLimit));
    }
    return counts;
}

QStringList described(const QList<AskResult>& results)
{
    QStringList out;
    for (const AskResult& result : results)
        out << result.file.url().path() + (result.snippet ? " “" + *result.snippet + "”" : QString());
    return out;
}

void writePdf(const QString& path, const QString& line)
{
    QPdfWriter writer(path);
    writer.setResolution(72);
    QPainter painter(&writer);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(8);
    painter.setFont(font);
    painter.drawText(20, 30, line);
}

class SearchExactness : public StoreHarness {
protected:
    // Names that hold the table's words in many ways, some beyond ASCII; 9,000 files in all, so
    // that the search works on more than one piece of the catalogue at once.
    void writeHome()
    {
        const QStringList stems{"budget", "Report", "GALLERY", "plan", "İstanbul", "Straße", "ΣΟΦΊΑ",
                                "σοφία", "Screenshot 2026-06-0", "invoice", "la", "g", "Ünïcode", "notes"};
        const QStringList exts{"pdf", "PNG", "txt", "zip", "jpg", "md", "", "mov"};
        const QStringList folders{"Documents/a", "Documents/a/b", "Downloads", "Desktop", "Documents/la"};
        for (int i = 0; i < 9'000; ++i) {
            const QString ext = exts[i % exts.size()];
            const QString name = stems[(i * 7) % stems.size()] + QString(" %1").arg(i) + (ext.isEmpty() ? "" : "." + ext);
            const QString relative = folders[(i / 11) % folders.size()] + "/" + name;
            home.write(relative, QByteArray(i % 5 == 0 ? 2'000 : 10, 'x'));
            // Modification dates relative to the test's clock; many files share one, so ties are
            // broken by catalogue position.
            setModified(relative, now().addDays(-(i % 40)).addSecs(-(i % 3)));
        }
    }

    void setModified(const QString& relative, const QDateTime& date)
    {
        QFile file(home.path(relative));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(date, QFileDevice::FileModificationTime));
    }

    void expectSameAnswers(const AppStore& store, const char* when)
    {
        SCOPED_TRACE(when);
        const QStringList questions{
            "g", "la", "a", "e", "1", " ", ".", "-", "pdf", "budget", "budget 1", "report 12",
            "gallery la", "İ", "i̇stanbul", "ß", "strasse", "Σ", "σοφία", "ΣΟΦΊΑ", "ü",
            "pdfs", "images", "screenshots", "pdfs from gmail", "from slack", "docs this week",
            "larger than 1 kb", "smaller than 1 kb", "images last month", "pdfs from gmail la",
            "quarterly", "receipt", "minutes g", "hafenstraße", "budget receipt", "zzzqqq",
            "pdfs zzzqqq", "images from gmail this week", "pdfs pdfs from gmail receipt"};
        for (const QString& question : questions) {
            SCOPED_TRACE(question.toStdString());
            const ParsedQuery query = QueryParser::parse(question, now());
            EXPECT_EQ(described(store.ask(query, resultLimit)), described(linearAsk(store, query, resultLimit).results));
            EXPECT_EQ(store.countsWithout(query, countLimit), linearCounts(store, query));
        }
    }
};

} // namespace

TEST_F(SearchExactness, TheSearchAnswersAsAPassOverEveryFileDoes)
{
    writeHome();
    QList<CachedText> texts;
    for (int i = 0; i < 9'000; i += 97) {
        const QString relative = QString("Downloads/cached %1.pdf").arg(i);
        home.write(relative, QByteArray(10, 'x'));
        const FileItem item = file(relative, 10, 0);
        setModified(relative, *item.modified()); // the cache holds the text for this date
        texts.append({item, i % 2 ? QString("Minutes of the Hafenstraße meeting, receipt %1").arg(i)
                                  : QString("QUARTERLY İSTANBUL REPORT %1").arg(i),
                      i % 3 ? std::optional<QString>("Gmail") : std::optional<QString>("Slack")});
    }
    writeTextCache(texts);
    Settings::setSkipsConfirmation("Documents");

    AppStore& store = makeStore(true);
    store.scan(false);
    waitForPhase(store, AppStore::ready);
    waitUntil([&] { return !store.indexing(); }, 120'000);
    settle(store);
    ASSERT_GE(store.files().size(), 9'000);
    ASSERT_FALSE(store.lowerTexts().isEmpty());
    ASSERT_EQ(store.ask(QueryParser::parse("g", now()), resultLimit).size(), resultLimit);
    expectSameAnswers(store, "scanned");

    // Renames: names that gain and lose the table's words.
    QList<QPair<FileItem, QString>> plan;
    for (qsizetype i = 0; i < store.files().size(); i += 37)
        plan << qMakePair(store.files()[i], QString("renamed GALLERY ß %1.pdf").arg(i));
    store.applyRenames(plan);
    settle(store);
    expectSameAnswers(store, "after renames");

    // A folder moved, and files moved into another folder.
    store.applyRenames({{file("Documents/a/b", 0, 0), "Straße b"}});
    QList<FileUrl> moving;
    for (qsizetype i = 5; i < store.files().size(); i += 53)
        if (store.files()[i].url().path().startsWith(home.path("Downloads/")))
            moving << store.files()[i].url();
    QDir().mkpath(home.path("Documents/moved"));
    store.transfer(moving, FileUrl::fromPath(home.path("Documents/moved")), false);
    waitUntil([&] { return !store.transferring(); });
    settle(store);
    expectSameAnswers(store, "after moves");

    // A trash, and the put-back of it.
    QList<FileItem> trashing;
    for (qsizetype i = 3; i < store.files().size(); i += 29)
        if (store.files()[i].url().path().startsWith(home.path("Documents/")))
            trashing << store.files()[i];
    ASSERT_FALSE(trashing.isEmpty());
    store.requestTrash(trashing, std::nullopt, "Documents");
    settle(store);
    expectSameAnswers(store, "after a trash");
    store.putBack(store.activity().first().id);
    settle(store);
    expectSameAnswers(store, "after the put-back");

    // A PDF the indexer reads: its text arrives in a batch.
    const QString pdf = home.path("Documents/read by the indexer.pdf");
    writePdf(pdf, QStringLiteral("Quarterly receipt from Hafenstraße"));
    store.scan(true);
    waitUntil([&] { return store.texts().contains(FileUrl::fromPath(pdf)); }, 120'000);
    settle(store);
    expectSameAnswers(store, "after a text batch");
}
