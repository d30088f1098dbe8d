#pragma once

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

namespace Sorvanta::Platform {

// A thumbnail's pixels as a decoder made them: premultiplied 32-bit ARGB in native byte order,
// rows of exactly width × 4 bytes, at most 480 pixels on the longer side.
struct ThumbnailPixels {
    int width = 0;
    int height = 0;
    QByteArray argb;
};

// The queue of thumbnails and play times waiting for the decoder's thumbnail workers. The newest request is
// served first (the tile that just came into view), and a request withdrawn before its turn
// (its tile left the screen) never reaches a worker. As many requests run at once as the
// thumbnail lane has workers.
class ThumbnailQueue {
public:
    using Ticket = std::uint64_t;
    // Called once on one of the queue's threads: the pixels, or nothing when no picture could be made.
    using Delivery = std::function<void(std::optional<ThumbnailPixels>)>;

    static ThumbnailQueue& shared();

    Ticket request(const QString& path, Delivery deliver);
    // How long a media file plays, in seconds: called once on one of the queue's threads, with
    // nothing when the file has no playing time or could not be read. Never kept: every request
    // reads the file again.
    using DurationDelivery = std::function<void(std::optional<double>)>;
    Ticket requestDuration(const QString& path, DurationDelivery deliver);
    // Takes a request out while it waits; true when it did (its delivery then never comes).
    bool withdraw(Ticket ticket);

    // Reads a decoder's thumbnail answer; nothing when it holds no picture or is malformed.
    static std::optional<ThumbnailPixels> parse(const QByteArray& answer);
    // Reads a decoder's duration answer; nothing when it holds none or is malformed.
    static std::optional<double> parseDuration(const QByteArray& answer);

    static constexpr int largestSide = 480;

private:
    using Finish = std::function<void(const QByteArray* answer)>; // null: no answer
    struct Request {
        Ticket ticket;
        QString path;
        bool duration = false;
        Finish finish;
    };
    ThumbnailQueue() = default;
    Ticket enqueue(const QString& path, bool duration, Finish finish);
    void serve();

    std::mutex m_mutex;
    std::condition_variable m_waiting;
    std::deque<Request> m_requests; // oldest first
    Ticket m_nextTicket = 1;
    int m_servers = 0;
};

} // namespace Sorvanta::Platform
