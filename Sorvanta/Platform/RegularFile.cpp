#include "Sorvanta/Platform/RegularFile.h"

#include <QFile>

#include <sys/stat.h>

namespace Sorvanta::Platform {

std::optional<RegularFileState> regularFileState(const FileUrl& url)
{
    struct stat st {};
    if (url.isEmpty() || ::lstat(QFile::encodeName(url.path()).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    const qint64 ms = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1'000'000;
    return RegularFileState{qint64(st.st_size), QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)};
}

} // namespace Sorvanta::Platform
