#pragma once

#include "Sorvanta/Core/Models.h"

#include <QByteArray>
#include <QHash>
#include <QVariant>
#include <QVariantMap>

// The roles every list of files shows, shared by the file, sweep, duplicate and ask models so
// that a QML delegate for a file reads the same names everywhere. Texts are made on request,
// for one file and one role at a time.
namespace Sorvanta::FileRoles {

enum Role {
    url = Qt::UserRole + 1, // QUrl, for thumbnails and the open and reveal actions
    path,                   // the absolute path
    name,                   // last path component, extension included
    ext,                    // lower-cased extension, picks the glyph
    folder,                 // the holding folder, home written "~"
    shortPath,              // the whole path, home written "~" (tooltips)
    sizeText,               // Fmt::bytes of the size
    dateText,               // Fmt::ago of last used, else added, else modified
    arrivalText,            // Fmt::ago of added, else modified
    last = arrivalText,
};

// The first role number free for a model's own roles.
constexpr int firstOwnRole = last + 1;

QHash<int, QByteArray> names();
// The value of one file role; an invalid QVariant for any other role.
QVariant data(const FileItem& file, int role);
// Every file role by name, for files handed to QML inside another row (duplicate groups).
QVariantMap map(const FileItem& file);

} // namespace Sorvanta::FileRoles
