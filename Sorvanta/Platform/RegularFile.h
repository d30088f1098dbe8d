#pragma once

#include "Sorvanta/Core/FileUrl.h"

#include <QDateTime>
#include <QString>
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

// Why openOwnRegularFile opened nothing.
enum class FileRefusal { none, missing, link, notRegular, notOwn, tooLarge, unreadable };

// The regular file `name` in the open folder `folder` (AT_FDCWD: `name` is a path) opened for
// reading, when it is a file of the user's own of at most `largest` bytes: never through a link in
// its place, never waiting on a pipe or a device standing there. -1 otherwise, with the reason in
// `refusal` when given. The caller closes it.
int openOwnRegularFile(int folder, const QByteArray& name, qint64 largest, FileRefusal* refusal = nullptr);

// The regular file at `path` opened for reading, links followed, without ever waiting: a pipe
// or a device in a file's place is refused, not opened for a read that might never return. -1
// when it is no regular file or cannot be opened. The caller closes it.
int openRegularFileToRead(const QString& path);

} // namespace Sorvanta::Platform
