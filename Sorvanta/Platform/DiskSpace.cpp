/*
 * Asks statvfs for a volume's free and total space and turns its block counts into bytes.
 */
#include "Sorvanta/Platform/DiskSpace.h"

#include <QFile>

#include <sys/statvfs.h>

namespace Sorvanta::Platform {

std::optional<VolumeFigures> volumeFigures(const QString& path)
{
    struct statvfs info {};
    if (::statvfs(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    // Both counts are in f_frsize units; f_bsize stands in when that is zero.
    const auto unit = std::int64_t(info.f_frsize ? info.f_frsize : info.f_bsize);
    return VolumeFigures{std::int64_t(info.f_bavail) * unit, std::int64_t(info.f_blocks) * unit};
}

} // namespace Sorvanta::Platform
