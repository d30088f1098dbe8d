#pragma once

// Image files that tests build byte by byte (for the GUI tests, which link Qt Gui).
#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QStringList>

namespace Sorvanta::Testing {

// A JPEG of `stored` whose EXIF orientation tag says "turn 90° clockwise to show" (value 6).
inline QByteArray jpegTaggedTurnedClockwise(const QImage& stored, int quality = 95)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    stored.save(&buffer, "JPEG", quality);
    const char exif[] = "Exif\0\0"
                        "MM\0\x2a\0\0\0\x08"        // big-endian TIFF header, first directory at 8
                        "\0\x01"                    // one entry:
                        "\x01\x12\0\x03\0\0\0\x01"  // orientation, SHORT, count 1,
                        "\0\x06\0\0"                // value 6
                        "\0\0\0\0";                 // no further directory
    const int exifSize = int(sizeof exif) - 1;
    QByteArray segment("\xff\xe1", 2);
    segment.append(char((exifSize + 2) >> 8)).append(char((exifSize + 2) & 0xff)).append(exif, exifSize);
    // After the JFIF header that the writer puts first.
    const int app0End = 4 + ((uchar(jpeg[4]) << 8) | uchar(jpeg[5]));
    jpeg.insert(jpeg.startsWith("\xff\xd8\xff\xe0") ? app0End : 2, segment);
    return jpeg;
}

// Black lines of text on white, `pixelSize` pixels high, as a screenshot shows them.
inline QImage renderLines(const QStringList& lines, QSize size, int pixelSize)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    painter.setFont(font);
    painter.setPen(Qt::black);
    int y = pixelSize * 2;
    for (const QString& line : lines) {
        painter.drawText(pixelSize, y, line);
        y += pixelSize * 2;
    }
    painter.end();
    return image;
}

} // namespace Sorvanta::Testing
