#pragma once

#include <atomic>
#include <memory>

namespace Sorvanta {

// The caller's handle on a background job: the job looks at it where it may stop, the owner
// cancels it when the result is no longer wanted. A default token is never cancelled.
class CancelToken {
public:
    CancelToken() = default;
    static CancelToken make() { return CancelToken(std::make_shared<std::atomic_bool>(false)); }

    void cancel() const
    {
        if (m_flag)
            m_flag->store(true, std::memory_order_relaxed);
    }
    bool isCancelled() const { return m_flag && m_flag->load(std::memory_order_relaxed); }

private:
    explicit CancelToken(std::shared_ptr<std::atomic_bool> flag) : m_flag(std::move(flag)) {}
    std::shared_ptr<std::atomic_bool> m_flag;
};

} // namespace Sorvanta
