#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Sorvanta::Platform {

// The app's own folder, ~/.local/share/Sorvanta (XDG_DATA_HOME honoured), looked up at each call
// so that tests can point HOME elsewhere. Created 0700 on first need: it names the user's files.
QString appDataFolder();

// Replaces `path` with `content` in one step (write beside, then rename over), mode 0600.
// False when anything fails; the old file is then left as it was.
bool writeFileAtomically(const QString& path, const QByteArray& content);

// The whole file, or nothing when it cannot be read.
std::optional<QByteArray> readWholeFile(const QString& path);

} // namespace Sorvanta::Platform
