#include "Sorvanta/Platform/Decoder/ImageLoader.h"

#include "Sorvanta/Core/FileUrl.h"
#include "Sorvanta/Platform/Decoder/Sandbox.h"

#include <QFile>
#include <QHash>
#include <QImageReader>

#include <libheif/heif.h>

#include <memory>

namespace Sorvanta::Decoder {

namespace {

QImage shrunk(const QImage& image, int longestSide)
{
    // A null image passes through unchanged, so callers need not check a failed decode first.
    if (image.isNull() || std::max(image.width(), image.height()) <= longestSide)
        return image;
    return image.scaled(longestSide, longestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The reader each picture extension names, by Qt's name of its format: the library's pictures
// that a reader here can read (a DNG is a TIFF whose first image is the camera's preview; PSD and
// camera RAW files have none). Every other reader, however well it would recognise the content,
// is never asked: a download named .txt reaches no TIFF, SVG or WebP reader.
const QHash<QString, QByteArray>& qtFormats()
{
    static const QHash<QString, QByteArray> formats{
        {"png", "png"},   {"jpg", "jpeg"}, {"jpeg", "jpeg"}, {"gif", "gif"}, {"webp", "webp"},
        {"tiff", "tiff"}, {"dng", "tiff"}, {"bmp", "bmp"},   {"svg", "svg"},
    };
    return formats;
}

// The names of HEIF files, whose images libheif decodes (HEVC for HEIC, AV1 for AVIF).
bool namesHeif(const QString& extension)
{
    return extension == QLatin1String("heic") || extension == QLatin1String("heif")
        || extension == QLatin1String("avif");
}

QImage loadHeif(int fd, int longestSide)
{
    std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(), heif_context_free);
    if (!context)
        return {};
    const QByteArray path = QFile::encodeName(descriptorPath(fd));
    if (heif_context_read_from_file(context.get(), path.constData(), nullptr).code != heif_error_Ok)
        return {};
    heif_image_handle* rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
        return {};
    std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> handle(rawHandle,
                                                                                    heif_image_handle_release);
    if (!withinPixelBudget(heif_image_handle_get_width(handle.get()), heif_image_handle_get_height(handle.get())))
        return {};
    heif_image* rawImage = nullptr;
    // Decoding applies the rotation and mirroring the file records.
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr).code
        != heif_error_Ok)
        return {};
    std::unique_ptr<heif_image, decltype(&heif_image_release)> image(rawImage, heif_image_release);
    int stride = 0;
    const uint8_t* pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!pixels || width <= 0 || height <= 0)
        return {};
    const QImage view(pixels, width, height, stride, QImage::Format_RGB888);
    return shrunk(view, longestSide).copy();
}

QImage loadWithQt(int fd, const QByteArray& format, int longestSide)
{
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return {};
    // Only the named format's reader, which turns away content that is not its own.
    QImageReader reader(&file, format);
    reader.setDecideFormatFromContent(false);
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(true);
    // The size is that of the image as stored; turning it upright keeps the longer side.
    const QSize stored = reader.size();
    if (stored.isValid() && std::max(stored.width(), stored.height()) > longestSide)
        reader.setScaledSize(stored.scaled(longestSide, longestSide, Qt::KeepAspectRatio));
    return shrunk(reader.read(), longestSide);
}

} // namespace

QImage loadDownscaled(int fd, const QString& path, int longestSide)
{
    const QString extension = FileUrl::fromPath(path).lowerExtension();
    if (namesHeif(extension))
        return loadHeif(fd, longestSide);
    const QByteArray format = qtFormats().value(extension);
    if (format.isEmpty())
        return {};
    // Formats without a scaled decode (PNG among them) are read whole first, so a picture that
    // claims more than the budget is refused before its pixels are allocated.
    QImageReader::setAllocationLimit(int(pixelBudget >> 20));
    return loadWithQt(fd, format, longestSide);
}

} // namespace Sorvanta::Decoder
