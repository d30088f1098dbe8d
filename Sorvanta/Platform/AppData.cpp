/*
 * Locates the app's data folder and reads and replaces files whole. A write goes to a new file
 * with a random name in the target's folder, which takes the target's name by a rename once
 * complete, so a reader opening that name finds the old content or the new, never a part. State
 * files are read through an opening check and a size-limited loop that share one refusal value;
 * readStateFile() turns a refusal into a message and no content. The messages already printed are
 * the only state kept between calls.
 */
#include "Sorvanta/Platform/AppData.h"

#include "Sorvanta/Platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Sorvanta::Platform {

namespace {

bool writeAll(int fd, const QByteArray& bytes)
{
    // One write may take only part of the bytes: of 10,000, a first call may take 4,096, and the
    // next then starts at offset 4,096 with 5,904 left.
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too, so a descriptor that takes nothing cannot keep the loop
        // turning.
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

// The file behind `fd`, read to its end but never beyond `largest` bytes (it may grow meanwhile).
std::optional<QByteArray> readAtMost(int fd, qint64 largest, FileRefusal* refusal)
{
    struct stat st {};
    QByteArray content;
    // The size only reserves memory; the content's length comes from the reads, so a failed fstat
    // does no harm.
    if (::fstat(fd, &st) == 0)
        content.reserve(qsizetype(st.st_size));
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *refusal = FileRefusal::unreadable;
            return std::nullopt;
        }
        if (n == 0)
            return content;
        // Tested before appending, so the content never passes the limit. With a limit of 100 and
        // 60 bytes held, 40 more are accepted and 41 are refused.
        if (content.size() + n > largest) {
            *refusal = FileRefusal::tooLarge;
            return std::nullopt;
        }
        content.append(chunk, n);
    }
}

QByteArray reasonText(FileRefusal refusal, qint64 largest, int error)
{
    switch (refusal) {
    case FileRefusal::link: return "a link stands there";
    case FileRefusal::notRegular: return "it is not a regular file";
    case FileRefusal::notOwn: return "it belongs to another user";
    // The shift divides by 1,048,576 and drops the remainder: a limit of 5,242,880 bytes reads as
    // 5 MB.
    case FileRefusal::tooLarge: return "it is larger than " + QByteArray::number(largest >> 20) + " MB";
    case FileRefusal::unreadable: return QByteArray("it cannot be read: ") + std::strerror(error);
    case FileRefusal::none:
    case FileRefusal::missing: break;
    }
    return {};
}

// One line on standard error for each place and reason, once a run: the reader runs again with
// every scan, and the user needs to hear it only once.
void reportPassedOver(const QString& path, const QByteArray& reason)
{
    static std::mutex mutex;
    static QSet<QString> said;
    {
        // The lookup and the insertion share one lock, so two threads with the same message cannot
        // both print it. The printing itself happens after the lock is released.
        std::lock_guard lock(mutex);
        const QString key = path + QLatin1Char('\n') + QString::fromUtf8(reason);
        if (said.contains(key))
            return;
        said.insert(key);
    }
    std::fprintf(stderr, "Sorvanta passes over %s: %s; it is handled as a damaged file.\n",
                 QFile::encodeName(path).constData(), reason.constData());
}

} // namespace

QString appDataFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString folder = QDir(base).filePath(QStringLiteral("Sorvanta"));
    // mkpath also succeeds for an existing folder, so the mode below is set again on each call. On
    // failure the path is still returned, and callers notice when they use it.
    if (!QDir().mkpath(folder))
        return folder;
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    return folder;
}

bool writeFileAtomicallyAt(int folder, const QByteArray& name, const QByteArray& content, bool durable)
{
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 8; ++attempt) {
        temporary = ".sorvanta-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        // O_EXCL makes sure the file is new, and a name already taken leads to another random one,
        // up to eight tries. Any other error ends the write at once. Creating it in the target's
        // folder keeps the rename within one directory.
        fd = ::openat(folder, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    // Before any byte is written, whatever the umask, so the text never sits readable by others.
    const bool written = ::fchmod(fd, 0600) == 0 && writeAll(fd, content) && (!durable || ::fdatasync(fd) == 0);
    // The file is closed even when writing failed, and a failing close prevents the rename, since
    // some filesystems report a write error only then.
    const bool closed = ::close(fd) == 0;
    // The name is replaced, whatever stands there: a link is not followed to its target.
    if (written && closed && ::renameat(folder, temporary.constData(), folder, name.constData()) == 0)
        return true;
    ::unlinkat(folder, temporary.constData(), 0);
    return false;
}

bool writeFileAtomically(const QString& path, const QByteArray& content)
{
    const QFileInfo place(path);
    // Holding the folder open ties the temporary file and the rename to the same directory, even
    // if its path changes meanwhile.
    const int folder = ::open(QFile::encodeName(place.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    const bool written = writeFileAtomicallyAt(folder, QFile::encodeName(place.fileName()), content, true);
    ::close(folder);
    return written;
}

std::optional<QByteArray> readWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray content = file.readAll();
    // readAll() returns what it has got even after an error, so only this test tells a failed read
    // from a short or empty file.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return content;
}

std::optional<QByteArray> readStateFile(const QString& path, qint64 largest)
{
    FileRefusal refusal = FileRefusal::none;
    const int fd = openOwnRegularFile(AT_FDCWD, QFile::encodeName(path), largest, &refusal);
    // errno is saved at once, and again after the read, because close() and later calls may
    // overwrite it before the message is built.
    int error = errno;
    std::optional<QByteArray> content;
    if (fd >= 0) {
        // The limit is applied again while reading, since the file may have grown after it was
        // opened.
        content = readAtMost(fd, largest, &refusal);
        error = errno;
        ::close(fd);
    }
    // A missing file stays silent. An empty file is no refusal either: it returns an empty array,
    // not an absent value.
    if (refusal != FileRefusal::none && refusal != FileRefusal::missing)
        reportPassedOver(path, reasonText(refusal, largest, error));
    return content;
}

} // namespace Sorvanta::Platform
