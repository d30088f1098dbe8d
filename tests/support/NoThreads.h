#pragma once

// Runs a piece of a test in a child process that cannot start a single thread besides its own:
// the limit on processes does not bind root, so a root test's child first becomes an ordinary
// user (nobody). What it reads must therefore be readable by others.

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <system_error>
#include <thread>

namespace Sorvanta::Testing {

// The child's exit status: `body`'s answer, 100 + a step that failed, or -1 for a signal.
inline int inChildWithoutThreads(const std::function<bool()>& body)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -2;
    if (child == 0) {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(101);
        const rlimit none{1, 1};
        if (::setrlimit(RLIMIT_NPROC, &none) != 0)
            ::_exit(102);
        try {
            std::thread([] {}).join();
            ::_exit(103); // the limit did not hold
        } catch (const std::system_error&) {
        }
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace Sorvanta::Testing
