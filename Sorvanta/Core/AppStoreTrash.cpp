// Trash requests and their confirmation, toasts, and putting logged operations back.
#include "Sorvanta/Core/AppStore.h"

#include "Sorvanta/Core/FileOps.h"
#include "Sorvanta/Core/PlacedFiles.h"
#include "Sorvanta/Core/Settings.h"
#include "Sorvanta/Core/TrashService.h"
#include "Sorvanta/Design/Fmt.h"
#include "Sorvanta/Platform/Clock.h"
#include "Sorvanta/Platform/FileMoves.h"
#include "Sorvanta/Platform/RegularFile.h"
#include "Sorvanta/Platform/Reveal.h"

namespace Sorvanta {

namespace {

QString count(qint64 n, const char* singular, const char* plural)
{
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? singular : plural);
}

qint64 sizeOf(const QList<ActivityEntry::Move>& moves)
{
    qint64 sum = 0;
    for (const ActivityEntry::Move& move : moves)
        sum += move.size;
    return sum;
}

// The catalogue can lag behind the disk. A kept copy stands in for its extras only while it is
// there as catalogued: at its catalogued size (the folder walk records a file's allocated size
// where the file system gives one, else its length) and with its catalogued modification time.
// Its length is then the length of every copy in the group.
std::optional<qint64> keptLength(const FileItem& kept)
{
    const auto state = Platform::regularFileState(kept.url());
    if (!state || !kept.modified() || state->modified != *kept.modified())
        return std::nullopt;
    if (state->length != kept.size() && Platform::allocatedSize(kept.url().path()) != kept.size())
        return std::nullopt;
    return state->length;
}

// An extra is still a copy of the kept one while it has that length and its own catalogued
// modification time; edited since, it may hold the only copy of what it now says.
bool stillACopy(const FileItem& extra, qint64 length)
{
    const auto state = Platform::regularFileState(extra.url());
    return state && extra.modified() && state->length == length && state->modified == *extra.modified();
}

// The request's files, less the extras whose kept copy or themselves changed since the scan;
// `left` counts those.
QList<FileItem> withKeptCopies(const TrashRequest& request, qint64& left)
{
    left = 0;
    if (request.keptCopies.isEmpty())
        return request.files;
    QHash<FileUrl, std::optional<qint64>> lengths; // each kept copy is looked at once
    QList<FileItem> out;
    for (const FileItem& file : request.files) {
        const auto kept = request.keptCopies.constFind(file.url());
        if (kept != request.keptCopies.constEnd()) {
            auto length = lengths.find(kept->url());
            if (length == lengths.end())
                length = lengths.insert(kept->url(), keptLength(*kept));
            if (!*length || !stillACopy(file, **length)) {
                ++left;
                continue;
            }
        }
        out.append(file);
    }
    return out;
}

TrashRequest trashRequest(const QList<FileItem>& files, std::optional<PileKind> pile, const QString& source)
{
    qint64 total = 0;
    for (const FileItem& file : files)
        total += file.size();
    const QString noun = files.size() == 1 ? QStringLiteral("file")
                                           : (pile ? Piles::trashNoun(*pile) : QStringLiteral("files"));
    TrashRequest request{
        QUuid::createUuid(),
        QStringLiteral("Move %1 %2 to the Trash?").arg(files.size()).arg(noun),
        Fmt::bytes(total)
            + QStringLiteral(" goes back to your computer. Nothing is erased — you can put them back "
                             "from the Trash, or press Ctrl+Z right after."),
        files, source, pile, {}};
    return request;
}

} // namespace

void AppStore::requestTrash(const QList<FileItem>& files, std::optional<PileKind> pile, const QString& source)
{
    if (!files.isEmpty())
        submitTrash(trashRequest(files, pile, source));
}

void AppStore::trashDuplicates(const QList<DuplicateGroup>& groups)
{
    // The extras of a group go only while the copy kept in their stead is still as catalogued,
    // so the last copy never goes to the Trash; a group whose kept copy changed is passed over.
    QList<FileItem> extras;
    QHash<FileUrl, FileItem> kept;
    for (const DuplicateGroup& group : groups) {
        const auto keep = group.keptFile();
        if (!keep || !keptLength(*keep))
            continue;
        for (const FileItem& extra : group.extras()) {
            extras.append(extra);
            kept.insert(extra.url(), *keep);
        }
    }
    if (extras.isEmpty())
        return;
    TrashRequest request = trashRequest(extras, PileKind::duplicates, QStringLiteral("Duplicates"));
    request.keptCopies = std::move(kept);
    submitTrash(std::move(request));
}

void AppStore::submitTrash(TrashRequest request)
{
    if (Settings::skipsConfirmation(request.source)) {
        perform(request);
        return;
    }
    setPendingTrash(std::move(request));
}

void AppStore::confirm(TrashRequest request, bool dontAskAgain)
{
    if (dontAskAgain)
        Settings::setSkipsConfirmation(request.source);
    setPendingTrash(std::nullopt);
    perform(request);
}

void AppStore::cancelTrash()
{
    setPendingTrash(std::nullopt);
}

void AppStore::perform(const TrashRequest& request)
{
    // The copies are looked at again, each extra too: the confirmation can wait a long time.
    qint64 changed = 0;
    const QList<FileItem> files = withKeptCopies(request, changed);
    const TrashService::TrashResult result = TrashService::trash(files);
    const qint64 failed = result.failed.size() + changed;
    if (result.moves.isEmpty()) {
        showToast(QStringLiteral("Couldn’t move %1 to the Trash").arg(count(failed, "file", "files")),
                  std::nullopt, false);
        return;
    }
    const qint64 n = result.moves.size();
    // Entry titles always take the plural word, also for one file.
    const QString title = request.pile
        ? QStringLiteral("Swept %1 %2").arg(n).arg(Piles::trashNoun(*request.pile))
        : QStringLiteral("Trashed %1 files").arg(n);
    const ActivityEntry entry{QUuid::createUuid(), entryDate(), title, request.source,
                              result.moves, false, std::nullopt};
    logEntry(entry);

    QSet<FileUrl> trashed;
    for (const ActivityEntry::Move& move : result.moves)
        trashed.insert(move.original);
    removeFromResults(trashed);

    const qint64 freed = sizeOf(result.moves);
    if (request.pile && *request.pile != PileKind::duplicates) {
        const auto it = m_piles.find(*request.pile);
        if (it == m_piles.end() || it->second.isEmpty())
            setJustCleared(JustCleared{*request.pile, freed});
    }
    refreshDisk();
    QString message = QStringLiteral("%1 moved to Trash · %2 freed").arg(count(n, "file", "files"), Fmt::bytes(freed));
    if (failed > 0)
        message += QStringLiteral(" · %1 skipped").arg(failed);
    showToast(message, entry.id, false);
}

QDateTime AppStore::entryDate()
{
    // The log keeps whole seconds; an entry in memory should equal the one read back.
    return QDateTime::fromSecsSinceEpoch(Platform::Clock::now().toSecsSinceEpoch(), Qt::UTC);
}

QHash<FileUrl, FileUrl> AppStore::forward(const QList<ActivityEntry::Move>& moves)
{
    QHash<FileUrl, FileUrl> map;
    for (const ActivityEntry::Move& move : moves)
        map.insert(move.original, move.inTrash);
    return map;
}

void AppStore::countFileOperation()
{
    ++m_fileOpsVersion;
    emit fileOpsVersionChanged();
}

void AppStore::logEntry(const ActivityEntry& entry)
{
    m_activity.prepend(entry);
    m_placedFiles->record(entry, m_activity);
    m_activityStore->save(m_activity);
    emit activityChanged();
}

void AppStore::showToast(const QString& message, std::optional<QUuid> entry, bool sticky)
{
    m_toastTimer.stop();
    assign(m_toast, std::optional<Toast>(Toast{QUuid::createUuid(), message, entry}), &AppStore::toastChanged);
    if (!sticky)
        m_toastTimer.start(m_toastDurationMs);
}

void AppStore::dismissToast()
{
    m_toastTimer.stop();
    assign(m_toast, std::optional<Toast>(), &AppStore::toastChanged);
}

void AppStore::undoLast()
{
    if (!m_activity.isEmpty() && !m_activity.first().restored)
        putBack(m_activity.first().id);
}

void AppStore::putBack(const QUuid& entryID)
{
    const auto found = std::find_if(m_activity.begin(), m_activity.end(),
                                    [&](const ActivityEntry& e) { return e.id == entryID; });
    if (found == m_activity.end() || found->restored)
        return;
    // Marked first and saved: the entry is done with, whatever the file work below achieves.
    found->restored = true;
    const ActivityEntry entry = *found;
    m_activityStore->save(m_activity);
    emit activityChanged();

    const auto kind = entry.kind.value_or(ActivityEntry::Kind::trash);
    // Only what the entry's own operation placed is acted on; any other record (a log edited by
    // hand or by someone else) is refused and counts as not put back.
    const QList<ActivityEntry::Move> placed = m_placedFiles->placedBy(entry);
    m_placedFiles->forget(entry.id);
    if (kind == ActivityEntry::Kind::trash) {
        const qint64 back = TrashService::putBackFromTrash(placed).count();
        setJustCleared(std::nullopt);
        refreshDisk();
        showToast(QStringLiteral("Put back %1").arg(count(back, "file", "files")), std::nullopt, false);
        scan(true);
    } else if (kind == ActivityEntry::Kind::copy) {
        QList<FileItem> copies;
        for (const ActivityEntry::Move& move : placed)
            copies.append(FileItem{move.inTrash, move.size, std::nullopt, std::nullopt, std::nullopt});
        TrashService::trash(copies);
        showToast(QStringLiteral("Removed %1").arg(count(placed.size(), "copy", "copies")), std::nullopt, false);
    } else {
        const TrashService::PutBackResult result = TrashService::putBack(placed);
        // Only the files that came back move in the catalogue, each to where it really landed;
        // one that stayed away keeps its record where it is.
        QHash<FileUrl, FileUrl> moved;
        for (qsizetype i = 0; i < placed.size() && i < result.landed.size(); ++i)
            if (result.landed[i])
                moved.insert(placed[i].inTrash, *result.landed[i]);
        relocate(moved);
        showToast(kind == ActivityEntry::Kind::rename
                      ? QStringLiteral("Old names are back")
                      : QStringLiteral("Moved %1 back").arg(count(result.count(), "file", "files")),
                  std::nullopt, false);
    }
    countFileOperation();
}

void AppStore::showInTrash(const std::optional<QUuid>& entryID) const
{
    if (!entryID)
        return;
    for (const ActivityEntry& entry : m_activity) {
        if (entry.id != *entryID)
            continue;
        QList<FileUrl> results;
        for (const ActivityEntry::Move& move : entry.moves)
            results.append(move.inTrash);
        Platform::revealInFileManager(results);
        return;
    }
}

} // namespace Sorvanta
