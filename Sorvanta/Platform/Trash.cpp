#include "Sorvanta/Platform/Trash.h"

#include "Sorvanta/Platform/Clock.h"
#include "Sorvanta/Platform/FileMoves.h"
#include "Sorvanta/Platform/NameFit.h"
#include "Sorvanta/Platform/TreeCopy.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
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

// The highest folder above the item that is still on the item's filesystem.
QString topOfFilesystem(const QString& realItem, dev_t device)
{
    QString path = folderOf(realItem);
    while (path != QLatin1String("/")) {
        const QString parent = folderOf(path);
        struct stat st;
        if (::stat(encoded(parent).constData(), &st) != 0 || st.st_dev != device)
            return path;
        path = parent;
    }
    return path;
}

std::optional<TrashFolder> trashFor(const QString& realItem, dev_t device)
{
    const QString home = homeTrashFolder();
    if (makeFolders(home, 0700) && readyOn(home, device))
        return TrashFolder{home, {}};
    const QString top = topOfFilesystem(realItem, device);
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

QByteArray infoContent(const QString& recordedPath)
{
    // Local time without a zone, as the format has it.
    const QString date = Clock::now().toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    return "[Trash Info]\nPath=" + recordedPath.toUtf8().toPercentEncoding("/") + "\nDeletionDate="
        + date.toUtf8() + "\n";
}

// Written, not yet flushed: the caller makes a whole batch durable at once.
bool writeNewFile(const QString& path, const QByteArray& content)
{
    const int fd = ::open(encoded(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        const int saved = errno;
        ::unlink(encoded(path).constData());
        errno = saved;
    }
    return ok;
}

// One item on its way into a trash.
struct Trashing {
    qsizetype index = 0;
    QString path;
    TrashFolder trash;
    QByteArray info;
    int next = 1; // the first number still to try for its name
    QString inFiles;
    QString infoFile;
};

std::optional<Trashing> prepare(const QString& path)
{
    struct stat st;
    if (path.isEmpty() || path == QLatin1String("/") || ::lstat(encoded(path).constData(), &st) != 0)
        return std::nullopt;
    const QString realFolder = realPath(folderOf(path));
    if (realFolder.isEmpty())
        return std::nullopt;
    const QString realItem = (realFolder == QLatin1String("/") ? QString() : realFolder) + QLatin1Char('/') + nameOf(path);
    const std::optional<TrashFolder> trash = trashFor(realItem, st.st_dev);
    if (!trash)
        return std::nullopt;
    QString recorded = path;
    if (!trash->top.isEmpty())
        recorded = trash->top == QLatin1String("/") ? realItem.mid(1) : realItem.mid(trash->top.size() + 1);
    Trashing item;
    item.path = path;
    item.trash = *trash;
    item.info = infoContent(recorded);
    return item;
}

// Claims a free name in the trash by making its info file, exclusively.
bool reserve(Trashing& item)
{
    const QString name = nameOf(item.path);
    for (; item.next <= 1000; ++item.next) {
        const QString candidate = trashName(name, item.next);
        item.inFiles = item.trash.root + QStringLiteral("/files/") + candidate;
        if (itemExists(item.inFiles))
            continue;
        item.infoFile = item.trash.root + QStringLiteral("/info/") + candidate + QStringLiteral(".trashinfo");
        if (writeNewFile(item.infoFile, item.info))
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// Every info file written so far reaches the disk: one flush per filesystem, not one per file.
void makeDurable(const QList<Trashing>& items)
{
    QList<QString> flushed;
    for (const Trashing& item : items) {
        if (flushed.contains(item.trash.root))
            continue;
        flushed.append(item.trash.root);
        const int fd = ::open(encoded(item.trash.root + QStringLiteral("/info")).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::syncfs(fd) != 0)
            ::fsync(fd);
        ::close(fd);
    }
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
    QList<Trashing> waiting;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (std::optional<Trashing> item = prepare(paths[i])) {
            item->index = i;
            waiting.append(std::move(*item));
        }
    }
    // The info files of a round are written, made durable together, and only then do the items
    // move: after a crash no trashed item lacks its info file. A name taken between the
    // reservation and the rename sends its item into the next round under the next number.
    while (!waiting.isEmpty()) {
        QList<Trashing> reserved;
        for (Trashing& item : waiting) {
            if (reserve(item))
                reserved.append(std::move(item));
        }
        waiting.clear();
        makeDurable(reserved);
        for (Trashing& item : reserved) {
            if (renameNoReplace(encoded(item.path).constData(), encoded(item.inFiles).constData()) == 0) {
                landed[item.index] = item.inFiles;
                continue;
            }
            const int error = errno;
            ::unlink(encoded(item.infoFile).constData());
            if (error == EEXIST || error == ENOTEMPTY) {
                ++item.next;
                waiting.append(std::move(item));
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
        && (!isOwnFolder(root) || ::stat(encoded(top).constData(), &st) != 0 || topOfFilesystem(top + QStringLiteral("/x"), st.st_dev) != top))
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
