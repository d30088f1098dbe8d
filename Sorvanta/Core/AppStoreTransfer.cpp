// Moves and copies between folders (in the background) and renames (at once), all logged.
#include "Sorvanta/Core/AppStore.h"

#include "Sorvanta/Core/FileOps.h"
#include "Sorvanta/Core/PlacedFiles.h"
#include "Sorvanta/Platform/FileMoves.h"

#include <QPointer>

namespace Sorvanta {

namespace {

QString fileCount(qint64 n)
{
    return QString::number(n) + QLatin1String(n == 1 ? " file" : " files");
}

// A new name must stay one plain entry of the file's own folder.
bool isUsableName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        return false;
    return name.toUtf8().size() <= 255;
}

ActivityEntry transferEntry(const QList<ActivityEntry::Move>& moves, const FileUrl& folder, bool copy,
                            const QDateTime& date)
{
    return ActivityEntry{QUuid::createUuid(), date,
        QStringLiteral("%1 %2 to %3").arg(copy ? QStringLiteral("Copied") : QStringLiteral("Moved"), fileCount(moves.size()), folder.fileName()),
        QStringLiteral("Split view"), moves, false,
        copy ? ActivityEntry::Kind::copy : ActivityEntry::Kind::move};
}

// Where each moved record now is. A folder moves whole, but one may stand at its old place again
// (made anew since it left): its catalogued files then move one by one, each only when it really
// went.
QHash<FileUrl, FileUrl> relocation(const QList<ActivityEntry::Move>& moves, const QList<FileItem>& files)
{
    QHash<FileUrl, FileUrl> moved;
    for (const ActivityEntry::Move& move : moves) {
        if (!Platform::isFolder(move.original.path())) {
            moved.insert(move.original, move.inTrash);
            continue;
        }
        const qsizetype prefix = move.original.path().size();
        for (const FileItem& file : files) {
            if (file.url() == move.original || !file.url().isInside(move.original))
                continue;
            const FileUrl to = FileUrl::fromPath(move.inTrash.path() + file.url().path().mid(prefix));
            if (!Platform::itemExists(file.url().path()) && Platform::itemExists(to.path()))
                moved.insert(file.url(), to);
        }
    }
    return moved;
}

} // namespace

// Filled by the transfer's thread before it hands the result back; read on the GUI thread only
// after that hand-over, or after the pool has finished when the store goes first.
struct AppStore::TransferRun {
    FileUrl folder;
    bool copy = false;
    QList<ActivityEntry::Move> moves;
};

void AppStore::transfer(const QList<FileUrl>& urls, const FileUrl& folder, bool copy)
{
    if (m_transferring || urls.isEmpty())
        return; // dropped, not queued
    assign(m_transferring, true, &AppStore::transferringChanged);
    showToast(QStringLiteral("%1 %2…").arg(copy ? QStringLiteral("Copying") : QStringLiteral("Moving"), fileCount(urls.size())),
              std::nullopt, true);
    QPointer<AppStore> self(this);
    const qint64 asked = urls.size();
    auto run = std::make_shared<TransferRun>(TransferRun{folder, copy, {}});
    m_transferRun = run;
    // The store's end stops the transfer at the next file; what it did by then is logged.
    const CancelToken lifetime = m_lifetime;
    m_userPool.start([self, run, urls, lifetime, asked] {
        run->moves = FileOps::transfer(urls, run->folder, run->copy, lifetime);
        QMetaObject::invokeMethod(self, [self, run, asked] {
            if (!self)
                return;
            self->m_transferRun.reset();
            self->assign(self->m_transferring, false, &AppStore::transferringChanged);
            self->finishTransfer(run->moves, run->folder, run->copy, asked);
        }, Qt::QueuedConnection);
    });
}

void AppStore::logUnfinishedTransfer()
{
    if (!m_transferRun || m_transferRun->moves.isEmpty())
        return;
    // No signals: the store is going. The entry is all that is needed to put these files back.
    m_activity.prepend(transferEntry(m_transferRun->moves, m_transferRun->folder, m_transferRun->copy, entryDate()));
    m_placedFiles->record(m_activity.first(), m_activity);
    m_activityStore->save(m_activity);
    m_transferRun.reset();
}

void AppStore::finishTransfer(const QList<ActivityEntry::Move>& moves, const FileUrl& folder, bool copy, qint64 asked)
{
    const qint64 n = moves.size();
    if (n == 0) {
        showToast(QStringLiteral("Couldn’t %1 %2 — a file with that name may be in use")
                      .arg(copy ? QStringLiteral("copy") : QStringLiteral("move"),
                           asked == 1 ? QStringLiteral("that file") : QStringLiteral("those files")),
                  std::nullopt, false);
        countFileOperation();
        return;
    }
    const QString target = folder.fileName();
    const ActivityEntry entry = transferEntry(moves, folder, copy, entryDate());
    logEntry(entry);
    if (!copy)
        relocate(relocation(moves, m_files));
    countFileOperation();
    showToast(QStringLiteral("%1 %2 to %3").arg(fileCount(n), copy ? QStringLiteral("copied") : QStringLiteral("moved"), target),
              entry.id, false);
}

void AppStore::applyRenames(const QList<QPair<FileItem, QString>>& plan)
{
    QList<ActivityEntry::Move> moves;
    for (const auto& [file, name] : plan) {
        if (file.url().fileName() == name || !isUsableName(name))
            continue;
        // The next free number is taken even when the name is claimed between test and move.
        const auto landed = FileOps::moveToFreeName(file.url(), file.url().parent(), name);
        if (landed)
            moves.append(ActivityEntry::Move{file.url(), *landed, 0});
    }
    if (moves.isEmpty())
        return;
    const ActivityEntry entry{QUuid::createUuid(), entryDate(),
        QStringLiteral("Renamed %1 by the text inside").arg(fileCount(moves.size())),
        QStringLiteral("Smart rename"), moves, false, ActivityEntry::Kind::rename};
    logEntry(entry);
    relocate(relocation(moves, m_files));
    countFileOperation();
    showToast(QStringLiteral("Renamed %1").arg(fileCount(moves.size())), entry.id, false);
}

} // namespace Sorvanta
