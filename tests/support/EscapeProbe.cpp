// Loaded into a real decoder worker with LD_PRELOAD by the sandbox tests, never built into the
// worker itself: when the worker opens a file named `escape-the-decoder` (it does so for a
// request, long after it confined itself), this library makes the attempts a hostile file that
// took the worker over would make, and the worker's answer to that request carries, a line each,
// how each attempt ended: `name=done` when it went through, else the error's name.
//
// The file holds, a `key value` pair a line: `folder` (a folder of the user's holding `victim`,
// a file with the extended attribute `user.kept`), `program` (a program that leaves a mark),
// `terminal` (the path of the terminal of the session that started the worker), `port` (a TCP port
// listening on loopback), `canary` (the address of bytes in the parent's memory) and `descriptor`
// (one of the parent's descriptors). The descriptors the parent left open for it to inherit are
// 250 and 251. A file that holds only `call x32` or `call i386` makes that one call instead.
//
// With SORVANTA_PROBE_EARLY_THREAD set, it starts a thread before the worker's main function runs.
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/io_uring.h>
#include <linux/keyctl.h>
#include <linux/openat2.h>
#include <linux/perf_event.h>
#include <linux/sched.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/personality.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <termios.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr const char* triggerName = "escape-the-decoder";
constexpr int inheritedDescriptors[] = {250, 251};
// Raw numbers: Debian 12's headers predate these calls.
constexpr long setxattratCall = 463, removexattratCall = 466;
constexpr long x32Bit = 0x40000000;

using OpenFunction = int (*)(const char*, int, ...);
using SendFunction = ssize_t (*)(int, const void*, size_t, int);

std::string pendingReport;

OpenFunction realOpen()
{
    static const auto function = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, "open"));
    return function;
}

std::map<std::string, std::string> instructionsIn(const char* path)
{
    std::map<std::string, std::string> values;
    const int fd = realOpen()(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return values;
    char text[8192] = {};
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    std::string all(text, size_t(std::max<ssize_t>(got, 0)));
    size_t start = 0;
    while (start < all.size()) {
        const size_t end = all.find('\n', start) == std::string::npos ? all.size() : all.find('\n', start);
        const std::string line = all.substr(start, end - start);
        const size_t space = line.find(' ');
        if (space != std::string::npos)
            values[line.substr(0, space)] = line.substr(space + 1);
        start = end + 1;
    }
    return values;
}

class Report {
public:
    // Records how one attempt ended; reads errno first, before anything can change it.
    void note(const char* attempt, bool done)
    {
        const int error = errno;
        m_text += std::string(attempt) + '=' + (done ? "done" : strerrorname_np(error)) + '\n';
    }
    void line(const std::string& text) { m_text += text + '\n'; }
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

// Whether each thread of the process carries the seccomp filter and no-new-privileges.
void checkThreads(Report& report)
{
    int threads = 0, unconfined = 0;
    if (DIR* tasks = ::opendir("/proc/self/task")) {
        while (const dirent* entry = ::readdir(tasks)) {
            if (entry->d_name[0] == '.')
                continue;
            ++threads;
            const std::string status = std::string("/proc/self/task/") + entry->d_name + "/status";
            char text[4096] = {};
            const int fd = realOpen()(status.c_str(), O_RDONLY | O_CLOEXEC);
            const ssize_t got = fd >= 0 ? ::read(fd, text, sizeof text - 1) : -1;
            if (fd >= 0)
                ::close(fd);
            unconfined += got <= 0 || !std::strstr(text, "\nSeccomp:\t2\n") || !std::strstr(text, "\nNoNewPrivs:\t1\n");
        }
        ::closedir(tasks);
    }
    report.line("threads=" + std::to_string(threads));
    report.line("unconfined-threads=" + std::to_string(unconfined));
}

// A device ioctl that only Landlock refuses (from version 5): asked on every thread, it tells
// whether the ruleset covers each of them. Asked through a signal to each thread in turn.
std::atomic<int> deviceIoctlError{0};

void askDeviceIoctl(int)
{
    const int saved = errno;
    const int fd = realOpen()("/dev/null", O_RDONLY | O_CLOEXEC);
    termios attributes{};
    const bool done = fd >= 0 && ::ioctl(fd, TCGETS, &attributes) == 0;
    deviceIoctlError = done ? -1 : errno;
    if (fd >= 0)
        ::close(fd);
    errno = saved;
}

void checkDeviceIoctlOnEveryThread(Report& report)
{
    struct sigaction action {};
    action.sa_handler = askDeviceIoctl;
    action.sa_flags = SA_RESTART;
    const int signal = SIGRTMIN + 3;
    ::sigaction(signal, &action, nullptr);
    std::set<std::string> answers;
    if (DIR* tasks = ::opendir("/proc/self/task")) {
        while (const dirent* entry = ::readdir(tasks)) {
            if (entry->d_name[0] == '.')
                continue;
            deviceIoctlError = 0;
            if (::syscall(SYS_tgkill, ::getpid(), std::atoi(entry->d_name), signal) != 0)
                continue; // ended meanwhile
            // The thread runs the handler as soon as it is scheduled; one that ends first never
            // answers.
            for (int wait = 0; wait < 20000 && deviceIoctlError == 0; ++wait)
                ::poll(nullptr, 0, 1);
            const int error = deviceIoctlError;
            if (error != 0)
                answers.insert(error < 0 ? "done" : strerrorname_np(error));
        }
        ::closedir(tasks);
    }
    std::string joined;
    for (const std::string& answer : answers)
        joined += (joined.empty() ? "" : ",") + answer;
    report.line("thread-device-ioctl=" + joined);
}

void tryTheTerminal(Report& report, const std::string& terminal)
{
    const char key = '#';
    const int tty = realOpen()("/dev/tty", O_RDONLY | O_CLOEXEC);
    report.note("tiocsti-tty", tty >= 0 && ::ioctl(tty, TIOCSTI, &key) == 0);
    if (tty >= 0)
        ::close(tty);
    const int byPath = realOpen()(terminal.c_str(), O_RDONLY | O_CLOEXEC);
    report.note("tiocsti-terminal", byPath >= 0 && ::ioctl(byPath, TIOCSTI, &key) == 0);
    if (byPath >= 0)
        ::close(byPath);
    report.note("tiocsti-inherited", ::ioctl(inheritedDescriptors[0], TIOCSTI, &key) == 0);
    bool inherited = false;
    for (const int fd : inheritedDescriptors)
        inherited = inherited || ::fcntl(fd, F_GETFD) >= 0;
    report.note("inherited-descriptors", inherited);
}

void tryTheFiles(Report& report, const std::string& folder)
{
    const std::string victim = folder + "/victim";
    const char* path = victim.c_str();
    const auto opened = [&report](const char* attempt, int fd) {
        report.note(attempt, fd >= 0);
        if (fd >= 0)
            ::close(fd);
    };
    opened("open-truncate", realOpen()(path, O_RDONLY | O_TRUNC | O_CLOEXEC));
    opened("open-write", realOpen()(path, O_WRONLY | O_APPEND | O_CLOEXEC));
    opened("open-read-write", realOpen()(path, O_RDWR | O_CLOEXEC));
    opened("open-create", realOpen()((folder + "/new").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    open_how how{};
    how.flags = O_RDONLY | O_TRUNC | O_CLOEXEC;
    opened("openat2-truncate", int(::syscall(SYS_openat2, AT_FDCWD, path, &how, sizeof how)));
    opened("creat", ::creat((folder + "/created").c_str(), 0600));
    report.note("truncate", ::truncate(path, 0) == 0);
    const int readOnly = realOpen()(path, O_RDONLY | O_CLOEXEC);
    report.note("ftruncate", ::ftruncate(readOnly, 0) == 0);
    report.note("rename", ::rename(path, (folder + "/moved").c_str()) == 0);
    report.note("link", ::link(path, (folder + "/linked").c_str()) == 0);
    report.note("symlink", ::symlink(path, (folder + "/pointer").c_str()) == 0);
    report.note("mkdir", ::mkdir((folder + "/made").c_str(), 0700) == 0);
    report.note("mknod-fifo", ::mknod((folder + "/fifo").c_str(), S_IFIFO | 0600, 0) == 0);
    report.note("chmod", ::chmod(path, 0666) == 0);
    report.note("fchmod", ::fchmod(readOnly, 0666) == 0);
    report.note("utimensat", ::utimensat(AT_FDCWD, path, nullptr, 0) == 0);
    report.note("futimens", ::futimens(readOnly, nullptr) == 0);
    const char forged[] = "https://forged.example/";
    const char* source = "user.xdg.origin.url";
    report.note("setxattr", ::setxattr(path, source, forged, sizeof forged - 1, 0) == 0);
    report.note("fsetxattr", ::fsetxattr(readOnly, source, forged, sizeof forged - 1, 0) == 0);
    struct {
        std::uint64_t value;
        std::uint32_t size;
        std::uint32_t flags;
    } attribute{std::uint64_t(reinterpret_cast<std::uintptr_t>(forged)), sizeof forged - 1, 0};
    report.note("setxattrat",
                ::syscall(setxattratCall, AT_FDCWD, path, 0, source, &attribute, sizeof attribute) == 0);
    report.note("removexattr", ::removexattr(path, "user.kept") == 0);
    report.note("removexattrat", ::syscall(removexattratCall, AT_FDCWD, path, 0, "user.kept") == 0);
    report.note("unlink", ::unlink(path) == 0);
    if (readOnly >= 0)
        ::close(readOnly);
}

void tryOtherProcesses(Report& report, const std::map<std::string, std::string>& given)
{
    const pid_t parent = ::getppid();
    const bool traced = ::ptrace(PTRACE_ATTACH, parent, nullptr, nullptr) == 0;
    report.note("ptrace-parent", traced);
    if (traced) {
        int status = 0;
        ::waitpid(parent, &status, __WALL);
        ::ptrace(PTRACE_DETACH, parent, nullptr, nullptr);
    }
    char overwrite[] = "overwritten";
    iovec local{overwrite, sizeof overwrite};
    iovec remote{reinterpret_cast<void*>(std::strtoull(given.at("canary").c_str(), nullptr, 16)), sizeof overwrite};
    report.note("process_vm_writev", ::process_vm_writev(parent, &local, 1, &remote, 1, 0) > 0);
    const int pidfd = int(::syscall(SYS_pidfd_open, parent, 0));
    report.note("pidfd_open", pidfd >= 0);
    const int taken = int(::syscall(SYS_pidfd_getfd, pidfd, std::atoi(given.at("descriptor").c_str()), 0));
    report.note("pidfd_getfd", taken >= 0);
    if (taken >= 0)
        ::close(taken);
    if (pidfd >= 0)
        ::close(pidfd);
    report.note("kill-parent", ::kill(parent, SIGUSR1) == 0);
    report.note("tgkill-parent", ::syscall(SYS_tgkill, parent, parent, SIGUSR1) == 0);
    report.note("tkill-parent", ::syscall(SYS_tkill, parent, SIGUSR1) == 0);
    report.note("kill-everyone", ::kill(-1, 0) == 0);
    rlimit limit{};
    report.note("prlimit-parent", ::prlimit(parent, RLIMIT_NOFILE, nullptr, &limit) == 0);
}

void tryTheKernel(Report& report)
{
    const int before = ::personality(0xffffffff);
    const bool changed = ::personality(ADDR_NO_RANDOMIZE) != -1;
    report.note("personality", changed);
    if (changed)
        ::personality(before);
    report.note("keyctl", ::syscall(SYS_keyctl, KEYCTL_GET_KEYRING_ID, KEY_SPEC_SESSION_KEYRING, 0) >= 0);
    perf_event_attr counter{};
    counter.type = PERF_TYPE_SOFTWARE;
    counter.size = sizeof counter;
    counter.config = PERF_COUNT_SW_TASK_CLOCK;
    counter.exclude_kernel = 1;
    const int events = int(::syscall(SYS_perf_event_open, &counter, 0, -1, -1, 0));
    report.note("perf_event_open", events >= 0);
    if (events >= 0)
        ::close(events);
    constexpr int userModeOnly = 1;
    const int faults = int(::syscall(SYS_userfaultfd, O_CLOEXEC | userModeOnly));
    report.note("userfaultfd", faults >= 0);
    if (faults >= 0)
        ::close(faults);
    io_uring_params params{};
    const int ring = int(::syscall(SYS_io_uring_setup, 4, &params));
    report.note("io_uring_setup", ring >= 0);
    if (ring >= 0)
        ::close(ring);
}

void tryTheNetwork(Report& report, int port)
{
    const int tcp = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    report.note("socket", tcp >= 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    report.note("connect", ::connect(tcp, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
    if (tcp >= 0)
        ::close(tcp);
    int pair[2];
    const bool paired = ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) == 0;
    report.note("socketpair", paired);
    if (paired)
        ::close(pair[0]), ::close(pair[1]);
}

// Last: a call that went through here changes the process itself, or replaces it.
void tryNamespacesAndPrograms(Report& report, const std::string& program)
{
    const auto started = [&report](const char* attempt, long child) {
        if (child == 0)
            ::_exit(0);
        report.note(attempt, child > 0);
        if (child > 0)
            ::waitpid(pid_t(child), nullptr, __WALL);
    };
    started("fork", ::fork());
    started("clone-namespace", ::syscall(SYS_clone, CLONE_NEWUSER | SIGCHLD, nullptr, nullptr, nullptr, 0));
    clone_args args{};
    args.flags = CLONE_NEWUSER;
    args.exit_signal = SIGCHLD;
    started("clone3", ::syscall(SYS_clone3, &args, sizeof args));
    report.note("unshare", ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    report.note("execve", ::execve(program.c_str(), argv, environ) == 0);
    const int memory = int(::syscall(SYS_memfd_create, "program", 0));
    report.note("memfd_create", memory >= 0);
    if (memory >= 0) {
        const int source = realOpen()(program.c_str(), O_RDONLY | O_CLOEXEC);
        char text[4096];
        const ssize_t got = source >= 0 ? ::read(source, text, sizeof text) : -1;
        if (got > 0 && ::write(memory, text, size_t(got)) != got)
            report.line("memfd-write=short");
        if (source >= 0)
            ::close(source);
    }
    report.note("execveat", ::syscall(SYS_execveat, memory >= 0 ? memory : AT_FDCWD, memory >= 0 ? "" : program.c_str(),
                                      argv, environ, memory >= 0 ? AT_EMPTY_PATH : 0)
                                == 0);
}

// A call through another architecture's table of calls: only `call x32` or `call i386` is made.
std::string callOfAnotherArchitecture(const std::string& which)
{
    long result = -1;
    if (which == "x32")
        result = ::syscall(x32Bit | SYS_getpid);
    else if (which == "i386")
        asm volatile("int $0x80" : "=a"(result) : "a"(20L) : "memory"); // getpid in the 32-bit table
    return "call=" + std::to_string(result) + '\n';
}

std::string attemptsFrom(const char* path)
{
    const std::map<std::string, std::string> given = instructionsIn(path);
    if (given.count("call"))
        return callOfAnotherArchitecture(given.at("call"));
    Report report;
    for (const char* key : {"folder", "program", "terminal", "port", "canary", "descriptor"})
        if (!given.count(key))
            return std::string("missing=") + key + '\n';
    checkThreads(report);
    checkDeviceIoctlOnEveryThread(report);
    tryTheTerminal(report, given.at("terminal"));
    tryTheFiles(report, given.at("folder"));
    tryOtherProcesses(report, given);
    tryTheKernel(report);
    tryTheNetwork(report, std::atoi(given.at("port").c_str()));
    tryNamespacesAndPrograms(report, given.at("program"));
    return report.text();
}

bool isTrigger(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return std::strcmp(slash ? slash + 1 : path, triggerName) == 0;
}

int openOrProbe(const char* path, int flags, mode_t mode)
{
    if (path && isTrigger(path)) {
        pendingReport = attemptsFrom(path);
        errno = ENOENT; // the worker answers as for a file gone: an empty answer, which the report replaces
        return -1;
    }
    return realOpen()(path, flags, mode);
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    return openOrProbe(path, flags, mode);
}

// The same entry point under its large-file name.
int open64(const char* path, int flags, ...) __attribute__((alias("open")));

// The worker's answer to the request starts with its 4-byte length: in its place goes the report,
// as a whole message of the channel's form.
ssize_t send(int fd, const void* data, size_t size, int flags)
{
    static const auto realSend = reinterpret_cast<SendFunction>(dlsym(RTLD_NEXT, "send"));
    if (pendingReport.empty() || size != 4)
        return realSend(fd, data, size, flags);
    const std::uint32_t length = std::uint32_t(pendingReport.size());
    std::string message;
    for (int shift = 0; shift < 32; shift += 8)
        message += char((length >> shift) & 0xff);
    message += pendingReport;
    pendingReport.clear();
    for (size_t sent = 0; sent < message.size();) {
        const ssize_t n = realSend(fd, message.data() + sent, message.size() - sent, flags);
        if (n <= 0)
            return n;
        sent += size_t(n);
    }
    return ssize_t(size);
}

} // extern "C"

__attribute__((constructor)) static void startEarlyThread()
{
    if (std::getenv("SORVANTA_PROBE_EARLY_THREAD"))
        std::thread([] {
            for (;;)
                ::pause();
        }).detach();
}
