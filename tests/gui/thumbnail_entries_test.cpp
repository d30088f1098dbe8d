// What the app stores in the freedesktop thumbnail cache from what a worker hands back: only an
// entry of the one form the decoder writes, whose keys are those of the file as it is now. The
// entries are crafted here byte by byte, as a worker that was taken over could hand them back.
#include "Sorvanta/Platform/ThumbnailCacheEntry.h"
#include "Sorvanta/Platform/ThumbnailPng.h"
#include "tests/support/TempHome.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QUrl>

#include <gmock/gmock.h>

#include <functional>

#include <sys/stat.h>
#include <zlib.h>

using namespace Sorvanta;
using Sorvanta::Testing::TempHome;

namespace {

// Encodes in memory through a QBuffer, so the cases can cut and splice the bytes without a file on
// disk.
QByteArray encoded(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}

// PNG stores lengths and checksums with the highest byte first; shifting gives that order on any
// host. 13 becomes 00 00 00 0d.
QByteArray bigEndian(quint32 value)
{
    const char bytes[] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    // The length is given because the array has no terminator and may hold zero bytes, as small
    // values do.
    return QByteArray(bytes, 4);
}

// A PNG chunk, its checksum by zlib's CRC-32.
QByteArray chunk(const QByteArray& type, const QByteArray& data)
{
    // The checksum covers type and data but not the length field, and the length counts the data
    // alone, so the two are joined first and measured separately.
    const QByteArray body = type + data;
    return bigEndian(quint32(data.size())) + body
        + bigEndian(quint32(::crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
}

// 25 is 4 bytes of length, 4 of type, 13 of header data and 4 of checksum, so the next chunk
// starts at byte 33.
constexpr qsizetype afterHeader = 8 + 25; // the signature and the IHDR chunk

// `png` with `inserted` right after its header chunk.
QByteArray withAfterHeader(const QByteArray& png, const QByteArray& inserted)
{
    // The header must come first in a PNG, so this is the earliest place another chunk can stand.
    return png.left(afterHeader) + inserted + png.mid(afterHeader);
}

// `png` with its header's data replaced by `header` (and its checksum made right).
QByteArray withHeader(const QByteArray& png, const QByteArray& header)
{
    // With the checksum made anew, a refusal comes from the changed header field and not from a
    // damaged chunk.
    return png.left(8) + chunk("IHDR", header) + png.mid(afterHeader);
}

TEST(ThumbnailEntries, OnlyAnEntryOfTheFileAsItIsNowInTheFormTheDecoderWritesIsStored)
{
    TempHome home;
    const QString file = home.write("Documents/a report with a rather long name.pdf", "%PDF-1.7");
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
    // The key's value and the entry's file name come from the same encoded bytes. The spaces in
    // the name become %20 before the MD5 is taken; hashing the plain path would name another
    // entry.
    const QByteArray uri = QUrl::fromLocalFile(file).toEncoded();
    // Whole seconds, the unit of the key; the nanoseconds of st_mtim are dropped.
    const QByteArray mtime = QByteArray::number(qint64(info.st_mtim.tv_sec));
    const QString entry = home.path(".cache/thumbnails/x-large/%1.png")
                              .arg(QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()));

    // A portrait picture whose longer side is exactly the 512 pixels of an x-large entry.
    QImage picture(362, 512, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const QByteArray bare = encoded(picture);
    // Builds entries that differ from the good one in a single key, so a refused case shows which
    // key decided.
    const auto keyed = [&](const QByteArray& png, const QByteArray& withUri, const QByteArray& withMtime) {
        return Platform::ThumbnailPng::withTextChunks(
            png, {{"Thumb::URI", withUri}, {"Thumb::MTime", withMtime}, {"Software", "Sorvanta"}});
    };
    const QByteArray good = keyed(bare, uri, mtime);
    // The header's data starts at 16, after the signature (8), the length (4) and the type (4).
    // Within its 13 bytes, 8 is the bit depth, 9 the colour type and 12 the interlacing, which the
    // cases below change one at a time.
    const QByteArray header = good.mid(16, 13);
    QImage qtKeyed = picture;
    qtKeyed.setText("Thumb::URI", QString::fromLatin1(uri));
    qtKeyed.setText("Thumb::MTime", QString::fromLatin1(mtime));
    QImage wide(600, 400, QImage::Format_RGB32);
    wide.fill(Qt::darkGreen);
    QImage withAlpha(64, 64, QImage::Format_ARGB32);
    withAlpha.fill(Qt::transparent);
    const QByteArray textChunk = chunk("tEXt", "Thumb::URI\0" + uri);

    struct Case {
        const char* what;
        QByteArray bytes;
        bool stored;
    };
    // The last 12 bytes of a PNG are its empty end chunk, so cutting there and adding them back
    // puts a chunk just before the end.
    const Case cases[] = {
        {"the form the decoder writes", good, true},
        {"with transparency", keyed(encoded(withAlpha), uri, mtime), true},
        {"not a PNG", "GIF89a" + good.mid(6), false},
        {"a JPEG", QByteArray::fromHex("ffd8ffe000104a464946"), false},
        {"the entry of another file", keyed(bare, uri + "x", mtime), false},
        {"the entry of the file's older version", keyed(bare, uri, QByteArray::number(mtime.toLongLong() - 1)), false},
        {"no keys", bare, false},
        {"no time", Platform::ThumbnailPng::withTextChunks(bare, {{"Thumb::URI", uri}}), false},
        {"a key twice", withAfterHeader(good, textChunk), false},
        {"keys compressed, as Qt writes a long one", encoded(qtKeyed), false},
        {"a key of another meaning", withAfterHeader(good, chunk("tEXt", QByteArray("Thumb::Size\0") + "1")), false},
        {"a colour profile", withAfterHeader(good, chunk("iCCP", QByteArray("icc\0\0", 5) + "x")), false},
        {"text after the pixels", good.left(good.size() - 12) + textChunk + good.right(12), false},
        {"bytes after its end", good + "more", false},
        {"cut short", good.left(good.size() - 20), false},
        {"a damaged checksum", good.left(good.size() - 1) + char(good.back() ^ 1), false},
        {"larger than an x-large entry", keyed(encoded(wide), uri, mtime), false},
        {"interlaced", withHeader(good, header.left(12) + '\1'), false},
        {"sixteen bits a channel", withHeader(good, header.left(8) + '\x10' + header.mid(9)), false},
        {"a palette", withHeader(good, header.left(9) + '\3' + header.mid(10)), false},
        {"more than any entry takes",
         good.left(good.size() - 12) + chunk("IDAT", QByteArray(Platform::ThumbnailPng::largestEntry, '\0'))
             + good.right(12),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, an entry stored by an earlier case would make a refused one look stored.
        QFile::remove(entry);
        EXPECT_EQ(Platform::storeThumbnailCacheEntry(file, c.bytes), c.stored);
        QFile stored(entry);
        EXPECT_EQ(stored.exists(), c.stored);
        if (c.stored && stored.open(QIODevice::ReadOnly)) {
            // Stored byte for byte, not encoded again.
            EXPECT_EQ(stored.readAll(), c.bytes);
            const QImage read(entry, "png");
            EXPECT_EQ(read.text("Thumb::URI").toLatin1(), uri) << "other programs read the keys";
            EXPECT_EQ(read.text("Thumb::MTime").toLatin1(), mtime);
        }
    }
    // Nothing stored for a file that is gone or is not a regular file.
    QFile::remove(entry);
    ASSERT_TRUE(QFile::remove(file));
    // The path now leads to a folder, while `good` is the very entry stored in the first case, so
    // the file's kind is what decides.
    ASSERT_TRUE(QFile::link(home.path("Documents"), file));
    EXPECT_FALSE(Platform::storeThumbnailCacheEntry(file, good));
    EXPECT_FALSE(QFileInfo::exists(entry));
}

} // namespace
