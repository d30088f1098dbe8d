#pragma once

#include <QString>

namespace Sorvanta::TextWorker {

// Makes this process a quiet neighbour and a contained one: lowest CPU and I/O priority, an
// address-space limit (left out under the sanitizers, which reserve far more than they use).
// (No parent-death signal: it follows the thread that started the worker, not the app, and the
// app's reader threads come and go. The worker ends when its channel closes instead.)
void enterSandbox();

// Ends the worker by itself should one file take far longer than the app ever waits, so that a
// worker whose app died while it was stuck does not linger.
void armSelfDestruct();
void disarmSelfDestruct();

// A read-only descriptor of the file at `path` when it is a regular file; -1 otherwise. Never
// follows a symlink at the last component and never waits on a FIFO or a device.
int openRegularFile(const QString& path);

// A path through which libraries that want a file name read exactly the file behind `fd`.
QString descriptorPath(int fd);

} // namespace Sorvanta::TextWorker
