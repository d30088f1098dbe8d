#include "Sorvanta/Core/TextIndex.h"

#include "Sorvanta/Core/Scanner.h"
#include "Sorvanta/Core/TextIndexFile.h"
#include "Sorvanta/Platform/AppData.h"
#include "Sorvanta/Platform/DownloadOrigin.h"
#include "Sorvanta/Platform/DecoderClient.h"
#include "Sorvanta/Platform/UserFolders.h"

#include <QDir>
#include <QUrl>

#include <algorithm>
#include <limits>
#include <thread>
#include <vector>

namespace Sorvanta {

using Platform::DecoderPool;

namespace {

constexpr qint64 smallestImage = 8001;      // below this an image holds no text worth reading
constexpr qint64 largestImage = 39999999;
constexpr qint64 pdfSizeBound = 150000000;  // PDFs below this
constexpr int mostFilesPerRun = 6000;
constexpr int filesAtOnce = 4;
constexpr int entriesPerBatch = 24;
constexpr int filesPerSave = 120;

bool isCandidate(const FileItem& file)
{
    const QString ext = file.url.lowerExtension();
    if (TextIndexer::imageExts().contains(ext))
        return file.size >= smallestImage && file.size <= largestImage;
    return ext == QLatin1String("pdf") && file.size < pdfSizeBound;
}

// Last use, else date added, else modification date, else the distant past.
qint64 recencyKey(const FileItem& file)
{
    const OptionalDate& date = file.lastUsed ? file.lastUsed : (file.added ? file.added : file.modified);
    return date ? date->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

// The files a run reads, in order: candidates (screenshots first, then newest first) without a
// fresh entry, at most 6,000, then every other due file in Downloads.
QList<FileItem> dueFiles(const QList<FileItem>& files, const IndexEntries& fresh, const FileUrl& downloads)
{
    QList<FileItem> candidates;
    QSet<FileUrl> candidateUrls;
    for (const FileItem& file : files) {
        if (isCandidate(file)) {
            candidates.append(file);
            candidateUrls.insert(file.url);
        }
    }
    struct Keyed {
        bool screenshot;
        qint64 recency;
        qsizetype index;
    };
    std::vector<Keyed> keys;
    keys.reserve(candidates.size());
    for (qsizetype i = 0; i < candidates.size(); ++i)
        keys.push_back({Scanner::looksLikeScreenshot(candidates[i].url.fileName()), recencyKey(candidates[i]), i});
    std::stable_sort(keys.begin(), keys.end(), [](const Keyed& a, const Keyed& b) {
        if (a.screenshot != b.screenshot)
            return a.screenshot;
        return a.recency > b.recency;
    });

    QList<FileItem> due;
    for (const Keyed& key : keys) {
        if (due.size() == mostFilesPerRun)
            break;
        if (!fresh.contains(candidates[key.index].url))
            due.append(candidates[key.index]);
    }
    // Every file in Downloads, of whatever kind, gets an entry and with it its download source.
    if (!downloads.isEmpty()) {
        for (const FileItem& file : files)
            if (file.url.isInside(downloads) && !fresh.contains(file.url) && !candidateUrls.contains(file.url))
                due.append(file);
    }
    return due;
}

struct SourceRow {
    const char* fragment;
    const char* name;
};

// Tried in this order against each host; the first row whose fragment the host contains wins.
constexpr SourceRow sourceTable[] = {
    {"mail.google", "Gmail"},
    {"drive.google", "Google Drive"},
    {"docs.google", "Google Drive"},
    {"googleusercontent", "Google Drive"},
    {"slack", "Slack"},
    {"chatgpt", "ChatGPT"},
    {"openai", "ChatGPT"},
    {"figma", "Figma"},
    {"whatsapp", "WhatsApp"},
    {"telegram", "Telegram"},
    {"t.me", "Telegram"},
    {"github", "GitHub"},
    {"dropbox", "Dropbox"},
    {"notion", "Notion"},
    {"icloud", "iCloud"},
    {"outlook", "Outlook"},
    {"wetransfer", "WeTransfer"},
    {"discord", "Discord"},
};

} // namespace

TextIndexer::TextIndexer() : TextIndexer(QDir(Platform::appDataFolder()).filePath(QStringLiteral("text-index.json")))
{
}

TextIndexer::TextIndexer(const QString& cacheFile) : m_cacheFile(cacheFile)
{
    m_loaded = std::async(std::launch::async, [this] {
        const std::optional<QByteArray> data = Platform::readWholeFile(m_cacheFile);
        std::optional<QHash<QString, IndexEntry>> cache;
        if (data)
            cache = TextIndexFile::decode(*data);
        if (cache) {
            std::lock_guard lock(m_lock);
            m_cache = std::move(*cache);
        }
    }).share();
}

TextIndexer::~TextIndexer()
{
    waitUntilLoaded();
}

void TextIndexer::waitUntilLoaded() const
{
    m_loaded.wait();
}

const QSet<QString>& TextIndexer::imageExts()
{
    static const QSet<QString> exts{"png", "jpg", "jpeg", "heic", "tiff", "gif", "webp", "bmp"};
    return exts;
}

double TextIndexer::mtimeOf(const FileItem& file)
{
    return file.modified ? double(file.modified->toMSecsSinceEpoch()) / 1000.0 : 0.0;
}

IndexEntries TextIndexer::cached(const QList<FileItem>& files) const
{
    waitUntilLoaded();
    IndexEntries fresh;
    std::lock_guard lock(m_lock);
    for (const FileItem& file : files) {
        const auto it = m_cache.constFind(file.url.path());
        if (it != m_cache.constEnd() && it->mtime == mtimeOf(file))
            fresh.insert(file.url, *it);
    }
    return fresh;
}

void TextIndexer::run(const QList<FileItem>& files, const BatchCallback& batch, const CancelToken& cancel)
{
    const IndexEntries fresh = cached(files);
    const FileUrl downloads = Platform::userFolder(QStringLiteral("Downloads"));
    const QList<FileItem> due = dueFiles(files, fresh, downloads);
    const int total = int(due.size());
    const auto report = [&batch](const IndexEntries& entries, int done, int all) {
        if (batch)
            batch(entries, done, all);
    };
    if (total == 0) {
        report({}, 0, 0);
        return;
    }

    IndexEntries pending;
    int done = 0;
    for (qsizetype start = 0; start < due.size(); start += filesAtOnce) {
        if (cancel.isCancelled())
            break;
        const qsizetype end = std::min(start + filesAtOnce, due.size());
        // One thread per file of the chunk; results are kept in the order they finish.
        std::mutex resultsLock;
        std::vector<std::pair<FileUrl, IndexEntry>> results;
        int finished = 0;
        std::vector<std::thread> readers;
        for (qsizetype i = start; i < end; ++i) {
            readers.emplace_back([&, i] {
                std::optional<IndexEntry> entry = read(due[i], downloads);
                std::lock_guard lock(resultsLock);
                ++finished;
                if (entry)
                    results.emplace_back(due[i].url, std::move(*entry));
            });
        }
        for (std::thread& reader : readers)
            reader.join();
        {
            std::lock_guard lock(m_lock);
            for (const auto& [url, entry] : results)
                m_cache.insert(url.path(), entry);
        }
        for (auto& [url, entry] : results)
            pending.insert(url, std::move(entry));
        done += finished;
        if (pending.size() >= entriesPerBatch || done == total) {
            report(pending, done, total);
            pending.clear();
            if (done % filesPerSave < filesAtOnce || done == total)
                save();
        }
    }
    if (!pending.isEmpty())
        report(pending, done, total);
    save();
    // The workers hold the recognition models; a later run starts them again.
    DecoderPool::shared().stopIdleWorkers();
}

std::optional<IndexEntry> TextIndexer::read(const FileItem& file, const FileUrl& downloads) const
{
    const QString ext = file.url.lowerExtension();
    IndexEntry entry;
    std::optional<QString> text = QString();
    if (ext == QLatin1String("pdf"))
        text = DecoderPool::shared().text(DecoderPool::Job::pdfText, file.url.path());
    else if (imageExts().contains(ext))
        text = DecoderPool::shared().text(Scanner::looksLikeScreenshot(file.url.fileName())
                                              ? DecoderPool::Job::recogniseAccurate
                                              : DecoderPool::Job::recogniseFast,
                                          file.url.path());
    // Nothing is known of a file whose decoder never answered: it stays due for the next run.
    if (!text)
        return std::nullopt;
    entry.text = std::move(*text);
    if (!downloads.isEmpty() && file.url.isInside(downloads))
        entry.source = source(file.url);
    entry.mtime = mtimeOf(file);
    return entry;
}

void TextIndexer::save() const
{
    waitUntilLoaded();
    QHash<QString, IndexEntry> copy;
    {
        std::lock_guard lock(m_lock);
        copy = m_cache;
    }
    const std::optional<QByteArray> data = TextIndexFile::encode(copy);
    if (data)
        Platform::writeFileAtomically(m_cacheFile, *data);
}

QString TextIndexer::pdfText(const FileUrl& file)
{
    return DecoderPool::shared().text(DecoderPool::Job::pdfText, file.path()).value_or(QString());
}

QString TextIndexer::ocr(const FileUrl& file, bool accurate)
{
    return DecoderPool::shared()
        .text(accurate ? DecoderPool::Job::recogniseAccurate : DecoderPool::Job::recogniseFast, file.path())
        .value_or(QString());
}

std::optional<QString> TextIndexer::source(const FileUrl& file)
{
    return sourceFromAddresses(Platform::downloadAddresses(file.path()));
}

std::optional<QString> TextIndexer::sourceFromAddresses(const QStringList& addresses)
{
    QStringList hosts;
    for (const QString& address : addresses) {
        const QUrl url(address, QUrl::StrictMode);
        if (url.isValid() && !url.host().isEmpty())
            hosts.append(url.host().toLower());
    }
    if (hosts.isEmpty())
        return std::nullopt;
    // The page an address came from is recorded last and names the service best.
    for (auto host = hosts.crbegin(); host != hosts.crend(); ++host)
        for (const SourceRow& row : sourceTable)
            if (host->contains(QLatin1String(row.fragment)))
                return QString::fromUtf8(row.name);
    const QString& first = hosts.first();
    return first.startsWith(QLatin1String("www.")) ? first.mid(4) : first;
}

} // namespace Sorvanta
