/*
 * Splices tEXt chunks into a finished PNG and decides whether a byte string is an acceptable cache
 * entry for a given URI and time. Both directions share the big-endian and checksum helpers, so
 * chunks are written and checked by the same rules. The check walks the chunks once from front to
 * back, carrying only an offset, three flags and the set of keys seen. Nothing is inflated, so
 * compressed data that does not decode to a picture is not noticed here.
 */
#include "Sorvanta/Platform/ThumbnailPng.h"

#include <QSet>

#include <cstdint>

#include <zlib.h>

namespace Sorvanta::Platform::ThumbnailPng {

namespace {

constexpr char signature[] = "\x89PNG\r\n\x1a\n";
constexpr qsizetype signatureSize = 8;
constexpr qsizetype headerChunkSize = 8 + 13 + 4; // length, type, the header's 13 bytes, checksum

// The CRC-32 of PNG chunks, over type and data.
std::uint32_t crc32Of(const char* data, qsizetype size)
{
    return std::uint32_t(::crc32(::crc32(0L, nullptr, 0), reinterpret_cast<const Bytef*>(data), uInt(size)));
}

// The caller must make sure that four bytes exist at `at`. The unsigned cast matters: a byte such
// as 0x89 could otherwise be sign-extended and overwrite the higher bytes already gathered.
std::uint32_t bigEndianAt(const QByteArray& bytes, qsizetype at)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

void appendBigEndian(QByteArray* bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes->append(char((value >> shift) & 0xff));
}

// The length counts the data alone, while the checksum covers type and data but not the length.
QByteArray chunk(const QByteArray& type, const QByteArray& data)
{
    QByteArray out;
    appendBigEndian(&out, std::uint32_t(data.size()));
    const QByteArray body = type + data;
    out += body;
    appendBigEndian(&out, crc32Of(body.constData(), body.size()));
    return out;
}

// A tEXt keyword: 1 to 79 printable Latin-1 characters.
bool validKeyword(const QByteArray& keyword)
{
    if (keyword.isEmpty() || keyword.size() > 79)
        return false;
    for (const char c : keyword) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || (u > 126 && u < 161))
            return false;
    }
    return true;
}

// The header of an 8-bit RGB or RGBA picture, not interlaced, of a size an x-large entry has.
bool validHeader(const QByteArray& data)
{
    if (data.size() != 13)
        return false;
    const std::uint32_t width = bigEndianAt(data, 0), height = bigEndianAt(data, 4);
    const auto byteAt = [&data](int i) { return static_cast<unsigned char>(data.at(i)); };
    const bool rgbOrRgba = byteAt(9) == 2 || byteAt(9) == 6;
    return width >= 1 && height >= 1 && width <= largestSide && height <= largestSide && byteAt(8) == 8 && rgbOrRgba
        && byteAt(10) == 0 && byteAt(11) == 0 && byteAt(12) == 0;
}

} // namespace

// Neither the keywords nor the header's checksum are checked here; a duplicate or unknown key is
// refused only by isEntryOf.
QByteArray withTextChunks(const QByteArray& png, const QList<TextChunk>& texts)
{
    if (png.size() < signatureSize + headerChunkSize || !png.startsWith(QByteArray(signature, signatureSize))
        || png.mid(signatureSize + 4, 4) != "IHDR" || bigEndianAt(png, signatureSize) != 13)
        return {};
    // The header chunk ends at byte 8 + 25 = 33, so the new chunks go in there, ahead of the pixel
    // data, where isEntryOf accepts them.
    QByteArray out = png.left(signatureSize + headerChunkSize);
    for (const auto& [key, value] : texts)
        out += chunk("tEXt", key + '\0' + value);
    return out + png.mid(signatureSize + headerChunkSize);
}

bool isEntryOf(const QByteArray& bytes, const QByteArray& uri, qint64 mtime)
{
    if (bytes.size() > largestEntry || !bytes.startsWith(QByteArray(signature, signatureSize)))
        return false;
    // The time is compared as text, so "7" matches but "07" does not.
    const QByteArray mtimeText = QByteArray::number(mtime);
    QSet<QByteArray> keysSeen;
    bool sawHeader = false, sawPixels = false, sawEnd = false;
    qsizetype at = signatureSize;
    while (at < bytes.size()) {
        // Every chunk whole: length, type, data and checksum inside the bytes, the checksum right.
        if (sawEnd || bytes.size() - at < 12)
            return false;
        const std::uint32_t length = bigEndianAt(bytes, at);
        // The test above keeps the subtraction from going negative, and largestEntry keeps it
        // within 32 bits. With 20 bytes left, a length of 8 passes and 9 is refused before any
        // offset is built from it.
        if (length > std::uint32_t(bytes.size() - at - 12))
            return false;
        const QByteArray type = bytes.mid(at + 4, 4);
        const QByteArray data = bytes.mid(at + 8, qsizetype(length));
        if (crc32Of(bytes.constData() + at + 4, 4 + qsizetype(length)) != bigEndianAt(bytes, at + 8 + qsizetype(length)))
            return false;
        at += 12 + qsizetype(length);

        // The first chunk must be the header; a second IHDR matches no later branch and is
        // refused.
        if (!sawHeader) {
            if (type != "IHDR" || !validHeader(data))
                return false;
            sawHeader = true;
        } else if (type == "IDAT") {
            sawPixels = true;
        } else if (type == "IEND") {
            if (!sawPixels || length != 0)
                return false;
            sawEnd = true;
        } else if (sawPixels) {
            return false; // the pixel data is one run of chunks, followed only by the end
        } else if (type == "pHYs") {
            if (length != 9)
                return false;
        } else if (type == "tEXt") {
            // Without a NUL the key and value mean nothing, and the test on `nul` comes first to
            // refuse them.
            const qsizetype nul = data.indexOf('\0');
            const QByteArray key = data.left(nul);
            const QByteArray value = data.mid(nul + 1);
            if (nul < 0 || !validKeyword(key) || value.contains('\0') || keysSeen.contains(key))
                return false;
            keysSeen.insert(key);
            if ((key == "Thumb::URI" && value != uri) || (key == "Thumb::MTime" && value != mtimeText))
                return false;
            if (key != "Thumb::URI" && key != "Thumb::MTime" && key != "Software")
                return false;
        } else {
            return false;
        }
    }
    // Input that stops before IEND, even right after the signature, leaves the loop normally and
    // is refused here.
    return sawEnd && keysSeen.contains("Thumb::URI") && keysSeen.contains("Thumb::MTime");
}

} // namespace Sorvanta::Platform::ThumbnailPng
