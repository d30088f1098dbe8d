#pragma once

#include "Sorvanta/Core/FileUrl.h"
#include "Sorvanta/Core/Models.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

namespace Sorvanta::Screenshots {

// A month section holds at most this many tiles; its heading counts them all.
inline constexpr int kTilesPerMonth = 120;
// "Smart rename…" offers at most this many screenshots.
inline constexpr int kRenameLimit = 200;

struct Month {
    QDate start; // the first day of the month; the earliest date for files without any date
    QList<FileItem> files; // in the order given (newest first)
};

// The screenshots by calendar month of their arrival (added, else modified) in local time,
// newest month first; files with no date form the last section.
QList<Month> monthsOf(const QList<FileItem>& files);

// "March 2024" in the user's locale.
QString monthHeading(const QDate& start);

// The shown screenshots: all, or only those with read text.
QList<FileItem> shownScreenshots(const QList<FileItem>& all, const QHash<FileUrl, QString>& texts, bool onlyText);

// What "Smart rename…" hands the sheet: the first screenshots with text, in page order.
QList<FileItem> renameOffer(const QList<FileItem>& shown, const QHash<FileUrl, QString>& texts);

// A tile's caption: the first usable line of its text in typographic quotes, else "No text".
QString captionOf(const QString* text);

} // namespace Sorvanta::Screenshots
