#include "Sorvanta/Platform/FolderWalker.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <linux/openat2.h>
#include <sys/resource.h>
#include <sys/syscall.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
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

// Folders waiting to be read by the parallel walk that keep their handle meanwhile, at most.
constexpr int heldHandles = 256;

// How many waiting folders may keep their handle: half of what the open-file limit leaves once
// the process's own handles and a few per thread are counted, so the threads can always open the
// folders they read.
int heldHandleBudget(int threads)
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    int open = 0;
    if (DIR* fds = ::opendir("/proc/self/fd")) {
        while (::readdir(fds))
            ++open;
        ::closedir(fds);
    } else {
        return 0;
    }
    const long long room = (long long)std::min<rlim_t>(limit.rlim_cur, 1u << 20) - open - 4LL * threads;
    return int(std::clamp<long long>(room / 2, 0, heldHandles));
}

// Files the parallel walk's threads may have read ahead of those handed over before they wait:
// enough to keep them busy, few enough that the walk holds little beyond the catalogue.
constexpr qsizetype readAhead = 16384;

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

// What one entry of a listed folder is to the walk.
enum class Entry { passedOver, file, folder };

// Looks at entry `i` of the folder open at `fd` (its path `path`, `pathBytes` long in UTF-8):
// a regular file is filled into `file`; `bytes` is the length of the entry's path.
Entry lookAt(int fd, const QString& path, size_t pathBytes, const Listing& listing, size_t i, bool top,
             WalkedFile& file, size_t& bytes)
{
    const std::string& raw = listing.raw[i];
    if (raw[0] == '.')
        return Entry::passedOver;
    bytes = pathBytes + (pathBytes == 1 ? 0 : 1) + raw.size();
    if (bytes >= pathLimit)
        return Entry::passedOver;
    const unsigned char type = listing.types[i];
    if (type == DT_DIR)
        return Entry::folder;
    if (type != DT_REG && type != DT_UNKNOWN)
        return Entry::passedOver; // symlinks, FIFOs, sockets, devices
    struct statx st {};
    if (::statx(fd, raw.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_SYNC_AS_STAT,
                STATX_TYPE | STATX_SIZE | STATX_BLOCKS | STATX_MTIME | STATX_BTIME, &st) != 0)
        return Entry::passedOver;
    if (S_ISDIR(st.stx_mode))
        return Entry::folder;
    if (!S_ISREG(st.stx_mode))
        return Entry::passedOver;
    file.path = childPath(path, listing.names[qsizetype(i)]);
    file.size = 0;
    if (st.stx_mask & STATX_BLOCKS)
        file.size = qint64(st.stx_blocks) * 512;
    else if (st.stx_mask & STATX_SIZE)
        file.size = qint64(st.stx_size);
    file.modified = (st.stx_mask & STATX_MTIME) ? toDate(st.stx_mtime) : OptionalDate();
    file.birth = (st.stx_mask & STATX_BTIME) ? toDate(st.stx_btime) : OptionalDate();
    file.topLevel = top;
    return Entry::file;
}

// A subfolder opened and listed, as the visitor is asked about it.
struct OpenedFolder {
    int fd = -1;
    Listing listing;
    WalkedFolder folder;
};

// Opens entry `i` of the folder open at `parentFd`; nothing when it cannot be opened or listed.
std::optional<OpenedFolder> openFolder(int parentFd, const QString& parentPath, const Listing& parent, size_t i)
{
    // O_NOFOLLOW: an entry swapped for a symlink since it was listed is still not followed.
    const int fd = ::openat(parentFd, parent.raw[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    const auto identity = identityOf(fd);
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
    out.folder.entryNames = listing->names;
    out.listing = std::move(*listing);
    return out;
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
        WalkedFile file;
        while (frame.fd >= 0 && frame.next < frame.listing.raw.size()) {
            const size_t i = frame.next++;
            size_t bytes = 0;
            switch (lookAt(frame.fd, frame.path, frame.pathBytes, frame.listing, i, top, file, bytes)) {
            case Entry::passedOver:
                break;
            case Entry::folder:
                if (enter(i, bytes))
                    return true;
                break;
            case Entry::file:
                if (m_collect)
                    m_collect->append(std::move(file));
                else
                    m_visitor->file(file);
                break;
            }
        }
        return false;
    }

    // Opens entry `i` of the innermost folder and, when the visitor wants it, makes it the
    // innermost folder. True when it was walked into.
    bool enter(size_t i, size_t pathBytes)
    {
        if (!m_visitor)
            return false;
        if (m_visitor->stopped())
            return false;
        Frame& parent = m_stack.back();
        auto opened = openFolder(parent.fd, parent.path, parent.listing, i);
        if (!opened)
            return false;
        if (!m_visitor->enter(opened->folder)) {
            ::close(opened->fd);
            return false;
        }
        if (m_stack.size() > heldLevels) {
            ::close(parent.fd);
            parent.fd = -1;
        }
        Frame child;
        child.fd = opened->fd;
        child.path = std::move(opened->folder.path);
        child.pathBytes = pathBytes;
        child.identity = opened->folder.identity;
        child.listing = std::move(opened->listing);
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

// The same walk on several threads. Each folder is read whole by one thread (its files looked
// at, its subfolders opened, listed and offered to the visitor's `enter`), which queues the
// subfolders walked into; the walking thread hands the files to `file` folder by folder in the
// order of the one-thread walk, reading a folder itself when it comes to one nobody has taken.
// Threads take the folder that comes first in walk order, so they stay just ahead of the files
// handed over. A queued folder keeps its handle while few are held; otherwise it is opened
// again below the walked folder without following any symlink, and only when it is still the
// folder that was listed.
class ParallelWalk {
public:
    ParallelWalk(FolderVisitor& visitor, int helpers)
        : m_visitor(visitor), m_helpers(helpers), m_heldBudget(heldHandleBudget(helpers + 1))
    {
    }

    ~ParallelWalk() { finish(); }

    void run(int rootFd, const QString& path, Listing listing)
    {
        m_rootFd = rootFd;
        auto root = std::make_unique<Job>();
        root->fd = ::dup(rootFd);
        root->path = path;
        root->pathBytes = size_t(path.toUtf8().size());
        root->listing = std::move(listing);
        for (int i = 0; i < m_helpers; ++i) {
            try {
                m_threads.emplace_back([this] { serve(); });
            } catch (const std::system_error&) {
                break; // fewer threads, the same walk
            }
        }
        read(*root);
        {
            const std::lock_guard lock(m_mutex);
            m_waiting += root->files;
        }

        // Hands the files over depth first; a folder's job is freed once its files are out.
        struct Place {
            Job* job;
            size_t next;
        };
        std::vector<Place> stack{{root.get(), 0}};
        bool stopping = false; // folders passed over may still be in a thread's hands
        while (!stack.empty()) {
            Place& place = stack.back();
            if (place.next == place.job->items.size()) {
                handedOver(*place.job);
                stack.pop_back();
                if (!stack.empty() && !stopping)
                    stack.back().job->items[stack.back().next - 1].child.reset();
                continue;
            }
            Item& item = place.job->items[place.next++];
            if (!item.child) {
                m_visitor.file(item.file);
                continue;
            }
            if (stopping || (stopping = m_visitor.stopped()))
                continue; // read perhaps, but past the point where the walk stops entering
            waitFor(*item.child);
            stack.push_back({item.child.get(), 0}); // `place` is not used past this point
        }
        finish(); // before the folders still in hand go with `root`
    }

private:
    struct Job;
    struct Item {
        WalkedFile file;
        std::unique_ptr<Job> child; // a subfolder walked into, in place of a file
    };
    struct Job {
        std::string relative; // below the walked folder; empty for the walked folder itself
        QString path;
        size_t pathBytes = 0;
        FileIdentity identity;
        int fd = -1;
        Listing listing;
        std::vector<std::uint32_t> order; // entry positions from the walked folder down: walk order
        std::vector<Item> items;          // filled by the thread that reads the folder
        qsizetype files = 0;              // how many of the items are files
        bool taken = false;
        bool done = false;
    };
    struct Later {
        bool operator()(const Job* a, const Job* b) const { return a->order > b->order; }
    };

    void serve()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_work.wait(lock, [this] { return m_closing || (!m_queue.empty() && m_waiting < readAhead); });
            if (m_closing)
                return;
            readFirst(lock);
        }
    }

    // Lets the threads end once the folder each has in hand is read.
    void finish()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_closing = true;
        }
        m_work.notify_all();
        for (std::thread& t : m_threads)
            t.join();
        m_threads.clear();
        for (Job* job : m_queue)
            if (job->fd >= 0)
                ::close(job->fd);
        m_queue.clear();
    }

    // Reads the queued folder that comes first in walk order; `lock` holds m_mutex around it.
    void readFirst(std::unique_lock<std::mutex>& lock)
    {
        std::pop_heap(m_queue.begin(), m_queue.end(), Later());
        Job* job = m_queue.back();
        m_queue.pop_back();
        job->taken = true;
        lock.unlock();
        read(*job);
        lock.lock();
        job->done = true;
        m_waiting += job->files;
        m_ready.notify_all();
    }

    // The files of a folder have gone to the visitor: threads held back may read on.
    void handedOver(const Job& job)
    {
        const std::lock_guard lock(m_mutex);
        const bool heldBack = m_waiting >= readAhead;
        m_waiting -= job.files;
        if (heldBack && m_waiting < readAhead)
            m_work.notify_all();
    }

    void waitFor(Job& job)
    {
        std::unique_lock lock(m_mutex);
        while (!job.done) {
            if (!job.taken)
                readFirst(lock); // everything before it in walk order is done: it is the first queued
            else
                m_ready.wait(lock);
        }
    }

    int reopen(const Job& job) const
    {
        open_how how {};
        how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const int fd = int(::syscall(SYS_openat2, m_rootFd, job.relative.c_str(), &how, sizeof how));
            if (fd >= 0) {
                if (identityOf(fd) == std::optional<FileIdentity>(job.identity))
                    return fd;
                ::close(fd);
                return -1;
            }
            if (errno != EAGAIN && errno != EINTR)
                return -1;
        }
        return -1;
    }

    // Reads one folder into its items, queueing the subfolders walked into.
    void read(Job& job)
    {
        const bool top = job.relative.empty();
        const int fd = job.fd >= 0 ? job.fd : reopen(job);
        if (job.fd >= 0 && !top)
            m_held.fetch_sub(1);
        WalkedFile file;
        for (size_t i = 0; fd >= 0 && i < job.listing.raw.size(); ++i) {
            size_t bytes = 0;
            switch (lookAt(fd, job.path, job.pathBytes, job.listing, i, top, file, bytes)) {
            case Entry::passedOver:
                break;
            case Entry::file:
                ++job.files;
                job.items.push_back({std::move(file), nullptr});
                file = WalkedFile();
                break;
            case Entry::folder:
                if (auto child = subfolder(job, fd, i, bytes))
                    job.items.push_back({WalkedFile(), std::move(child)});
                break;
            }
        }
        if (fd >= 0)
            ::close(fd);
        job.fd = -1;
        job.listing = Listing();
    }

    std::unique_ptr<Job> subfolder(const Job& parent, int parentFd, size_t i, size_t pathBytes)
    {
        auto opened = openFolder(parentFd, parent.path, parent.listing, i);
        if (!opened)
            return nullptr;
        if (!m_visitor.enter(opened->folder)) {
            ::close(opened->fd);
            return nullptr;
        }
        auto child = std::make_unique<Job>();
        child->relative = parent.relative.empty() ? parent.listing.raw[i]
                                                  : parent.relative + '/' + parent.listing.raw[i];
        child->path = std::move(opened->folder.path);
        child->pathBytes = pathBytes;
        child->identity = opened->folder.identity;
        child->listing = std::move(opened->listing);
        child->order = parent.order;
        child->order.push_back(std::uint32_t(i));
        if (m_held.fetch_add(1) < m_heldBudget) {
            child->fd = opened->fd;
        } else {
            m_held.fetch_sub(1);
            ::close(opened->fd);
        }
        {
            const std::lock_guard lock(m_mutex);
            m_queue.push_back(child.get());
            std::push_heap(m_queue.begin(), m_queue.end(), Later());
        }
        m_work.notify_one();
        return child;
    }

    FolderVisitor& m_visitor;
    const int m_helpers;
    const int m_heldBudget;
    int m_rootFd = -1;
    std::mutex m_mutex;
    std::condition_variable m_work;  // a folder was queued, or the walk is over
    std::condition_variable m_ready; // a folder was read
    std::vector<Job*> m_queue;       // a heap, the first in walk order on top
    bool m_closing = false;
    std::atomic<int> m_held{0};      // queued folders that keep their handle
    qsizetype m_waiting = 0;         // files read but not yet handed over
    std::vector<std::thread> m_threads;
};

// Opens the folder itself (following a symlink: the folder the user named is meant) and walks it.
bool walk(const FileUrl& folder, FolderVisitor* visitor, QList<WalkedFile>* collect, int threads)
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
    if (visitor && threads > 1) {
        ParallelWalk(*visitor, threads - 1).run(fd, folder.path(), std::move(*listing));
        ::close(fd);
    } else {
        Walk(visitor, collect).run(fd, folder.path(), std::move(*listing)); // closes `fd`
    }
    return true;
}

} // namespace

bool walkFolder(const FileUrl& folder, FolderVisitor& visitor, int threads)
{
    return walk(folder, &visitor, nullptr, threads);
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
    walk(folder, nullptr, &out, 1);
    return out;
}

} // namespace Sorvanta::Platform
