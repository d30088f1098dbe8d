#pragma once

#include "Sorvanta/Core/Models.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Sorvanta::Library {

// The order a library page lists its files in. Every page that keeps one starts at `date`.
enum class SortOrder { date, size, name };

// The segment labels, which are also the raw values: "Date", "Size", "Name".
QString rawValue(SortOrder order);
// Exactly the three raw values, capitals included; nothing for any other text.
std::optional<SortOrder> sortOrderFromRaw(const QString& raw);
QStringList allRawValues();

// The last use, else the date added, else the modification date, else a date before every real one.
QDateTime recencyDate(const FileItem& file);

// A stable sort: files whose keys compare equal keep the caller's order. Dates newest first,
// sizes largest first, names ascending in the locale's natural order (case ignored, numbers by
// value).
QList<FileItem> apply(SortOrder order, const QList<FileItem>& files);

} // namespace Sorvanta::Library
