/*
 * Lists a folder in two passes over one descriptor: the names are gathered and sorted first, then
 * each is looked up relative to the open directory and turned into an entry. Names stay raw bytes
 * for sorting and statx, and become a QString only for the entry's location. A failure to open
 * gives the same empty list as a folder with nothing to show.
 */
#include "Sorvanta/Platform/PaneListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Sorvanta::Platform {

namespace {

OptionalDate toDate(const struct statx_timestamp& t)
{
    // Milliseconds round down, before 1970 too: -1 s and 500,000,000 ns give -500 ms.
    return QDateTime::fromMSecsSinceEpoch(qint64(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000, Qt::UTC);
}

// A name whose bytes do not survive the trip through UTF-8 could never be named again.
bool roundTrips(const std::string& raw, const QString& name)
{
    const QByteArray back = name.toUtf8();
    // Qt replaces an invalid byte with U+FFFD: a lone 0xFF comes back as three bytes, so the sizes
    // differ.
    return back.size() == qsizetype(raw.size()) && std::equal(raw.begin(), raw.end(), back.cbegin());
}

} // namespace

QList<FolderEntry> listFolderEntries(const FileUrl& folder)
{
    QList<FolderEntry> out;
    if (folder.isEmpty())
        return out;
    const int fd = ::open(folder.path().toUtf8().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return out;
    DIR* dir = ::fdopendir(fd);
    // On success the stream owns the descriptor and closedir closes it; only a failure leaves it
    // to close here.
    if (!dir) {
        ::close(fd);
        return out;
    }
    const QString folderPath = folder.path(); // shared by the entries' locations
    std::vector<std::string> names;
    while (const struct dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.')
            continue; // ".", ".." and hidden entries
        names.emplace_back(e->d_name);
    }
    // The filesystem's own order is arbitrary; equal dates keep this one.
    std::sort(names.begin(), names.end());
    out.reserve(qsizetype(names.size()));
    for (const std::string& raw : names) {
        const QString name = QString::fromUtf8(raw.data(), qsizetype(raw.size()));
        if (!roundTrips(raw, name))
            continue;
        FolderEntry entry;
        entry.url = FileUrl::fromCleanParts(folderPath, name);
        struct statx st {};
        if (::statx(::dirfd(dir), raw.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_SYNC_AS_STAT,
                    STATX_TYPE | STATX_SIZE | STATX_BLOCKS | STATX_MTIME | STATX_BTIME, &st) == 0) {
            entry.isFolder = (st.stx_mask & STATX_TYPE) && S_ISDIR(st.stx_mode);
            // A 10-byte file in eight 512-byte blocks counts 4096; a sparse file can count less
            // than its length.
            if (st.stx_mask & STATX_BLOCKS)
                entry.size = qint64(st.stx_blocks) * 512;
            else if (st.stx_mask & STATX_SIZE)
                entry.size = qint64(st.stx_size);
            if (st.stx_mask & STATX_BTIME)
                entry.birth = toDate(st.stx_btime);
            if (st.stx_mask & STATX_MTIME)
                entry.modified = toDate(st.stx_mtime);
        }
        out.append(std::move(entry));
    }
    ::closedir(dir);
    return out;
}

} // namespace Sorvanta::Platform
