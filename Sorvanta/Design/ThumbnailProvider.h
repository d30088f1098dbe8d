#pragma once

#include "Sorvanta/Design/ThumbnailService.h"

#include <QImage>
#include <QQuickAsyncImageProvider>
#include <QQuickImageResponse>
#include <QUrl>

#include <memory>
#include <mutex>

namespace Sorvanta {

// Thumbnails for Qt Quick images: `image://thumbnail/<id of the file>` (see `source`), from
// ThumbnailService. A request whose image goes away before its turn leaves the queue unmade.
class ThumbnailProvider : public QQuickAsyncImageProvider {
public:
    static constexpr char providerId[] = "thumbnail";

    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

    // The image source of a file's thumbnail; an empty URL for anything but a local file.
    static QUrl source(const QUrl& file);
    // The file a source's id names; empty when the id is malformed.
    static QString pathOf(const QString& id);
};

// One thumbnail on its way. Finishes exactly once, on its own thread: with the picture, or with
// no texture at all (no picture could be made, or the request was cancelled), which an Image
// shows as ready with a size of 0 × 0.
class ThumbnailResponse : public QQuickImageResponse {
    Q_OBJECT

public:
    explicit ThumbnailResponse(const QString& path);
    ~ThumbnailResponse() override;

    QQuickTextureFactory* textureFactory() const override;
    QString errorString() const override;
    void cancel() override;

private:
    // What the service's threads reach; cut when the response goes.
    struct Link {
        std::mutex mutex;
        ThumbnailResponse* response = nullptr;
    };
    static void deliver(const std::shared_ptr<Link>& link, const QImage& image);
    void finish(const QImage& image);

    std::shared_ptr<Link> m_link;
    ThumbnailService::Ticket m_ticket = 0;
    QImage m_image;
    bool m_finished = false;
};

} // namespace Sorvanta
