/*
 * Answers a typed question with rows of matching files and keeps those rows current as the store
 * changes. Both search() and request() note the text and limit; the first runs at once, the second
 * through a zero-length timer that store signals share. Each run parses the text, asks the store
 * and merges the answer into the existing rows, then signals what differs. Rows hold the file and
 * snippet, while sources are looked up in the store on drawing, so the store must outlive the
 * model.
 */
#include "Sorvanta/Core/AskResultListModel.h"

#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Design/Fmt.h"
#include "Sorvanta/Platform/Clock.h"

#include <utility>

namespace Sorvanta {

namespace {

// Each channel is padded to two hex digits: 255, 8, 0 gives #ff0800.
QString hexColor(const Rgb& rgb)
{
    return QStringLiteral("#%1%2%3")
        .arg(rgb.red, 2, 16, QLatin1Char('0'))
        .arg(rgb.green, 2, 16, QLatin1Char('0'))
        .arg(rgb.blue, 2, 16, QLatin1Char('0'));
}

bool sameFilters(const ParsedQuery& a, const ParsedQuery& b)
{
    return a.filters == b.filters && a.words == b.words;
}

} // namespace

AskResultListModel::AskResultListModel(const AppStore& store, QObject* parent)
    : RecordListModel(parent), m_store(store)
{
    // Several of these signal together after a trash or with each indexing batch: search once.
    m_rerun.setSingleShot(true);
    m_rerun.setInterval(0);
    connect(&m_rerun, &QTimer::timeout, this, &AskResultListModel::run);
    for (auto changed : {&AppStore::filesChanged, &AppStore::textsChanged, &AppStore::sourcesChanged})
        connect(&store, changed, this, [this] {
            // Until a first search or request there is no question to repeat, so store changes are
            // ignored.
            if (m_asked)
                m_rerun.start();
        });
    // Rows read the source from the store when drawn: kept rows must hear of a new one.
    connect(&store, &AppStore::sourcesChanged, this, [this] { m_sourcesMoved = true; });
}

void AskResultListModel::search(const QString& text, int limit)
{
    m_text = text;
    m_limit = std::max(limit, 0);
    m_asked = true;
    // A rerun still waiting would only repeat the search made here.
    m_rerun.stop();
    run();
}

void AskResultListModel::request(const QString& text, int limit)
{
    m_text = text;
    m_limit = std::max(limit, 0);
    m_asked = true;
    // Starting a running timer restarts it, so several requests in a row end in one run with the
    // last text and limit.
    m_rerun.start();
}

void AskResultListModel::run()
{
    // Parsed afresh on each run against the present time, so the filters can change while the text
    // stays the same.
    ParsedQuery query = QueryParser::parse(m_text, Platform::Clock::now());
    const bool queryDiffers = !sameFilters(query, m_query);
    // The row count and the cut are read before the merge, which replaces what they describe.
    const int before = rowCount();
    const bool wasCut = limitReached();
    m_query = std::move(query);
    // Results are cut at a few hundred, so following them row by row costs little.
    mergeRecords(m_store.ask(m_query, m_limit), [](const AskResult& a, const AskResult& b) {
        return a.file == b.file && a.snippet == b.snippet;
    });
    // The flag is cleared even when there are no rows; rows added later read the current sources
    // anyway.
    if (std::exchange(m_sourcesMoved, false) && rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {source, detailText});
    if (queryDiffers)
        emit queryChanged();
    // The count may stay while the cut changes (a new limit); tell bindings of the cut then too.
    if (rowCount() == before && wasCut != limitReached())
        emit countChanged();
    // Sent after every run, even one that changed nothing, once rows and filters are in place.
    emit searched();
}

int AskResultListModel::rowOf(const FileUrl& url) const
{
    for (qsizetype row = 0; row < m_records.size(); ++row)
        if (m_records[row].file.url() == url)
            return int(row);
    return -1;
}

QString AskResultListModel::secondLineOf(const AskResult& result)
{
    if (result.snippet)
        return QChar(0x201C) + *result.snippet + QChar(0x201D);
    return Fmt::shortPath(result.file.url().parent());
}

QVariantList AskResultListModel::filters() const
{
    QVariantList out;
    for (const QueryFilter& filter : m_query.filters)
        out.append(QVariantMap{
            {QStringLiteral("id"), filter.id()},
            {QStringLiteral("title"), filter.title},
            {QStringLiteral("label"), filter.label},
            {QStringLiteral("phrase"), filter.phrase},
            {QStringLiteral("color"), hexColor(filter.color())},
        });
    return out;
}

QVariant AskResultListModel::data(const QModelIndex& index, int role) const
{
    const AskResult* found = recordAt(index);
    if (!found)
        return {};
    const AskResult& result = *found;
    switch (role) {
    case snippet:
        return result.snippet.value_or(QString());
    case hasSnippet:
        return result.snippet.has_value();
    case source:
        return m_store.sources().value(result.file.url());
    case detailText: {
        const QString size = Fmt::bytes(result.file.size());
        // A file with no recorded source shows its size alone, without the separator.
        const auto found = m_store.sources().constFind(result.file.url());
        return found == m_store.sources().constEnd() ? size : *found + QStringLiteral(" · ") + size;
    }
    case secondLine:
        return secondLineOf(result);
    default:
        return FileRoles::data(result.file, role);
    }
}

QHash<int, QByteArray> AskResultListModel::roleNames() const
{
    // Roles added here need their own case in data(), which hands any other role to FileRoles.
    QHash<int, QByteArray> roles = FileRoles::names();
    roles.insert(snippet, "snippet");
    roles.insert(hasSnippet, "hasSnippet");
    roles.insert(source, "source");
    roles.insert(detailText, "detailText");
    roles.insert(secondLine, "secondLine");
    return roles;
}

} // namespace Sorvanta
