#pragma once

// Runs a piece of a test in a child process that cannot start a single thread besides its own:
// the limit on processes does not bind root, so the child runs as an ordinary user (nobody).

#include "tests/support/OrdinaryUser.h"

#include <sys/resource.h>

#include <functional>
#include <system_error>
#include <thread>

namespace Sorvanta::Testing {

// The child's exit status: `body`'s answer, 100 + a step that failed, or -1 for a signal.
inline int inChildWithoutThreads(const std::function<bool()>& body)
{
    return inChildAsOrdinaryUser([&] {
        const rlimit none{1, 1};
        if (::setrlimit(RLIMIT_NPROC, &none) != 0)
            return 102;
        try {
            std::thread([] {}).join();
            return 103; // the limit did not hold
        } catch (const std::system_error&) {
        }
        return body() ? 0 : 1;
    });
}

} // namespace Sorvanta::Testing
