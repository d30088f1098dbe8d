#pragma once

// The wire form between the app and its decoder processes, over one Unix stream socket. Every
// message is a 4-byte little-endian length followed by that many bytes. A decoder's first message
// is `ready`, so that the app can tell a decoder that never started from one that failed on a file.
// A request is one job letter, the CPU seconds the file may take (4 bytes), the seconds after
// which the decoder ends itself (4 bytes) and the file's path. The answer to a text job is the
// text in UTF-8 (empty when nothing was read), except that a recognition job's answer starting
// with a NUL byte says that the engine could not start, and the rest why, in UTF-8 (recognised
// text holds no NUL). The answer to a thumbnail job is empty (no picture)
// or its width and height (4 bytes each) followed by its pixels, premultiplied 32-bit ARGB in
// native byte order, rows of exactly width × 4 bytes, and, when the picture was made by the
// decoder, by the file's new freedesktop thumbnail cache entry (a PNG file of the form
// ThumbnailPng.h describes), which the app stores, once it has checked it, since the decoder
// writes no file. The answer to a duration job is empty (no
// playing time) or the seconds as an IEEE 754 double, its 8 bytes little-endian.

#include <QByteArray>

#include <chrono>
#include <cstdint>
#include <cstring>

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Sorvanta::Platform::DecoderProtocol {

constexpr char pdfJob = 'p';
constexpr char accurateJob = 'a';
constexpr char fastJob = 'f';
constexpr char thumbnailJob = 't';
constexpr char durationJob = 'd';

inline const QByteArray ready = QByteArrayLiteral("ready");
inline const QByteArray unavailableMark = QByteArray(1, '\0');
constexpr int requestHeader = 9; // job letter and two 4-byte counts

inline void appendUint32(QByteArray* bytes, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes->append(char((value >> shift) & 0xff));
}

inline std::uint32_t uint32At(const QByteArray& bytes, qsizetype at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

inline void appendDouble(QByteArray* bytes, double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    appendUint32(bytes, std::uint32_t(bits));
    appendUint32(bytes, std::uint32_t(bits >> 32));
}

inline double doubleAt(const QByteArray& bytes, qsizetype at)
{
    const std::uint64_t bits = uint32At(bytes, at) | (std::uint64_t(uint32At(bytes, at + 4)) << 32);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Paths and texts are far below this; a longer length means the other side is broken.
constexpr std::uint32_t largestMessage = 64u * 1024 * 1024;

using Clock = std::chrono::steady_clock;

// Waits until `fd` is ready for `events` or the deadline passes (none: wait forever).
inline bool waitFor(int fd, short events, const Clock::time_point* deadline)
{
    for (;;) {
        int timeout = -1;
        if (deadline) {
            // Rounded up, so that giving up always means the deadline has passed.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
            if (left.count() <= 0)
                return false;
            timeout = int(left.count());
        }
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, timeout);
        if (r > 0)
            return true;
        if (r < 0 && errno != EINTR)
            return false;
    }
}

// Moves all `size` bytes with `step` (one send or recv), waiting for `events` before each step.
template <typename Step>
bool transferAll(int fd, short events, size_t size, const Clock::time_point* deadline, Step step)
{
    size_t moved = 0;
    while (moved < size) {
        if (!waitFor(fd, events, deadline))
            return false;
        const ssize_t n = step(moved);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        moved += size_t(n);
    }
    return true;
}

inline bool sendAll(int fd, const char* data, size_t size, const Clock::time_point* deadline)
{
    return transferAll(fd, POLLOUT, size, deadline,
                       [&](size_t done) { return ::send(fd, data + done, size - done, MSG_NOSIGNAL); });
}

inline bool receiveAll(int fd, char* data, size_t size, const Clock::time_point* deadline)
{
    return transferAll(fd, POLLIN, size, deadline,
                       [&](size_t done) { return ::recv(fd, data + done, size - done, 0); });
}

inline bool sendMessage(int fd, const QByteArray& payload, const Clock::time_point* deadline = nullptr)
{
    const auto size = std::uint32_t(payload.size());
    const unsigned char header[4] = {static_cast<unsigned char>(size), static_cast<unsigned char>(size >> 8),
                                     static_cast<unsigned char>(size >> 16), static_cast<unsigned char>(size >> 24)};
    return sendAll(fd, reinterpret_cast<const char*>(header), 4, deadline)
        && sendAll(fd, payload.constData(), payload.size(), deadline);
}

inline bool receiveMessage(int fd, QByteArray* payload, const Clock::time_point* deadline = nullptr)
{
    unsigned char header[4];
    if (!receiveAll(fd, reinterpret_cast<char*>(header), 4, deadline))
        return false;
    const std::uint32_t size = header[0] | (header[1] << 8) | (header[2] << 16) | (std::uint32_t(header[3]) << 24);
    if (size > largestMessage)
        return false;
    payload->resize(qsizetype(size));
    return receiveAll(fd, payload->data(), size, deadline);
}

} // namespace Sorvanta::Platform::DecoderProtocol
