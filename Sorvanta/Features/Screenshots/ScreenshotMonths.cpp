/*
 * Sorts screenshots into calendar months and picks the subsets and texts that the page shows. The
 * functions keep no state: each works only from the lists and texts passed in, so the order of the
 * input list carries through to every result.
 */
#include "Sorvanta/Features/Screenshots/ScreenshotMonths.h"

#include "Sorvanta/Features/Split/SmartRenamePlan.h"

#include <QLocale>

#include <map>

namespace Sorvanta::Screenshots {

namespace {

// The earliest date the calendar knows stands for "no date" and sorts last.
const QDate kDistantPast(1, 1, 1);

QDate monthKey(const FileItem& file)
{
    const OptionalDate& date = file.added() ? file.added() : file.modified();
    if (!date || !date->isValid())
        return kDistantPast;
    // Converted to local time before the day is cut to the first: 31 March 23:30 UTC is 1 April
    // 01:30 at UTC+2, so the key is 1 April.
    const QDate day = date->toLocalTime().date();
    return QDate(day.year(), day.month(), 1);
}

} // namespace

QList<Month> monthsOf(const QList<FileItem>& files)
{
    // Descending keys put the newest month first and kDistantPast last; appending keeps the input
    // order within a month.
    std::map<QDate, QList<FileItem>, std::greater<>> byMonth;
    for (const FileItem& file : files)
        byMonth[monthKey(file)].append(file);
    QList<Month> months;
    months.reserve(qsizetype(byMonth.size()));
    for (auto& [start, group] : byMonth)
        months.append(Month{start, std::move(group)});
    return months;
}

QString monthHeading(const QDate& start) { return QLocale().toString(start, QStringLiteral("MMMM yyyy")); }

QList<FileItem> shownScreenshots(const QList<FileItem>& all, const QHash<FileUrl, QString>& texts, bool onlyText)
{
    if (!onlyText)
        return all;
    QList<FileItem> shown;
    for (const FileItem& file : all)
        if (texts.contains(file.url()))
            shown.append(file);
    return shown;
}

QList<FileItem> renameOffer(const QList<FileItem>& shown, const QHash<FileUrl, QString>& texts)
{
    QList<FileItem> offer;
    for (const FileItem& file : shown) {
        // Counts the files offered, not those looked at, so screenshots without text use up none
        // of the limit.
        if (offer.size() == kRenameLimit)
            break;
        if (texts.contains(file.url()))
            offer.append(file);
    }
    return offer;
}

QString captionOf(const QString* text)
{
    // A null pointer and a text without a usable line both end as "No text".
    const auto line = Split::firstLine(text ? std::optional<QString>(*text) : std::nullopt);
    return line ? QStringLiteral("\u201C%1\u201D").arg(*line) : QStringLiteral("No text");
}

} // namespace Sorvanta::Screenshots
