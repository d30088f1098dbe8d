#pragma once

#include "Sorvanta/Core/FileUrl.h"

#include <QtGlobal>

#include <optional>

namespace Sorvanta::Platform {

// The size of the regular file at `url` (a symbolic link is not followed), or nothing when no
// regular file is there.
std::optional<qint64> regularFileSize(const FileUrl& url);

} // namespace Sorvanta::Platform
