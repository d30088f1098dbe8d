#include "Sorvanta/Platform/FolderWalker.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Sorvanta::Platform {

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
        if (end - p <= extra)
            return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (cp < smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false; // overlong, out of range or a surrogate
        p += extra + 1;
    }
    return true;
}

OptionalDate toDate(const struct statx_timestamp& t)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000, Qt::UTC);
}

// One folder's entries, sorted by name, names that are not UTF-8 left out.
struct Listing {
    std::vector<std::string> raw;
    std::vector<unsigned char> types; // d_type; DT_UNKNOWN when the filesystem does not say
    QStringList names;
};

Listing readListing(DIR* dir)
{
    struct Raw {
        std::string name;
        unsigned char type;
    };
    std::vector<Raw> entries;
    while (const dirent* e = ::readdir(dir)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        std::string name(n);
        if (!isValidUtf8(name))
            continue;
        entries.push_back({std::move(name), e->d_type});
    }
    // readdir order is whatever the filesystem keeps; the catalogue order must not depend on it.
    std::sort(entries.begin(), entries.end(), [](const Raw& a, const Raw& b) { return a.name < b.name; });
    Listing out;
    out.raw.reserve(entries.size());
    out.types.reserve(entries.size());
    out.names.reserve(qsizetype(entries.size()));
    for (Raw& e : entries) {
        out.names.append(QString::fromUtf8(e.name.data(), qsizetype(e.name.size())));
        out.types.push_back(e.type);
        out.raw.push_back(std::move(e.name));
    }
    return out;
}

struct DirCloser {
    DIR* dir;
    ~DirCloser() { ::closedir(dir); }
};

// Exactly as long as needed: the catalogue keeps one such path per file.
QString childPath(const QString& folder, const QString& name)
{
    const bool atRoot = folder == QLatin1String("/");
    QString path;
    path.reserve(folder.size() + (atRoot ? 0 : 1) + name.size());
    path.append(folder);
    if (!atRoot)
        path.append(QLatin1Char('/'));
    path.append(name);
    return path;
}

class Walk {
public:
    Walk(FolderVisitor* visitor, bool recursive) : m_visitor(visitor), m_recursive(recursive) {}

    // Walks the entries of an open folder; `top` when it is the walked folder itself.
    void entries(int fd, const QString& path, const Listing& listing, bool top, QList<WalkedFile>* collect)
    {
        for (size_t i = 0; i < listing.raw.size(); ++i) {
            const std::string& raw = listing.raw[i];
            if (raw[0] == '.')
                continue;
            const unsigned char type = listing.types[i];
            if (type == DT_DIR) {
                folder(fd, path, listing, i);
                continue;
            }
            if (type != DT_REG && type != DT_UNKNOWN)
                continue; // symlinks, FIFOs, sockets, devices
            struct statx st {};
            if (::statx(fd, raw.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_SYNC_AS_STAT,
                        STATX_TYPE | STATX_SIZE | STATX_BLOCKS | STATX_MTIME | STATX_BTIME, &st) != 0)
                continue;
            if (S_ISDIR(st.stx_mode)) {
                folder(fd, path, listing, i);
                continue;
            }
            if (!S_ISREG(st.stx_mode))
                continue;
            WalkedFile file;
            file.path = childPath(path, listing.names[qsizetype(i)]);
            if (st.stx_mask & STATX_BLOCKS)
                file.size = qint64(st.stx_blocks) * 512;
            else if (st.stx_mask & STATX_SIZE)
                file.size = qint64(st.stx_size);
            if (st.stx_mask & STATX_MTIME)
                file.modified = toDate(st.stx_mtime);
            if (st.stx_mask & STATX_BTIME)
                file.birth = toDate(st.stx_btime);
            file.topLevel = top;
            if (collect)
                collect->append(std::move(file));
            else
                m_visitor->file(file);
        }
    }

private:
    void folder(int parentFd, const QString& parentPath, const Listing& parent, size_t i)
    {
        if (!m_recursive)
            return;
        // O_NOFOLLOW: an entry swapped for a symlink since it was listed is still not followed.
        const int fd = ::openat(parentFd, parent.raw[i].c_str(),
                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return;
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            return;
        }
        DirCloser closer{dir};
        struct stat st {};
        if (::fstat(fd, &st) != 0)
            return;
        Listing listing = readListing(dir);
        WalkedFolder folder;
        folder.name = parent.names[qsizetype(i)];
        folder.path = childPath(parentPath, folder.name);
        folder.identity = {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
        folder.entryNames = listing.names;
        if (m_visitor->enter(folder))
            entries(fd, folder.path, listing, false, nullptr);
    }

    FolderVisitor* m_visitor;
    bool m_recursive;
};

// Opens the folder itself (following a symlink: the folder the user named is meant) and walks it.
bool walk(const FileUrl& folder, FolderVisitor* visitor, QList<WalkedFile>* collect)
{
    if (folder.isEmpty())
        return false;
    const QByteArray native = folder.path().toUtf8();
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    DirCloser closer{dir};
    const Listing listing = readListing(dir);
    Walk(visitor, visitor != nullptr).entries(fd, folder.path(), listing, true, collect);
    return true;
}

} // namespace

bool walkFolder(const FileUrl& folder, FolderVisitor& visitor)
{
    return walk(folder, &visitor, nullptr);
}

std::optional<FileIdentity> folderIdentity(const FileUrl& url)
{
    struct stat st {};
    if (url.isEmpty() || ::stat(url.path().toUtf8().constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return FileIdentity{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
}

QList<WalkedFile> topLevelFiles(const FileUrl& folder)
{
    QList<WalkedFile> out;
    walk(folder, nullptr, &out);
    return out;
}

} // namespace Sorvanta::Platform
