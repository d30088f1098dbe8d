#pragma once

#include "tests/support/StoreHarness.h"

#include <atomic>
#include <memory>

namespace Sorvanta::Testing {

// Starts a scan whose walk waits at the gate this returns, and then returns `result`: what the
// store does meanwhile ends during the scan.
inline std::shared_ptr<Gate> startHeldScan(AppStore& store, const ScanResult& result,
                                           const std::function<void(const std::function<bool()>&)>& waitUntil)
{
    auto gate = std::make_shared<Gate>();
    auto walking = std::make_shared<std::atomic<bool>>(false);
    store.setScanRunner([gate, walking, result](const FileUrl&, const auto&, const CancelToken&) {
        *walking = true;
        gate->wait();
        return result;
    });
    store.scan(false);
    waitUntil([&] { return walking->load(); });
    return gate;
}

} // namespace Sorvanta::Testing
