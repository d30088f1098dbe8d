#include "Sorvanta/Platform/Trash.h"

#include "Sorvanta/Platform/Clock.h"
#include "Sorvanta/Platform/FileMoves.h"
#include "Sorvanta/Platform/NameFit.h"
#include "Sorvanta/Platform/NewFilesFlush.h"
#include "Sorvanta/Platform/TreeCopy.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStandardPaths>

#include <cerrno>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Sorvanta::Platform {

namespace {

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

QString userId() { return QString::number(::getuid()); }

// A trash folder: `root` holds files/ and info/; `top` is the top of the filesystem for a trash
// there (its info files name paths relative to it), empty for the home trash.
struct TrashFolder {
    QString root;
    QString top;
};

// Our own real folder: not a symlink someone planted, not another user's.
bool isOwnFolder(const QString& path)
{
    struct stat st;
    return ::lstat(encoded(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

bool makeOwnFolder(const QString& path)
{
    if (::mkdir(encoded(path).constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return isOwnFolder(path);
}

// The trash is usable for an item on device `device` when its two folders stand and lie there.
bool readyOn(const QString& root, dev_t device)
{
    if (!makeOwnFolder(root + QStringLiteral("/files")) || !makeOwnFolder(root + QStringLiteral("/info")))
        return false;
    struct stat st;
    return ::stat(encoded(root + QStringLiteral("/files")).constData(), &st) == 0 && st.st_dev == device;
}

// The highest folder at or above `realFolder` that is still on its filesystem, `device`.
QString topOfFilesystem(const QString& realFolder, dev_t device)
{
    QString path = realFolder;
    while (path != QLatin1String("/")) {
        const QString parent = folderOf(path);
        struct stat st;
        if (::stat(encoded(parent).constData(), &st) != 0 || st.st_dev != device)
            return path;
        path = parent;
    }
    return path;
}

// The trash for the items of `realFolder` that lie on `device`.
std::optional<TrashFolder> trashFor(const QString& realFolder, dev_t device)
{
    const QString home = homeTrashFolder();
    if (makeFolders(home, 0700) && readyOn(home, device))
        return TrashFolder{home, {}};
    const QString top = topOfFilesystem(realFolder, device);
    const QString base = top == QLatin1String("/") ? QString() : top;
    // An administrator's shared .Trash counts only when it is a real folder with the sticky bit.
    const QString shared = base + QStringLiteral("/.Trash");
    struct stat st;
    if (::lstat(encoded(shared).constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const QString mine = shared + QLatin1Char('/') + userId();
        if (makeOwnFolder(mine) && readyOn(mine, device))
            return TrashFolder{mine, top};
    }
    const QString own = base + QStringLiteral("/.Trash-") + userId();
    if (makeOwnFolder(own) && readyOn(own, device))
        return TrashFolder{own, top};
    return std::nullopt;
}

// "name", then "name.2.ext", "name.3.ext"…, short enough that the info file's name still fits;
// shortened like the numbered names of a folder (see FileOps::freeURL).
QString trashName(const QString& name, int n)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = dot > 0 && dot < name.size() - 1;
    const QString number = n > 1 ? QLatin1Char('.') + QString::number(n) : QString();
    constexpr qsizetype infoSuffix = 10; // ".trashinfo"
    const QString tail = number + (hasExtension ? name.mid(dot) : QString());
    const QString base = fitStem(hasExtension ? name.left(dot) : name, encoded(tail).size() + infoSuffix);
    if (!base.isEmpty())
        return base + tail;
    return fitStem(name, encoded(number).size() + infoSuffix) + number;
}

// Local time without a zone, as the format has it; one moment for a whole batch.
QByteArray deletionDate()
{
    return Clock::now().toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")).toUtf8();
}

QByteArray infoContent(const QString& recordedPath, const QByteArray& date)
{
    return "[Trash Info]\nPath=" + recordedPath.toUtf8().toPercentEncoding("/") + "\nDeletionDate=" + date + "\n";
}

// Written, not yet flushed: the caller makes a whole batch durable at once.
bool writeNewFile(int folder, const QByteArray& name, const QByteArray& content)
{
    const int fd = ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        const int saved = errno;
        ::unlinkat(folder, name.constData(), 0);
        errno = saved;
    }
    return ok;
}

// One of the trash's two folders, opened once for a batch: every name in it is then reached
// from this descriptor, never again through the path and whatever its parents became.
int openOwnFolder(const QString& path, dev_t device)
{
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_uid == ::getuid() && st.st_dev == device)
        return fd;
    ::close(fd);
    return -1;
}

struct OpenTrash {
    TrashFolder folder;
    int files = -1;
    int info = -1;
};

// The trashes a batch uses, each looked up and opened once, and what each source folder of the
// batch leads to: the items of one folder share its real path and, per filesystem, its trash.
class Trashes {
public:
    Trashes() = default;
    Trashes(const Trashes&) = delete;
    Trashes& operator=(const Trashes&) = delete;
    ~Trashes()
    {
        for (const OpenTrash& trash : m_open) {
            ::close(trash.files);
            ::close(trash.info);
        }
    }

    struct Place {
        QString realFolder;  // empty when the folder cannot be resolved
        qsizetype trash = -1; // for at(); -1 when no usable trash lies on the filesystem
    };

    Place placeFor(const QString& folder, dev_t device)
    {
        const auto key = std::make_pair(folder, quint64(device));
        auto known = m_places.find(key);
        if (known == m_places.end())
            known = m_places.insert(key, lookUp(folder, device));
        return *known;
    }

    const OpenTrash& at(qsizetype index) const { return m_open[index]; }
    qsizetype count() const { return m_open.size(); }

private:
    Place lookUp(const QString& folder, dev_t device)
    {
        Place place;
        place.realFolder = realPath(folder);
        if (place.realFolder.isEmpty())
            return place;
        const std::optional<TrashFolder> trash = trashFor(place.realFolder, device);
        if (!trash)
            return place;
        for (qsizetype i = 0; i < m_open.size(); ++i) {
            if (m_open[i].folder.root == trash->root) {
                place.trash = i;
                return place;
            }
        }
        OpenTrash open{*trash, openOwnFolder(trash->root + QStringLiteral("/files"), device),
                       openOwnFolder(trash->root + QStringLiteral("/info"), device)};
        if (open.files < 0 || open.info < 0) {
            ::close(open.files);
            ::close(open.info);
            return place;
        }
        place.trash = m_open.size();
        m_open.append(open);
        return place;
    }

    QList<OpenTrash> m_open;
    QHash<std::pair<QString, quint64>, Place> m_places;
};

// One item on its way into a trash.
struct Trashing {
    qsizetype index = 0;
    QString path;
    QString name;
    qsizetype trash = 0;
    QByteArray info;
    int next = 1; // the first number still to try for its name
    QByteArray inFiles; // its name in files/, and of its info file in info/ with ".trashinfo"
    QByteArray infoFile;
};

std::optional<Trashing> prepare(const QString& path, Trashes& trashes, const QByteArray& date)
{
    struct stat st;
    if (path.isEmpty() || path == QLatin1String("/") || ::lstat(encoded(path).constData(), &st) != 0)
        return std::nullopt;
    const Trashes::Place place = trashes.placeFor(folderOf(path), st.st_dev);
    if (place.trash < 0)
        return std::nullopt;
    Trashing item;
    item.path = path;
    item.name = nameOf(path);
    item.trash = place.trash;
    const TrashFolder& trash = trashes.at(place.trash).folder;
    QString recorded = path;
    if (!trash.top.isEmpty()) {
        const QString realItem = (place.realFolder == QLatin1String("/") ? QString() : place.realFolder) + QLatin1Char('/') + item.name;
        recorded = trash.top == QLatin1String("/") ? realItem.mid(1) : realItem.mid(trash.top.size() + 1);
    }
    item.info = infoContent(recorded, date);
    return item;
}

// Claims a free name in the trash by making its info file, exclusively.
bool reserve(Trashing& item, const OpenTrash& trash)
{
    for (; item.next <= 1000; ++item.next) {
        item.inFiles = encoded(trashName(item.name, item.next));
        struct stat st;
        if (::fstatat(trash.files, item.inFiles.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            continue;
        item.infoFile = item.inFiles + ".trashinfo";
        if (writeNewFile(trash.info, item.infoFile, item.info))
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// The value of Path= in the [Trash Info] group, percent-decoded.
std::optional<QString> recordedPath(const QByteArray& info)
{
    bool inGroup = false;
    for (QByteArray line : info.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            inGroup = line == "[Trash Info]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (inGroup && equals > 0 && line.left(equals).trimmed() == "Path") {
            const QByteArray value = QByteArray::fromPercentEncoding(line.mid(equals + 1).trimmed());
            if (value.isEmpty())
                return std::nullopt;
            return QString::fromUtf8(value);
        }
    }
    return std::nullopt;
}

} // namespace

QString homeTrashFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
}

QList<std::optional<QString>> moveToTrash(const QList<QString>& paths)
{
    QList<std::optional<QString>> landed(paths.size());
    Trashes trashes;
    const QByteArray date = deletionDate();
    QList<Trashing> waiting;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (std::optional<Trashing> item = prepare(paths[i], trashes, date)) {
            item->index = i;
            waiting.append(std::move(*item));
        }
    }
    // The info files of a round are written, made durable together, and only then do the items
    // move: after a crash no trashed item lacks its info file. A name taken between the
    // reservation and the rename sends its item into the next round under the next number.
    while (!waiting.isEmpty()) {
        const std::optional<qint64> unwritten = unwrittenBytes();
        QList<QList<Trashing>> reserved(trashes.count());
        for (Trashing& item : waiting) {
            if (reserve(item, trashes.at(item.trash)))
                reserved[item.trash].append(std::move(item));
        }
        waiting.clear();
        for (qsizetype t = 0; t < trashes.count(); ++t) {
            const OpenTrash& trash = trashes.at(t);
            QList<QByteArray> written;
            written.reserve(reserved[t].size());
            for (const Trashing& item : reserved[t])
                written.append(item.infoFile);
            if (!flushNewFiles(trash.info, written, unwritten)) {
                // Without its info file surely on the disk an item stays where it is.
                for (const QByteArray& infoFile : written)
                    ::unlinkat(trash.info, infoFile.constData(), 0);
                continue;
            }
            for (Trashing& item : reserved[t]) {
                if (renameNoReplaceAt(AT_FDCWD, encoded(item.path).constData(), trash.files, item.inFiles.constData()) == 0) {
                    landed[item.index] = trash.folder.root + QStringLiteral("/files/") + QFile::decodeName(item.inFiles);
                    continue;
                }
                const int error = errno;
                ::unlinkat(trash.info, item.infoFile.constData(), 0);
                if (error == EEXIST || error == ENOTEMPTY) {
                    ++item.next;
                    waiting.append(std::move(item));
                }
            }
        }
    }
    return landed;
}

std::optional<QString> moveToTrash(const QString& path)
{
    return moveToTrash(QList<QString>{path}).constFirst();
}

std::optional<TrashedItem> trashedItem(const QString& path)
{
    const QString filesFolder = folderOf(path);
    if (nameOf(filesFolder) != QLatin1String("files") || !isOwnFolder(filesFolder))
        return std::nullopt;
    const QString root = folderOf(filesFolder);
    QString top;
    if (sameFolder(root, homeTrashFolder()))
        top.clear();
    else if (nameOf(root) == QStringLiteral(".Trash-") + userId())
        top = folderOf(root);
    else if (nameOf(root) == userId() && nameOf(folderOf(root)) == QLatin1String(".Trash"))
        top = folderOf(folderOf(root));
    else
        return std::nullopt;
    // A trash of a filesystem lies at its top, as moveToTrash makes them; a folder of that name
    // anywhere else is no trash.
    struct stat st;
    if (!top.isEmpty()
        && (!isOwnFolder(root) || ::stat(encoded(top).constData(), &st) != 0 || topOfFilesystem(top, st.st_dev) != top))
        return std::nullopt;

    TrashedItem item;
    item.infoFile = root + QStringLiteral("/info/") + nameOf(path) + QStringLiteral(".trashinfo");
    QFile file(item.infoFile);
    if (!file.open(QIODevice::ReadOnly))
        return item;
    const std::optional<QString> recorded = recordedPath(file.read(64 * 1024));
    if (!recorded)
        return item;
    if (recorded->startsWith(QLatin1Char('/')))
        item.originalPath = QDir::cleanPath(*recorded);
    else if (!top.isEmpty())
        item.originalPath = QDir::cleanPath(top + QLatin1Char('/') + *recorded);
    return item;
}

bool forgetTrashedItem(const TrashedItem& item)
{
    return ::unlink(encoded(item.infoFile).constData()) == 0;
}

} // namespace Sorvanta::Platform
