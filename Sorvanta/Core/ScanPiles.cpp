/*
 * Turns the walked catalogue into four lists of proposed files, each with a reason text and an
 * initial tick. The four builders share the `claimed` set, which keeps a file out of later piles
 * once an earlier one has proposed it. The order of calls therefore decides where a file lands,
 * and installers() has to come first because it adds to the set without consulting it. Ages are
 * measured against the single `now` in the inputs, and files without any date are passed over
 * wherever age decides.
 */
#include "Sorvanta/Core/ScanPiles.h"

#include "Sorvanta/Core/Scanner.h"
#include "Sorvanta/Design/Fmt.h"
#include "Sorvanta/Platform/FileMetadata.h"

#include <algorithm>

namespace Sorvanta::ScanPiles {

namespace {

constexpr qint64 day = 86'400;
constexpr qint64 matchedTickAge = 14 * day;  // 1,209,600 s
constexpr qint64 installerAge = 60 * day;    // 5,184,000 s
constexpr qint64 screenshotAge = 30 * day;   // 2,592,000 s
constexpr qint64 forgottenAge = 90 * day;    // 7,776,000 s
// Compared with <=, so 500,000,000 bytes is the smallest size that counts as large.
constexpr qint64 largeAbove = 499'999'999;

// Empty when the file has neither date, so callers test the result or supply a default.
OptionalDate arrival(const FileItem& f)
{
    return f.added() ? f.added() : f.modified();
}

// A last-used date wins even if the file arrived later. forgotten() and large() set that date on a
// copy before they ask.
OptionalDate recency(const FileItem& f)
{
    return f.lastUsed() ? OptionalDate(f.lastUsed()) : arrival(f);
}

// "now minus the date is greater than that many seconds", to the millisecond.
bool olderThan(const QDateTime& date, const QDateTime& now, qint64 seconds)
{
    // Strict: a file exactly 14 days old is not yet older than 14 days. A date in the future gives
    // a negative age and never passes.
    return now.toMSecsSinceEpoch() - date.toMSecsSinceEpoch() > seconds * 1000;
}

// The files of the named roots, in that order; a file shows once when two roots are one folder.
QList<FileItem> topLevelOf(const Inputs& in, std::initializer_list<const char*> names)
{
    QList<FileItem> out;
    // Needed because the scanner stores the same list under both names when two roots are one
    // folder.
    QSet<FileUrl> seen;
    for (const char* name : names)
        for (const FileItem& f : in.topLevel.value(QString::fromLatin1(name)))
            if (!seen.contains(f.url())) {
                seen.insert(f.url());
                out.append(f);
            }
    return out;
}

// Stable, so files of equal size keep the order in which they were found.
void sortLargestFirst(QList<SweepItem>& items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const SweepItem& a, const SweepItem& b) { return a.file.size() > b.file.size(); });
}

} // namespace

QString letters(const QString& text)
{
    // Composing comes first: "e" followed by a combining accent becomes one letter, whereas the
    // loose accent is no letter and would be dropped. "Notes-2.1 (x64)" ends up as "notesx".
    const QString lower = text.normalized(QString::NormalizationForm_C).toLower();
    QString out;
    out.reserve(lower.size());
    const auto ucs4 = lower.toUcs4();
    for (char32_t c : ucs4)
        if (QChar::isLetter(c))
            out.append(QString::fromUcs4(&c, 1));
    return out;
}

std::map<QString, QString> appsByKey(const QList<Platform::DesktopEntry>& entries)
{
    std::map<QString, QString> apps;
    for (const Platform::DesktopEntry& entry : entries) {
        const QString key = letters(entry.name);
        // Counts code points, not UTF-16 units. A two-letter key such as "go" would match every
        // installer whose name begins with it.
        if (key.toUcs4().size() >= 3)
            apps[key] = entry.name;
    }
    return apps;
}

std::optional<QString> matchingApp(const QString& installerKey, const std::map<QString, QString>& apps)
{
    const std::pair<const QString, QString>* best = nullptr;
    // For "notepadsetup" the keys "note" and "notepad" both fit, and the longer wins. Two
    // different prefixes of one text can't have equal length, so there are no ties.
    for (const auto& app : apps)
        if (installerKey.startsWith(app.first) && (!best || app.first.size() > best->first.size()))
            best = &app;
    return best ? std::optional<QString>(best->second) : std::nullopt;
}

QList<SweepItem> installers(const Inputs& in, QSet<FileUrl>& claimed)
{
    QList<SweepItem> items;
    for (const FileItem& f : topLevelOf(in, {"Downloads", "Desktop"})) {
        if (!Scanner::installerExts().contains(f.url().lowerExtension()))
            continue;
        SweepItem item{f, {}, false};
        if (const auto app = matchingApp(letters(f.url().baseName()), in.apps)) {
            // A matched installer is proposed whatever its age; ticked once it has sat two weeks.
            item.reason = *app + QStringLiteral(" is installed");
            const OptionalDate arrived = arrival(f);
            item.preselected = arrived && olderThan(*arrived, in.now, matchedTickAge);
        } else {
            // Unmatched installers must be over 60 days old by last use or arrival, and they stay
            // unticked.
            const OptionalDate date = recency(f);
            if (!date || !olderThan(*date, in.now, installerAge))
                continue;
            item.reason = QStringLiteral("downloaded ") + Fmt::ago(date);
        }
        claimed.insert(f.url());
        items.append(item);
    }
    sortLargestFirst(items);
    return items;
}

QList<SweepItem> screenshots(const Inputs& in, QSet<FileUrl>& claimed)
{
    QList<FileItem> candidates = topLevelOf(in, {"Desktop", "Downloads"});
    // Appended without a check for repeats; this relies on the scanner filling the list only when
    // that folder is none of the roots.
    candidates += in.screenshotFolderFiles;
    QList<SweepItem> items;
    for (const FileItem& f : candidates) {
        if (claimed.contains(f.url()) || !Scanner::imageExts().contains(f.url().lowerExtension()))
            continue;
        // The name decides alone: Linux keeps no screen-capture flag on files.
        if (!Scanner::looksLikeScreenshot(f.url().fileName()))
            continue;
        // An undated file is treated as arriving now, which makes its age zero and keeps it out.
        const OptionalDate arrived = arrival(f);
        if (!olderThan(arrived.value_or(in.now), in.now, screenshotAge))
            continue;
        items.append({f, QStringLiteral("taken ") + Fmt::ago(arrived), true});
    }
    // Oldest first; a file with no added date counts as the oldest.
    std::stable_sort(items.begin(), items.end(), [](const SweepItem& a, const SweepItem& b) {
        // Two files without an added date compare as equal, which the sort needs for a consistent
        // order.
        if (!a.file.added() || !b.file.added())
            return !a.file.added() && b.file.added();
        return *a.file.added() < *b.file.added();
    });
    for (const SweepItem& item : items)
        claimed.insert(item.file.url());
    return items;
}

QList<SweepItem> forgotten(const Inputs& in, QSet<FileUrl>& claimed)
{
    QList<SweepItem> items;
    for (const FileItem& f : topLevelOf(in, {"Downloads"})) {
        if (claimed.contains(f.url()))
            continue;
        // Works on a copy because the inputs are const; the proposed item then carries the
        // last-used date that its reason rests on.
        FileItem file = f;
        file.setLastUsed(in.metadata->lastUsed(f.url()));
        const OptionalDate date = recency(file);
        if (!date || !olderThan(*date, in.now, forgottenAge))
            continue;
        claimed.insert(f.url());
        items.append({file, QStringLiteral("untouched since ") + Fmt::ago(date), true});
    }
    sortLargestFirst(items);
    return items;
}

QList<SweepItem> large(const Inputs& in, QSet<FileUrl>& claimed)
{
    QList<SweepItem> items;
    for (const FileItem& f : in.files) {
        // The cheap tests run first, so last use is looked up just for unclaimed large files.
        if (f.size() <= largeAbove || claimed.contains(f.url()))
            continue;
        FileItem file = f;
        file.setLastUsed(in.metadata->lastUsed(f.url()));
        const OptionalDate date = recency(file);
        const qint64 months = Fmt::monthsSince(date);
        // One month still reads "opened …"; the other wording starts at 2, so its plural always
        // fits.
        const QString reason = months < 2
            ? QStringLiteral("opened ") + Fmt::ago(date)
            : QStringLiteral("not opened in %1 months").arg(months);
        claimed.insert(f.url());
        items.append({file, reason, false});
    }
    sortLargestFirst(items);
    return items;
}

} // namespace Sorvanta::ScanPiles
