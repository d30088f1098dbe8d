#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace Sorvanta::Platform {

struct VolumeFigures {
    std::optional<std::int64_t> available; // bytes an unprivileged user can still write
    std::optional<std::int64_t> total;
};

// The figures of the volume that holds `path`; absent when the volume cannot be asked.
std::optional<VolumeFigures> volumeFigures(const QString& path);

} // namespace Sorvanta::Platform
