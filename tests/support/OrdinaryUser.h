#pragma once

// Runs a piece of a test in a child process as an ordinary user: root, as in CI, passes every
// permission bit, so a root test's child first becomes nobody. What it reads or changes must
// therefore be open to that user.

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace Sorvanta::Testing {

// The child's exit status: `body`'s answer, 101 when the child could not become nobody, -1 for a
// signal and -2 when no child could be started. `meanwhile`, when given, runs here (as the test's
// own user) with the child's id while the child runs, before it is waited for.
inline int inChildAsOrdinaryUser(const std::function<int()>& body, const std::function<void(pid_t)>& meanwhile = {})
{
    const pid_t child = ::fork();
    if (child < 0)
        return -2;
    if (child == 0) {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(101);
        ::_exit(body());
    }
    if (meanwhile)
        meanwhile(child);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace Sorvanta::Testing
