#include "Sorvanta/Platform/Decoder/Sandbox.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <linux/landlock.h>
#include <seccomp.h>
#include <sys/prctl.h>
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

// Every right to change the file system that the kernel's Landlock ABI `abi` can refuse, and the
// right to start a program. Reading stays unhandled, hence allowed everywhere.
std::uint64_t refusedFileAccess(int abi)
{
#ifndef LANDLOCK_ACCESS_FS_TRUNCATE
    constexpr std::uint64_t LANDLOCK_ACCESS_FS_TRUNCATE = 1ULL << 14;
#endif
    std::uint64_t access = LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_REMOVE_DIR
        | LANDLOCK_ACCESS_FS_REMOVE_FILE | LANDLOCK_ACCESS_FS_MAKE_CHAR | LANDLOCK_ACCESS_FS_MAKE_DIR
        | LANDLOCK_ACCESS_FS_MAKE_REG | LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO
        | LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM;
    if (abi >= 2)
        access |= LANDLOCK_ACCESS_FS_REFER;
    if (abi >= 3)
        access |= LANDLOCK_ACCESS_FS_TRUNCATE;
    return access;
}

enum class Landlock { absent, entered, failed };

// A ruleset with no rules: every handled right is refused on every path.
Landlock enterLandlock()
{
    const long abi = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (abi < 1)
        return Landlock::absent;
    landlock_ruleset_attr ruleset{};
    ruleset.handled_access_fs = refusedFileAccess(int(abi));
    const int fd = int(::syscall(SYS_landlock_create_ruleset, &ruleset, sizeof ruleset, 0));
    if (fd < 0)
        return Landlock::failed;
    const bool entered = ::syscall(SYS_landlock_restrict_self, fd, 0) == 0;
    ::close(fd);
    return entered ? Landlock::entered : Landlock::failed;
}

using Filter = std::unique_ptr<std::remove_pointer_t<scmp_filter_ctx>, decltype(&seccomp_release)>;

// The number of the named call; -1 for one this system's library does not know, whose number
// cannot be reached either.
int callNumber(const char* call)
{
    const int number = seccomp_syscall_resolve_name(call);
    return number == __NR_SCMP_ERROR ? -1 : number;
}

// Refuses the named call with EPERM.
bool refuse(const Filter& filter, const char* call)
{
    const int number = callNumber(call);
    return number < 0 || seccomp_rule_add(filter.get(), SCMP_ACT_ERRNO(EPERM), number, 0) == 0;
}

// Refuses the named open call with EPERM when its flags (argument `flagsArgument`) ask for more
// than reading.
bool refuseWriting(const Filter& filter, const char* call, unsigned flagsArgument)
{
    const int number = callNumber(call);
    if (number < 0)
        return true;
    for (const scmp_datum_t flag : {O_WRONLY, O_RDWR, O_CREAT, O_TRUNC}) {
        const scmp_arg_cmp flagSet{flagsArgument, SCMP_CMP_MASKED_EQ, flag, flag};
        if (seccomp_rule_add(filter.get(), SCMP_ACT_ERRNO(EPERM), number, 1, flagSet) != 0)
            return false;
    }
    return true;
}

bool loadSeccomp(bool refuseFileChanges)
{
    Filter filter(seccomp_init(SCMP_ACT_ALLOW), seccomp_release);
    // Every thread, also one a library may have started; calls of another architecture's table
    // (32-bit entry points) end the process, since none of the rules below would see them.
    if (!filter || seccomp_attr_set(filter.get(), SCMP_FLTATR_CTL_TSYNC, 1) != 0
        || seccomp_attr_set(filter.get(), SCMP_FLTATR_ACT_BADARCH, SCMP_ACT_KILL_PROCESS) != 0)
        return false;
    // Refused rather than fatal: libraries that try (a name lookup, a helper program) get an
    // error they already handle, and the file at hand still gets its answer.
    bool ok = true;
    // io_uring would open, connect and write past every rule here.
    for (const char* call : {"socket", "socketpair", "connect", "bind", "execve", "execveat", "io_uring_setup",
                             "io_uring_enter", "io_uring_register"})
        ok = ok && refuse(filter, call);
    // A file's owner may change its mode, owner, times and attributes through a descriptor opened
    // only for reading, and Landlock does not cover these (nor truncating by name before its
    // third version): refused on both paths.
    for (const char* call : {"truncate", "chmod", "fchmod", "fchmodat", "fchmodat2", "chown", "fchown", "lchown",
                             "fchownat", "utime", "utimes", "utimensat", "futimesat", "setxattr", "lsetxattr",
                             "fsetxattr", "removexattr", "lremovexattr", "fremovexattr"})
        ok = ok && refuse(filter, call);
    if (refuseFileChanges) {
        ok = ok && refuseWriting(filter, "open", 1) && refuseWriting(filter, "openat", 2);
        // Flags out of reach of the filter (openat2 passes them in memory), or a file opened by
        // handle: refused whole.
        for (const char* call : {"creat", "openat2", "open_by_handle_at", "rename", "renameat", "renameat2",
                                 "unlink", "unlinkat", "rmdir", "mkdir", "mkdirat", "link", "linkat", "symlink",
                                 "symlinkat", "mknod", "mknodat"})
            ok = ok && refuse(filter, call);
    }
    return ok && seccomp_load(filter.get()) == 0;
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

Confinement confine(bool useLandlock)
{
    if (!singleThreaded() || ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return Confinement::none;
    const Landlock landlock = useLandlock ? enterLandlock() : Landlock::absent;
    if (landlock == Landlock::failed)
        return Confinement::none;
    const bool landlocked = landlock == Landlock::entered;
    if (!loadSeccomp(!landlocked))
        return Confinement::none;
    return landlocked ? Confinement::landlock : Confinement::seccompOnly;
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
