#pragma once

#include <QString>

#include <cstdint>
#include <string>

namespace Sorvanta::Decoder {

enum class Priority { background, utility };

// The most one decoded picture may take, at four bytes a pixel, on every path (images, HEIC,
// PDF pages, video frames): Qt's own default allocation limit. A picture claiming more is
// refused before its pixels are allocated; the scaled-down pictures this process hands on are
// far smaller.
constexpr std::int64_t pixelBudget = std::int64_t(256) << 20;
bool withinPixelBudget(std::int64_t width, std::int64_t height);

// Makes this process a quiet neighbour and a contained one: low CPU and I/O priority (the lowest
// for background work, a little above it for utility work), no core files, an address-space limit
// of `addressSpace` bytes (left out under the sanitizers, which reserve far more than they use).
// (No parent-death signal: it follows the thread that started the worker, not the app, and the
// app's reader threads come and go. The worker ends when its channel closes instead.)
void enterSandbox(Priority priority, std::uint64_t addressSpace);

// Leaves the session it was started in, and with it any controlling terminal, so that nothing
// it does reaches the terminal the app was started from; false when a terminal is still its own.
bool leaveTerminalSession();

// Closes every descriptor above standard error: the worker holds only what it opens itself, none
// of those the app inherited without close-on-exec. False when they could not be closed.
bool closeInheritedDescriptors();

// How the worker is confined once it has started: it never gains privileges, and its seccomp
// filter (SystemCallFilter.h) lets through only the calls reading needs: no socket, no program,
// no change to any file, no signal or trace reaching another process. A Landlock ruleset, where
// the kernel offers one (up to version `largestLandlockAbi`), refuses the same changes to files
// a second time, each version what it can. Both hold for every thread, since the process must
// still be single-threaded here: Landlock confines only the thread that enters it and those it
// starts.
struct Confinement {
    bool held = false;
    int landlockAbi = 0; // the Landlock version in force; 0: none
    std::string why;     // when not held
};
Confinement confine(int largestLandlockAbi);

// Ends the worker when the file about to be decoded takes more than `seconds` of CPU time.
void limitCpuTime(std::uint32_t seconds);

// Ends the worker by itself should one file take longer than the app ever waits, so that a
// worker whose app died while it was stuck does not linger.
void armSelfDestruct(std::uint32_t seconds);
void disarmSelfDestruct();

// A read-only descriptor of the file at `path` when it is a regular file; -1 otherwise. Never
// follows a symlink at the last component and never waits on a FIFO or a device.
int openRegularFile(const QString& path);

// A path through which libraries that want a file name read exactly the file behind `fd`.
QString descriptorPath(int fd);

} // namespace Sorvanta::Decoder
