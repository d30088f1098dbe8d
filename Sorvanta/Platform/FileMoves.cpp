#include "Sorvanta/Platform/FileMoves.h"

#include "Sorvanta/Platform/TreeCopy.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Sorvanta::Platform {

namespace {

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

// A free name can turn out taken; so can the next. Past this many the folder is being flooded.
constexpr int maxAttempts = 256;

// Tries each candidate in turn. Renames without ever replacing; an EXDEV is passed back so the
// caller can copy instead.
enum class Outcome { placed, crossDevice, failed };

Outcome placeByRename(const QString& from, const NextDestination& next, QString& landed)
{
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        const QString to = next();
        if (renameNoReplace(encoded(from).constData(), encoded(to).constData()) == 0) {
            landed = to;
            return Outcome::placed;
        }
        if (errno == EXDEV) {
            landed = to;
            return Outcome::crossDevice;
        }
        if (errno != EEXIST && errno != ENOTEMPTY)
            return Outcome::failed;
    }
    return Outcome::failed;
}

// Copies into a temporary name beside `firstDestination`, then renames it to a free candidate;
// the first candidate has not been found taken yet, so it is offered again before any other.
std::optional<QString> copyThenPlace(const QString& from, const QString& firstDestination,
                                     const NextDestination& next, bool durable)
{
    const QString folder = folderOf(firstDestination);
    const std::optional<QString> temporary = copyTreeToTemporary(from, folder, durable);
    if (!temporary)
        return std::nullopt;
    bool offeredFirst = false;
    const NextDestination again = [&] {
        if (!offeredFirst) {
            offeredFirst = true;
            return firstDestination;
        }
        return next();
    };
    QString landed;
    if (placeByRename(*temporary, again, landed) != Outcome::placed) {
        removeTree(*temporary);
        return std::nullopt;
    }
    if (durable)
        syncFolder(folder);
    return landed;
}

} // namespace

bool itemExists(const QString& path)
{
    struct stat st;
    return ::lstat(encoded(path).constData(), &st) == 0;
}

bool isFolder(const QString& path)
{
    struct stat st;
    return ::lstat(encoded(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<qint64> allocatedSize(const QString& path)
{
    struct statx stx;
    if (::statx(AT_FDCWD, encoded(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_BLOCKS, &stx) != 0)
        return std::nullopt;
    if (S_ISDIR(stx.stx_mode) || !(stx.stx_mask & STATX_BLOCKS))
        return std::nullopt;
    return qint64(stx.stx_blocks) * 512;
}

QString realPath(const QString& path)
{
    char* resolved = ::realpath(encoded(path).constData(), nullptr);
    if (!resolved)
        return {};
    const QString out = QFile::decodeName(resolved);
    std::free(resolved);
    return out;
}

bool sameFolder(const QString& a, const QString& b)
{
    struct stat sa, sb;
    return ::stat(encoded(a).constData(), &sa) == 0 && ::stat(encoded(b).constData(), &sb) == 0
        && S_ISDIR(sa.st_mode) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool sameLocation(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    return nameOf(a) == nameOf(b) && sameFolder(folderOf(a), folderOf(b));
}

bool makeFolders(const QString& path, unsigned mode)
{
    if (isFolder(path))
        return true;
    const QString parent = folderOf(path);
    if (parent != path && !makeFolders(parent, mode))
        return false;
    return ::mkdir(encoded(path).constData(), mode) == 0 || (errno == EEXIST && isFolder(path));
}

std::optional<QString> moveItem(const QString& from, const NextDestination& next)
{
    QString landed;
    switch (placeByRename(from, next, landed)) {
    case Outcome::placed:
        return landed;
    case Outcome::failed:
        return std::nullopt;
    case Outcome::crossDevice:
        break;
    }
    const bool folder = isFolder(from);
    const std::optional<QString> placed = copyThenPlace(from, landed, next, true);
    if (!placed)
        return std::nullopt;
    if (removeTree(from))
        return placed;
    // A file that cannot leave its source stays there alone: the copy goes again. A folder that
    // came apart half-way is whole at its destination, which is where it now counts as being.
    if (folder)
        return placed;
    removeTree(*placed);
    return std::nullopt;
}

std::optional<QString> copyItem(const QString& from, const NextDestination& next)
{
    if (!itemExists(from))
        return std::nullopt;
    return copyThenPlace(from, next(), next, false);
}

} // namespace Sorvanta::Platform
