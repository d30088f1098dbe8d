#include "Sorvanta/Platform/ContentHasher.h"

#include <openssl/evp.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <memory>
#include <vector>

namespace Sorvanta::Platform {

namespace {

constexpr std::int64_t readChunk = 1'048'576;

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

} // namespace

std::optional<ContentDigest> sha256(const QString& path, std::optional<std::int64_t> limit)
{
    const QByteArray native = path.toUtf8();
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    FdCloser closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

    std::unique_ptr<EVP_MD_CTX, DigestDeleter> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1)
        return std::nullopt;

    // One buffer per thread: the finder hashes on several threads and most reads are small.
    thread_local std::vector<unsigned char> buffer(readChunk);
    std::int64_t remaining = limit.value_or(std::numeric_limits<std::int64_t>::max());
    while (remaining >= 1) {
        const size_t want = size_t(std::min(remaining, readChunk));
        const ssize_t got = ::read(fd, buffer.data(), want);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (got == 0)
            break;
        if (EVP_DigestUpdate(ctx.get(), buffer.data(), size_t(got)) != 1)
            return std::nullopt;
        remaining -= got;
    }

    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1)
        return std::nullopt;
    return ContentDigest{toHex(digest, length), {std::uint64_t(info.st_dev), std::uint64_t(info.st_ino)}};
}

} // namespace Sorvanta::Platform
