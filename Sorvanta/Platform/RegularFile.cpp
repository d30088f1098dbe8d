/*
 * One lstat of the path answers everything; an empty regular file gives 0, which differs from
 * nothing.
 */
#include "Sorvanta/Platform/RegularFile.h"

#include <QFile>

#include <sys/stat.h>

namespace Sorvanta::Platform {

std::optional<qint64> regularFileSize(const FileUrl& url)
{
    struct stat st {};
    if (url.isEmpty() || ::lstat(QFile::encodeName(url.path()).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return qint64(st.st_size);
}

} // namespace Sorvanta::Platform
