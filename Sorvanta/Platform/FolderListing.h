#pragma once

#include "Sorvanta/Core/Models.h"

#include <QList>
#include <QString>

namespace Sorvanta::Platform {

// What lies directly in `folder`, hidden entries skipped, in the order the directory gives:
// files, folders and packages alike. Each entry's size is its allocated size (blocks), else its
// byte size, else 0; its modified date is the content change time and its added date the birth
// time where the filesystem records one; never a last use. An unreadable folder gives nothing;
// an entry that cannot be examined is listed with size 0 and no dates. Reads the disk: call it
// off the GUI thread.
QList<FileItem> listFolder(const QString& folder);

} // namespace Sorvanta::Platform
