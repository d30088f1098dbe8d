/*
 * Turns the counts, sizes, dates and flags its callers pass in into the wording of the library
 * pages. Nothing is stored between calls, so a page has to ask again whenever one of those values
 * changes.
 */
#include "Sorvanta/Features/Library/LibraryTexts.h"

#include "Sorvanta/Design/Fmt.h"

#include <QLocale>

#include <cmath>

namespace Sorvanta::Library::Texts {

QString shelfSubtitle(bool scanning, qsizetype count, qint64 bytes)
{
    // Scanning is tested first, so no count or size is shown while the folders are still being
    // read.
    if (scanning)
        return QStringLiteral("Reading your folders…");
    return QLocale().toString(qlonglong(count)) + QStringLiteral(" files · ") + Fmt::bytes(bytes);
}

QString shelfEmptyText(ShelfKind kind, bool scanning)
{
    if (scanning)
        return QStringLiteral("Still reading…");
    return QStringLiteral("No ") + Shelves::title(kind).toLower() + QStringLiteral(" in Desktop, Documents or Downloads.");
}

QString folderSubtitle(qsizetype count, qint64 bytes)
{
    return QString::number(count) + QStringLiteral(" items · ") + Fmt::bytes(bytes);
}

QString recentSubtitle(qsizetype count)
{
    return QString::number(count) + QStringLiteral(" files added or changed in the last 7 days");
}

QString groupCount(qsizetype count)
{
    return QString::number(count) + QStringLiteral(" files");
}

QString appsSubtitle(qsizetype apps, qsizetype stale)
{
    return QString::number(apps) + QStringLiteral(" apps · ") + QString::number(stale)
        + QStringLiteral(" not opened in 6 months");
}

QString appAge(const OptionalDate& lastUsed, bool stale)
{
    if (stale)
        return QStringLiteral("Not opened · ") + QString::number(Fmt::monthsSince(lastUsed)) + QStringLiteral(" mo");
    return Fmt::ago(lastUsed);
}

std::optional<QString> playTime(double seconds)
{
    // NaN compares false with both bounds below and would slip through them, so it is caught here.
    if (!std::isfinite(seconds))
        return std::nullopt;
    const double rounded = std::round(seconds); // halves away from zero
    // A qint64 ends near 9.22e18, and converting a double beyond its range is undefined, so the
    // bound comes before the conversion.
    if (rounded < -9.2e18 || rounded > 9.2e18)
        return std::nullopt;
    const auto s = qint64(rounded);
    // The sign is tested after rounding: -0.4 becomes zero and reads "0:00", while -0.5 becomes -1
    // and gives nothing.
    if (s < 0)
        return std::nullopt;
    const auto two = [](qint64 n) { return QString::number(n).rightJustified(2, u'0'); };
    // For 3725 seconds: 3725 / 3600 = 1, 125 / 60 = 2 and 3725 % 60 = 5, so "1:02:05".
    if (s >= 3600)
        return QString::number(s / 3600) + u':' + two(s % 3600 / 60) + u':' + two(s % 60);
    return QString::number(s / 60) + u':' + two(s % 60);
}

QString greeting(int hour)
{
    if (hour >= 5 && hour <= 11)
        return QStringLiteral("Good morning");
    if (hour >= 12 && hour <= 17)
        return QStringLiteral("Good afternoon");
    return QStringLiteral("Good evening");
}

} // namespace Sorvanta::Library::Texts
