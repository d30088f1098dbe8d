#pragma once

#include "Sorvanta/Core/ActivityLog.h"
#include "Sorvanta/Core/FileUrl.h"
#include "Sorvanta/Core/Models.h"

#include <QList>

#include <optional>

// Moving catalogued files to the freedesktop Trash and putting moved files back.
namespace Sorvanta::TrashService {

struct TrashResult {
    QList<ActivityEntry::Move> moves; // original, location inside the Trash, catalogued size
    QList<FileUrl> failed;            // left where they were
};

struct PutBackResult {
    // One per record given, in the same order: where the file is now (its original location, or
    // a numbered name beside it when that was taken), or nothing when it did not come back.
    QList<std::optional<FileUrl>> landed;

    // How many came back.
    qint64 count() const;
};

// Moves each file to the Trash, in list order. A file that cannot be trashed (gone, or on a
// filesystem without a usable trash folder) is reported in `failed` and never deleted.
TrashResult trash(const QList<FileItem>& files);

// Moves each record's item from `inTrash` back to `original`, in list order, under the next free
// number when `original` is taken; nothing is replaced and missing folders are recreated. The same
// call undoes moves and renames (`inTrash` is then the file's new location). An item inside a
// trash comes back only while the trash's info file still names `original` (after the Trash was
// emptied, a later item can carry the same name), and that info file is removed once it is back.
PutBackResult putBack(const QList<ActivityEntry::Move>& moves);

// Puts back what a trash operation trashed, as putBack does, but only items that lie in a
// Trash's files/ folder: a record naming any other place (a log edited by hand or by someone
// else) moves nothing.
PutBackResult putBackFromTrash(const QList<ActivityEntry::Move>& moves);

} // namespace Sorvanta::TrashService
