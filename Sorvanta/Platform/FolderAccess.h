#pragma once

#include <QString>

namespace Sorvanta::Platform {

// Whether the folder can be listed: the one test of access there is on a desktop without
// per-app folder permissions. A missing folder or a file in its place cannot. Blocks on slow
// disks, so callers keep it off the GUI thread.
bool canListFolder(const QString& path);

} // namespace Sorvanta::Platform
