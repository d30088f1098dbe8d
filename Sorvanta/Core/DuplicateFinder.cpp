#include "Sorvanta/Core/Scanner.h"

#include "Sorvanta/Core/ReadPool.h"
#include "Sorvanta/Platform/ContentHasher.h"
#include "Sorvanta/Platform/UserFolders.h"

#include <QUuid>

#include <algorithm>
#include <map>
#include <thread>
#include <unordered_map>
#include <vector>

namespace Sorvanta {

namespace {

constexpr qint64 smallestCandidate = 65'536;
constexpr qint64 largestCandidate = 4'000'000'000;
constexpr qint64 firstPartLength = 65'536;
// Above this, the copies of one size are hashed side by side: each read stays sequential, but two
// 1 GB copies finish in the time of one.
constexpr qint64 parallelWholeContentSize = 16 * 1'048'576;
// First parts of a large size group are hashed in runs of this many files, a run per task.
constexpr qsizetype firstPartRun = 64;
// Content lengths are looked up in runs of this many candidates, a run per task.
constexpr qsizetype lengthRun = 256;
// Threads that read, the caller's own included.
constexpr unsigned readers = 6;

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
    if (folder.isEmpty() || folder.fileName() == usualName) {
        // The path holds "/Name/" exactly when the file's folder holds it or ends in "/Name".
        const QString& in = file.url().folderPath();
        const QString marked = QLatin1Char('/') + usualName;
        return in.endsWith(marked) || in.contains(marked + QLatin1Char('/'));
    }
    return file.url() != folder && file.url().isInside(folder);
}

int keepScore(const FileItem& file, const KeepFolders& folders)
{
    int score = 0;
    if (isIn(file, folders.downloads, QLatin1String("Downloads")))
        score += 4;
    if (isIn(file, folders.desktop, QLatin1String("Desktop")))
        score += 2;
    const QString name = file.url().fileName().toLower();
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
    const auto digest = Platform::sha256(file.url().path(), std::nullopt);
    return digest ? std::optional<QString>(digest->hex) : std::nullopt;
}

bool keepsBefore(const FileItem& a, const FileItem& b, const KeepFolders& folders)
{
    const int scoreA = keepScore(a, folders);
    const int scoreB = keepScore(b, folders);
    if (scoreA != scoreB)
        return scoreA < scoreB;
    // Files without a date go last.
    const OptionalDate dateA = a.added() ? a.added() : a.modified();
    const OptionalDate dateB = b.added() ? b.added() : b.modified();
    if (dateA && dateB)
        return *dateA < *dateB;
    return dateA.has_value() && !dateB.has_value();
}

struct IdentityHash {
    size_t operator()(const Platform::FileIdentity& id) const noexcept
    {
        return std::hash<std::uint64_t>()(id.inode * 0x9E3779B97F4A7C15ull ^ id.device);
    }
};

// One search: every read goes through one bounded pool. Within a size group, first parts are
// hashed in runs of files and the whole-content lists are compared side by side; the results
// are put together in the order a one-by-one pass gives.
class Search {
public:
    Search(ReadPool& pool, const KeepFolders& folders) : m_pool(pool), m_folders(folders) {}

    // Both stages for the files of one content length.
    QList<DuplicateGroup> groupsOfOneLength(const QList<FileItem>& sameLength, std::int64_t length) const
    {
        const qsizetype count = sameLength.size();
        std::vector<std::optional<Platform::ContentDigest>> digests(static_cast<size_t>(count));
        auto hashRun = [&](qsizetype from, qsizetype to) {
            for (qsizetype i = from; i < to; ++i)
                digests[size_t(i)] = Platform::sha256(sameLength[i].url().path(), firstPartLength);
        };
        if (count >= 2 * firstPartRun) {
            ReadPool::Batch batch(m_pool);
            for (qsizetype from = 0; from < count; from += firstPartRun)
                batch.run([&, from] { hashRun(from, std::min(count, from + firstPartRun)); });
            batch.wait();
        } else {
            hashRun(0, count);
        }

        // Hard links to one file are that file once, not copies of it: it stays under the path
        // the keep order puts first (the earliest in the catalogue among equals).
        std::unordered_map<Platform::FileIdentity, qsizetype, IdentityHash> linkKept;
        for (qsizetype i = 0; i < count; ++i) {
            if (!digests[size_t(i)])
                continue;
            const auto [it, inserted] = linkKept.try_emplace(digests[size_t(i)]->identity, i);
            if (!inserted && keepsBefore(sameLength[i], sameLength[it->second], m_folders))
                it->second = i;
        }
        KeyedLists firstParts;
        std::map<QString, size_t> index;
        for (qsizetype i = 0; i < count; ++i) {
            const auto& digest = digests[size_t(i)];
            if (digest && linkKept.at(digest->identity) != i)
                continue;
            appendKeyed(firstParts, index, digest ? digest->hex : unmatchableKey(), sameLength[i]);
        }

        std::vector<const QList<FileItem>*> candidates;
        for (const auto& [key, members] : firstParts)
            if (members.size() >= 2)
                candidates.push_back(&members);
        std::vector<QList<DuplicateGroup>> found(candidates.size());
        if (candidates.size() > 1) {
            ReadPool::Batch batch(m_pool);
            for (size_t i = 0; i < candidates.size(); ++i)
                batch.run([&, i] { groupByWholeContent(*candidates[i], length, found[i]); });
            batch.wait();
        } else if (!candidates.empty()) {
            groupByWholeContent(*candidates.front(), length, found.front());
        }
        QList<DuplicateGroup> out;
        for (const QList<DuplicateGroup>& part : found)
            out.append(part);
        return out;
    }

private:
    void appendGroup(const QString& digest, QList<FileItem> members, QList<DuplicateGroup>& out) const
    {
        std::stable_sort(members.begin(), members.end(),
                         [&](const FileItem& x, const FileItem& y) { return keepsBefore(x, y, m_folders); });
        out.append(DuplicateGroup{digest, members, members.first().url()});
    }

    // The whole-content stage over one first-part list.
    void groupByWholeContent(const QList<FileItem>& files, std::int64_t length, QList<DuplicateGroup>& out) const
    {
        const bool big = length >= parallelWholeContentSize;
        if (files.size() == 2) {
            // The usual case: two candidates are one group exactly when their bytes agree, and
            // the group's digest is then the digest of either, so only one of them is hashed. For
            // big files the hashing and the comparison run side by side.
            const QString a = files[0].url().path();
            const QString b = files[1].url().path();
            std::optional<QString> digest;
            if (big) {
                std::optional<Platform::ContentDigest> whole;
                ReadPool::Batch batch(m_pool);
                batch.run([&] { whole = Platform::sha256(a, std::nullopt); });
                const bool same = Platform::sameContent(a, b);
                batch.wait();
                if (same && whole)
                    digest = whole->hex;
            } else {
                digest = Platform::sha256OfIdenticalPair(a, b);
            }
            if (digest)
                appendGroup(*digest, files, out);
            return;
        }
        std::vector<std::optional<QString>> keys(size_t(files.size()));
        if (big) {
            ReadPool::Batch batch(m_pool);
            for (qsizetype i = 0; i < files.size(); ++i)
                batch.run([&, i] { keys[size_t(i)] = wholeContentKey(files[i]); });
            batch.wait();
        } else {
            for (qsizetype i = 0; i < files.size(); ++i)
                keys[size_t(i)] = wholeContentKey(files[i]);
        }

        KeyedLists lists;
        std::map<QString, size_t> index;
        for (qsizetype i = 0; i < files.size(); ++i)
            appendKeyed(lists, index, keys[size_t(i)].value_or(unmatchableKey()), files[i]);
        for (auto& [key, members] : lists)
            if (members.size() >= 2)
                appendGroup(key, std::move(members), out);
    }

    ReadPool& m_pool;
    const KeepFolders& m_folders;
};

qint64 reclaimable(const DuplicateGroup& group)
{
    return group.files.first().size() * (group.files.size() - 1);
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
    QList<FileItem> candidates;
    for (const FileItem& file : files) {
        if (file.size() < smallestCandidate || file.size() > largestCandidate)
            continue;
        if (!duplicateExts().contains(file.url().lowerExtension()))
            continue;
        candidates.append(file);
    }
    if (candidates.size() < 2 || cancel.isCancelled())
        return {};
    ReadPool pool(int(std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, readers)) - 1);

    // Copies are told by their content's length, not by the space they take: a sparse copy
    // takes less than the file it copies, and two files that take the same space may differ in
    // length, which makes them no copies without a byte read.
    std::vector<std::optional<std::int64_t>> lengths(size_t(candidates.size()));
    {
        ReadPool::Batch batch(pool);
        for (qsizetype from = 0; from < candidates.size(); from += lengthRun)
            batch.run([&, from] {
                for (qsizetype i = from; i < std::min(candidates.size(), from + lengthRun); ++i)
                    lengths[size_t(i)] = Platform::contentLength(candidates[i].url().path());
            });
        batch.wait();
    }
    std::map<std::int64_t, QList<FileItem>> byLength;
    for (qsizetype i = 0; i < candidates.size(); ++i)
        if (lengths[size_t(i)])
            byLength[*lengths[size_t(i)]].append(candidates[i]);
    // Largest first: the long reads of big copies then overlap with everything else instead of
    // trailing at the end.
    std::vector<std::pair<std::int64_t, const QList<FileItem>*>> sizeGroups;
    for (auto it = byLength.rbegin(); it != byLength.rend(); ++it)
        if (it->second.size() >= 2)
            sizeGroups.push_back({it->first, &it->second});
    if (sizeGroups.empty())
        return {};

    // Size groups are independent, so the pool's threads take them in turn. The results are put
    // back in size-group order, which makes the outcome that of a one-by-one pass.
    const Search search(pool, folders);
    std::vector<QList<DuplicateGroup>> found(sizeGroups.size());
    {
        ReadPool::Batch batch(pool);
        for (size_t i = 0; i < sizeGroups.size(); ++i)
            batch.run([&, i] {
                if (!cancel.isCancelled())
                    found[i] = search.groupsOfOneLength(*sizeGroups[i].second, sizeGroups[i].first);
            });
        batch.wait();
    }

    QList<DuplicateGroup> groups;
    for (const QList<DuplicateGroup>& part : found)
        groups.append(part);
    std::stable_sort(groups.begin(), groups.end(), [](const DuplicateGroup& a, const DuplicateGroup& b) {
        return reclaimable(a) > reclaimable(b);
    });
    return groups;
}

} // namespace Sorvanta
