#include "Sorvanta/Platform/Decoder/Sandbox.h"

#include "Sorvanta/Platform/Decoder/Landlock.h"
#include "Sorvanta/Platform/Decoder/SystemCallFilter.h"
#include "Sorvanta/Platform/Decoder/UnderSanitizer.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>

#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Sorvanta::Decoder {

namespace {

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

// Landlock confines the calling thread and the threads it starts, not others already running.
bool singleThreaded()
{
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks)
        return false;
    int threads = 0;
    while (const dirent* entry = ::readdir(tasks))
        threads += entry->d_name[0] != '.';
    ::closedir(tasks);
    return threads == 1;
}

} // namespace

bool withinPixelBudget(std::int64_t width, std::int64_t height)
{
    return width > 0 && height > 0 && width <= pixelBudget / 4 / height;
}

bool leaveTerminalSession()
{
    // Fails harmlessly when the app already started it in a session of its own; a worker started
    // as a process group's leader (by a shell, say) cannot make one and gives the terminal up.
    ::setsid();
    const int tty = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (tty < 0)
        return true;
    const bool released = ::ioctl(tty, TIOCNOTTY) == 0;
    ::close(tty);
    return released;
}

bool closeInheritedDescriptors()
{
    return ::close_range(3, ~0U, 0) == 0;
}

Confinement confine(int largestLandlockAbi)
{
    Confinement confinement;
    if (!singleThreaded()) {
        confinement.why = "another thread is already running";
        return confinement;
    }
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        confinement.why = "no-new-privileges could not be set";
        return confinement;
    }
    const int abi = std::min(landlockAbi(), std::max(largestLandlockAbi, 0));
    if (abi > 0 && !enterLandlock(abi)) {
        confinement.why = "the kernel refused its Landlock ruleset";
        return confinement;
    }
    confinement.why = loadSystemCallFilter(abi > 0);
    confinement.held = confinement.why.empty();
    confinement.landlockAbi = abi;
    return confinement;
}

void enterSandbox(Priority priority, std::uint64_t addressSpace)
{
    // Thumbnails are for the screen the user looks at; text reading may wait for anyone.
    const bool utility = priority == Priority::utility;
    ::setpriority(PRIO_PROCESS, 0, utility ? 10 : 19);
    bestEffortIoPriority(utility ? 5 : 7);
    // A crash costs one file; a core file of a decoder is of no use to anyone.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
#ifndef SORVANTA_UNDER_SANITIZER
    if (addressSpace > 0) {
        const rlimit limit{rlim_t(addressSpace), rlim_t(addressSpace)};
        ::setrlimit(RLIMIT_AS, &limit);
    }
#else
    (void)addressSpace; // the sanitizers reserve more address space than any limit would allow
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
