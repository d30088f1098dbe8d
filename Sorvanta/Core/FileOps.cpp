#include "Sorvanta/Core/FileOps.h"

#include "Sorvanta/Platform/FileMoves.h"
#include "Sorvanta/Platform/NameFit.h"

namespace Sorvanta::FileOps {

namespace {

// The numbered candidate: "base (n).ext", or "base (n)" without an extension. The base is
// shortened where the name would pass the limit of a folder entry; an extension too long to leave
// room for any of it is kept as part of the base instead, and the number goes last.
FileUrl numbered(const FileUrl& folder, const FileUrl& plain, int n)
{
    const QString ext = plain.pathExtension();
    const QString number = QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
    const QString tail = ext.isEmpty() ? number : number + QLatin1Char('.') + ext;
    const QString base = Platform::fitStem(plain.baseName(), tail.toUtf8().size());
    if (!base.isEmpty())
        return folder.appending(base + tail);
    return folder.appending(Platform::fitStem(plain.fileName(), number.toUtf8().size()) + number);
}

// A folder may not go into itself or below itself, by any spelling of either path.
bool intoItself(const FileUrl& item, const FileUrl& folder)
{
    if (!Platform::isFolder(item.path()))
        return false;
    if (folder.isInside(item))
        return true;
    const QString realItem = Platform::realPath(item.path());
    const QString realFolder = Platform::realPath(folder.path());
    return !realItem.isEmpty() && !realFolder.isEmpty()
        && FileUrl::fromPath(realFolder).isInside(FileUrl::fromPath(realItem));
}

bool alreadyThere(const FileUrl& item, const FileUrl& folder)
{
    const FileUrl parent = item.parent();
    return parent == folder || Platform::sameFolder(parent.path(), folder.path());
}

} // namespace

FileUrl freeURL(const FileUrl& folder, const QString& name)
{
    const FileUrl plain = folder.appending(name);
    FileUrl candidate = plain;
    for (int n = 2; Platform::itemExists(candidate.path()); ++n)
        candidate = numbered(folder, plain, n);
    return candidate;
}

std::optional<FileUrl> moveToFreeName(const FileUrl& from, const FileUrl& folder, const QString& name)
{
    const std::optional<QString> landed
        = Platform::moveItem(from.path(), [&] { return freeURL(folder, name).path(); });
    if (!landed)
        return std::nullopt;
    return FileUrl::fromPath(*landed);
}

QList<ActivityEntry::Move> transfer(const QList<FileUrl>& urls, const FileUrl& folder, bool copy,
                                    const CancelToken& cancel)
{
    QList<ActivityEntry::Move> moves;
    const Platform::StopRequested stop = [cancel] { return cancel.isCancelled(); };
    for (const FileUrl& url : urls) {
        if (cancel.isCancelled())
            break;
        if (url.isEmpty() || !Platform::itemExists(url.path()) || alreadyThere(url, folder)
            || intoItself(url, folder))
            continue;
        const qint64 size = Platform::allocatedSize(url.path()).value_or(0);
        const QString name = url.fileName();
        const auto next = [&] { return freeURL(folder, name).path(); };
        const std::optional<QString> landed
            = copy ? Platform::copyItem(url.path(), next, stop) : Platform::moveItem(url.path(), next, stop);
        if (landed)
            moves.append({url, FileUrl::fromPath(*landed), size});
    }
    return moves;
}

} // namespace Sorvanta::FileOps
