/*
 * Moves files to the Trash as one batch and puts items back one record at a time, reporting an
 * outcome for each file. The two public put-back calls share one loop and one per-item routine,
 * differing only in whether an item outside a trash is accepted. No state is kept here: what is
 * needed to undo a move travels in the records that trashing returns.
 */
#include "Sorvanta/Core/TrashService.h"

#include "Sorvanta/Core/FileOps.h"
#include "Sorvanta/Platform/FileMoves.h"
#include "Sorvanta/Platform/Trash.h"

#include <algorithm>

namespace Sorvanta::TrashService {

namespace {

enum class From { anywhere, trash };

std::optional<FileUrl> putBackOne(const ActivityEntry::Move& move, From from)
{
    if (move.original.isEmpty() || !Platform::itemExists(move.inTrash.path()))
        return std::nullopt;
    // Inside a trash, the name alone proves nothing: the item must still be the one from there.
    const std::optional<Platform::TrashedItem> trashed = Platform::trashedItem(move.inTrash.path());
    if (!trashed && from == From::trash)
        return std::nullopt;
    // An info file that gives no original path is refused just like one that names another place.
    if (trashed
        && (!trashed->originalPath || !Platform::sameLocation(*trashed->originalPath, move.original.path())))
        return std::nullopt;
    const FileUrl folder = move.original.parent();
    Platform::makeFolders(folder.path(), 0777);
    const std::optional<FileUrl> landed = FileOps::moveToFreeName(move.inTrash, folder, move.original.fileName());
    // The info file goes only after the item has landed, so a failed move leaves the record needed
    // to try again.
    if (landed && trashed)
        Platform::forgetTrashedItem(*trashed);
    return landed;
}

PutBackResult putBackAll(const QList<ActivityEntry::Move>& moves, From from)
{
    PutBackResult result;
    result.landed.reserve(moves.size());
    for (const ActivityEntry::Move& move : moves)
        result.landed.append(putBackOne(move, from));
    // A refused record still adds an empty slot, so `landed[i]` answers `moves[i]`.
    return result;
}

} // namespace

qint64 PutBackResult::count() const
{
    return std::count_if(landed.begin(), landed.end(), [](const auto& place) { return place.has_value(); });
}

TrashResult trash(const QList<FileItem>& files)
{
    TrashResult result;
    QList<QString> paths;
    paths.reserve(files.size());
    for (const FileItem& file : files)
        paths.append(file.url().path());
    // The loop below pairs answers with files by position, so it needs one answer per path, in the
    // same order.
    const QList<std::optional<QString>> landed = Platform::moveToTrash(paths);
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (landed[i])
            result.moves.append({files[i].url(), FileUrl::fromPath(*landed[i]), files[i].size()});
        else
            result.failed.append(files[i].url());
    }
    return result;
}

PutBackResult putBack(const QList<ActivityEntry::Move>& moves)
{
    return putBackAll(moves, From::anywhere);
}

PutBackResult putBackFromTrash(const QList<ActivityEntry::Move>& moves)
{
    return putBackAll(moves, From::trash);
}

} // namespace Sorvanta::TrashService
