/*
 * Turns an open folder's descriptor into a sorted listing, then classifies single entries and
 * opens subfolders from it. readListing fills three parallel lists, and lookAt and openFolder take
 * one index into them, so a given index must mean the same entry in all three. The system is asked
 * about an entry by folder descriptor and raw byte name; the joined path serves only for the
 * results and the length limit. A descriptor passed in stays open, while the one openFolder
 * returns belongs to its caller.
 */
#include "Sorvanta/Platform/FolderEntries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace Sorvanta::Platform::Walking {

namespace {

// A name whose bytes are not UTF-8 has no faithful QString, so it could never be named again.
bool isValidUtf8(const std::string& s)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra;
        char32_t cp;
        if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
        else return false;
        // end - p counts the lead byte as well, so extra + 1 bytes must be left. With a three-byte
        // lead (extra = 2) and two bytes left, 2 <= 2 refuses the name before p[2] is read beyond
        // the text.
        if (end - p <= extra)
            return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Indexed by extra: the lowest code point that needs that many continuation bytes. C0 80
        // decodes to 0, below 0x80, and is refused. Slot 0 is filler, as extra is at least 1 here.
        static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (cp < smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false; // overlong, out of range or a surrogate
        p += extra + 1;
    }
    return true;
}

OptionalDate toDate(const struct statx_timestamp& t)
{
    // The nanoseconds count forward even before 1970, so plain addition holds: -1 s with
    // 500,000,000 ns gives -500 ms.
    return QDateTime::fromMSecsSinceEpoch(qint64(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000, Qt::UTC);
}

} // namespace

std::optional<Listing> readListing(int fd)
{
    struct Raw {
        std::string name;
        unsigned char type;
    };
    std::vector<Raw> entries;
    // One buffer per thread, reused by later calls; names are copied out of it before the next
    // read overwrites them.
    thread_local std::vector<char> buffer(65536);
    for (;;) {
        // Each call continues at the descriptor's own offset, so the listing is used up by reading
        // it: a second pass over the same descriptor would need a rewind first.
        const ssize_t got = ::getdents64(fd, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (got == 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto* e = reinterpret_cast<const struct dirent64*>(buffer.data() + at);
            // Records vary in length. Stepping on before the checks below lets their continue
            // reach the next record instead of repeating this one.
            at += e->d_reclen;
            const char* n = e->d_name;
            if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
                continue;
            std::string name(n);
            if (!isValidUtf8(name))
                continue;
            entries.push_back({std::move(name), e->d_type});
        }
    }
    // Listing order is whatever the filesystem keeps; the catalogue order must not depend on it.
    std::sort(entries.begin(), entries.end(), [](const Raw& a, const Raw& b) { return a.name < b.name; });
    Listing out;
    out.raw.reserve(entries.size());
    out.types.reserve(entries.size());
    out.names.reserve(qsizetype(entries.size()));
    // Names are converted before e.name is moved away, and all three lists grow together, which
    // keeps their indexes aligned.
    for (Raw& e : entries) {
        out.names.append(QString::fromUtf8(e.name.data(), qsizetype(e.name.size())));
        out.types.push_back(e.type);
        out.raw.push_back(std::move(e.name));
    }
    return out;
}

QString childPath(const QString& folder, const QString& name)
{
    // The root already ends in a slash: "/" and "tmp" give "/tmp", while "/home" and "tmp" give
    // "/home/tmp".
    const bool atRoot = folder == QLatin1String("/");
    QString path;
    path.reserve(folder.size() + (atRoot ? 0 : 1) + name.size());
    path.append(folder);
    if (!atRoot)
        path.append(QLatin1Char('/'));
    path.append(name);
    return path;
}

std::optional<FileIdentity> identityOf(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    // Inode numbers are unique only within one device, so both halves are needed.
    return FileIdentity{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
}

Entry lookAt(int fd, const QString& path, size_t pathBytes, const Listing& listing, size_t i, bool top,
             WalkedFile& file, size_t& bytes)
{
    const std::string& raw = listing.raw[i];
    if (raw[0] == '.')
        return Entry::passedOver;
    // A one-byte path is the root, which needs no separator: 1 + 0 + 3 = 4 for "/tmp", but 5 + 1 +
    // 3 = 9 for "/home/tmp". A hidden entry returns before this and leaves `bytes` untouched.
    bytes = pathBytes + (pathBytes == 1 ? 0 : 1) + raw.size();
    if (bytes >= pathLimit)
        return Entry::passedOver;
    // The listed type settles folders and special entries without a system call; only regular and
    // unknown ones go on to statx.
    const unsigned char type = listing.types[i];
    if (type == DT_DIR)
        return Entry::folder;
    if (type != DT_REG && type != DT_UNKNOWN)
        return Entry::passedOver; // symlinks, FIFOs, sockets, devices
    struct statx st {};
    if (::statx(fd, raw.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_SYNC_AS_STAT,
                STATX_TYPE | STATX_SIZE | STATX_BLOCKS | STATX_MTIME | STATX_BTIME, &st) != 0)
        return Entry::passedOver;
    // The type is tested again because the filesystem may have reported none, or the entry may
    // have been replaced since it was listed.
    if (S_ISDIR(st.stx_mode))
        return Entry::folder;
    if (!S_ISREG(st.stx_mode))
        return Entry::passedOver;
    file.url = FileUrl::fromCleanParts(path, listing.names[qsizetype(i)]);
    file.size = 0;
    // Blocks count in units of 512 bytes whatever the filesystem's block size, so a sparse 1 MiB
    // file with 8 blocks counts as 4,096 bytes.
    if (st.stx_mask & STATX_BLOCKS)
        file.size = qint64(st.stx_blocks) * 512;
    else if (st.stx_mask & STATX_SIZE)
        file.size = qint64(st.stx_size);
    file.modified = (st.stx_mask & STATX_MTIME) ? toDate(st.stx_mtime) : OptionalDate();
    file.birth = (st.stx_mask & STATX_BTIME) ? toDate(st.stx_btime) : OptionalDate();
    file.topLevel = top;
    return Entry::file;
}

std::optional<OpenedFolder> openFolder(int parentFd, const QString& parentPath, const Listing& parent, size_t i)
{
    // O_NOFOLLOW: an entry swapped for a symlink since it was listed is still not followed.
    const int fd = ::openat(parentFd, parent.raw[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    const auto identity = identityOf(fd);
    // Without an identity the listing is not read, so either failure ends in the one close below.
    auto listing = identity ? readListing(fd) : std::nullopt;
    if (!listing) {
        ::close(fd);
        return std::nullopt;
    }
    OpenedFolder out;
    out.fd = fd;
    out.folder.name = parent.names[qsizetype(i)];
    out.folder.path = childPath(parentPath, out.folder.name);
    out.folder.identity = *identity;
    // Must come before the move on the next line, which takes the names out of `listing`.
    out.folder.entryNames = listing->names;
    out.listing = std::move(*listing);
    return out;
}

} // namespace Sorvanta::Platform::Walking
