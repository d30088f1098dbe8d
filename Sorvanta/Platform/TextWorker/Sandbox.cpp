#include "Sorvanta/Platform/TextWorker/Sandbox.h"

#include <QFile>

#include <csignal>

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

namespace Sorvanta::TextWorker {

namespace {

// Enough for a 40 MB image decoded at full size plus the recognition models; a file that needs
// more is hostile or broken and fails its allocation instead of pressing on the machine.
constexpr rlim_t addressSpaceLimit = rlim_t(3) << 30;

void lowestIoPriority()
{
    // The best-effort class at its lowest level: still served when the disk is busy, last.
    constexpr int whoProcess = 1, classBestEffort = 2, classShift = 13, lowestLevel = 7;
    ::syscall(SYS_ioprio_set, whoProcess, 0, (classBestEffort << classShift) | lowestLevel);
}

} // namespace

void enterSandbox()
{
    ::setpriority(PRIO_PROCESS, 0, 19);
    lowestIoPriority();
#ifndef SORVANTA_UNDER_SANITIZER
    const rlimit limit{addressSpaceLimit, addressSpaceLimit};
    ::setrlimit(RLIMIT_AS, &limit);
#endif
}

void armSelfDestruct()
{
    // Well beyond the app's own time limit per file; the default action of SIGALRM ends us.
    ::alarm(600);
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

} // namespace Sorvanta::TextWorker
