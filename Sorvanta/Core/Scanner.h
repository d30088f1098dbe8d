#pragma once

#include "Sorvanta/Core/Cancellation.h"
#include "Sorvanta/Core/Models.h"

#include <QList>
#include <QSet>
#include <QString>

namespace Sorvanta {

// The folder scanner: walks Desktop, Documents and Downloads into the catalogue, the cleanup
// piles and the duplicate groups.
class Scanner {
public:
    // True when the file name, lower-cased with full case mapping, begins with one of the
    // screenshot prefixes (compared under canonical equivalence).
    static bool looksLikeScreenshot(const QString& fileName);

    // The extensions whose files are compared for copies.
    static const QSet<QString>& duplicateExts();

    // Groups of byte-identical files among the catalogue (in walk order), the copy to keep first,
    // the group that frees the most space first. `cancel` is looked at before each size group.
    static QList<DuplicateGroup> findDuplicates(const QList<FileItem>& files,
                                                const CancelToken& cancel = {});

    // The keep order of copies: true when `a` is the better copy to keep.
    static bool keepFirst(const FileItem& a, const FileItem& b);
};

} // namespace Sorvanta
