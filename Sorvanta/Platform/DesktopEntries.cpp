// GIO first: Qt's keyword macros ("signals") clash with names in its headers.
#include <gio/gdesktopappinfo.h>

#include "Sorvanta/Platform/DesktopEntries.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace Sorvanta::Platform {

namespace {

// unique_ptr calls its deleter only for a non-null pointer, so a failed load never reaches
// g_object_unref.
struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using AppInfoPtr = std::unique_ptr<GDesktopAppInfo, Unref>;

// An unset variable and an empty one both give the fallback, and empty parts are dropped: "a::b"
// yields a and b.
QStringList pathList(const char* variable, const QString& fallback)
{
    const QString value = QString::fromLocal8Bit(std::getenv(variable));
    return (value.isEmpty() ? fallback : value).split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

// Takes ownership of a GLib-allocated string and frees it once copied; null, which GIO returns for
// a missing key, becomes an empty string.
QString takeString(gchar* value)
{
    const QString out = value ? QString::fromUtf8(value) : QString();
    g_free(value);
    return out;
}

// The same for a null-terminated array, strings included: a missing key gives an empty list.
QStringList takeStringList(gchar** values)
{
    QStringList out;
    for (gchar** v = values; v && *v; ++v)
        out.append(QString::fromUtf8(*v));
    g_strfreev(values);
    return out;
}

// OnlyShowIn and NotShowIn against $XDG_CURRENT_DESKTOP, read at each call: the first current
// desktop that either list names decides; with none named, OnlyShowIn alone excludes. GIO's own
// test reads the variable once per process.
bool allowedOnCurrentDesktop(GDesktopAppInfo* info)
{
    const QStringList onlyIn = takeStringList(g_desktop_app_info_get_string_list(info, "OnlyShowIn", nullptr));
    const QStringList notIn = takeStringList(g_desktop_app_info_get_string_list(info, "NotShowIn", nullptr));
    // With XDG_CURRENT_DESKTOP=ubuntu:GNOME and OnlyShowIn=GNOME, the first pass matches nothing
    // and the second returns true.
    for (const QString& desktop : pathList("XDG_CURRENT_DESKTOP", QString())) {
        // Tested before NotShowIn, so a desktop named in both lists is allowed.
        if (onlyIn.contains(desktop))
            return true;
        if (notIn.contains(desktop))
            return false;
    }
    return onlyIn.isEmpty();
}

std::optional<DesktopEntry> load(const QString& path, const QString& id)
{
    // Null when the file is not an application entry or its TryExec program is missing.
    const AppInfoPtr info(g_desktop_app_info_new_from_filename(QFile::encodeName(path).constData()));
    if (!info || g_desktop_app_info_get_is_hidden(info.get()))
        return std::nullopt;
    const QString name = takeString(g_desktop_app_info_get_string(info.get(), "Name"));
    if (name.isEmpty())
        return std::nullopt;
    // An empty translation is none.
    QString localized = takeString(g_desktop_app_info_get_locale_string(info.get(), "Name"));
    if (localized.isEmpty())
        localized = name;
    // An entry that is not to be shown is still returned, with the flag false; only hidden,
    // nameless or unloadable ones are left out.
    const bool shown = !g_desktop_app_info_get_nodisplay(info.get()) && allowedOnCurrentDesktop(info.get());
    return DesktopEntry{FileUrl::fromPath(path),
                        id,
                        name,
                        takeString(g_desktop_app_info_get_string(info.get(), "Exec")),
                        takeString(g_desktop_app_info_get_string(info.get(), "Icon")),
                        localized,
                        shown};
}

} // namespace

// Reads the first word, joining quoted and unquoted pieces, and keeps what follows its last slash:
// "/opt/My App/run" --new, with the path in double quotes, gives run. A backslash escapes only
// inside double quotes.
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
    // Without a slash lastIndexOf gives -1, so the whole word is kept.
    return word.mid(word.lastIndexOf(QLatin1Char('/')) + 1);
}

QString DesktopEntry::program() const
{
    return commandProgram(exec);
}

// Highest precedence first, the user's own data folder leading; installedApplications relies on
// this order. Relative paths are dropped.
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
    // Keeps the first of equal paths, so precedence holds; cleanPath has already made /usr/share/
    // and /usr/share alike.
    out.removeDuplicates();
    return out;
}

QList<DesktopEntry> installedApplications()
{
    // Ids are claimed in precedence order; the list is then put together the other way round.
    QList<QList<DesktopEntry>> byFolder;
    QSet<QString> seenIds;
    for (const QString& folder : applicationFolders()) {
        QList<DesktopEntry>& found = byFolder.emplaceBack();
        QStringList files;
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
        // Directory order is unspecified. Sorting fixes which file wins when two in one folder
        // share an id: a-b.desktop comes before a/b.desktop.
        std::sort(files.begin(), files.end());
        for (const QString& path : files) {
            // Below /usr/share/applications, kde/foo.desktop becomes kde-foo.desktop. The + 1
            // skips the slash after the folder, which has none of its own at its end.
            const QString id = path.mid(folder.size() + 1).replace(QLatin1Char('/'), QLatin1Char('-'));
            if (seenIds.contains(id))
                continue;
            // Claimed before loading, so a hidden or unreadable entry in the user's folder still
            // masks the same id in later folders.
            seenIds.insert(id);
            if (auto entry = load(path, id))
                found.append(std::move(*entry));
        }
    }
    QList<DesktopEntry> out;
    // Puts the lowest-precedence folder first and the user's own last, with each folder's entries
    // still sorted by path.
    for (auto folder = byFolder.crbegin(); folder != byFolder.crend(); ++folder)
        out += *folder;
    return out;
}

} // namespace Sorvanta::Platform
