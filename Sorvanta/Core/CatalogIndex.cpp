#include "Sorvanta/Core/CatalogIndex.h"

#include "Sorvanta/Core/Query.h"

#include <limits>

namespace Sorvanta {

namespace {
constexpr qint64 distantPast = std::numeric_limits<qint64>::min();

qint64 key(const OptionalDate& date) { return date ? date->toMSecsSinceEpoch() : distantPast; }
} // namespace

qint64 recencyKey(const FileItem& file)
{
    return key(file.lastUsed ? file.lastUsed : (file.added ? file.added : file.modified));
}

qint64 arrivalKey(const FileItem& file)
{
    return key(file.added ? file.added : file.modified);
}

CatalogIndex CatalogIndex::build(const QList<FileItem>& files)
{
    CatalogIndex index;
    index.m_rows.reserve(size_t(files.size()));
    index.m_positions.reserve(files.size());
    for (qsizetype i = 0; i < files.size(); ++i) {
        const FileItem& file = files[i];
        // A copy of its own even when the name is lower-case already: the rows' names then lie
        // together in memory, in the order each keystroke's search reads them.
        QString lowerName = file.url.fileName().toLower();
        lowerName.detach();
        index.m_rows.push_back({std::move(lowerName), file.url.lowerExtension(),
                                QueryFilter::Rule::extensionKey(file.url), recencyKey(file),
                                arrivalKey(file), {}, {}});
        index.m_positions.insert(file.url, i);
    }
    return index;
}

std::optional<qsizetype> CatalogIndex::position(const FileUrl& url) const
{
    const auto it = m_positions.constFind(url);
    if (it == m_positions.constEnd())
        return std::nullopt;
    return *it;
}

void CatalogIndex::attach(const QHash<FileUrl, QString>& lowerTexts, const QHash<FileUrl, QString>& sources)
{
    for (auto it = lowerTexts.constBegin(); it != lowerTexts.constEnd(); ++it)
        setLowerText(it.key(), it.value());
    for (auto it = sources.constBegin(); it != sources.constEnd(); ++it)
        setSource(it.key(), it.value());
}

void CatalogIndex::setLowerText(const FileUrl& url, const QString& lowerText)
{
    if (const auto i = position(url))
        m_rows[size_t(*i)].lowerText = lowerText;
}

void CatalogIndex::setSource(const FileUrl& url, const QString& source)
{
    if (const auto i = position(url))
        m_rows[size_t(*i)].source = source;
}

void CatalogIndex::clearTexts()
{
    for (CatalogRow& row : m_rows) {
        row.lowerText.clear();
        row.source.clear();
    }
}

void CatalogIndex::remove(const QList<FileItem>& files, const QSet<FileUrl>& urls)
{
    std::vector<CatalogRow> rows;
    rows.reserve(m_rows.size());
    QHash<FileUrl, qsizetype> positions;
    positions.reserve(m_positions.size());
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const FileUrl& url = files[qsizetype(i)].url;
        if (urls.contains(url))
            continue;
        positions.insert(url, qsizetype(rows.size()));
        rows.push_back(std::move(m_rows[i]));
    }
    m_rows = std::move(rows);
    m_positions = std::move(positions);
}

void CatalogIndex::relocate(const QHash<FileUrl, FileUrl>& moved)
{
    std::vector<std::pair<qsizetype, FileUrl>> placed;
    for (auto it = moved.constBegin(); it != moved.constEnd(); ++it) {
        const auto at = m_positions.constFind(it.key());
        if (at == m_positions.constEnd())
            continue;
        placed.emplace_back(*at, it.value());
        m_positions.erase(at);
    }
    for (const auto& [i, to] : placed) {
        m_positions.insert(to, i);
        CatalogRow& row = m_rows[size_t(i)];
        row.lowerName = to.fileName().toLower();
        row.lowerExtension = to.lowerExtension();
        row.extensionKey = QueryFilter::Rule::extensionKey(to);
    }
}

} // namespace Sorvanta
