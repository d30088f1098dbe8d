/*
 * Queues thumbnail and duration requests and runs them on detached threads, each handing one job
 * at a time to DecoderPool. Both public request methods wrap their callback in a Finish that
 * parses the raw answer, so enqueue and serve treat the two kinds alike. The mutex guards the
 * queue, the ticket counter and the thread count, and is never held during decoding or a callback.
 */
#include "Sorvanta/Platform/ThumbnailQueue.h"

#include "Sorvanta/Platform/DecoderClient.h"
#include "Sorvanta/Platform/DecoderProtocol.h"

#include <algorithm>
#include <thread>

namespace Sorvanta::Platform {

ThumbnailQueue& ThumbnailQueue::shared()
{
    // Never destroyed: its threads may be waiting on a worker when the app quits, and quitting
    // never waits for them.
    static ThumbnailQueue* queue = new ThumbnailQueue;
    return *queue;
}

ThumbnailQueue::Ticket ThumbnailQueue::request(const QString& path, Delivery deliver)
{
    return enqueue(path, false, [deliver = std::move(deliver)](const QByteArray* answer) {
        deliver(answer ? parse(*answer) : std::nullopt);
    });
}

ThumbnailQueue::Ticket ThumbnailQueue::requestDuration(const QString& path, DurationDelivery deliver)
{
    return enqueue(path, true, [deliver = std::move(deliver)](const QByteArray* answer) {
        deliver(answer ? parseDuration(*answer) : std::nullopt);
    });
}

ThumbnailQueue::Ticket ThumbnailQueue::enqueue(const QString& path, bool duration, Finish finish)
{
    Ticket ticket;
    bool startServer = false;
    {
        // The thread is counted under the same lock that checks the limit, so simultaneous callers
        // cannot start too many; it is created after the lock is released.
        std::lock_guard lock(m_mutex);
        ticket = m_nextTicket++;
        m_requests.push_back(Request{ticket, path, duration, std::move(finish)});
        if (m_servers < DecoderPool::thumbnailWorkers) {
            ++m_servers;
            startServer = true;
        }
    }
    if (startServer) {
        try {
            std::thread([this] { serve(); }).detach();
        } catch (const std::system_error&) {
            // The threads already running serve the queue; none running means a later request tries again.
            std::lock_guard lock(m_mutex);
            --m_servers;
        }
    }
    m_waiting.notify_one();
    return ticket;
}

// Succeeds only while the request is still queued. Once serve has taken it, this returns false and
// the delivery still comes, so the callback must remain valid.
bool ThumbnailQueue::withdraw(Ticket ticket)
{
    std::lock_guard lock(m_mutex);
    const auto it = std::find_if(m_requests.begin(), m_requests.end(),
                                 [ticket](const Request& r) { return r.ticket == ticket; });
    if (it == m_requests.end())
        return false;
    m_requests.erase(it);
    return true;
}

void ThumbnailQueue::serve()
{
    for (;;) {
        Request next;
        {
            std::unique_lock lock(m_mutex);
            m_waiting.wait(lock, [this] { return !m_requests.empty(); });
            // New requests join at the back and are taken from there: with tickets 1, 2 and 3
            // waiting, 3 goes first and 1 last.
            next = std::move(m_requests.back());
            m_requests.pop_back();
        }
        const auto job = next.duration ? DecoderPool::Job::duration : DecoderPool::Job::thumbnail;
        const DecoderPool::Result result = DecoderPool::shared().perform(job, next.path);
        // Runs without the lock, so a callback may itself call request or withdraw.
        next.finish(result.outcome == DecoderPool::Outcome::answered ? &result.answer : nullptr);
    }
}

std::optional<ThumbnailPixels> ThumbnailQueue::parse(const QByteArray& answer)
{
    if (answer.size() < 8)
        return std::nullopt;
    const std::uint32_t width = DecoderProtocol::uint32At(answer, 0);
    const std::uint32_t height = DecoderProtocol::uint32At(answer, 4);
    // The sides are bounded before the size is computed, and the product is widened to qsizetype.
    // A 2 × 1 picture must be exactly 8 + 2 × 1 × 4 = 16 bytes.
    if (width < 1 || height < 1 || width > largestSide || height > largestSide
        || answer.size() != 8 + qsizetype(width) * height * 4)
        return std::nullopt;
    return ThumbnailPixels{int(width), int(height), answer.mid(8)};
}

std::optional<double> ThumbnailQueue::parseDuration(const QByteArray& answer)
{
    if (answer.size() != 8)
        return std::nullopt;
    return DecoderProtocol::doubleAt(answer, 0);
}

} // namespace Sorvanta::Platform
