/*
 * Lists the installed applications by reading .desktop files from the XDG data folders.
 * installedApplications walks applicationFolders from the most important to the least, so the
 * first file to claim an id wins, then joins the per-folder lists in reverse. Display names are
 * looked up under the locales that nameLocales derives from the environment, with the plain Name
 * as last resort. commandProgram stands apart from the scan and reduces a command line to its
 * program name on request.
 */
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

// An unset variable comes back as an empty string, so callers treat unset and empty alike.
QString environment(const char* variable)
{
    return QString::fromLocal8Bit(std::getenv(variable));
}

QStringList pathList(const char* variable, const QString& fallback)
{
    const QString value = environment(variable);
    return (value.isEmpty() ? fallback : value).split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

bool isTrue(const std::optional<QString>& value)
{
    return value && *value == QLatin1String("true");
}

// lang_COUNTRY.ENCODING@MODIFIER in the order the desktop entry rules try its forms.
QStringList localeForms(const QString& locale)
{
    // The parts are cut from the end, the modifier first, since cutting at the dot first would
    // take the modifier with it. "de_AT.UTF-8@euro" splits into "de", "AT" and "euro" and gives
    // de_AT@euro, de_AT, de@euro, de.
    QString rest = locale;
    QString modifier;
    if (const qsizetype at = rest.indexOf(QLatin1Char('@')); at >= 0) {
        modifier = rest.mid(at + 1);
        rest.truncate(at);
    }
    if (const qsizetype dot = rest.indexOf(QLatin1Char('.')); dot >= 0)
        rest.truncate(dot);
    QString country;
    if (const qsizetype underscore = rest.indexOf(QLatin1Char('_')); underscore >= 0) {
        country = rest.mid(underscore + 1);
        rest.truncate(underscore);
    }
    const QString& lang = rest;
    if (lang.isEmpty())
        return {};
    QStringList forms;
    if (!country.isEmpty() && !modifier.isEmpty())
        forms << lang + QLatin1Char('_') + country + QLatin1Char('@') + modifier;
    if (!country.isEmpty())
        forms << lang + QLatin1Char('_') + country;
    if (!modifier.isEmpty())
        forms << lang + QLatin1Char('@') + modifier;
    forms << lang;
    return forms;
}

QString localizedValue(const KeyFile& keys, const QString& key, const QStringList& locales)
{
    for (const QString& locale : locales) {
        const auto value = keys.value(desktopGroup, key + QLatin1Char('[') + locale + QLatin1Char(']'));
        // An empty translation counts as missing, so the search goes on to the next locale.
        if (value && !value->isEmpty())
            return *value;
    }
    return keys.value(desktopGroup, key).value_or(QString());
}

} // namespace

QStringList nameLocales()
{
    QString messages;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        messages = environment(variable);
        if (!messages.isEmpty())
            break;
    }
    // Tested before LANGUAGE is read: under a C or POSIX locale that list has no say.
    if (messages.isEmpty() || messages == QLatin1String("C") || messages.startsWith(QLatin1String("C."))
        || messages == QLatin1String("POSIX"))
        return {};
    QStringList out;
    for (const QString& language : environment("LANGUAGE").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        out += localeForms(language);
    out += localeForms(messages);
    // The first occurrence stays, which keeps the order of preference: LANGUAGE "de_AT:en" with
    // LANG "de_AT.UTF-8" gives de_AT, de, en.
    out.removeDuplicates();
    return out;
}

QString commandProgram(const QString& commandLine)
{
    const QString line = commandLine.trimmed();
    QString word;
    // Null outside quotes, otherwise the character that must come again to end the quoted part;
    // the other kind of quote is plain text inside it.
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
    // Without a slash lastIndexOf gives -1, so the whole word is kept; "/opt/My App/run" in quotes
    // ends as run.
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
    // cleanPath drops a trailing slash, so "/usr/share/" and "/usr/share" count as one folder, and
    // installedApplications can cut ids at folder.size() + 1.
    for (const QString& dir : dataDirs)
        if (QDir::isAbsolutePath(dir))
            out.append(QDir::cleanPath(dir + QStringLiteral("/applications")));
    out.removeDuplicates();
    return out;
}

QList<DesktopEntry> installedApplications()
{
    const QStringList locales = nameLocales();
    // Ids are claimed in precedence order; the list is then put together the other way round.
    QList<QList<DesktopEntry>> byFolder;
    QSet<QString> seenIds;
    for (const QString& folder : applicationFolders()) {
        QList<DesktopEntry>& shown = byFolder.emplaceBack();
        QStringList files;
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
        // Directory order is arbitrary. Sorting fixes the result, and also which file wins when
        // two in one folder share an id: a-b.desktop comes before a/b.desktop, as '-' sorts before
        // '/'.
        std::sort(files.begin(), files.end());
        for (const QString& path : files) {
            // Below /usr/share/applications, kde/foo.desktop becomes "kde-foo.desktop".
            const QString id = path.mid(folder.size() + 1).replace(QLatin1Char('/'), QLatin1Char('-'));
            if (seenIds.contains(id))
                continue;
            const auto keys = KeyFile::read(path);
            if (!keys || !keys->hasGroup(desktopGroup))
                continue;
            // Claimed before the checks below, so an entry they reject still hides its namesakes
            // in later folders; a file that cannot be read or lacks the group claims nothing.
            seenIds.insert(id);
            // A missing Type compares unequal and is skipped too.
            if (keys->value(desktopGroup, QStringLiteral("Type")) != QStringLiteral("Application"))
                continue;
            if (isTrue(keys->value(desktopGroup, QStringLiteral("NoDisplay")))
                || isTrue(keys->value(desktopGroup, QStringLiteral("Hidden"))))
                continue;
            const QString name = keys->value(desktopGroup, QStringLiteral("Name")).value_or(QString());
            if (name.isEmpty())
                continue;
            shown.append({FileUrl::fromPath(path), id, name,
                          keys->value(desktopGroup, QStringLiteral("Exec")).value_or(QString()),
                          keys->value(desktopGroup, QStringLiteral("Icon")).value_or(QString()),
                          localizedValue(*keys, QStringLiteral("Name"), locales)});
        }
    }
    QList<DesktopEntry> out;
    for (auto folder = byFolder.crbegin(); folder != byFolder.crend(); ++folder)
        out += *folder;
    return out;
}

} // namespace Sorvanta::Platform
