#pragma once

#include <string>

namespace Sorvanta::Decoder {

// Loads the worker's seccomp filter on every thread: a list of the system calls that reading the
// kinds of file it reads needs, with their arguments narrowed where they could reach beyond the
// process (opening only for reading, clone only for threads, signals only to itself, ioctl only to
// ask what a descriptor is). Every other call is refused with EPERM, calls of another
// architecture's table end the process. Returns an empty text when the filter is in force, else
// why it is not: a call this system's libseccomp does not know, or a filter the kernel refused.
// `landlocked`: a Landlock ruleset holds the worker (the sanitizer build's leak checker traces
// the worker's threads only where Landlock keeps ptrace within the worker).
std::string loadSystemCallFilter(bool landlocked);

} // namespace Sorvanta::Decoder
