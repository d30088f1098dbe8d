/*
 * Deals the recent files into three lists in one pass, comparing calendar dates in the given zone,
 * not hours elapsed.
 */
#include "Sorvanta/Features/Library/RecentGroups.h"

namespace Sorvanta::Library {

RecentGroups RecentGroups::of(const QList<FileItem>& recent, const QDateTime& now, const QTimeZone& zone)
{
    const QDate today = now.toTimeZone(zone).date();
    const QDate yesterday = today.addDays(-1);
    RecentGroups groups;
    for (const FileItem& file : recent) {
        const OptionalDate& arrival = file.added() ? file.added() : file.modified();
        // At 00:30 a file that arrived at 23:50 is yesterday's, though only forty minutes old.
        const QDate day = arrival ? arrival->toTimeZone(zone).date() : QDate();
        if (day == today)
            groups.today.append(file);
        else if (day.isValid() && day == yesterday)
            groups.yesterday.append(file);
        else
            groups.earlier.append(file);
    }
    return groups;
}

} // namespace Sorvanta::Library
