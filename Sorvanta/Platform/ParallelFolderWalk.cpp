// The folder walk on several threads.
#include "Sorvanta/Platform/FolderEntries.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace Sorvanta::Platform::Walking {

namespace {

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

} // namespace

void walkOnThreads(FolderVisitor& visitor, int helpers, int rootFd, const QString& path, Listing listing)
{
    ParallelWalk(visitor, helpers).run(rootFd, path, std::move(listing));
}

} // namespace Sorvanta::Platform::Walking
