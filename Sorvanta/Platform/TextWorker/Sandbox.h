#pragma once

#include <QString>

namespace Sorvanta::TextWorker {

// Makes this process a quiet neighbour and a contained one: lowest CPU and I/O priority, an
// address-space limit (left out under the sanitizers, which reserve far more than they use), and
// death together with the app.
void enterSandbox();

// A read-only descriptor of the file at `path` when it is a regular file; -1 otherwise. Never
// follows a symlink at the last component and never waits on a FIFO or a device.
int openRegularFile(const QString& path);

// A path through which libraries that want a file name read exactly the file behind `fd`.
QString descriptorPath(int fd);

} // namespace Sorvanta::TextWorker
