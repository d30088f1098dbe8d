#include "Sorvanta/Platform/Decoder/SystemCallFilter.h"

#include "Sorvanta/Platform/Decoder/UnderSanitizer.h"

#include <cerrno>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/ioctl.h>
#include <unistd.h>


namespace Sorvanta::Decoder {

namespace {

// What the worker was seen to call once confined: traced, and then run with a filter that logs
// whatever it would refuse, while it read files of every kind it reads (pictures of every format
// Qt's readers and libheif take, PDFs, clips and songs of the common containers and codecs, text
// recognition at both levels, with and without OpenMP's threads) and broken and hostile ones.
// Whatever else a taken-over worker tries is refused.
constexpr const char* allowedCalls[] = {
    // Memory, and the threads the libraries start (Qt's pool for scaling, the AV1 decoder's).
    "brk", "mmap", "munmap", "mprotect", "madvise", "futex", "set_robust_list", "rseq", "gettid", "getpid",
    "sched_getaffinity", "exit", "exit_group",
    // Signals to its own threads' handlers, and back from them; the alarm that ends a stuck file.
    "rt_sigaction", "rt_sigprocmask", "rt_sigreturn", "restart_syscall", "alarm",
    // Reading files and asking about them: the file at hand, and the libraries' plugins, fonts,
    // models and settings.
    "read", "pread64", "lseek", "close", "newfstatat", "statx", "fstatfs", "access", "readlink", "getdents64",
    "getcwd", "fadvise64",
    // The CPU time limit per file and what the libraries ask of the machine.
    "getrusage", "clock_gettime", "sysinfo", "getrandom", "geteuid",
    // The channel to the app (receiving; sending below), the warnings written to /dev/null, and
    // the wake-up descriptors of Qt's threads.
    "recvfrom", "write", "poll", "eventfd2",
};

// Namespaces: a thread or process in a namespace of its own could mount, or gain capabilities
// there, beyond every rule here.
constexpr scmp_datum_t namespaceFlags = CLONE_NEWNS | CLONE_NEWCGROUP | CLONE_NEWUTS | CLONE_NEWIPC | CLONE_NEWUSER
    | CLONE_NEWPID | CLONE_NEWNET;

// Opening with any of these could write, create or empty a file (O_TMPFILE needs one of the
// first two).
constexpr scmp_datum_t changingFlags = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC;

using Filter = std::unique_ptr<std::remove_pointer_t<scmp_filter_ctx>, decltype(&seccomp_release)>;

class Rules {
public:
    explicit Rules(const Filter& filter) : m_filter(filter) {}

    // Adds a rule for the named call: allowed (or answered with `action`) when all `conditions`
    // hold. Rules for one call add up: any of them lets it through.
    void add(const char* call, std::initializer_list<scmp_arg_cmp> conditions = {},
             std::uint32_t action = SCMP_ACT_ALLOW)
    {
        if (!m_why.empty())
            return;
        const int number = seccomp_syscall_resolve_name(call);
        if (number == __NR_SCMP_ERROR) {
            m_why = std::string("this system's libseccomp does not know the call ") + call;
            return;
        }
        const std::vector<scmp_arg_cmp> all(conditions);
        if (seccomp_rule_add_array(m_filter.get(), action, number, unsigned(all.size()), all.data()) != 0)
            m_why = std::string("libseccomp refused the rule for ") + call;
    }
    void addEach(const char* call, unsigned argument, std::initializer_list<scmp_datum_t> values)
    {
        for (const scmp_datum_t value : values)
            add(call, {scmp_arg_cmp{argument, SCMP_CMP_EQ, value, 0}});
    }
    const std::string& why() const { return m_why; }

private:
    const Filter& m_filter;
    std::string m_why;
};

void addNarrowedCalls(Rules& rules)
{
    // Opening for reading only: a file of the user's is neither written, created nor emptied.
    rules.add("openat", {SCMP_A2(SCMP_CMP_MASKED_EQ, changingFlags, 0)});
    // Threads, never a process; clone3 passes its flags in memory, out of the filter's sight, so
    // it answers as an old kernel would and the C library falls back to clone.
    rules.add("clone", {SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD | namespaceFlags, CLONE_THREAD)});
    rules.add("clone3", {}, SCMP_ACT_ERRNO(ENOSYS));
    // A signal to one of its own threads (abort raises one), never to another process.
    rules.add("tgkill", {SCMP_A0(SCMP_CMP_EQ, scmp_datum_t(::getpid()))});
    // Its own limits only (the CPU time per file); another process's could be lowered to end it.
    rules.add("prlimit64", {SCMP_A0(SCMP_CMP_EQ, 0)});
    // Sending on the channel it holds, never to an address.
    rules.add("sendto", {SCMP_A4(SCMP_CMP_EQ, 0)});
    // Whether a descriptor is a terminal (the C library asks before buffering a stream), and no
    // other ioctl: no typing into a terminal, no device requests. The whole 64-bit request is
    // compared, so a request with stray upper bits that the kernel would cut off is refused.
    rules.addEach("ioctl", 1, {TCGETS});
    // The descriptor flags (close-on-exec); never an owner to signal (F_SETOWN) or a lock.
    rules.addEach("fcntl", 1, {F_GETFD, F_SETFD});
    // Threads naming themselves.
    rules.addEach("prctl", 0, {PR_SET_NAME});
}

#ifdef SORVANTA_UNDER_SANITIZER
// What the sanitizers' runtime calls beyond that, found the same way: reading its own memory map
// and thread list by the old entry points, a pipe to test whether memory can be read, signal
// stacks. LeakSanitizer checks for leaks at exit from a tracer, a process sharing the worker's
// memory (clone without CLONE_THREAD, untraced) that stops every thread with ptrace, reads its
// registers and lets it go while the worker waits; that is allowed only where Landlock keeps
// ptrace within the worker's own processes. Only the sanitizer build has any of these.
void addSanitizerCalls(Rules& rules, bool ptraceStaysInside)
{
    for (const char* call : {"getdents", "pipe2", "sigaltstack", "sched_yield"})
        rules.add(call);
    rules.add("open", {SCMP_A1(SCMP_CMP_MASKED_EQ, changingFlags, 0)});
    if (!ptraceStaysInside)
        return;
    rules.add("clone", {SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD | CLONE_VM | CLONE_UNTRACED | namespaceFlags,
                                CLONE_VM | CLONE_UNTRACED)});
    rules.addEach("ptrace", 0, {PTRACE_ATTACH, PTRACE_GETREGSET, PTRACE_CONT, PTRACE_DETACH});
    rules.addEach("prctl", 0, {PR_SET_PTRACER, PR_GET_DUMPABLE, PR_SET_PDEATHSIG});
    rules.add("wait4");
    rules.add("getppid");
}
#endif

} // namespace

std::string loadSystemCallFilter(bool landlocked)
{
    Filter filter(seccomp_init(SCMP_ACT_ERRNO(EPERM)), seccomp_release);
    if (!filter)
        return "libseccomp could not start a filter";
    // Every thread, also one a library may have started; calls of another architecture's table
    // (the 32-bit entry points) end the process, since none of the rules would see them.
    if (seccomp_attr_set(filter.get(), SCMP_FLTATR_CTL_TSYNC, 1) != 0
        || seccomp_attr_set(filter.get(), SCMP_FLTATR_ACT_BADARCH, SCMP_ACT_KILL_PROCESS) != 0)
        return "libseccomp cannot apply a filter to every thread";
    Rules rules(filter);
    for (const char* call : allowedCalls)
        rules.add(call);
    addNarrowedCalls(rules);
#ifdef SORVANTA_UNDER_SANITIZER
    addSanitizerCalls(rules, landlocked);
#else
    (void)landlocked;
#endif
    if (!rules.why().empty())
        return rules.why();
    if (seccomp_load(filter.get()) != 0)
        return "the kernel refused the filter";
    return {};
}

} // namespace Sorvanta::Decoder
