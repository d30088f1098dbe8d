#pragma once

#include <QString>

#include <cstdint>

namespace Sorvanta::Decoder {

enum class Priority { background, utility };

// Makes this process a quiet neighbour and a contained one: low CPU and I/O priority (the lowest
// for background work, a little above it for utility work), no core files, an address-space limit
// (left out under the sanitizers, which reserve far more than they use).
// (No parent-death signal: it follows the thread that started the worker, not the app, and the
// app's reader threads come and go. The worker ends when its channel closes instead.)
void enterSandbox(Priority priority);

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
