#pragma once

#include "Sorvanta/Core/Cancellation.h"
#include "Sorvanta/Core/Models.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace Sorvanta {

namespace Platform {
class FileMetadataReader;
}

// The folder scanner: walks Desktop, Documents and Downloads into the catalogue, the cleanup
// piles and the duplicate groups. A plain value made for one scan; it holds no state between runs.
class Scanner {
public:
    // One scan root: its label ("Desktop", "Documents", "Downloads") and its folder.
    struct Root {
        QString name;
        FileUrl url;
        friend bool operator==(const Root&, const Root&) = default;
    };

    // `metadata` supplies the dates the walk does not read (date added, last opened); when
    // absent, each run reads the machine's own (birth times, the recently-used list).
    explicit Scanner(FileUrl home, std::shared_ptr<const Platform::FileMetadataReader> metadata = {});

    const FileUrl& home() const { return m_home; }

    // The three roots, in scan order. For the current user's home they are the XDG user folders;
    // for another home, home/Desktop, home/Documents and home/Downloads.
    QList<Root> roots() const;

    // One synchronous scan on the caller's thread. `progress` receives every report on that
    // thread. `cancel` is looked at before each root (and, since the result is then dropped
    // anyway, before each folder of a walk) and before each size group of the duplicate finder;
    // after a cancellation the piles are still built from what was walked.
    ScanResult runBlocking(const std::function<void(const ScanProgress&)>& progress,
                           const CancelToken& cancel = {}) const;

    // Folders whose contents are never walked.
    static const QSet<QString>& skipFolders();
    // Entry names that mark a folder as a software project, whose contents are never walked.
    static const QStringList& projectMarkers();
    static const QSet<QString>& installerExts();
    static const QSet<QString>& imageExts();

    // True when the file name, lower-cased with full case mapping, begins with one of the
    // screenshot prefixes (compared under canonical equivalence).
    static bool looksLikeScreenshot(const QString& fileName);

    // The extensions whose files are compared for copies.
    static const QSet<QString>& duplicateExts();

    // Groups of byte-identical files among the catalogue (in walk order), the copy to keep first,
    // the group that frees the most space first. `cancel` is looked at before each size group.
    // Copies in the current user's Downloads and Desktop folders are the ones given up first.
    static QList<DuplicateGroup> findDuplicates(const QList<FileItem>& files,
                                                const CancelToken& cancel = {});

    // The keep order of copies: true when `a` is the better copy to keep.
    static bool keepFirst(const FileItem& a, const FileItem& b);

private:
    // The duplicate finder with the Downloads and Desktop folders of `roots` in the keep order.
    static QList<DuplicateGroup> findDuplicates(const QList<FileItem>& files, const CancelToken& cancel,
                                                const QList<Root>& roots);

    FileUrl m_home;
    std::shared_ptr<const Platform::FileMetadataReader> m_metadata;
};

} // namespace Sorvanta
