/*
 * Keeps one search-ready row per catalogued file, at the same position as the file in the
 * catalogue. A location is found in two steps: the hash gives its id, and a plain list gives that
 * id's present position. build sets up both with empty texts and sources, which attach and the
 * setters fill in afterwards. remove reads locations from the catalogue it is given, so it must
 * run while the removed records are still there. relocate changes keys and name fields but no
 * positions.
 */
#include "Sorvanta/Core/CatalogIndex.h"

#include "Sorvanta/Core/Query.h"

#include <algorithm>
#include <limits>

namespace Sorvanta {

namespace {
// Dates before 1970 are negative in milliseconds, so 0 could not stand for an absent date.
constexpr qint64 distantPast = std::numeric_limits<qint64>::min();

qint64 key(const OptionalDate& date) { return date ? date->toMSecsSinceEpoch() : distantPast; }
} // namespace

// Takes the first date present, not the latest: a file last used in 2020 and added in 2024 counts
// as 2020.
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
    index.m_ids.reserve(files.size());
    index.m_positionOf.reserve(size_t(files.size()));
    QString folder;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const FileItem& file = files[i];
        // A copy of its own even when the name is lower-case already: the rows' names then lie
        // together in memory, in the order each keystroke's search reads them.
        QString lowerName = file.url.fileName().toLower();
        lowerName.detach();
        index.m_rows.push_back({std::move(lowerName), file.url.lowerExtension(),
                                QueryFilter::Rule::extensionKey(file.url), recencyKey(file),
                                arrivalKey(file), {}, {}});
        // For a location listed twice the later position replaces the earlier one in the hash.
        index.m_ids.insert(file.url, i);
        index.m_positionOf.push_back(i);
        index.addFoldersOf(file.url, folder);
    }
    return index;
}

// `previous`: the folder of the file before, which files of one folder mostly share in
// catalogue order; it is looked up only when the folder changes.
void CatalogIndex::addFoldersOf(const FileUrl& file, QString& previous)
{
    const QString& parent = file.folderPath();
    if (parent.size() <= 1 || parent == previous)
        return; // the root holds every file and is never a moved folder
    previous = parent;
    // A folder is stored together with those above it, so the climb can stop at the first known
    // one. After "/a/b/c" has added itself, "/a/b" and "/a", the folder "/a/b/d" adds only itself.
    for (QString folder = previous; !m_folders.contains(folder);) {
        m_folders.insert(folder);
        const qsizetype up = folder.lastIndexOf(QLatin1Char('/'));
        // A slash at 0 means a top-level folder such as "/a"; the climb ends there and the root is
        // not stored.
        if (up <= 0)
            break;
        folder.truncate(up);
    }
}

std::optional<qsizetype> CatalogIndex::position(const FileUrl& url) const
{
    const auto it = m_ids.constFind(url);
    if (it == m_ids.constEnd())
        return std::nullopt;
    const qsizetype at = m_positionOf[size_t(*it)];
    if (at < 0)
        return std::nullopt;
    return at;
}

void CatalogIndex::attach(const QHash<FileUrl, QString>& lowerTexts, const QHash<FileUrl, QString>& sources)
{
    for (auto it = lowerTexts.constBegin(); it != lowerTexts.constEnd(); ++it)
        setLowerText(it.key(), it.value());
    for (auto it = sources.constBegin(); it != sources.constEnd(); ++it)
        setSource(it.key(), it.value());
}

// A location that is not catalogued is passed over silently, so attach may be given more than the
// catalogue holds.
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

void CatalogIndex::remove(const QList<FileItem>& files, const std::vector<qsizetype>& positions)
{
    if (positions.empty())
        return;
    // Ids run in catalogue order, so only those from the first one removed on move up.
    size_t firstId = m_positionOf.size();
    // With five files as built and positions 1 and 3 removed, ids 1 and 3 become -1, and ids 2 and
    // 4 then move to positions 1 and 2. The list keeps its length, so the ids left in the hash
    // stay valid.
    for (qsizetype i : positions) {
        const auto it = m_ids.constFind(files[i].url);
        if (it == m_ids.constEnd() || m_positionOf[size_t(*it)] != i) {
            firstId = 0; // not where the index has it: renumber every id
            continue;
        }
        firstId = std::min(firstId, size_t(*it));
        m_positionOf[size_t(*it)] = -1;
        m_ids.erase(it);
    }
    // size() must still be the former size here, so the rows are erased last.
    const PositionShift shift(positions, size());
    for (size_t id = firstId; id < m_positionOf.size(); ++id)
        if (m_positionOf[id] >= 0)
            m_positionOf[id] = shift(m_positionOf[id]);
    eraseAt(m_rows, positions);
}

// Positions before the first removed one do not change and get no entry. For six records with 2
// and 4 removed, the table starts at 2 and sends 3 to 2 and 5 to 3.
PositionShift::PositionShift(const std::vector<qsizetype>& removed, qsizetype formerSize)
    : m_first(removed.empty() ? formerSize : removed.front())
{
    m_to.resize(size_t(formerSize - m_first));
    qsizetype gone = 0;
    size_t next = 0;
    for (qsizetype i = m_first; i < formerSize; ++i) {
        // Relies on ascending order: a position out of order would never match, and those after it
        // would not be counted.
        if (next < removed.size() && removed[next] == i) {
            ++gone;
            ++next;
        }
        m_to[size_t(i - m_first)] = i - gone;
    }
}

void CatalogIndex::relocate(const std::vector<RecordMove>& moves)
{
    // One id per move, in the same order, with -1 for a location the index does not know.
    std::vector<qsizetype> ids;
    ids.reserve(moves.size());
    for (const RecordMove& move : moves) {
        const auto it = m_ids.constFind(move.from);
        ids.push_back(it == m_ids.constEnd() ? -1 : *it);
        // Putting in destinations during this loop would mix up chains: with b to a handled first,
        // the later move from a would find b's id.
        if (it != m_ids.constEnd())
            m_ids.erase(it);
    }
    QString folder;
    for (size_t k = 0; k < moves.size(); ++k) {
        const RecordMove& move = moves[k];
        if (ids[k] < 0)
            continue;
        addFoldersOf(move.to, folder);
        m_ids.insert(move.to, ids[k]);
        // The position is taken from the move and not looked up, so it must be the row's present
        // one.
        CatalogRow& row = m_rows[size_t(move.position)];
        // Only what derives from the location is computed again; dates, text and source stay with
        // the row.
        row.lowerName = move.to.fileName().toLower();
        row.lowerExtension = move.to.lowerExtension();
        row.extensionKey = QueryFilter::Rule::extensionKey(move.to);
    }
}

} // namespace Sorvanta
