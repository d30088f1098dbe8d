#pragma once

#include "Sorvanta/Core/Models.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>
#include <QVariantList>

#include <optional>

namespace Sorvanta {

// Files that wait for the user's go-ahead before they go to the Trash.
struct TrashRequest {
    Q_GADGET
    Q_PROPERTY(QString id READ qmlId)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(QVariantList files READ qmlFiles)
    Q_PROPERTY(int fileCount READ qmlFileCount)
    Q_PROPERTY(QString source MEMBER source)
    Q_PROPERTY(QString pile READ qmlPile) // the pile's raw value; empty for none

public:
    QString qmlId() const;
    QVariantList qmlFiles() const;
    int qmlFileCount() const { return int(files.size()); }
    QString qmlPile() const;

    QUuid id;
    QString title;
    QString detail;
    QList<FileItem> files;
    QString source; // a pile's title or "Duplicates"; also names the skip-confirmation setting
    std::optional<PileKind> pile;
    // For extras of duplicate groups: each extra's group's kept copy. When the request is carried
    // out, an extra stays unless that copy is still there as catalogued and the extra still has
    // its length and the extra's own catalogued modification time.
    QHash<FileUrl, FileItem> keptCopies;
};

// A message at the bottom of the main window. A fresh id makes every new toast a change.
struct Toast {
    Q_GADGET
    Q_PROPERTY(QString id READ qmlId)
    Q_PROPERTY(QString message MEMBER message)
    Q_PROPERTY(QString entryID READ qmlEntryID) // empty for none
    Q_PROPERTY(bool hasEntry READ qmlHasEntry)

public:
    QString qmlId() const;
    QString qmlEntryID() const;
    bool qmlHasEntry() const { return entryID.has_value(); }

    QUuid id;
    QString message;
    std::optional<QUuid> entryID;
    friend bool operator==(const Toast&, const Toast&) = default;
};

// A pile that trashing just emptied, and what that freed.
struct JustCleared {
    Q_GADGET
    Q_PROPERTY(QString pile READ qmlPile)
    Q_PROPERTY(QString bytesText READ qmlBytesText)

public:
    QString qmlPile() const;
    QString qmlBytesText() const;

    PileKind pile = PileKind::forgotten;
    qint64 bytes = 0;
    friend bool operator==(const JustCleared&, const JustCleared&) = default;
};

struct IndexingProgress {
    Q_GADGET
    Q_PROPERTY(qint64 done MEMBER done)
    Q_PROPERTY(qint64 total MEMBER total)

public:
    qint64 done = 0;
    qint64 total = 0;
    friend bool operator==(const IndexingProgress&, const IndexingProgress&) = default;
};

// One hit of a question: the file and the text around the first word found inside it.
struct AskResult {
    Q_GADGET
    Q_PROPERTY(Sorvanta::FileItem file MEMBER file)
    Q_PROPERTY(QString snippet READ qmlSnippet) // empty for none
    Q_PROPERTY(bool hasSnippet READ qmlHasSnippet)

public:
    QString qmlSnippet() const { return snippet.value_or(QString()); }
    bool qmlHasSnippet() const { return snippet.has_value(); }

    FileItem file;
    std::optional<QString> snippet;
    const FileUrl& id() const { return file.url(); }
};

} // namespace Sorvanta
