#include "Sorvanta/Platform/NewFilesFlush.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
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
// one: a solid-state disk writes about this much in the time one file's own flush takes.
constexpr qint64 wholeFlushBytesPerFile = 64 * 1024;

constexpr int flushThreads = 8;

bool flushEach(int folder, const QList<QByteArray>& names)
{
    std::atomic<bool> lost = false;
    std::atomic<qsizetype> next = 0;
    const auto flushSome = [&] {
        for (qsizetype i = next++; i < names.size(); i = next++) {
            const int fd = ::openat(folder, names[i].constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0) {
                lost = true;
                continue;
            }
            if (::fdatasync(fd) != 0 && lostWrite(errno))
                lost = true;
            ::close(fd);
        }
    };
    // Each flush mostly waits for the disk; several in flight share its commits and cache flushes.
    std::vector<std::thread> helpers;
    const qsizetype wanted = std::min<qsizetype>(flushThreads, names.size() / 16);
    try {
        for (qsizetype i = 1; i < wanted; ++i)
            helpers.emplace_back(flushSome);
    } catch (const std::system_error&) {
        // Fewer helpers: this thread takes what they would have.
    }
    flushSome();
    for (std::thread& helper : helpers)
        helper.join();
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
