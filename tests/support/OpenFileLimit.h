#pragma once

#include <QDir>

#include <sys/resource.h>

namespace Sorvanta::Testing {

// The soft limit of open files, lowered to `more` above what the process has open now, for the
// life of the object. The limit binds root too.
class OpenFileLimit {
public:
    explicit OpenFileLimit(int more)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        rlimit lowered = m_saved;
        lowered.rlim_cur = rlim_t(openNow() + more);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~OpenFileLimit() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }
    OpenFileLimit(const OpenFileLimit&) = delete;
    OpenFileLimit& operator=(const OpenFileLimit&) = delete;

    static int openNow()
    {
        return int(QDir("/proc/self/fd").entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size());
    }

private:
    rlimit m_saved{};
};

} // namespace Sorvanta::Testing
