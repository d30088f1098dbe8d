#include "Sorvanta/Platform/DesktopEntries.h"

#include "Sorvanta/Platform/KeyFile.h"

#include <QDir>
#include <QDirIterator>
#include <QSet>

#include <algorithm>
#include <cstdlib>

namespace Sorvanta::Platform {

namespace {

const QString desktopGroup = QStringLiteral("Desktop Entry");

QStringList pathList(const char* variable, const QString& fallback)
{
    const QString value = QString::fromLocal8Bit(std::getenv(variable));
    return (value.isEmpty() ? fallback : value).split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

bool isTrue(const std::optional<QString>& value)
{
    return value && *value == QLatin1String("true");
}

} // namespace

QString commandProgram(const QString& commandLine)
{
    const QString line = commandLine.trimmed();
    QString word;
    QChar quote;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else if (c == QLatin1Char('\\') && quote == QLatin1Char('"') && i + 1 < line.size())
                word.append(line.at(++i));
            else
                word.append(c);
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c.isSpace()) {
            break;
        } else {
            word.append(c);
        }
    }
    return word.mid(word.lastIndexOf(QLatin1Char('/')) + 1);
}

QString DesktopEntry::program() const
{
    return commandProgram(exec);
}

QStringList applicationFolders()
{
    const QString home = QDir::homePath();
    const QString dataHome = QString::fromLocal8Bit(std::getenv("XDG_DATA_HOME"));
    QStringList dataDirs{dataHome.isEmpty() ? home + QStringLiteral("/.local/share") : dataHome};
    dataDirs += pathList("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    QStringList out;
    for (const QString& dir : dataDirs)
        if (QDir::isAbsolutePath(dir))
            out.append(QDir::cleanPath(dir + QStringLiteral("/applications")));
    out.removeDuplicates();
    return out;
}

QList<DesktopEntry> installedApplications()
{
    QList<DesktopEntry> out;
    QSet<QString> seenIds;
    for (const QString& folder : applicationFolders()) {
        QStringList files;
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
        std::sort(files.begin(), files.end());
        for (const QString& path : files) {
            const QString id = path.mid(folder.size() + 1).replace(QLatin1Char('/'), QLatin1Char('-'));
            if (seenIds.contains(id))
                continue;
            const auto keys = KeyFile::read(path);
            if (!keys || !keys->hasGroup(desktopGroup))
                continue;
            seenIds.insert(id);
            if (keys->value(desktopGroup, QStringLiteral("Type")) != QStringLiteral("Application"))
                continue;
            if (isTrue(keys->value(desktopGroup, QStringLiteral("NoDisplay")))
                || isTrue(keys->value(desktopGroup, QStringLiteral("Hidden"))))
                continue;
            const QString name = keys->value(desktopGroup, QStringLiteral("Name")).value_or(QString());
            if (name.isEmpty())
                continue;
            out.append({FileUrl::fromPath(path), id, name,
                        keys->value(desktopGroup, QStringLiteral("Exec")).value_or(QString()),
                        keys->value(desktopGroup, QStringLiteral("Icon")).value_or(QString())});
        }
    }
    return out;
}

} // namespace Sorvanta::Platform
