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
#include <condition_variable>
#include <deque>
#include <functional>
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
    const QString ext = file.url().lowerExtension();
    if (TextIndexer::imageExts().contains(ext))
        return file.size() >= smallestImage && file.size() <= largestImage;
    return ext == QLatin1String("pdf") && file.size() < pdfSizeBound;
}

// Last use, else date added, else modification date, else the distant past.
qint64 recencyKey(const FileItem& file)
{
    const StoredDate& date = file.lastUsed() ? file.lastUsed() : (file.added() ? file.added() : file.modified());
    return date.msecsOr(std::numeric_limits<qint64>::min());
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
            candidateUrls.insert(file.url());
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
        keys.push_back({Scanner::looksLikeScreenshot(candidates[i].url().fileName()), recencyKey(candidates[i]), i});
    std::stable_sort(keys.begin(), keys.end(), [](const Keyed& a, const Keyed& b) {
        if (a.screenshot != b.screenshot)
            return a.screenshot;
        return a.recency > b.recency;
    });

    QList<FileItem> due;
    for (const Keyed& key : keys) {
        if (due.size() == mostFilesPerRun)
            break;
        if (!fresh.contains(candidates[key.index].url()))
            due.append(candidates[key.index]);
    }
    // Every file in Downloads, of whatever kind, gets an entry and with it its download source.
    if (!downloads.isEmpty()) {
        for (const FileItem& file : files)
            if (file.url().isInside(downloads) && !fresh.contains(file.url()) && !candidateUrls.contains(file.url()))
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

// Reading threads over one queue of file indexes: `hand` queues a file, `nextFinished` waits for
// the next result in finishing order (nothing once every file handed out is delivered). Without
// threads (none could be started) the files are read on the calling thread.
class FileReaders {
public:
    // An empty entry means that the read gave nothing; the result is delivered all the same, so
    // the run's progress still counts the file.
    struct Result {
        qsizetype index;
        std::optional<IndexEntry> entry;
    };
    using Read = std::function<std::optional<IndexEntry>(qsizetype)>;

    explicit FileReaders(Read read) : m_read(std::move(read))
    {
        for (int i = 0; i < filesAtOnce; ++i) {
            try {
                m_threads.emplace_back([this] { serve(); });
            } catch (const std::system_error&) {
                // The threads already started are kept and do the work with fewer hands; only when
                // there are none does hand() read by itself.
                break;
            }
        }
    }
    ~FileReaders()
    {
        {
            // The flag changes under the lock so that a thread between checking it and going to
            // sleep cannot miss the wake-up. Files still queued are read before the threads end,
            // so the joins can take as long as those reads.
            std::lock_guard lock(m_mutex);
            m_closed = true;
        }
        m_handed.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    void hand(qsizetype index)
    {
        if (m_threads.empty()) {
            // With no threads there is nobody to lock out, and the result is ready before
            // nextFinished() asks for it, so that call does not block.
            m_finished.push_back(Result{index, m_read(index)});
            ++m_outstanding;
            return;
        }
        {
            std::lock_guard lock(m_mutex);
            m_queue.push_back(index);
            // Counted when handed out, not when finished, which lets nextFinished() tell "still
            // being read" from "nothing left to wait for".
            ++m_outstanding;
        }
        m_handed.notify_one();
    }

    std::optional<Result> nextFinished()
    {
        std::unique_lock lock(m_mutex);
        if (m_outstanding == 0)
            return std::nullopt;
        // The condition also covers a result that arrived before the wait began, and wake-ups
        // without a result.
        m_done.wait(lock, [this] { return !m_finished.empty(); });
        Result result = std::move(m_finished.front());
        m_finished.pop_front();
        --m_outstanding;
        return result;
    }

private:
    void serve()
    {
        for (;;) {
            qsizetype index;
            {
                std::unique_lock lock(m_mutex);
                m_handed.wait(lock, [this] { return m_closed || !m_queue.empty(); });
                // Past the wait, an empty queue means that the readers were closed; a closed queue
                // that still holds files is worked off first.
                if (m_queue.empty())
                    return;
                index = m_queue.front();
                m_queue.pop_front();
            }
            // The read runs outside the lock, so one slow file holds up neither the other threads
            // nor the caller.
            std::optional<IndexEntry> entry = m_read(index);
            {
                std::lock_guard lock(m_mutex);
                m_finished.push_back(Result{index, std::move(entry)});
            }
            m_done.notify_one();
        }
    }

    Read m_read;
    std::mutex m_mutex;
    std::condition_variable m_handed;
    std::condition_variable m_done;
    std::deque<qsizetype> m_queue;
    std::deque<Result> m_finished;
    int m_outstanding = 0; // handed out and not yet delivered
    bool m_closed = false;
    std::vector<std::thread> m_threads;
};

} // namespace

TextIndexer::TextIndexer() : TextIndexer(QDir(Platform::appDataFolder()).filePath(QStringLiteral("text-index.json")))
{
}

TextIndexer::TextIndexer(const QString& cacheFile) : m_cacheFile(cacheFile)
{
    m_loaded = std::async(std::launch::async, [this] {
        // What this index writes: at most 30,000 characters of a PDF's text, and a few lines of a
        // picture's. 1 GB is some 35,000 PDFs at that bound, more than anyone's folders hold.
        constexpr qint64 largestCache = qint64(1) << 30;
        const std::optional<QByteArray> data = Platform::readStateFile(m_cacheFile, largestCache);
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
    // The background load uses this object's members, so it has to end before they are destroyed.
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
    return file.modified() ? double(file.modified()->toMSecsSinceEpoch()) / 1000.0 : 0.0;
}

IndexEntries TextIndexer::cached(const QList<FileItem>& files) const
{
    waitUntilLoaded();
    IndexEntries fresh;
    std::lock_guard lock(m_lock);
    QString path;
    for (const FileItem& file : files) {
        file.url().writePath(path);
        const auto it = m_cache.constFind(path);
        if (it != m_cache.constEnd() && it->mtime == mtimeOf(file))
            fresh.insert(file.url(), *it);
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

    // The reading threads take files from one queue, so no thread waits for a slow file of
    // another. The calling thread hands out one file for each one finished, looking at `cancel`
    // before each, and delivers the results as they finish; files handed out always finish.
    IndexEntries pending;
    int done = 0;
    int lastSave = 0;
    qsizetype next = 0;
    FileReaders readers([&](qsizetype i) { return read(due[i], downloads); });
    const auto handOut = [&] {
        if (next < due.size() && !cancel.isCancelled())
            readers.hand(next++);
    };
    for (int i = 0; i < filesAtOnce; ++i)
        handOut();
    while (std::optional<FileReaders::Result> result = readers.nextFinished()) {
        ++done;
        if (result->entry) {
            {
                std::lock_guard lock(m_lock);
                m_cache.insert(due[result->index].url().path(), *result->entry);
            }
            pending.insert(due[result->index].url(), std::move(*result->entry));
        }
        if (pending.size() >= entriesPerBatch || done == total) {
            report(pending, done, total);
            pending.clear();
            if (done / filesPerSave > lastSave / filesPerSave || done == total) {
                save();
                lastSave = done;
            }
        }
        handOut();
    }
    if (!pending.isEmpty())
        report(pending, done, total);
    save();
    // The workers hold the recognition models; a later run starts them again.
    DecoderPool::shared().stopIdleWorkers();
}

std::optional<IndexEntry> TextIndexer::read(const FileItem& file, const FileUrl& downloads) const
{
    const QString ext = file.url().lowerExtension();
    IndexEntry entry;
    std::optional<QString> text = QString();
    if (ext == QLatin1String("pdf"))
        text = DecoderPool::shared().text(DecoderPool::Job::pdfText, file.url().path());
    else if (imageExts().contains(ext))
        text = DecoderPool::shared().text(Scanner::looksLikeScreenshot(file.url().fileName())
                                              ? DecoderPool::Job::recogniseAccurate
                                              : DecoderPool::Job::recogniseFast,
                                          file.url().path());
    // Nothing is known of a file whose decoder never answered: it stays due for the next run.
    if (!text)
        return std::nullopt;
    entry.text = std::move(*text);
    if (!downloads.isEmpty() && file.url().isInside(downloads))
        entry.source = source(file.url());
    entry.mtime = mtimeOf(file);
    return entry;
}

void TextIndexer::save() const
{
    // Saving before the load has ended would overwrite the file with a cache that lacks the
    // entries stored in it.
    waitUntilLoaded();
    QHash<QString, IndexEntry> copy;
    {
        std::lock_guard lock(m_lock);
        // Only the copy is made under the lock, so encoding and writing hold up no other user of
        // the cache.
        copy = m_cache;
    }
    const std::optional<QByteArray> data = TextIndexFile::encode(copy);
    if (data)
        Platform::writeFileAtomically(m_cacheFile, *data);
}

QString TextIndexer::pdfText(const FileUrl& file)
{
    // A decoder that gave no answer and a PDF without text both come back as an empty string here,
    // unlike in read(), which keeps them apart.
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
        // Text that is no valid address or has no host is dropped. Hosts are lower-cased because
        // the table's fragments are lower-case and the comparison heeds case.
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
