#pragma once

#include "Sorvanta/Core/Models.h"

#include <QDateTime>
#include <QList>
#include <QTimeZone>

namespace Sorvanta::Library {

// The recent files split by the calendar day they arrived on (date added, else modified), each
// group in the order of the list it came from. `earlier` holds everything not of today or
// yesterday, dates after today and undated files included.
struct RecentGroups {
    QList<FileItem> today;
    QList<FileItem> yesterday;
    QList<FileItem> earlier;

    // Days are those of `zone` around `now`.
    static RecentGroups of(const QList<FileItem>& recent, const QDateTime& now, const QTimeZone& zone);
};

} // namespace Sorvanta::Library
