#pragma once

#include <QDateTime>

#include <functional>

namespace Sorvanta::Platform {

// The current moment. Tests replace it to pin "now"; everything that measures an age reads it.
class Clock {
public:
    static QDateTime now();
    // An empty function restores the real clock.
    static void setOverride(std::function<QDateTime()> source);
};

} // namespace Sorvanta::Platform
