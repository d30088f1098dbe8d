/*
 * Answers last-used dates from a recently-used list that is read at construction and not changed
 * afterwards, while the added date is simply the birth time the caller passes in.
 */
#include "Sorvanta/Platform/FileMetadata.h"

#include "Sorvanta/Platform/RecentlyUsed.h"

namespace Sorvanta::Platform {

namespace {

class SystemFileMetadata final : public FileMetadataReader {
public:
    SystemFileMetadata() : m_recent(RecentlyUsed::read()) {}
    OptionalDate lastUsed(const FileUrl& file) const override { return m_recent.fileLastUsed(file); }

private:
    const RecentlyUsed m_recent;
};

} // namespace

// SystemFileMetadata does not override this default.
OptionalDate FileMetadataReader::added(const FileUrl&, const OptionalDate& birthTime) const
{
    return birthTime;
}

std::shared_ptr<const FileMetadataReader> systemFileMetadata()
{
    return std::make_shared<const SystemFileMetadata>();
}

} // namespace Sorvanta::Platform
