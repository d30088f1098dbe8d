#include "Sorvanta/Platform/ThreadPriority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Sorvanta::Platform {

namespace {
// From the kernel's ioprio interface; glibc has no wrapper.
constexpr int ioprioWhoProcess = 1;
constexpr int ioprioClassBestEffort = 2;
constexpr int ioprioClassShift = 13;
constexpr int lowestBestEffortLevel = 7;
constexpr int backgroundNice = 10;
} // namespace

void lowerCurrentThreadPriority()
{
    thread_local bool lowered = false;
    if (lowered)
        return;
    lowered = true;
    const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
    // On Linux both calls act on the single thread when given its thread id.
    ::setpriority(PRIO_PROCESS, thread, backgroundNice);
    ::syscall(SYS_ioprio_set, ioprioWhoProcess, int(thread),
              (ioprioClassBestEffort << ioprioClassShift) | lowestBestEffortLevel);
}

} // namespace Sorvanta::Platform
