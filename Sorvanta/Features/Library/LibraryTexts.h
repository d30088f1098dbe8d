#pragma once

#include "Sorvanta/Core/Models.h"

#include <QString>

#include <optional>

// The texts of the library pages that depend on counts, phases and clocks, made in one place so
// that a test reaches every one of them.
namespace Sorvanta::Library::Texts {

// Under a shelf title: "Reading your folders…" while scanning, else "1,234 files · 5.5 MB"
// (count grouped by the locale, the noun always "files").
QString shelfSubtitle(bool scanning, qsizetype count, qint64 bytes);
// In place of an empty shelf: "Still reading…" while scanning, else "No clips in Desktop,
// Documents or Downloads.".
QString shelfEmptyText(ShelfKind kind, bool scanning);
// Under a folder's name: "1234 items · 5.5 MB" (plain digits, always "items").
QString folderSubtitle(qsizetype count, qint64 bytes);
// "12 files added or changed in the last 7 days".
QString recentSubtitle(qsizetype count);
// The caption of a recent group: "75 files".
QString groupCount(qsizetype count);
// "3 apps · 1 not opened in 6 months".
QString appsSubtitle(qsizetype apps, qsizetype stale);
// The age line of an app tile: "Not opened · 7 mo" when stale, "—" without a last use, else
// the short relative date.
QString appAge(const OptionalDate& lastUsed, bool stale);

// A playing time rounded to the nearest second, halves away from zero: "0:59", "12:05",
// "1:00:00". Nothing for a time that is not a finite number or does not fit in whole seconds.
std::optional<QString> playTime(double seconds);

// "Good morning" from 5 to 11 o'clock, "Good afternoon" from 12 to 17, "Good evening" otherwise.
QString greeting(int hour);

} // namespace Sorvanta::Library::Texts
