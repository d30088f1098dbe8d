// The scan itself: the walk of the three roots with its progress reports, then the piles and
// the duplicate finder.
#include "Sorvanta/Core/Scanner.h"

#include "Sorvanta/Core/ScanPiles.h"
#include "Sorvanta/Platform/Clock.h"
#include "Sorvanta/Platform/FileMetadata.h"
#include "Sorvanta/Platform/FolderWalker.h"
#include "Sorvanta/Platform/ScreenshotFolder.h"
#include "Sorvanta/Platform/UserFolders.h"

#include <algorithm>
#include <thread>

namespace Sorvanta {

namespace {

constexpr qint64 reportEvery = 400;
constexpr double inRootCap = 0.9;
constexpr double filesForCap = 20'000;
// Threads that read the folders of a root, the scanning thread's own included.
constexpr unsigned walkThreads = 8;

using Progress = std::function<void(const ScanProgress&)>;

// A folder that holds a project marker: ".git", "package.json" and so on; a marker that begins
// with "." also counts as a name ending ("App.xcodeproj", "backup.git").
bool isProject(const QStringList& entryNames)
{
    for (const QString& entry : entryNames)
        for (const QString& marker : Scanner::projectMarkers())
            if (entry == marker || (marker.startsWith(QLatin1Char('.')) && entry.endsWith(marker)))
                return true;
    return false;
}

FileItem makeItem(const Platform::WalkedFile& walked, const Platform::FileMetadataReader& metadata)
{
    return FileItem(walked.url, walked.size, walked.modified, metadata.added(walked.url, walked.birth));
}

// One root's walk into the catalogue.
class RootWalk final : public Platform::FolderVisitor {
public:
    RootWalk(const Scanner::Root& root, int position, const QList<Platform::FileIdentity>& otherRoots,
             const Platform::FileMetadataReader& metadata, QList<FileItem>& files, QList<FileItem>& topLevel,
             const Progress& progress, const CancelToken& cancel)
        : m_root(root), m_position(position), m_otherRoots(otherRoots), m_metadata(metadata),
          m_files(files), m_topLevel(topLevel), m_progress(progress), m_cancel(cancel)
    {
    }

    bool enter(const Platform::WalkedFolder& folder) override
    {
        // A cancelled scan's result is dropped, so the rest of a long walk is not worth reading.
        if (m_cancel.isCancelled())
            return false;
        if (Scanner::skipFolders().contains(folder.name))
            return false;
        // Another root kept inside this one is walked as itself, so no file is catalogued twice.
        if (m_otherRoots.contains(folder.identity))
            return false;
        return !isProject(folder.entryNames);
    }

    bool stopped() const override { return m_cancel.isCancelled(); }

    void file(const Platform::WalkedFile& walked) override
    {
        // A project extension: the name ends in it after at least one other character (a walk
        // reports no name that begins with ".").
        const QString& name = walked.url.fileName();
        if (name.endsWith(QLatin1String(".xcodeproj")) || name.endsWith(QLatin1String(".xcworkspace")))
            return;
        FileItem item = makeItem(walked, m_metadata);
        if (walked.topLevel)
            m_topLevel.append(item);
        m_files.append(std::move(item));
        if (++m_count % reportEvery == 0) {
            const double inRoot = std::min(double(m_count) / filesForCap, inRootCap);
            m_progress({m_root.name, m_files.size(), (inRoot + m_position) * 0.25,
                        QStringLiteral("Reading ") + m_root.name});
        }
    }

private:
    const Scanner::Root& m_root;
    const int m_position;
    const QList<Platform::FileIdentity>& m_otherRoots;
    const Platform::FileMetadataReader& m_metadata;
    QList<FileItem>& m_files;
    QList<FileItem>& m_topLevel;
    const Progress& m_progress;
    const CancelToken& m_cancel;
    qint64 m_count = 0;
};

} // namespace

Scanner::Scanner(FileUrl home, std::shared_ptr<const Platform::FileMetadataReader> metadata)
    : m_home(std::move(home)), m_metadata(std::move(metadata))
{
}

QList<Scanner::Root> Scanner::roots() const
{
    QList<Root> out;
    if (m_home == Platform::homeFolder()) {
        for (const Platform::UserFolder& folder : Platform::userFolders())
            out.append({folder.name, folder.url});
        return out;
    }
    for (const char* name : {"Desktop", "Documents", "Downloads"})
        out.append({QString::fromLatin1(name), m_home.appending(QString::fromLatin1(name))});
    return out;
}

ScanResult Scanner::runBlocking(const Progress& callback, const CancelToken& cancel) const
{
    const Progress progress = [&callback](const ScanProgress& p) {
        if (callback)
            callback(p);
    };
    const std::shared_ptr<const Platform::FileMetadataReader> metadata =
        m_metadata ? m_metadata : Platform::systemFileMetadata();
    const QList<Root> rootList = roots();

    // Roots are told apart by folder identity, so a symlink or an XDG setting that makes two of
    // them one folder (or one the home itself) cannot have a file catalogued twice.
    const auto homeIdentity = Platform::folderIdentity(m_home);
    std::vector<std::optional<Platform::FileIdentity>> identities;
    for (const Root& root : rootList)
        identities.push_back(Platform::folderIdentity(root.url));

    ScanPiles::Inputs in;
    for (int i = 0; i < int(rootList.size()); ++i) {
        if (cancel.isCancelled())
            break;
        const Root& root = rootList[i];
        const auto& identity = identities[size_t(i)];
        if (!identity || identity == homeIdentity)
            continue; // missing, unreadable, or the whole home: no files, no report
        const auto same = std::find(identities.begin(), identities.begin() + i, identity);
        bool walked = true;
        if (same != identities.begin() + i) {
            // The same folder as an earlier root: its files are in already, under that root.
            in.topLevel.insert(root.name, in.topLevel.value(rootList[int(same - identities.begin())].name));
        } else {
            QList<Platform::FileIdentity> others;
            for (const auto& other : identities)
                if (other && other != identity)
                    others.append(*other);
            QList<FileItem> topLevel;
            RootWalk walk(root, i, others, *metadata, in.files, topLevel, progress, cancel);
            walked = Platform::walkFolder(root.url, walk,
                                          int(std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, walkThreads)));
            if (!topLevel.isEmpty())
                in.topLevel.insert(root.name, topLevel);
        }
        if (walked)
            progress({root.name, in.files.size(), (i + 1) / 4.0, QStringLiteral("Reading ") + root.name});
    }

    in.now = Platform::Clock::now();
    in.metadata = metadata.get();
    in.apps = ScanPiles::appsByKey(Platform::installedApplications());
    if (const auto shots = Platform::screenshotFolder()) {
        const auto shotsIdentity = Platform::folderIdentity(*shots);
        const bool isRoot = std::any_of(rootList.begin(), rootList.end(), [&](const Root& r) { return r.url == *shots; })
            || std::find(identities.begin(), identities.end(), shotsIdentity) != identities.end();
        if (!isRoot)
            for (const Platform::WalkedFile& walked : Platform::topLevelFiles(*shots))
                in.screenshotFolderFiles.append(makeItem(walked, *metadata));
    }

    ScanResult result;
    QSet<FileUrl> claimed;
    result.piles[PileKind::installers] = ScanPiles::installers(in, claimed);
    result.piles[PileKind::screenshots] = ScanPiles::screenshots(in, claimed);
    const qint64 count = in.files.size();
    progress({QString(), count, 0.8, QStringLiteral("Checking when files were last opened")});
    result.piles[PileKind::forgotten] = ScanPiles::forgotten(in, claimed);
    result.piles[PileKind::large] = ScanPiles::large(in, claimed);
    progress({QString(), count, 0.88, QStringLiteral("Looking for copies")});
    result.duplicates = findDuplicates(in.files, cancel, rootList);
    progress({QString(), count, 1.0, QStringLiteral("Done")});
    result.files = std::move(in.files);
    return result;
}

} // namespace Sorvanta
