#pragma once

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
// catalogue (off the GUI thread for a scan) instead of on every keystroke.
struct CatalogRow {
    QString lowerName;
    QString lowerExtension;
    quint64 extensionKey = 0; // the filter rules' packed form of the extension
    qint64 recency = 0;
    qint64 arrival = 0;
    QString lowerText; // empty: no extracted text
    QString source;    // empty: no known download source
};

class CatalogIndex {
public:
    static CatalogIndex build(const QList<FileItem>& files);

    qsizetype size() const { return qsizetype(m_rows.size()); }
    const CatalogRow& row(qsizetype i) const { return m_rows[size_t(i)]; }
    std::optional<qsizetype> position(const FileUrl& url) const;

    // Brings in what the store already knows of the files' texts and sources.
    void attach(const QHash<FileUrl, QString>& lowerTexts, const QHash<FileUrl, QString>& sources);
    void setLowerText(const FileUrl& url, const QString& lowerText);
    void setSource(const FileUrl& url, const QString& source);
    // Forgets every row's text and source.
    void clearTexts();

    // Upkeep in step with the catalogue. `files` is the catalogue the rows stand for, position
    // by position: the rows at `positions` (ascending, no repeats) go, the rest move up.
    void remove(const QList<FileItem>& files, const std::vector<qsizetype>& positions);
    // Gives rows new locations all at once: every moved row is taken out before any is put at
    // its destination, so a chain (a to c, b to a) lands whatever the order of the moves. No
    // destination may be the location of a row that stays (the store drops such records first).
    void relocate(const std::vector<RecordMove>& moves);
    // False when no catalogued file lies below `folder`, so a move of it carries none along.
    // Folders that emptied may still say true.
    bool mayHoldFiles(const FileUrl& folder) const { return m_folders.contains(folder.path()); }

private:
    std::vector<CatalogRow> m_rows;
    // Each catalogued location's id (its position when the index was built) and where each id
    // stands now (-1: gone). Removing records renumbers that plain list, not every hash entry.
    QHash<FileUrl, qsizetype> m_ids;
    std::vector<qsizetype> m_positionOf;
    // Every folder that holds catalogued files, and every folder above one.
    QSet<QString> m_folders;
    void addFoldersOf(const FileUrl& file, QString& previous);
};

} // namespace Sorvanta
