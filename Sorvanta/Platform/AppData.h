#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Sorvanta::Platform {

// The app's own folder, ~/.local/share/Sorvanta (XDG_DATA_HOME honoured), looked up at each call
// so that tests can point HOME elsewhere. Created 0700 on first need: it names the user's files.
QString appDataFolder();

// Replaces `path` with `content` in one step (written beside it, flushed to the disk, then renamed
// over it), mode 0600. Whatever stood at `path` is replaced, never written through: a link there
// is replaced by the file, its target left as it was. False when anything fails; the old file is
// then left as it was.
bool writeFileAtomically(const QString& path, const QByteArray& content);

// The same for the entry `name` of the open folder `folder`; with `durable`, the content reaches
// the disk before it takes the name.
bool writeFileAtomicallyAt(int folder, const QByteArray& name, const QByteArray& content, bool durable);

// The whole file, or nothing when it cannot be read.
std::optional<QByteArray> readWholeFile(const QString& path);

// One of the app's state files, read only when it is a regular file of the user's own of at most
// `largest` bytes: nothing is followed or waited on (a link, a pipe, a device in its place), and
// nothing larger than any file the app writes there is read into memory. Nothing when it is
// missing, or when something else stands there, which is then said in one line on standard error
// (once a run for each place and reason); the caller takes that as it takes a damaged file.
std::optional<QByteArray> readStateFile(const QString& path, qint64 largest);

} // namespace Sorvanta::Platform
