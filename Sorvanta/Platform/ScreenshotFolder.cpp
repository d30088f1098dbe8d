#include "Sorvanta/Platform/ScreenshotFolder.h"

#include "Sorvanta/Platform/KeyFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace Sorvanta::Platform {

namespace {

// A setting's folder text as a location: "~/x", "$HOME/x", "/x", or a file URL ("file:///x",
// percent-encoded, and "file://$HOME/x" as KDE writes it), read as every other file URL is: one
// with a host, a query, a fragment or an encoded "/" names no folder here.
FileUrl expand(QString text)
{
    text = text.trimmed();
    const QString home = QDir::homePath();
    if (text.startsWith(QLatin1String("file:"))) {
        const QLatin1String variable("file://$HOME");
        if (text == variable || text.startsWith(variable + QLatin1Char('/')))
            text = FileUrl::fromPath(home).toEncodedString() + text.mid(variable.size());
        // KDE writes spaces and other characters as they are: read leniently, checked strictly.
        return localFileFromUrl(QUrl(text)).value_or(FileUrl());
    }
    if (text == QLatin1String("~") || text.startsWith(QLatin1String("~/")))
        text = home + text.mid(1);
    else if (text == QLatin1String("$HOME") || text.startsWith(QLatin1String("$HOME/")))
        text = home + text.mid(5);
    return FileUrl::fromPath(text);
}

bool isFolder(const FileUrl& url)
{
    return !url.isEmpty() && QFileInfo(url.path()).isDir();
}

QString configHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

std::optional<FileUrl> firstSetting(const QString& file, std::initializer_list<std::pair<const char*, const char*>> keys)
{
    const auto settings = KeyFile::read(file);
    if (!settings)
        return std::nullopt;
    for (const auto& [group, key] : keys) {
        // KDE marks a value that holds variables with "[$e]" after the key.
        for (const QString& name : {QString::fromLatin1(key), QString::fromLatin1(key) + QStringLiteral("[$e]")}) {
            const auto value = settings->value(QString::fromLatin1(group), name);
            if (value && !value->trimmed().isEmpty()) {
                const FileUrl url = expand(*value);
                // A setting whose folder is gone does not end the search; the next key or pair is
                // tried.
                if (isFolder(url))
                    return url;
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<FileUrl> screenshotFolder()
{
    const QString config = configHome();
    // Spectacle has moved its setting between releases; the newest place is asked first.
    if (auto spectacle = firstSetting(config + QStringLiteral("/spectaclerc"),
                                      {{"ImageSave", "imageSaveLocation"},
                                       {"Save", "defaultSaveLocation"},
                                       {"General", "default-save-location"}}))
        return spectacle;
    for (const char* file : {"/flameshot/flameshot.ini", "/Dharkael/flameshot.ini"})
        if (auto flameshot = firstSetting(config + QString::fromLatin1(file), {{"General", "savePath"}}))
            return flameshot;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty()) {
        const FileUrl shots = FileUrl::fromPath(pictures).appending(QStringLiteral("Screenshots"));
        // The usual place counts only if it is already there, since nothing here creates it.
        if (isFolder(shots))
            return shots;
    }
    return std::nullopt;
}

} // namespace Sorvanta::Platform
