/*
 * Names the sort orders and sorts file lists by them. `apply` works on a copy; for dates and names
 * it first computes one key per file, sorts pairs of key and position, and then places the files
 * by those positions. Sizes are compared directly. The sorts are stable, so ties keep the caller's
 * order.
 */
#include "Sorvanta/Features/Library/SortOrder.h"

#include <QCollator>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>
#include <vector>

namespace Sorvanta::Library {

namespace {

const QDateTime& distantPast()
{
    // Built on the first call and kept for the life of the program, which lets the function return
    // a reference.
    static const QDateTime past = QDateTime::fromMSecsSinceEpoch(-62'135'596'800'000LL, QTimeZone::utc());
    return past;
}

// The C locale collates by code points, numbers and case included ("Zoom" before "apple",
// "File 10" before "File 2"); there English, the collation closest to no language, stands in.
QLocale nameLocale()
{
    const QLocale locale;
    return locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : locale;
}

} // namespace

QString rawValue(SortOrder order)
{
    switch (order) {
    case SortOrder::date: return QStringLiteral("Date");
    case SortOrder::size: return QStringLiteral("Size");
    case SortOrder::name: return QStringLiteral("Name");
    }
    return {};
}

std::optional<SortOrder> sortOrderFromRaw(const QString& raw)
{
    // Searching through `rawValue` keeps each label written in one place, so both directions
    // agree.
    for (SortOrder order : {SortOrder::date, SortOrder::size, SortOrder::name})
        if (raw == rawValue(order))
            return order;
    return std::nullopt;
}

QStringList allRawValues()
{
    return {rawValue(SortOrder::date), rawValue(SortOrder::size), rawValue(SortOrder::name)};
}

QDateTime recencyDate(const FileItem& file)
{
    if (file.lastUsed())
        return *file.lastUsed();
    if (file.added())
        return *file.added();
    if (file.modified())
        return *file.modified();
    return distantPast();
}

namespace {
// recencyDate's milliseconds, without making the date.
qint64 recencyMSecs(const FileItem& file)
{
    // The fallback order has to stay that of `recencyDate`, or the sort would disagree with the
    // date it reports.
    const StoredDate& date = file.lastUsed() ? file.lastUsed() : (file.added() ? file.added() : file.modified());
    return date ? date.msecsOr(0) : distantPast().toMSecsSinceEpoch();
}
} // namespace

QList<FileItem> apply(SortOrder order, const QList<FileItem>& files)
{
    if (files.size() < 2)
        return files;
    QList<FileItem> sorted = files;
    switch (order) {
    case SortOrder::date: {
        // The keys once per file, not once per comparison.
        std::vector<std::pair<qint64, qsizetype>> keys;
        keys.reserve(size_t(files.size()));
        for (qsizetype i = 0; i < files.size(); ++i)
            keys.emplace_back(recencyMSecs(files[i]), i);
        // Only the key is compared, with a strict greater-than, so files with equal dates count as
        // ties and are not reordered.
        std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        // The positions refer to `files`, which stays unchanged, so `sorted` can be overwritten in
        // any order. Keys 5, 9, 7 at positions 0, 1, 2 sort to positions 1, 2, 0.
        for (qsizetype i = 0; i < files.size(); ++i)
            sorted[i] = files[keys[size_t(i)].second];
        break;
    }
    case SortOrder::size:
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const FileItem& a, const FileItem& b) { return a.size() > b.size(); });
        break;
    case SortOrder::name: {
        QCollator collator(nameLocale());
        // Digits compare as numbers, so "File 2" comes before "File 10".
        collator.setNumericMode(true);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::vector<std::pair<QCollatorSortKey, qsizetype>> keys;
        keys.reserve(size_t(files.size()));
        // A sort key holds the collation work for one name, so each comparison below is a plain
        // key compare. Only the file name counts, not its folder.
        for (qsizetype i = 0; i < files.size(); ++i)
            keys.emplace_back(collator.sortKey(files[i].url().fileName()), i);
        // Names that differ only in case, such as "A.txt" and "a.txt", compare equal here and keep
        // the order they came in.
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
        for (qsizetype i = 0; i < files.size(); ++i)
            sorted[i] = files[keys[size_t(i)].second];
        break;
    }
    }
    return sorted;
}

} // namespace Sorvanta::Library
