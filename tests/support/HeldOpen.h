#pragma once

// Stops another process at the moment it opens a file, in the kernel, until the test has done
// what it must at that moment: a fanotify permission event holds the open until it is answered.
// A copy opens each file it copies, so this is a point during the copy that does not depend on
// how fast anything runs. Needs the right to use fanotify (root, as in CI): check ok() and skip
// otherwise. Nothing in this process may open the file while the object lives.

#include <QFile>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <functional>

namespace Sorvanta::Testing {

class HeldOpen {
public:
    explicit HeldOpen(const QString& file)
        : m_fd(::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_CLOEXEC))
    {
        m_ok = m_fd >= 0
            && ::fanotify_mark(m_fd, FAN_MARK_ADD, FAN_OPEN_PERM, AT_FDCWD, QFile::encodeName(file).constData()) == 0;
    }
    ~HeldOpen()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;

    bool ok() const { return m_ok; }

    // Answers every open of the file until `child` has ended; `atFirstOpen` runs while the first
    // one waits. True when the file was opened at all. (A process cannot end while an open of its
    // waits for an answer, so none is missed.)
    bool serve(pid_t child, const std::function<void()>& atFirstOpen)
    {
        const int ended = int(::syscall(SYS_pidfd_open, child, 0));
        if (ended < 0)
            return false;
        bool opened = false;
        for (bool running = true; running;) {
            pollfd watched[2] = {{m_fd, POLLIN, 0}, {ended, POLLIN, 0}};
            if (::poll(watched, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            if (watched[0].revents & POLLIN)
                answer(opened, atFirstOpen);
            running = !(watched[1].revents & POLLIN);
        }
        ::close(ended);
        return opened;
    }

private:
    void answer(bool& opened, const std::function<void()>& atFirstOpen)
    {
        alignas(fanotify_event_metadata) char buffer[4096];
        const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
        auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
        for (ssize_t left = length; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
            if (event->fd < 0)
                continue;
            if ((event->mask & FAN_OPEN_PERM) && !opened) {
                opened = true;
                if (atFirstOpen)
                    atFirstOpen();
            }
            const fanotify_response allow{event->fd, FAN_ALLOW};
            (void)::write(m_fd, &allow, sizeof allow);
            ::close(event->fd);
        }
    }

    int m_fd;
    bool m_ok = false;
};

} // namespace Sorvanta::Testing
