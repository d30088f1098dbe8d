/*
 * Keeps one compact row per catalogued file, with names, extensions and texts stored beside the
 * rows, so that searches read little memory. Building gives each file an id equal to its position;
 * a hash table leads from location to id, and a second list from id to present position. Lookups
 * go through both, then confirm the location against the caller's file list, which must match the
 * rows position by position. Removals and moves update rows, ids and positions together, and
 * compact the block of names once enough of it is unused.
 */
#include "Sorvanta/Core/CatalogIndex.h"

#include "Sorvanta/Core/Query.h"

#include <algorithm>
#include <limits>

namespace Sorvanta {

namespace {
// The smallest value sorts an undated file behind every dated one when newest comes first.
constexpr qint64 distantPast = std::numeric_limits<qint64>::min();

qint64 key(const StoredDate& date) { return date.msecsOr(distantPast); }

// Seeded as Qt's own hashes are: a zero seed would send every path through Qt's slower hash.
size_t locationHash(const FileUrl& url) { return qHash(url, QHashSeed::globalSeed()); }
} // namespace

quint64 unitsSignature(QStringView text)
{
    quint64 bits = 0;
    quint32 previous = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const quint32 unit = text.utf16()[i];
        // The unsigned product wraps at 32 bits and the shift keeps its top 6, giving a bit
        // position from 0 to 63. For example, "a" (97) sets bit 60 and "b" (98) bit 36. Different
        // units may share a bit, so a full match only means that the word may be there.
        bits |= quint64(1) << ((unit * 0x9E3779B1u) >> 26);
        // Mixing the previous unit in before the second multiplication makes the pair's order
        // count, so "ab" and "ba" usually set different bits.
        if (i > 0)
            bits |= quint64(1) << (((previous * 0x9E3779B1u + unit) * 0x85EBCA6Bu) >> 26);
        previous = unit;
    }
    return bits;
}

qint64 recencyKey(const FileItem& file)
{
    return key(file.lastUsed() ? file.lastUsed() : (file.added() ? file.added() : file.modified()));
}

qint64 arrivalKey(const FileItem& file)
{
    return key(file.added() ? file.added() : file.modified());
}

CatalogIndex CatalogIndex::build(const QList<FileItem>& files)
{
    CatalogIndex index;
    index.m_rows.reserve(size_t(files.size()));
    index.m_ids.reserve(files.size());
    index.m_positionOf.reserve(size_t(files.size()));
    qsizetype nameUnits = 0;
    for (const FileItem& file : files)
        nameUnits += file.url().fileName().size();
    index.m_names.reserve(size_t(nameUnits + nameUnits / 16)); // lower-casing may lengthen a few
    QString folder;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const FileItem& file = files[i];
        CatalogRow row{0, 0, 0, index.extensionNumber(file.url().lowerExtension()), 0,
                       QueryFilter::Rule::extensionKey(file.url()), recencyKey(file), arrivalKey(file)};
        // The row still has a name size of 0 here, so setName counts nothing as unused.
        index.setName(row, file.url().fileName().toLower());
        index.m_rows.push_back(std::move(row));
        // At this point id and position are the same number; they part only when records are
        // removed.
        index.m_ids.insert(locationHash(file.url()), quint32(i));
        index.m_positionOf.push_back(i);
        index.addFoldersOf(file.url(), folder);
    }
    return index;
}

// Files share few extensions: the rows hold a number, the index one text per extension.
quint32 CatalogIndex::extensionNumber(const QString& lowerExtension)
{
    const auto known = m_extensionNumbers.constFind(lowerExtension);
    if (known != m_extensionNumbers.constEnd())
        return *known;
    // Numbers are handed out in order and never taken back, so a number held by a row stays valid
    // even when other rows change their extension.
    const auto number = quint32(m_extensions.size());
    m_extensions.push_back(lowerExtension);
    m_extensionNumbers.insert(lowerExtension, number);
    return number;
}

void CatalogIndex::setName(CatalogRow& row, const QString& lowerName)
{
    // The old name stays in the block and is only counted as unused. Appending may move the block,
    // so a view from lowerName must not be held across this call.
    m_unusedNames += qsizetype(row.nameSize);
    // Growing by a quarter plus the new name keeps a run of renames from reallocating each time.
    if (m_names.capacity() - m_names.size() < size_t(lowerName.size()))
        m_names.reserve(m_names.size() + m_names.size() / 4 + size_t(lowerName.size()));
    row.nameAt = quint32(m_names.size());
    row.nameSize = quint32(lowerName.size());
    row.nameSignature = unitsSignature(lowerName);
    const char16_t* const units = QStringView(lowerName).utf16();
    m_names.insert(m_names.end(), units, units + lowerName.size());
}

void CatalogIndex::compactNamesIfSparse()
{
    constexpr qsizetype slack = 1 << 16;
    // Both conditions must hold: in a block of 200,000 units, 70,000 unused ones stay, while
    // 100,000 bring a compaction.
    if (m_unusedNames < slack || m_unusedNames * 2 < qsizetype(m_names.size()))
        return;
    std::vector<char16_t> names;
    names.reserve(m_names.size() - size_t(m_unusedNames));
    // Copying in row order also puts renamed files' names back in catalogue order.
    for (CatalogRow& row : m_rows) {
        const quint32 at = quint32(names.size());
        names.insert(names.end(), m_names.begin() + row.nameAt, m_names.begin() + row.nameAt + row.nameSize);
        row.nameAt = at;
    }
    m_names = std::move(names);
    m_unusedNames = 0;
}

// `previous`: the folder of the file before, which files of one folder mostly share in
// catalogue order; it is looked up only when the folder changes.
void CatalogIndex::addFoldersOf(const FileUrl& file, QString& previous)
{
    const QString& parent = file.folderPath();
    if (parent.size() <= 1 || parent == previous)
        return; // the root holds every file and is never a moved folder
    previous = parent;
    // A known folder ends the climb, since its parents were entered along with it. For
    // "/a/b/c.txt" this enters "/a/b", then "/a", and stops before the root.
    for (QString folder = previous; !m_folders.contains(folder);) {
        m_folders.insert(folder);
        const qsizetype up = folder.lastIndexOf(QLatin1Char('/'));
        if (up <= 0)
            break;
        folder.truncate(up);
    }
}

std::optional<qsizetype> CatalogIndex::position(const FileUrl& url, const QList<FileItem>& files) const
{
    Q_ASSERT(files.size() == size());
    // Different locations can share a hash, so each candidate is checked by its actual location.
    const auto id = m_ids.find(locationHash(url), [&](quint32 candidate) {
        const qsizetype at = m_positionOf[candidate];
        return at >= 0 && at < files.size() && files[at].url() == url;
    });
    if (!id)
        return std::nullopt;
    return m_positionOf[*id];
}

std::optional<quint32> CatalogIndex::takeIdAt(size_t hash, qsizetype position)
{
    return m_ids.take(hash, [&](quint32 candidate) { return m_positionOf[candidate] == position; });
}

void CatalogIndex::attach(const QHash<FileUrl, QString>& lowerTexts, const QHash<FileUrl, QString>& sources,
                          const QList<FileItem>& files)
{
    for (auto it = lowerTexts.constBegin(); it != lowerTexts.constEnd(); ++it)
        setLowerText(it.key(), it.value(), files);
    for (auto it = sources.constBegin(); it != sources.constEnd(); ++it)
        setSource(it.key(), it.value(), files);
}

// Gives null for a location outside the catalogue, so texts kept for such files are passed over.
// The pointer holds only until the next slot is added, as that may move the list.
CatalogIndex::Texts* CatalogIndex::textsToSet(const FileUrl& url, const QList<FileItem>& files)
{
    const auto i = position(url, files);
    if (!i)
        return nullptr;
    CatalogRow& row = m_rows[size_t(*i)];
    if (!row.textSlot) {
        if (m_freeTextSlots.empty()) {
            m_texts.emplace_back();
            // Taken after the slot was added, so the first slot gets number 1 and 0 stays free to
            // mean none.
            row.textSlot = quint32(m_texts.size());
        } else {
            row.textSlot = m_freeTextSlots.back();
            m_freeTextSlots.pop_back();
        }
    }
    return &m_texts[row.textSlot - 1];
}

void CatalogIndex::freeTexts(CatalogRow& row)
{
    if (!row.textSlot)
        return;
    // The slot is emptied but not erased, because erasing would shift the numbers other rows hold.
    m_texts[row.textSlot - 1] = {};
    m_freeTextSlots.push_back(row.textSlot);
    row.textSlot = 0;
}

void CatalogIndex::setLowerText(const FileUrl& url, const QString& lowerText, const QList<FileItem>& files)
{
    if (Texts* texts = textsToSet(url, files))
        texts->lowerText = lowerText;
}

void CatalogIndex::setSource(const FileUrl& url, const QString& source, const QList<FileItem>& files)
{
    if (Texts* texts = textsToSet(url, files))
        texts->source = source;
}

void CatalogIndex::clearTexts()
{
    for (CatalogRow& row : m_rows)
        row.textSlot = 0;
    m_texts.clear();
    m_freeTextSlots.clear();
}

// Needs the list as it was before the removal, since both the locations and the positions are read
// from it.
void CatalogIndex::remove(const QList<FileItem>& files, const std::vector<qsizetype>& positions)
{
    if (positions.empty())
        return;
    // Ids run in catalogue order, so only those from the first one removed on move up.
    size_t firstId = m_positionOf.size();
    for (qsizetype i : positions) {
        const auto id = takeIdAt(locationHash(files[i].url()), i);
        if (!id) {
            firstId = 0; // not where the index has it: renumber every id
            continue;
        }
        firstId = std::min(firstId, size_t(*id));
        m_positionOf[*id] = -1;
    }
    const PositionShift shift(positions, size());
    for (size_t id = firstId; id < m_positionOf.size(); ++id)
        if (m_positionOf[id] >= 0)
            m_positionOf[id] = shift(m_positionOf[id]);
    // Names and slots are released while the rows still stand at their former positions, and
    // compaction waits until the removed rows are gone, so that it copies only names in use.
    for (qsizetype i : positions) {
        m_unusedNames += qsizetype(m_rows[size_t(i)].nameSize);
        freeTexts(m_rows[size_t(i)]);
    }
    eraseAt(m_rows, positions);
    compactNamesIfSparse();
}

PositionShift::PositionShift(const std::vector<qsizetype>& removed, qsizetype formerSize)
    : m_first(removed.empty() ? formerSize : removed.front())
{
    m_to.resize(size_t(formerSize - m_first));
    qsizetype gone = 0;
    size_t next = 0;
    for (qsizetype i = m_first; i < formerSize; ++i) {
        if (next < removed.size() && removed[next] == i) {
            ++gone;
            ++next;
        }
        // With 5 records and 1 and 3 removed, the entries from position 1 on are 0, 1, 1, 2:
        // position 2 lands at 1 and 4 at 2. Entries of removed positions carry no meaning.
        m_to[size_t(i - m_first)] = i - gone;
    }
}

void CatalogIndex::relocate(const std::vector<RecordMove>& moves)
{
    // A move names its row's position, so the row's id is found by its position, not by
    // reading the catalogue's records.
    std::vector<qsizetype> ids;
    ids.reserve(moves.size());
    for (const RecordMove& move : moves) {
        const auto id = takeIdAt(locationHash(move.from), move.position);
        ids.push_back(id ? qsizetype(*id) : -1);
    }
    QString folder;
    for (size_t k = 0; k < moves.size(); ++k) {
        const RecordMove& move = moves[k];
        if (ids[k] < 0)
            continue;
        addFoldersOf(move.to, folder);
        // The id keeps its position and is only filed under the new hash. Dates and text slot stay
        // in the row, so text and source follow the file.
        m_ids.insert(locationHash(move.to), quint32(ids[k]));
        CatalogRow& row = m_rows[size_t(move.position)];
        setName(row, move.to.fileName().toLower());
        row.extension = extensionNumber(move.to.lowerExtension());
        row.extensionKey = QueryFilter::Rule::extensionKey(move.to);
    }
    compactNamesIfSparse();
}

} // namespace Sorvanta
