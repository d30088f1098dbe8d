/*
 * Asks the shared queue for a file's duration and turns the answer into the badge's text. A change
 * of url or of activity goes through `restart`, which withdraws the old request before it makes a
 * new one; the answer comes back to `take` through a queued call. The ticket names the request to
 * withdraw, while the request counter tells a late answer from the current one.
 */
#include "Sorvanta/Features/Library/PlayTime.h"

#include "Sorvanta/Features/Library/LibraryTexts.h"
#include "Sorvanta/Platform/ThumbnailQueue.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

namespace Sorvanta::Library {

PlayTime::PlayTime(QObject* parent) : QObject(parent) {}

PlayTime::~PlayTime()
{
    cancel();
}

void PlayTime::setUrl(const QUrl& url)
{
    if (url == m_url)
        return;
    m_url = url;
    emit urlChanged();
    restart();
}

void PlayTime::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
    restart();
}

void PlayTime::cancel()
{
    if (m_ticket)
        Platform::ThumbnailQueue::shared().withdraw(m_ticket);
    m_ticket = 0;
    ++m_requests; // an answer already on its way is dropped
}

void PlayTime::restart()
{
    cancel();
    if (!m_active || !m_url.isLocalFile())
        return;
    // Read after `cancel` has raised the counter, so the number belongs to this request alone.
    const std::uint64_t request = m_requests;
    QPointer<PlayTime> self(this);
    m_ticket = Platform::ThumbnailQueue::shared().requestDuration(
        m_url.toLocalFile(), [self, request](std::optional<double> seconds) {
            if (!seconds)
                return;
            // Back on the GUI thread, where the badge may be gone; the application outlives it.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, request, value = *seconds] {
                    if (self)
                        self->take(request, value);
                },
                Qt::QueuedConnection);
        });
}

void PlayTime::take(std::uint64_t request, double seconds)
{
    // A withdrawal can come after the answer was posted; the counter has moved on by then and the
    // stale time is ignored.
    if (request != m_requests)
        return;
    m_ticket = 0;
    const auto text = Texts::playTime(seconds);
    if (!text || *text == m_text)
        return;
    m_text = *text;
    emit textChanged();
}

} // namespace Sorvanta::Library
