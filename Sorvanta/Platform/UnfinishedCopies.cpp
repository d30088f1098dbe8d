/*
 * Keeps one small file per running copy, holding the path of the temporary which that copy fills.
 * The constructor writes it and the destructor unlinks it, so one still present at start-up means
 * the process ended in between. removeInterruptedCopies then removes the temporary each one names,
 * and afterwards the record itself. It cannot tell a live copy's record from a stale one, which is
 * why it has to run before the first copy.
 */
#include "Sorvanta/Platform/UnfinishedCopies.h"

#include "Sorvanta/Platform/AppData.h"
#include "Sorvanta/Platform/FolderSteps.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <unistd.h>

namespace Sorvanta::Platform {

namespace {

QString recordFolder() { return appDataFolder() + QStringLiteral("/unfinished-copies"); }

// Written and flushed before the temporary is made, so that no temporary can outlive its record.
bool writeRecord(const QString& record, const QByteArray& content)
{
    // O_EXCL makes a clash of names fail here instead of overwriting the record of another copy.
    const Steps::Fd fd(::open(QFile::encodeName(record).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.valid())
        return false;
    const bool ok = ::write(fd.get(), content.constData(), size_t(content.size())) == content.size()
        && ::fsync(fd.get()) == 0;
    // A path cut short must not stay behind to be read at the next start.
    if (!ok)
        ::unlink(QFile::encodeName(record).constData());
    return ok;
}

} // namespace

UnfinishedCopy::UnfinishedCopy(const QString& temporaryPath)
{
    const QString folder = recordFolder();
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        return;
    const QString record = folder + QLatin1Char('/')
        + QString::number(QRandomGenerator::global()->generate64(), 16).rightJustified(16, QLatin1Char('0'));
    if (!writeRecord(record, QFile::encodeName(temporaryPath)))
        return;
    // The fsync of the record covers its content; its name in the folder needs this flush as well.
    // m_record is set last, so after any earlier return the destructor has nothing to unlink.
    syncFolder(folder);
    m_record = record;
}

UnfinishedCopy::~UnfinishedCopy()
{
    if (!m_record.isEmpty())
        ::unlink(QFile::encodeName(m_record).constData());
}

void removeInterruptedCopies()
{
    const QString folder = recordFolder();
    const QStringList records = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : records) {
        const QString record = folder + QLatin1Char('/') + name;
        const std::optional<QByteArray> content = readWholeFile(record);
        if (!content)
            continue;
        const QString temporary = QFile::decodeName(*content);
        // Only a temporary of ours by its name and an absolute path: a damaged record removes nothing.
        const bool ours = temporary.startsWith(QLatin1Char('/')) && nameOf(temporary).startsWith(QLatin1String(temporaryPrefix));
        // A record that fails the test skips the removal and is itself dropped below.
        if (ours && !removeTree(temporary))
            continue; // tried again at the next start
        ::unlink(QFile::encodeName(record).constData());
    }
}

} // namespace Sorvanta::Platform
