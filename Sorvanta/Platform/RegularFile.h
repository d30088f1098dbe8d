#pragma once

#include "Sorvanta/Core/FileUrl.h"

#include <QDateTime>
#include <QtGlobal>

#include <optional>

namespace Sorvanta::Platform {

struct RegularFileState {
    qint64 length = 0;
    QDateTime modified; // UTC, to the millisecond, as the folder walk catalogues it
};

// The length and modification time of the regular file at `url` (a symbolic link is not
// followed), or nothing when no regular file is there.
std::optional<RegularFileState> regularFileState(const FileUrl& url);

} // namespace Sorvanta::Platform
