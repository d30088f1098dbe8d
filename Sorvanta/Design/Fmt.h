#pragma once

#include "Sorvanta/Core/FileUrl.h"
#include "Sorvanta/Core/Models.h"

#include <QDate>
#include <QString>

// The one place where byte counts, dates and locations become the short texts the user sees.
// Safe to call from any thread.
namespace Sorvanta::Fmt {

// Decimal KB to TB with the unit always shown: "Zero KB", "550 KB", "5.5 MB", "1.23 GB".
QString bytes(qint64 count);
// A short numeric phrase against the current moment ("3 days ago", "in 2 hr."); "—" for no date.
QString ago(const OptionalDate& date);
// The day as the user's locale writes a full weekday, a short month and the day of the month
// ("Friday, Jan 1" in US English, "Freitag, 1. Jan." in German).
QString weekdayMonthDay(const QDate& day);
// Whole calendar months from the date to now in the user's calendar; 0 for no date.
qint64 monthsSince(const OptionalDate& date);
// The path with the home folder written as "~".
QString shortPath(const FileUrl& url);

} // namespace Sorvanta::Fmt
