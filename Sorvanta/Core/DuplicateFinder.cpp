#include "Sorvanta/Core/Scanner.h"

#include "Sorvanta/Platform/ContentHasher.h"
#include "Sorvanta/Platform/UserFolders.h"

#include <QUuid>

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>
#include <vector>

namespace Sorvanta {

namespace {

constexpr qint64 smallestCandidate = 65'536;
constexpr qint64 largestCandidate = 4'000'000'000;
constexpr qint64 firstPartLength = 65'536;
// Above this, the copies of one size are hashed side by side: each read stays sequential, but two
// 1 GB copies finish in the time of one.
constexpr qint64 parallelWholeContentSize = 16 * 1'048'576;

// A key that no other file shares, for a file that could not be read.
QString unmatchableKey()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The two folders whose copies are given up first: Downloads (4 points), then Desktop (2).
struct KeepFolders {
    FileUrl downloads;
    FileUrl desktop;

    static KeepFolders of(const QList<Scanner::Root>& roots)
    {
        KeepFolders out;
        for (const Scanner::Root& root : roots) {
            if (root.name == QLatin1String("Downloads"))
                out.downloads = root.url;
            else if (root.name == QLatin1String("Desktop"))
                out.desktop = root.url;
        }
        return out;
    }
};

// Under its usual name the folder is recognised by "/Name/" anywhere in the path, which also
// catches a copy in, say, a Downloads folder kept inside Documents; a folder the user renamed
// (a translated name, another place) is recognised by the path lying inside it.
bool isIn(const FileItem& file, const FileUrl& folder, QLatin1String usualName)
{
    if (folder.isEmpty() || folder.fileName() == usualName)
        return file.url.path().contains(QLatin1Char('/') + usualName + QLatin1Char('/'));
    return file.url != folder && file.url.isInside(folder);
}

int keepScore(const FileItem& file, const KeepFolders& folders)
{
    int score = 0;
    if (isIn(file, folders.downloads, QLatin1String("Downloads")))
        score += 4;
    if (isIn(file, folders.desktop, QLatin1String("Desktop")))
        score += 2;
    const QString name = file.url.fileName().toLower();
    bool looksLikeCopy = name.contains(QLatin1String(" copy"));
    // "(" one or more digits ")" anywhere in the name, as in "photo (1).jpg".
    for (qsizetype i = 0; !looksLikeCopy && i < name.size(); ++i) {
        if (name.at(i) != QLatin1Char('('))
            continue;
        qsizetype j = i + 1;
        while (j < name.size() && name.at(j).isDigit())
            ++j;
        looksLikeCopy = j > i + 1 && j < name.size() && name.at(j) == QLatin1Char(')');
    }
    if (looksLikeCopy)
        score += 3;
    return score;
}

// Files that share one key, each list in the order the files were given.
using KeyedLists = std::vector<std::pair<QString, QList<FileItem>>>;

void appendKeyed(KeyedLists& lists, std::map<QString, size_t>& index, const QString& key,
                 const FileItem& file)
{
    const auto [it, inserted] = index.try_emplace(key, lists.size());
    if (inserted)
        lists.push_back({key, {}});
    lists[it->second].second.append(file);
}

std::optional<QString> wholeContentKey(const FileItem& file)
{
    const auto digest = Platform::sha256(file.url.path(), std::nullopt);
    return digest ? std::optional<QString>(digest->hex) : std::nullopt;
}

bool keepsBefore(const FileItem& a, const FileItem& b, const KeepFolders& folders)
{
    const int scoreA = keepScore(a, folders);
    const int scoreB = keepScore(b, folders);
    if (scoreA != scoreB)
        return scoreA < scoreB;
    // Files without a date go last.
    const OptionalDate dateA = a.added ? a.added : a.modified;
    const OptionalDate dateB = b.added ? b.added : b.modified;
    if (dateA && dateB)
        return *dateA < *dateB;
    return dateA.has_value() && !dateB.has_value();
}

// The whole-content stage over one first-part list.
void groupByWholeContent(const QList<FileItem>& files, const KeepFolders& folders, QList<DuplicateGroup>& out)
{
    if (files.size() == 2) {
        // The usual case: two candidates are one group exactly when their bytes agree, and the
        // group's digest is then the digest of either, so only one of them is hashed. For big
        // files the hashing and the comparison run side by side.
        const QString a = files[0].url.path();
        const QString b = files[1].url.path();
        std::optional<QString> digest;
        if (files.first().size >= parallelWholeContentSize) {
            std::optional<Platform::ContentDigest> whole;
            std::thread hasher([&] { whole = Platform::sha256(a, std::nullopt); });
            const bool same = Platform::sameContent(a, b);
            hasher.join();
            if (same && whole)
                digest = whole->hex;
        } else {
            digest = Platform::sha256OfIdenticalPair(a, b);
        }
        if (digest) {
            QList<FileItem> members = files;
            std::stable_sort(members.begin(), members.end(),
                             [&](const FileItem& x, const FileItem& y) { return keepsBefore(x, y, folders); });
            out.append(DuplicateGroup{*digest, members, members.first().url});
        }
        return;
    }
    std::vector<std::optional<QString>> keys(size_t(files.size()));
    if (files.first().size >= parallelWholeContentSize) {
        std::vector<std::thread> readers;
        for (qsizetype i = 0; i < files.size(); ++i)
            readers.emplace_back([&, i] { keys[size_t(i)] = wholeContentKey(files[i]); });
        for (std::thread& t : readers)
            t.join();
    } else {
        for (qsizetype i = 0; i < files.size(); ++i)
            keys[size_t(i)] = wholeContentKey(files[i]);
    }

    KeyedLists lists;
    std::map<QString, size_t> index;
    for (qsizetype i = 0; i < files.size(); ++i)
        appendKeyed(lists, index, keys[size_t(i)].value_or(unmatchableKey()), files[i]);
    for (auto& [key, members] : lists) {
        if (members.size() < 2)
            continue;
        std::stable_sort(members.begin(), members.end(),
                             [&](const FileItem& x, const FileItem& y) { return keepsBefore(x, y, folders); });
        out.append(DuplicateGroup{key, members, members.first().url});
    }
}

// Both stages for the files of one size.
QList<DuplicateGroup> groupsOfOneSize(const QList<FileItem>& sameSize, const KeepFolders& folders)
{
    KeyedLists firstParts;
    std::map<QString, size_t> index;
    std::vector<Platform::FileIdentity> seen;
    for (const FileItem& file : sameSize) {
        const auto digest = Platform::sha256(file.url.path(), firstPartLength);
        if (digest) {
            // A second hard link to a file already in this size group is the same file, not a copy.
            if (std::find(seen.begin(), seen.end(), digest->identity) != seen.end())
                continue;
            seen.push_back(digest->identity);
        }
        appendKeyed(firstParts, index, digest ? digest->hex : unmatchableKey(), file);
    }
    std::vector<const QList<FileItem>*> candidates;
    for (const auto& [key, members] : firstParts)
        if (members.size() >= 2)
            candidates.push_back(&members);
    std::vector<QList<DuplicateGroup>> found(candidates.size());
    if (candidates.size() > 1 && sameSize.first().size >= parallelWholeContentSize) {
        // Several sets of big files of one size (two different 1 GB pairs, say): each set's long
        // read goes on its own thread.
        std::vector<std::thread> readers;
        for (size_t i = 0; i < candidates.size(); ++i)
            readers.emplace_back([&, i] { groupByWholeContent(*candidates[i], folders, found[i]); });
        for (std::thread& t : readers)
            t.join();
    } else {
        for (size_t i = 0; i < candidates.size(); ++i)
            groupByWholeContent(*candidates[i], folders, found[i]);
    }
    QList<DuplicateGroup> out;
    for (const QList<DuplicateGroup>& part : found)
        out.append(part);
    return out;
}

qint64 reclaimable(const DuplicateGroup& group)
{
    return group.files.first().size * (group.files.size() - 1);
}

} // namespace

const QSet<QString>& Scanner::duplicateExts()
{
    static const QSet<QString> exts{
        "png", "jpg", "jpeg", "heic", "gif", "webp", "tiff", "psd", "ai", "fig", "sketch",
        "mov", "mp4", "m4v", "avi", "mkv",
        "mp3", "wav", "m4a", "aif", "aiff", "flac",
        "pdf", "doc", "docx", "pages", "key", "ppt", "pptx", "xls", "xlsx", "numbers", "csv", "rtf", "epub",
        "zip", "rar", "7z", "dmg", "pkg", "iso",
    };
    return exts;
}

bool Scanner::keepFirst(const FileItem& a, const FileItem& b)
{
    return keepsBefore(a, b, KeepFolders::of(Scanner(Platform::homeFolder()).roots()));
}

QList<DuplicateGroup> Scanner::findDuplicates(const QList<FileItem>& files, const CancelToken& cancel)
{
    return findDuplicates(files, cancel, Scanner(Platform::homeFolder()).roots());
}

QList<DuplicateGroup> Scanner::findDuplicates(const QList<FileItem>& files, const CancelToken& cancel,
                                              const QList<Root>& roots)
{
    const KeepFolders folders = KeepFolders::of(roots);
    std::map<qint64, QList<FileItem>> bySize;
    for (const FileItem& file : files) {
        if (file.size < smallestCandidate || file.size > largestCandidate)
            continue;
        if (!duplicateExts().contains(file.url.lowerExtension()))
            continue;
        bySize[file.size].append(file);
    }
    // Largest sizes first: the long reads of big copies then overlap with everything else
    // instead of trailing at the end.
    std::vector<const QList<FileItem>*> sizeGroups;
    for (auto it = bySize.rbegin(); it != bySize.rend(); ++it)
        if (it->second.size() >= 2)
            sizeGroups.push_back(&it->second);

    // Size groups are independent, so a few workers take them in turn. The results are put
    // back in size-group order, which makes the outcome that of a one-by-one pass.
    std::vector<QList<DuplicateGroup>> found(sizeGroups.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (;;) {
            if (cancel.isCancelled())
                return;
            const size_t i = next.fetch_add(1);
            if (i >= sizeGroups.size())
                return;
            found[i] = groupsOfOneSize(*sizeGroups[i], folders);
        }
    };
    const size_t workerCount = std::min<size_t>(sizeGroups.size(),
        std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 6));
    std::vector<std::thread> workers;
    for (size_t w = 1; w < workerCount; ++w)
        workers.emplace_back(work);
    work();
    for (std::thread& t : workers)
        t.join();

    QList<DuplicateGroup> groups;
    for (const QList<DuplicateGroup>& part : found)
        groups.append(part);
    std::stable_sort(groups.begin(), groups.end(), [](const DuplicateGroup& a, const DuplicateGroup& b) {
        return reclaimable(a) > reclaimable(b);
    });
    return groups;
}

} // namespace Sorvanta
