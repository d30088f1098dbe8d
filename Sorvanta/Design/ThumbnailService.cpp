/*
 * Answers a request for a file's picture from memory when it is kept, and otherwise passes it to
 * the platform's thumbnail queue. The queue's answer arrives as raw pixels, which are copied into
 * an image, kept unless null, and handed to the caller. The mutex covers only the cache, so
 * `ready` never runs with it held.
 */
#include "Sorvanta/Design/ThumbnailService.h"

#include <cstring>

namespace Sorvanta {

ThumbnailService& ThumbnailService::shared()
{
    // Never destroyed: deliveries may still arrive from the queue's threads while the app quits.
    static ThumbnailService* service = new ThumbnailService;
    return *service;
}

ThumbnailService::ThumbnailService() : m_pictures(keptPictures) {}

std::optional<QImage> ThumbnailService::cached(const QString& path)
{
    std::lock_guard lock(m_mutex);
    // A lookup also marks the entry as recently used, so even reading needs the lock. The copy is
    // made before the lock goes, as an insert may delete the cached image.
    if (const QImage* image = m_pictures.object(path))
        return *image;
    return std::nullopt;
}

void ThumbnailService::keep(const QString& path, const QImage& image)
{
    std::lock_guard lock(m_mutex);
    // The cache owns the new image. A cost of 1 each makes its limit a number of pictures, not of
    // bytes.
    m_pictures.insert(path, new QImage(image), 1);
}

ThumbnailService::Ticket ThumbnailService::load(const QString& path, Ready ready)
{
    if (const std::optional<QImage> image = cached(path)) {
        ready(*image);
        return 0;
    }
    return Platform::ThumbnailQueue::shared().request(
        path, [this, path, ready = std::move(ready)](std::optional<Platform::ThumbnailPixels> pixels) {
            const QImage image = imageFromPixels(pixels);
            if (!image.isNull())
                keep(path, image);
            ready(image);
        });
}

bool ThumbnailService::withdraw(Ticket ticket)
{
    return ticket != 0 && Platform::ThumbnailQueue::shared().withdraw(ticket);
}

QImage imageFromPixels(const std::optional<Platform::ThumbnailPixels>& pixels)
{
    if (!pixels)
        return {};
    QImage image(pixels->width, pixels->height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // Source rows lie without gaps at four bytes a pixel: with a width of 480, row 2 starts at
    // byte 3840.
    const int rowBytes = pixels->width * 4;
    for (int y = 0; y < pixels->height; ++y)
        std::memcpy(image.scanLine(y), pixels->argb.constData() + qsizetype(y) * rowBytes, size_t(rowBytes));
    return image;
}

} // namespace Sorvanta
