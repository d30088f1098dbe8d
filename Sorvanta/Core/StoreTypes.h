#pragma once

#include "Sorvanta/Core/Models.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace Sorvanta {

// Files that wait for the user's go-ahead before they go to the Trash.
struct TrashRequest {
    QUuid id;
    QString title;
    QString detail;
    QList<FileItem> files;
    QString source; // a pile's title or "Duplicates"; also names the skip-confirmation setting
    std::optional<PileKind> pile;
    // For extras of duplicate groups: each extra's group's kept copy, which must still be there
    // at its catalogued size when the request is carried out, or that extra stays.
    QHash<FileUrl, FileItem> keptCopies;
};

// A message at the bottom of the main window. A fresh id makes every new toast a change.
struct Toast {
    QUuid id;
    QString message;
    std::optional<QUuid> entryID;
    friend bool operator==(const Toast&, const Toast&) = default;
};

// A pile that trashing just emptied, and what that freed.
struct JustCleared {
    PileKind pile = PileKind::forgotten;
    qint64 bytes = 0;
    friend bool operator==(const JustCleared&, const JustCleared&) = default;
};

struct IndexingProgress {
    qint64 done = 0;
    qint64 total = 0;
    friend bool operator==(const IndexingProgress&, const IndexingProgress&) = default;
};

// One hit of a question: the file and the text around the first word found inside it.
struct AskResult {
    FileItem file;
    std::optional<QString> snippet;
    const FileUrl& id() const { return file.url; }
};

} // namespace Sorvanta
