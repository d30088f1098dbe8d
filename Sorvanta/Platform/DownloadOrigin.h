#pragma once

#include <QString>
#include <QStringList>

namespace Sorvanta::Platform {

// The addresses that the downloading program recorded for a file, as the freedesktop extended
// attributes hold them: the download address (user.xdg.origin.url), then the page it came from
// (user.xdg.referrer.url). Attributes that are missing or empty are left out. A symlink's own
// attributes are read, never its target's.
QStringList downloadAddresses(const QString& path);

} // namespace Sorvanta::Platform
