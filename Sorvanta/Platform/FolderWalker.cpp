#include "Sorvanta/Platform/FolderWalker.h"

#include "Sorvanta/Platform/FolderEntries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace Sorvanta::Platform {

using namespace Walking;

namespace {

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
        walkOnThreads(*visitor, threads - 1, fd, folder.path(), std::move(*listing));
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
