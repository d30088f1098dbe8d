#include "Sorvanta/Platform/Decoder/Sandbox.h"

#include <QFile>

#include <algorithm>
#include <csignal>
#include <cstdint>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SORVANTA_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SORVANTA_UNDER_SANITIZER 1
#endif
#endif

namespace Sorvanta::Decoder {

namespace {

// Enough for a 40 MB image decoded at full size plus the recognition models; a file that needs
// more is hostile or broken and fails its allocation instead of pressing on the machine.
constexpr rlim_t addressSpaceLimit = rlim_t(3) << 30;

void bestEffortIoPriority(int level)
{
    // The best-effort class: still served when the disk is busy, after the levels above `level`.
    constexpr int whoProcess = 1, classBestEffort = 2, classShift = 13;
    ::syscall(SYS_ioprio_set, whoProcess, 0, (classBestEffort << classShift) | level);
}

std::uint64_t cpuSecondsUsed()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return std::uint64_t(usage.ru_utime.tv_sec) + std::uint64_t(usage.ru_stime.tv_sec) + 1;
}

} // namespace

void enterSandbox(Priority priority)
{
    // Thumbnails are for the screen the user looks at; text reading may wait for anyone.
    const bool utility = priority == Priority::utility;
    ::setpriority(PRIO_PROCESS, 0, utility ? 10 : 19);
    bestEffortIoPriority(utility ? 5 : 7);
    // A crash costs one file; a core file of a decoder is of no use to anyone.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
#ifndef SORVANTA_UNDER_SANITIZER
    const rlimit limit{addressSpaceLimit, addressSpaceLimit};
    ::setrlimit(RLIMIT_AS, &limit);
#endif
}

void limitCpuTime(std::uint32_t seconds)
{
    // The soft limit counts the whole life of the process, so it moves on with every file; going
    // past it raises SIGXCPU, whose default action ends the process. Only CPU time counts: on a
    // busy machine a file may wait long for the processor without being the file's fault.
    rlimit limit{};
    ::getrlimit(RLIMIT_CPU, &limit);
    rlim_t soft = rlim_t(cpuSecondsUsed() + seconds);
    if (limit.rlim_max != RLIM_INFINITY)
        soft = std::min(soft, limit.rlim_max);
    limit.rlim_cur = soft;
    ::setrlimit(RLIMIT_CPU, &limit);
}

void armSelfDestruct(std::uint32_t seconds)
{
    // The default action of SIGALRM ends us.
    ::alarm(seconds);
}

void disarmSelfDestruct()
{
    ::alarm(0);
}

int openRegularFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

QString descriptorPath(int fd)
{
    return QStringLiteral("/proc/self/fd/%1").arg(fd);
}

} // namespace Sorvanta::Decoder
