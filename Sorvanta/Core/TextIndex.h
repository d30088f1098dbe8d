#pragma once

#include "Sorvanta/Core/Cancellation.h"
#include "Sorvanta/Core/FileUrl.h"
#include "Sorvanta/Core/Models.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <future>
#include <mutex>
#include <optional>

namespace Sorvanta {

// What the index knows of one file.
struct IndexEntry {
    double mtime = 0;              // modification date in seconds since 1970 when read; 0 for none
    QString text;                  // empty when nothing was read
    std::optional<QString> source; // download source; only for files in Downloads
};

// Entries keyed by the file they belong to.
using IndexEntries = QHash<FileUrl, IndexEntry>;

// The text read from images (recognition) and PDFs (their own page text), and the download source
// of files in Downloads, kept in text-index.json so that a file is read once and again only after
// it changes. One instance per process; every method is safe to call from any thread.
class TextIndexer {
public:
    // (entries of this batch, files done so far, files to do in this run)
    using BatchCallback = std::function<void(const IndexEntries& entries, int done, int total)>;

    // The cache in the app's data folder. The file is read on a thread of its own, so that a
    // large cache does not hold up the caller; the first call that needs the cache waits for it.
    TextIndexer();
    explicit TextIndexer(const QString& cacheFile);
    ~TextIndexer();
    TextIndexer(const TextIndexer&) = delete;
    TextIndexer& operator=(const TextIndexer&) = delete;

    // The lower-case extensions of images whose text is recognised.
    static const QSet<QString>& imageExts();

    // The fresh entries of these files: those whose stored mtime equals the file's current one.
    IndexEntries cached(const QList<FileItem>& files) const;

    // Reads every due file (images and PDFs without a fresh entry, screenshots first then the most
    // recently used, at most 6,000, plus every other due file in Downloads), four at a time from
    // one queue. Blocks until done or cancelled; `batch` is called on the calling thread, in
    // order, with the entries finished since the last call (every 24 entries, and at the end).
    // `cancel` is looked at before each file is taken; the files already taken always finish.
    void run(const QList<FileItem>& files, const BatchCallback& batch, const CancelToken& cancel = {});

    // Writes the whole cache to its file, atomically. Failures are ignored.
    void save() const;

    QString cacheFile() const { return m_cacheFile; }

    // The page text of a PDF: at most 15 pages, at most 30,000 characters (grapheme clusters);
    // empty also when no decoder answered.
    static QString pdfText(const FileUrl& file);
    // The recognised lines of an image, joined by newlines. `accurate` reads a larger copy with
    // language correction; otherwise a smaller copy without it.
    static QString ocr(const FileUrl& file, bool accurate);
    // Where the file was downloaded from: a service's display name, or the bare host.
    static std::optional<QString> source(const FileUrl& file);
    // The same for a list of recorded addresses (download address first, page last).
    static std::optional<QString> sourceFromAddresses(const QStringList& addresses);

    // The file's modification date as stored in an entry.
    static double mtimeOf(const FileItem& file);

private:
    // Nothing when the file's decoder gave no answer (it could not start, or stalled).
    std::optional<IndexEntry> read(const FileItem& file, const FileUrl& downloads) const;
    void waitUntilLoaded() const;

    QString m_cacheFile;
    mutable std::mutex m_lock; // guards m_cache
    QHash<QString, IndexEntry> m_cache;
    std::shared_future<void> m_loaded;
};

} // namespace Sorvanta
