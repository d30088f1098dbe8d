#include "Sorvanta/Platform/UserFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace Sorvanta::Platform {

FileUrl homeFolder()
{
    return FileUrl::fromPath(QDir::homePath());
}

QList<UserFolder> userFolders()
{
    const FileUrl home = homeFolder();
    const struct {
        const char* name;
        QStandardPaths::StandardLocation location;
    } table[] = {
        {"Desktop", QStandardPaths::DesktopLocation},
        {"Documents", QStandardPaths::DocumentsLocation},
        {"Downloads", QStandardPaths::DownloadLocation},
    };
    QList<UserFolder> out;
    for (const auto& row : table) {
        const QString name = QString::fromLatin1(row.name);
        FileUrl url = FileUrl::fromPath(QStandardPaths::writableLocation(row.location));
        // XDG lets a user folder be the home folder itself ("$HOME/" in user-dirs.dirs); walking
        // it would catalogue the whole home, so fall back to the folder of that name instead.
        if (url.isEmpty() || url == home)
            url = home.appending(name);
        out.append({name, url});
    }
    return out;
}

FileUrl userFolder(const QString& name)
{
    for (const UserFolder& folder : userFolders())
        if (folder.name == name)
            return folder.url;
    return {};
}

} // namespace Sorvanta::Platform
