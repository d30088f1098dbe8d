/*
 * Answers questions about paths and moves or copies whole items by path. A move tries a rename
 * first; only when that reports another device does it copy the tree and then remove the source,
 * checked against the record the copy filled in. A plain copy goes straight to the same copying
 * step, without that record.
 */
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
    // statx counts blocks in units of 512 bytes whatever the filesystem's own block size: 8 blocks
    // are 4096 bytes.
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
    // Only the folders are resolved, not the last name, so a symlink and its target within one
    // folder stay two locations.
    return nameOf(a) == nameOf(b) && sameFolder(folderOf(a), folderOf(b));
}

bool makeFolders(const QString& path, unsigned mode)
{
    if (isFolder(path))
        return true;
    const QString parent = folderOf(path);
    if (parent != path && !makeFolders(parent, mode))
        return false;
    // Another process may create the folder between the check above and this call; EEXIST then
    // counts as success, provided a real folder is there.
    return ::mkdir(encoded(path).constData(), mode) == 0 || (errno == EEXIST && isFolder(path));
}

std::optional<QString> moveItem(const QString& from, const NextDestination& next, const StopRequested& stop)
{
    QString landed;
    switch (placeByRename(from, next, landed)) {
    case Placement::placed:
        return landed;
    case Placement::failed:
        return std::nullopt;
    case Placement::crossDevice:
        break;
    }
    if (!mayRemoveWhole(from))
        return std::nullopt;
    CopiedTree copied;
    // `landed` stands where copyItem passes next(): it is the first name the copy tries. `copied`
    // carries what was read to the removal below.
    const std::optional<QString> placed = copyToFreeName(from, landed, next, {true, stop}, &copied);
    if (!placed || !removeCopiedSource(from, *placed, copied))
        return std::nullopt;
    return placed;
}

std::optional<QString> copyItem(const QString& from, const NextDestination& next, const StopRequested& stop)
{
    if (!itemExists(from))
        return std::nullopt;
    return copyToFreeName(from, next(), next, {false, stop});
}

} // namespace Sorvanta::Platform
