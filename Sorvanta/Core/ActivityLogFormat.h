#pragma once

#include "Sorvanta/Core/ActivityLog.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The text of activity.json: a compact JSON array of entry objects, newest first.
namespace Sorvanta::ActivityLogFormat {

// All the entries given, keys in field order, no indentation; ids in upper case, dates in UTC
// with whole seconds and "Z", URLs as fully percent-encoded file URLs, no "kind" key when the
// entry has none.
QByteArray encode(const QList<ActivityEntry>& entries);

// The entries, or nothing when anything fails to decode: malformed JSON, a missing required key,
// a value of the wrong type, an id that is not a UUID, a date that is not an RFC 3339 date-time
// with whole seconds, a URL that is not an absolute file URL, a size that is not an integer, or a
// kind other than the four names. Unknown keys are ignored.
std::optional<QList<ActivityEntry>> decode(const QByteArray& json);

// "2026-03-05T14:07:31Z": the moment in UTC, any fraction of a second dropped.
QString dateText(const QDateTime& date);
// An RFC 3339 date-time with whole seconds, "Z" or an offset; nothing for any other text.
std::optional<QDateTime> parseDate(const QString& text);

} // namespace Sorvanta::ActivityLogFormat
