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
    // by position: every row whose file's URL is in `urls` goes, as the store drops every record
    // with that URL.
    void remove(const QList<FileItem>& files, const QSet<FileUrl>& urls);
    // Gives rows new locations all at once: every moved row is taken out before any is put at
    // its destination, so a chain (a to c, b to a) lands whatever the order of the map. No
    // destination may be the location of a row that stays (the store drops such records first).
    void relocate(const QHash<FileUrl, FileUrl>& moved);

private:
    std::vector<CatalogRow> m_rows;
    QHash<FileUrl, qsizetype> m_positions;
};

} // namespace Sorvanta
