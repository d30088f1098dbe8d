#pragma once

#include "Sorvanta/Platform/ThumbnailQueue.h"

#include <QCache>
#include <QImage>
#include <QString>

#include <functional>
#include <mutex>
#include <optional>

namespace Sorvanta {

// The pictures of files for thumbnails. A picture is made by a decoder process (the file's own
// image, else the freedesktop thumbnail cache, else, as its extension names its kind, a PDF's
// first page, a video's frame or a song's cover), at most 480 pixels on its longer side, and kept in memory for the life of the process: up to 800
// pictures, the least recently used leaving first. Only pictures are kept; a file that gave
// none is tried again at its next request. Safe to call from any thread; nothing here decodes,
// scales or reads a file on the calling thread.
class ThumbnailService {
public:
    using Ticket = Platform::ThumbnailQueue::Ticket;
    // Called once with the picture, or a null image when none could be made.
    using Ready = std::function<void(const QImage&)>;

    static ThumbnailService& shared();

    // The kept picture of the file, if any.
    std::optional<QImage> cached(const QString& path);

    // Asks for the file's picture. When it is kept, `ready` is called at once on this thread and
    // the ticket is 0; otherwise the request is queued (newest first) and `ready` is called on a
    // thread of the queue.
    Ticket load(const QString& path, Ready ready);
    // Drops a queued request; true when it was still waiting (its `ready` then never comes).
    bool withdraw(Ticket ticket);

    static constexpr int keptPictures = 800;

private:
    ThumbnailService();
    void keep(const QString& path, const QImage& image);

    std::mutex m_mutex;
    QCache<QString, QImage> m_pictures;
};

// The image over a decoder's pixels; a null image for none.
QImage imageFromPixels(const std::optional<Platform::ThumbnailPixels>& pixels);

} // namespace Sorvanta
