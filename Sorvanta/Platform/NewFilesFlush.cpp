#include "Sorvanta/Platform/NewFilesFlush.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Sorvanta::Platform {

namespace {

// The errors after which written data may be gone; any other error of a flush (a filesystem
// that has no flush) leaves the data as safe as that filesystem makes it.
bool lostWrite(int error) { return error == EIO || error == ENOSPC || error == EDQUOT; }

// What a whole-filesystem flush may have to write per file of the batch and still be the cheaper
// one. On ext4 (with a journal or without) and a quiet solid-state disk, flushing files one by
// one costs about 50 µs more per file than one flush of everything: the time it takes the disk
// to write 50–60 KiB of what others left waiting.
constexpr qint64 wholeFlushBytesPerFile = 64 * 1024;

constexpr int flushThreads = 8;

// Runs `step` on every name, on this thread and up to flushThreads - 1 helpers: each flush
// mostly waits for the disk, and several in flight share its commits and cache flushes.
void onEachName(const QList<QByteArray>& names, const std::function<void(const QByteArray&)>& step)
{
    std::atomic<qsizetype> next = 0;
    const auto work = [&] {
        for (qsizetype i = next++; i < names.size(); i = next++)
            step(names[i]);
    };
    std::vector<std::thread> helpers;
    const qsizetype wanted = std::min<qsizetype>(flushThreads, names.size() / 16);
    try {
        for (qsizetype i = 1; i < wanted; ++i)
            helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer helpers: this thread takes what they would have.
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();
}

bool flushEach(int folder, const QList<QByteArray>& names)
{
    // All of them are first given their blocks and sent to the disk, so that a journal commits
    // them together; each file's own flush then mostly finds its data written and committed.
    onEachName(names, [folder](const QByteArray& name) {
        const int fd = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
            ::close(fd);
        }
    });
    std::atomic<bool> lost = false;
    onEachName(names, [folder, &lost](const QByteArray& name) {
        const int fd = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            lost = true;
            return;
        }
        if (::fdatasync(fd) != 0 && lostWrite(errno))
            lost = true;
        ::close(fd);
    });
    // The files' entries in the folder.
    if (::fsync(folder) != 0 && lostWrite(errno))
        lost = true;
    return !lost;
}

} // namespace

std::optional<qint64> unwrittenBytes()
{
    const int fd = ::open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    char text[8192];
    const ssize_t length = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (length <= 0)
        return std::nullopt;
    text[length] = '\0';
    qint64 total = 0;
    int found = 0;
    for (const char* field : {"\nDirty:", "\nWriteback:"}) {
        const char* at = std::strstr(text, field);
        if (!at)
            continue;
        total += std::strtoll(at + std::strlen(field), nullptr, 10) * 1024; // in kB
        ++found;
    }
    if (found == 0)
        return std::nullopt;
    return total;
}

bool flushNewFiles(int folder, const QList<QByteArray>& names, std::optional<qint64> unwritten)
{
    if (names.isEmpty())
        return true;
    if (unwritten && *unwritten <= qint64(names.size()) * wholeFlushBytesPerFile && ::syncfs(folder) == 0)
        return true;
    return flushEach(folder, names);
}

} // namespace Sorvanta::Platform
