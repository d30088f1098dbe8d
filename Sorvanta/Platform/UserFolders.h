#pragma once

#include "Sorvanta/Core/FileUrl.h"

#include <QList>
#include <QString>

namespace Sorvanta::Platform {

// One of the three folders the app keeps in order, under its fixed label.
struct UserFolder {
    QString name; // "Desktop", "Documents" or "Downloads"
    FileUrl url;
};

// The XDG Desktop, Documents and Downloads folders of the current home (user-dirs.dirs, falling
// back to ~/Desktop and so on), in that order, looked up at each call. A folder that resolves to
// the home folder itself is replaced by its fallback name below home, so that the home folder is
// never taken for one of them.
QList<UserFolder> userFolders();

// The folder with that label, or the empty location for another label.
FileUrl userFolder(const QString& name);

// The home folder of the current user (HOME), cleaned.
FileUrl homeFolder();

} // namespace Sorvanta::Platform
