#include "Sorvanta/Platform/UnfinishedCopies.h"

#include "Sorvanta/Platform/AppData.h"
#include "Sorvanta/Platform/FolderSteps.h"

#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Sorvanta::Platform {

namespace {

constexpr qsizetype recordNameLength = 16;
// A record's content is one path; anything larger is not a record of ours.
constexpr off_t largestRecord = 64 * 1024;

QString recordFolder() { return appDataFolder() + QStringLiteral("/unfinished-copies"); }

// The records folder itself, never through a symlink, and only when it is the user's own real
// folder: whatever else stands at that name (a link to Documents, say) is not ours to empty.
Steps::Fd openRecordFolder()
{
    Steps::Fd folder(::open(QFile::encodeName(recordFolder()).constData(),
                            O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st;
    if (!folder.valid() || ::fstat(folder.get(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return {};
    return folder;
}

QByteArray newRecordName()
{
    return QByteArray::number(QRandomGenerator::global()->generate64(), 16).rightJustified(recordNameLength, '0');
}

// Sixteen lowercase hex digits, as newRecordName makes them; every other entry is left alone.
bool isRecordName(const QByteArray& name)
{
    if (name.size() != recordNameLength)
        return false;
    for (const char c : name)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// Written and flushed before the temporary is made, so that no temporary can outlive its record.
bool writeRecord(int folder, const char* name, const QByteArray& content)
{
    const Steps::Fd fd(::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.valid())
        return false;
    const bool ok = ::write(fd.get(), content.constData(), size_t(content.size())) == content.size()
        && ::fsync(fd.get()) == 0;
    if (!ok)
        ::unlinkat(folder, name, 0);
    return ok;
}

// The record's content when it is a small regular file of the user's own.
std::optional<QByteArray> readRecord(int folder, const char* name)
{
    const Steps::Fd fd(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()
        || st.st_size > largestRecord)
        return std::nullopt;
    QByteArray content(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < content.size()) {
        const ssize_t n = ::read(fd.get(), content.data() + got, size_t(content.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        got += n;
    }
    return content;
}

} // namespace

UnfinishedCopy::UnfinishedCopy(const QString& temporaryPath)
{
    const QString folderPath = recordFolder();
    if (::mkdir(QFile::encodeName(folderPath).constData(), 0700) != 0 && errno != EEXIST)
        return;
    const Steps::Fd folder = openRecordFolder();
    if (!folder.valid())
        return;
    const QByteArray name = newRecordName();
    if (!writeRecord(folder.get(), name.constData(), QFile::encodeName(temporaryPath)))
        return;
    ::fsync(folder.get());
    m_record = folderPath + QLatin1Char('/') + QString::fromLatin1(name);
}

UnfinishedCopy::~UnfinishedCopy()
{
    if (m_record.isEmpty())
        return;
    const Steps::Fd folder = openRecordFolder();
    if (folder.valid())
        ::unlinkat(folder.get(), QFile::encodeName(nameOf(m_record)).constData(), 0);
}

void removeInterruptedCopies()
{
    const Steps::Fd folder = openRecordFolder();
    if (!folder.valid())
        return;
    const std::optional<QList<QByteArray>> names = Steps::listFolder(folder.get());
    if (!names)
        return;
    for (const QByteArray& name : *names) {
        if (!isRecordName(name))
            continue;
        const std::optional<QByteArray> content = readRecord(folder.get(), name.constData());
        if (!content)
            continue;
        const QString temporary = QFile::decodeName(*content);
        // Only a temporary of ours by its name and an absolute path: a damaged record removes nothing.
        const bool ours = temporary.startsWith(QLatin1Char('/')) && nameOf(temporary).startsWith(QLatin1String(temporaryPrefix));
        if (ours && !removeTree(temporary))
            continue; // tried again at the next start
        ::unlinkat(folder.get(), name.constData(), 0);
    }
}

} // namespace Sorvanta::Platform
