#pragma once

#include <QString>

#include <cstdint>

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

// How the worker is confined once it has started: it never gains privileges; it may not open a
// socket of any kind, connect, bind or start a program; and it may change no file anywhere (it
// reads what it is asked to and hands every result, cache entries included, to the app). Writing,
// making, renaming and removing files is refused by a Landlock ruleset where the kernel offers
// one and `useLandlock` is set, else by the seccomp filter; truncating by name and changes of
// mode, owner, times and extended attributes by the seccomp filter on both paths. Applies to every thread; a worker
// that is not single-threaded at this point is not confined (Landlock would miss its threads).
enum class Confinement { none, landlock, seccompOnly };
Confinement confine(bool useLandlock);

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
