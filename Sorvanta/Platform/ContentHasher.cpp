#include "Sorvanta/Platform/ContentHasher.h"

#include <openssl/evp.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace Sorvanta::Platform {

namespace {

// Well under the 1 MiB a read may take: a buffer that stays in the CPU cache lets the digest
// read what the kernel just copied without going back to memory.
constexpr std::int64_t readChunk = 131072;

struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
};

struct DigestDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

QString toHex(const unsigned char* bytes, unsigned int length)
{
    static const char digits[] = "0123456789abcdef";
    QString out(int(length) * 2, Qt::Uninitialized);
    for (unsigned int i = 0; i < length; ++i) {
        out[int(i) * 2] = QLatin1Char(digits[bytes[i] >> 4]);
        out[int(i) * 2 + 1] = QLatin1Char(digits[bytes[i] & 0xf]);
    }
    return out;
}

// Opens a regular file for reading without following a symlink or blocking on a FIFO.
int openRegular(const QString& path, struct stat* info)
{
    const QByteArray native = path.toUtf8();
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::fstat(fd, info) != 0 || !S_ISREG(info->st_mode)) {
        ::close(fd);
        return -1;
    }
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return fd;
}

// Reads up to `want` bytes, retrying after signals; -1 on failure.
ssize_t readSome(int fd, unsigned char* into, size_t want)
{
    for (;;) {
        const ssize_t got = ::read(fd, into, want);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

// Fills `want` bytes unless the end of the file comes first; -1 on failure.
ssize_t readFull(int fd, unsigned char* into, size_t want)
{
    size_t total = 0;
    while (total < want) {
        const ssize_t got = readSome(fd, into + total, want - total);
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        total += size_t(got);
    }
    return ssize_t(total);
}

std::unique_ptr<EVP_MD_CTX, DigestDeleter> newDigest()
{
    std::unique_ptr<EVP_MD_CTX, DigestDeleter> ctx(EVP_MD_CTX_new());
    if (ctx && EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1)
        ctx.reset();
    return ctx;
}

std::optional<QString> finish(EVP_MD_CTX* ctx)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx, digest, &length) != 1)
        return std::nullopt;
    return toHex(digest, length);
}

} // namespace

std::optional<ContentDigest> sha256(const QString& path, std::optional<std::int64_t> limit)
{
    struct stat info {};
    const int fd = openRegular(path, &info);
    if (fd < 0)
        return std::nullopt;
    FdCloser closer{fd};
    auto ctx = newDigest();
    if (!ctx)
        return std::nullopt;

    // One buffer per thread: the finder hashes on several threads and most reads are small.
    thread_local std::vector<unsigned char> buffer(readChunk);
    std::int64_t remaining = limit.value_or(std::numeric_limits<std::int64_t>::max());
    while (remaining >= 1) {
        const ssize_t got = readSome(fd, buffer.data(), size_t(std::min(remaining, readChunk)));
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        if (EVP_DigestUpdate(ctx.get(), buffer.data(), size_t(got)) != 1)
            return std::nullopt;
        remaining -= got;
    }
    const auto hex = finish(ctx.get());
    if (!hex)
        return std::nullopt;
    return ContentDigest{*hex, {std::uint64_t(info.st_dev), std::uint64_t(info.st_ino)}};
}

namespace {

// Reads two files side by side in chunks, handing each chunk of the first to `consume` while
// both agree. False when they differ or either cannot be read.
template <typename Consume>
bool readInLockstep(const QString& first, const QString& second, Consume consume)
{
    struct stat infoA {}, infoB {};
    const int a = openRegular(first, &infoA);
    if (a < 0)
        return false;
    FdCloser closeA{a};
    const int b = openRegular(second, &infoB);
    if (b < 0)
        return false;
    FdCloser closeB{b};

    thread_local std::vector<unsigned char> bufferA(readChunk), bufferB(readChunk);
    for (;;) {
        const ssize_t gotA = readFull(a, bufferA.data(), size_t(readChunk));
        const ssize_t gotB = readFull(b, bufferB.data(), size_t(readChunk));
        if (gotA < 0 || gotB < 0 || gotA != gotB)
            return false;
        if (gotA == 0)
            return true;
        if (std::memcmp(bufferA.data(), bufferB.data(), size_t(gotA)) != 0)
            return false;
        if (!consume(bufferA.data(), size_t(gotA)))
            return false;
    }
}

} // namespace

std::optional<QString> sha256OfIdenticalPair(const QString& first, const QString& second)
{
    auto ctx = newDigest();
    if (!ctx)
        return std::nullopt;
    const bool same = readInLockstep(first, second, [&](const unsigned char* bytes, size_t count) {
        return EVP_DigestUpdate(ctx.get(), bytes, count) == 1;
    });
    return same ? finish(ctx.get()) : std::nullopt;
}

std::optional<std::int64_t> contentLength(const QString& path)
{
    struct statx st {};
    if (::statx(AT_FDCWD, path.toUtf8().constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_SYNC_AS_STAT,
                STATX_TYPE | STATX_SIZE, &st) != 0
        || !(st.stx_mask & STATX_SIZE) || !S_ISREG(st.stx_mode))
        return std::nullopt;
    return std::int64_t(st.stx_size);
}

bool sameContent(const QString& first, const QString& second)
{
    return readInLockstep(first, second, [](const unsigned char*, size_t) { return true; });
}

} // namespace Sorvanta::Platform
