#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace Sorvanta::Platform {

// Which file on disk an open handle is: two hard links share it.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct ContentDigest {
    QString hex; // SHA-256, 64 lower-case hexadecimal digits
    FileIdentity identity;
};

// SHA-256 of the first `limit` bytes (the whole file when absent), read sequentially in chunks of
// at most 1 MiB. Only regular files are read: a symlink is not followed and a FIFO never blocks.
// Absent when the file cannot be opened or a read fails.
std::optional<ContentDigest> sha256(const QString& path, std::optional<std::int64_t> limit);

// The SHA-256 of two files' common content when they are byte for byte the same, read side by
// side: half the hashing of digesting both. Absent when they differ or either cannot be read.
std::optional<QString> sha256OfIdenticalPair(const QString& first, const QString& second);

// The length of the content of the regular file at `path` (not its allocation, which differs
// between a sparse copy and a dense one); absent for anything else, a symlink included.
std::optional<std::int64_t> contentLength(const QString& path);

// True when both files can be read whole and hold the same bytes.
bool sameContent(const QString& first, const QString& second);

} // namespace Sorvanta::Platform
