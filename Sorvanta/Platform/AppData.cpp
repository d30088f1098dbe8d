/*
 * Locates the per-user data folder and moves whole byte arrays to and from files at any path.
 */
#include "Sorvanta/Platform/AppData.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <sys/stat.h>

namespace Sorvanta::Platform {

QString appDataFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString folder = QDir(base).filePath(QStringLiteral("Sorvanta"));
    // mkpath also succeeds for a folder that already exists, so the mode is set back to 0700 at
    // each call. A returned path is no proof that the folder could be created.
    if (!QDir().mkpath(folder))
        return folder;
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    return folder;
}

bool writeFileAtomically(const QString& path, const QByteArray& content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Before any byte is written, so the text never sits readable by others, even briefly.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(content) != content.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::optional<QByteArray> readWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray content = file.readAll();
    // readAll returns what it got before an error, so this check tells a cut-off read from an
    // empty file.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return content;
}

} // namespace Sorvanta::Platform
