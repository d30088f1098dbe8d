#pragma once

#include "Sorvanta/Core/LocationTable.h"
#include "Sorvanta/Core/Models.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace Sorvanta {

// The two dates that order files: recency (last use, else added, else modified) and arrival
// (added, else modified). Absent dates count as the distant past.
qint64 recencyKey(const FileItem& file);
qint64 arrivalKey(const FileItem& file);

// Removes the elements at `positions` (ascending, no repeats) in one pass; the rest keep their order.
template <typename List>
void eraseAt(List& list, const std::vector<qsizetype>& positions)
{
    if (positions.empty())
        return;
    auto* items = list.data();
    qsizetype to = positions.front();
    size_t next = 0;
    for (qsizetype from = positions.front(); from < qsizetype(list.size()); ++from) {
        if (next < positions.size() && positions[next] == from) {
            ++next;
            continue;
        }
        items[to++] = std::move(items[from]);
    }
    list.resize(decltype(list.size())(to));
}

// Where each catalogue position lands once the records at `removed` (ascending) are gone.
class PositionShift {
public:
    PositionShift(const std::vector<qsizetype>& removed, qsizetype formerSize);
    // Only for positions that stay.
    qsizetype operator()(qsizetype former) const { return former < m_first ? former : m_to[size_t(former - m_first)]; }

private:
    qsizetype m_first = 0;
    std::vector<qsizetype> m_to; // from the first removed position on
};

// A catalogued record's move: where it stands in the catalogue, where it was and where it goes.
struct RecordMove {
    qsizetype position = 0;
    FileUrl from;
    FileUrl to;
};

// What questions and the library lists need of each catalogued file, computed once per
// catalogue (off the GUI thread for a scan) instead of on every keystroke. Rows are small and
// hold no texts of their own, so a search streams through them: the lower-cased name lies in
// the index's block of names, the extension in its list of extensions, and the few rows with a
// text or a source point at a slot for them.
struct CatalogRow {
    // A bit for each code unit and each pair of adjacent code units of the lower-cased name
    // (see unitsSignature): a word whose bits are not all set here is not in the name.
    quint64 nameSignature = 0;
    quint32 nameAt = 0;       // where the lower-cased name starts in the block of names
    quint32 nameSize = 0;     // its length in code units
    quint32 extension = 0;    // the lower-cased extension, in the list of extensions
    quint32 textSlot = 0;     // 0: neither text nor source; else 1 + the slot holding them
    quint64 extensionKey = 0; // the filter rules' packed form of the extension
    qint64 recency = 0;
    qint64 arrival = 0;
};

// The bits a text's code units and pairs of adjacent code units set, 64 positions in all. Every
// text holds the signature's bits of each of its substrings, so a search skips the names whose
// signature lacks some of a word's bits without looking at their characters.
quint64 unitsSignature(QStringView text);

class CatalogIndex {
public:
    static CatalogIndex build(const QList<FileItem>& files);

    qsizetype size() const { return qsizetype(m_rows.size()); }
    const CatalogRow& row(qsizetype i) const { return m_rows[size_t(i)]; }
    // Where `url` stands in `files`, the catalogue these rows stand for.
    std::optional<qsizetype> position(const FileUrl& url, const QList<FileItem>& files) const;
    // The row's file name, lower-cased.
    QStringView lowerName(qsizetype i) const
    {
        const CatalogRow& r = m_rows[size_t(i)];
        return QStringView(m_names.data() + r.nameAt, qsizetype(r.nameSize));
    }
    const QString& lowerExtension(qsizetype i) const { return m_extensions[m_rows[size_t(i)].extension]; }
    // The row's extracted text lower-cased, and its download source; empty when there is none.
    const QString& lowerText(qsizetype i) const { return texts(i).lowerText; }
    const QString& source(qsizetype i) const { return texts(i).source; }

    // Brings in what the store already knows of the files' texts and sources (`files` as for position).
    void attach(const QHash<FileUrl, QString>& lowerTexts, const QHash<FileUrl, QString>& sources,
                const QList<FileItem>& files);
    void setLowerText(const FileUrl& url, const QString& lowerText, const QList<FileItem>& files);
    void setSource(const FileUrl& url, const QString& source, const QList<FileItem>& files);
    // Forgets every row's text and source.
    void clearTexts();

    // Upkeep in step with the catalogue. `files` is the catalogue the rows stand for, position
    // by position: the rows at `positions` (ascending, no repeats) go, the rest move up.
    void remove(const QList<FileItem>& files, const std::vector<qsizetype>& positions);
    // Gives rows new locations all at once: every moved row is taken out before any is put at
    // its destination, so a chain (a to c, b to a) lands whatever the order of the moves. No
    // destination may be the location of a row that stays (the store drops such records first).
    // The catalogue's records then take their new locations before the next lookup.
    void relocate(const std::vector<RecordMove>& moves);
    // False when no catalogued file lies below `folder`, so a move of it carries none along.
    // Folders that emptied may still say true.
    bool mayHoldFiles(const FileUrl& folder) const { return m_folders.contains(folder.path()); }

private:
    struct Texts {
        QString lowerText;
        QString source;
    };
    const Texts& texts(qsizetype i) const
    {
        static const Texts none;
        const quint32 slot = m_rows[size_t(i)].textSlot;
        return slot ? m_texts[slot - 1] : none;
    }
    Texts* textsToSet(const FileUrl& url, const QList<FileItem>& files);
    void freeTexts(CatalogRow& row);
    quint32 extensionNumber(const QString& lowerExtension);

    std::vector<CatalogRow> m_rows;
    std::vector<Texts> m_texts;
    std::vector<quint32> m_freeTextSlots;
    std::vector<QString> m_extensions;
    QHash<QString, quint32> m_extensionNumbers;
    // Every row's lower-cased name, one after the other in one block, so that a search reads
    // them as one stream instead of one allocation per name. A renamed row's new name goes at
    // the end; the space of names no row uses any more is given back by compacting once it
    // outweighs the names in use.
    std::vector<char16_t> m_names;
    qsizetype m_unusedNames = 0; // code units of m_names no row points at
    void setName(CatalogRow& row, const QString& lowerName);
    void compactNamesIfSparse();
    // Each catalogued location's id (its position when the index was built) and where each id
    // stands now (-1: gone). Removing records renumbers that plain list, not every table entry.
    LocationTable m_ids;
    // Takes the id of the row at `position` whose location hashes to `hash` out of m_ids.
    std::optional<quint32> takeIdAt(size_t hash, qsizetype position);
    std::vector<qsizetype> m_positionOf;
    // Every folder that holds catalogued files, and every folder above one.
    QSet<QString> m_folders;
    void addFoldersOf(const FileUrl& file, QString& previous);
};

} // namespace Sorvanta
