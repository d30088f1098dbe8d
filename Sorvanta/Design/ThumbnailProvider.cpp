#include "Sorvanta/Design/ThumbnailProvider.h"

#include <QFile>

namespace Sorvanta {

QUrl ThumbnailProvider::source(const QUrl& file)
{
    if (!file.isLocalFile() || file.toLocalFile().isEmpty())
        return {};
    // The path travels as base64url so that no character of a file name (#, ?, %) can change
    // what the engine passes back.
    const QByteArray id = QFile::encodeName(file.toLocalFile()).toBase64(QByteArray::Base64UrlEncoding
                                                                         | QByteArray::OmitTrailingEquals);
    return QUrl(QStringLiteral("image://%1/%2").arg(QLatin1String(providerId), QString::fromLatin1(id)));
}

QString ThumbnailProvider::pathOf(const QString& id)
{
    const auto decoded = QByteArray::fromBase64Encoding(
        id.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty() || !decoded.decoded.startsWith('/'))
        return {};
    return QFile::decodeName(decoded.decoded);
}

QQuickImageResponse* ThumbnailProvider::requestImageResponse(const QString& id, const QSize&)
{
    return new ThumbnailResponse(pathOf(id));
}

ThumbnailResponse::ThumbnailResponse(const QString& path) : m_link(std::make_shared<Link>())
{
    m_link->response = this;
    if (path.isEmpty()) {
        deliver(m_link, QImage());
        return;
    }
    m_ticket = ThumbnailService::shared().load(path, [link = m_link](const QImage& image) { deliver(link, image); });
}

ThumbnailResponse::~ThumbnailResponse()
{
    std::lock_guard lock(m_link->mutex);
    m_link->response = nullptr;
}

void ThumbnailResponse::deliver(const std::shared_ptr<Link>& link, const QImage& image)
{
    // Posted while the response is alive; its destruction drops what was posted to it.
    std::lock_guard lock(link->mutex);
    if (ThumbnailResponse* response = link->response)
        QMetaObject::invokeMethod(response, [response, image] { response->finish(image); }, Qt::QueuedConnection);
}

void ThumbnailResponse::finish(const QImage& image)
{
    if (m_finished)
        return;
    m_finished = true;
    m_image = image;
    emit finished();
}

void ThumbnailResponse::cancel()
{
    // A request still queued is dropped; one a decoder has in hand finishes when it is done.
    if (ThumbnailService::shared().withdraw(m_ticket))
        deliver(m_link, QImage());
}

QQuickTextureFactory* ThumbnailResponse::textureFactory() const
{
    return m_image.isNull() ? nullptr : QQuickTextureFactory::textureFactoryForImage(m_image);
}

QString ThumbnailResponse::errorString() const
{
    // A file without a picture is no error: the image is ready with no pixels, and nothing is logged.
    return QString();
}

} // namespace Sorvanta
