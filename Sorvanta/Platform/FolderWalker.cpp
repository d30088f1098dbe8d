#include "Sorvanta/Platform/FolderWalker.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>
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

// Reads the whole listing of an open folder handle, which stays open; nothing when the listing
// fails part way (a partial listing would pass files over silently).
std::optional<Listing> readListing(int fd)
{
    struct Raw {
        std::string name;
        unsigned char type;
    };
    std::vector<Raw> entries;
    thread_local std::vector<char> buffer(65536);
    for (;;) {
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
    for (Raw& e : entries) {
        out.names.append(QString::fromUtf8(e.name.data(), qsizetype(e.name.size())));
        out.types.push_back(e.type);
        out.raw.push_back(std::move(e.name));
    }
    return out;
}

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

// A path the system cannot take whole (with its terminating zero) names nothing: a file there
// could never be opened, trashed or moved by path afterwards.
constexpr size_t pathLimit = PATH_MAX;

// Folders this close to the walked one keep their handle while the walk is below them; deeper
// ones give it up and find it again through "..", so a chain of any depth needs a few handles,
// not one per level.
constexpr size_t heldLevels = 32;

// One open folder of the walk: its entries and how far they have been visited.
struct Frame {
    int fd = -1;                // -1 while given up for a deeper folder
    QString path;
    size_t pathBytes = 0;       // the path's length in UTF-8
    FileIdentity identity;
    Listing listing;
    size_t next = 0;            // the next entry to visit
};

std::optional<FileIdentity> identityOf(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    return FileIdentity{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
}

// Depth first over an explicit stack of open folders, so that depth costs heap, never the
// thread's stack.
class Walk {
public:
    Walk(FolderVisitor* visitor, QList<WalkedFile>* collect) : m_visitor(visitor), m_collect(collect) {}

    ~Walk()
    {
        for (const Frame& frame : m_stack)
            if (frame.fd >= 0)
                ::close(frame.fd);
    }

    void run(int fd, const QString& path, Listing listing)
    {
        Frame top;
        top.fd = fd;
        top.path = path;
        top.pathBytes = size_t(path.toUtf8().size());
        if (const auto identity = identityOf(fd))
            top.identity = *identity;
        top.listing = std::move(listing);
        m_stack.push_back(std::move(top));
        while (!m_stack.empty()) {
            if (!step())
                leave();
        }
    }

private:
    // Visits the entries of the innermost folder up to its next subfolder walked into; false
    // when the folder is done.
    bool step()
    {
        Frame& frame = m_stack.back();
        const bool top = m_stack.size() == 1;
        while (frame.fd >= 0 && frame.next < frame.listing.raw.size()) {
            const size_t i = frame.next++;
            const std::string& raw = frame.listing.raw[i];
            if (raw[0] == '.')
                continue;
            const size_t bytes = frame.pathBytes + (frame.pathBytes == 1 ? 0 : 1) + raw.size();
            if (bytes >= pathLimit)
                continue;
            const unsigned char type = frame.listing.types[i];
            if (type == DT_DIR) {
                if (enter(i, bytes))
                    return true;
                continue;
            }
            if (type != DT_REG && type != DT_UNKNOWN)
                continue; // symlinks, FIFOs, sockets, devices
            struct statx st {};
            if (::statx(frame.fd, raw.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_SYNC_AS_STAT,
                        STATX_TYPE | STATX_SIZE | STATX_BLOCKS | STATX_MTIME | STATX_BTIME, &st) != 0)
                continue;
            if (S_ISDIR(st.stx_mode)) {
                if (enter(i, bytes))
                    return true;
                continue;
            }
            if (!S_ISREG(st.stx_mode))
                continue;
            WalkedFile file;
            file.path = childPath(frame.path, frame.listing.names[qsizetype(i)]);
            if (st.stx_mask & STATX_BLOCKS)
                file.size = qint64(st.stx_blocks) * 512;
            else if (st.stx_mask & STATX_SIZE)
                file.size = qint64(st.stx_size);
            if (st.stx_mask & STATX_MTIME)
                file.modified = toDate(st.stx_mtime);
            if (st.stx_mask & STATX_BTIME)
                file.birth = toDate(st.stx_btime);
            file.topLevel = top;
            if (m_collect)
                m_collect->append(std::move(file));
            else
                m_visitor->file(file);
        }
        return false;
    }

    // Opens entry `i` of the innermost folder and, when the visitor wants it, makes it the
    // innermost folder. True when it was walked into.
    bool enter(size_t i, size_t pathBytes)
    {
        if (!m_visitor)
            return false;
        Frame& parent = m_stack.back();
        // O_NOFOLLOW: an entry swapped for a symlink since it was listed is still not followed.
        const int fd = ::openat(parent.fd, parent.listing.raw[i].c_str(),
                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return false;
        const auto identity = identityOf(fd);
        auto listing = identity ? readListing(fd) : std::nullopt;
        if (!listing) {
            ::close(fd);
            return false;
        }
        WalkedFolder folder;
        folder.name = parent.listing.names[qsizetype(i)];
        folder.path = childPath(parent.path, folder.name);
        folder.identity = *identity;
        folder.entryNames = listing->names;
        if (!m_visitor->enter(folder)) {
            ::close(fd);
            return false;
        }
        if (m_stack.size() > heldLevels) {
            ::close(parent.fd);
            parent.fd = -1;
        }
        Frame child;
        child.fd = fd;
        child.path = std::move(folder.path);
        child.pathBytes = pathBytes;
        child.identity = *identity;
        child.listing = std::move(*listing);
        m_stack.push_back(std::move(child)); // `parent` is not used past this point
        return true;
    }

    // Closes the innermost folder and gives its parent back its handle when it had given it up:
    // the parent's ".." is taken only when it is still the same folder, else the rest of the
    // parent is passed over like a folder that cannot be opened.
    void leave()
    {
        Frame done = std::move(m_stack.back());
        m_stack.pop_back();
        if (!m_stack.empty() && m_stack.back().fd < 0 && done.fd >= 0) {
            Frame& parent = m_stack.back();
            const int fd = ::openat(done.fd, "..", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0 && identityOf(fd) == std::optional<FileIdentity>(parent.identity))
                parent.fd = fd;
            else if (fd >= 0)
                ::close(fd);
        }
        if (done.fd >= 0)
            ::close(done.fd);
    }

    FolderVisitor* m_visitor;
    QList<WalkedFile>* m_collect;
    std::vector<Frame> m_stack;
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
    auto listing = readListing(fd);
    if (!listing) {
        ::close(fd);
        return false;
    }
    Walk(visitor, collect).run(fd, folder.path(), std::move(*listing));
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
