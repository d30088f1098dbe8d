#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

// Making a batch of small files, just written into one folder, durable together.
namespace Sorvanta::Platform {

// The bytes the system still has to write to its disks (dirty and under writeback), all
// filesystems together; absent when the system does not say.
std::optional<qint64> unwrittenBytes();

// Makes the files `names` (written in the open folder `folder`, not yet flushed) and their
// entries durable. A flush of the whole filesystem is one journal commit for any number of
// files, but it also writes whatever every other program left unwritten there; a flush of each
// file (several at a time) costs only those files. The first is taken while what waits system
// wide, `unwritten` as measured before the files were written, is small beside the batch. False
// when the files may not all be on the disk: a write was lost or the disk is full.
bool flushNewFiles(int folder, const QList<QByteArray>& names, std::optional<qint64> unwritten);

} // namespace Sorvanta::Platform
