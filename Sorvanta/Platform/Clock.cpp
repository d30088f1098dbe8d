/*
 * Returns the current UTC time, or that of a replaceable source guarded by one mutex.
 */
#include "Sorvanta/Platform/Clock.h"

#include <QMutex>

namespace Sorvanta::Platform {

namespace {
QMutex overrideLock;
std::function<QDateTime()> overrideSource;
} // namespace

QDateTime Clock::now()
{
    {
        // Held while the source runs, so the source must not call Clock: this mutex is not
        // recursive.
        QMutexLocker lock(&overrideLock);
        if (overrideSource)
            return overrideSource();
    }
    return QDateTime::currentDateTimeUtc();
}

void Clock::setOverride(std::function<QDateTime()> source)
{
    QMutexLocker lock(&overrideLock);
    overrideSource = std::move(source);
}

} // namespace Sorvanta::Platform
