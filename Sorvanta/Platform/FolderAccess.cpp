#include "Sorvanta/Platform/FolderAccess.h"

#include <QFile>

#include <dirent.h>

namespace Sorvanta::Platform {

bool canListFolder(const QString& path)
{
    DIR* dir = ::opendir(QFile::encodeName(path).constData());
    if (!dir)
        return false;
    // Reading the first entry is what a listing does; a folder that opens but cannot be read
    // does not count as allowed.
    errno = 0;
    const bool readable = ::readdir(dir) != nullptr || errno == 0;
    ::closedir(dir);
    return readable;
}

} // namespace Sorvanta::Platform
