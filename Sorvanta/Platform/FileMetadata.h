#pragma once

#include "Sorvanta/Core/FileUrl.h"
#include "Sorvanta/Core/Models.h"

#include <memory>

namespace Sorvanta::Platform {

// The dates of a file that the walk itself does not give: when it was added to its folder and
// when it was last opened. The machine's reader is systemFileMetadata(); tests hand in their own,
// since a filesystem cannot be made to hold a chosen birth time or recently-used stamp.
class FileMetadataReader {
public:
    virtual ~FileMetadataReader() = default;
    // The date the file was added to its folder; `birthTime` is what the filesystem reported.
    virtual OptionalDate added(const FileUrl& file, const OptionalDate& birthTime) const;
    // The date the file was last opened, or none.
    virtual OptionalDate lastUsed(const FileUrl& file) const = 0;
};

// Birth times as the filesystem reports them; last-used dates from the recently-used list, read
// once, when this is called. Safe to use from any thread.
std::shared_ptr<const FileMetadataReader> systemFileMetadata();

} // namespace Sorvanta::Platform
