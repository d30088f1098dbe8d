/*
 * Resolves an icon name to a file path by probing the disk. iconFile searches the asked theme and
 * its ancestors depth first, then hicolor, then the pixmaps folder, and stops at the first file
 * that exists. Each theme's index is parsed by readTheme and kept in a process-wide cache behind a
 * mutex, while the icon files themselves are looked up afresh on each call. One list of visited
 * themes runs through a whole lookup, so inheritance loops end.
 */
#include "Sorvanta/Platform/IconTheme.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QStringList>

#include <glib.h>

#include <algorithm>
#include <mutex>

namespace Sorvanta::Platform::IconTheme {

namespace {

const QStringList extensions = {QStringLiteral(".png"), QStringLiteral(".svg"), QStringLiteral(".xpm")};

// One folder of a theme's index, with the sizes its icons are drawn for.
struct SizeFolder {
    // Relative to the theme's own folder, since the index lists it that way and inTheme puts base
    // and theme name in front.
    QString path;
    int size = 48;
    int minSize = 48;
    int maxSize = 48;

    // Zero inside the range, else the gap to its nearer end: with a range of 46 to 50, a wanted 48
    // gives 0, 32 gives 14 and 64 gives 14.
    int distance(int wanted) const
    {
        if (wanted < minSize)
            return minSize - wanted;
        if (wanted > maxSize)
            return wanted - maxSize;
        return 0;
    }
};

// Folders stay in index order, which settles ties in inTheme. Parent names keep any spaces around
// the commas until inThemeOrParents trims them.
struct Theme {
    QList<SizeFolder> folders;
    QStringList parents;
};

QStringList baseFolders()
{
    QStringList folders{QDir::homePath() + QStringLiteral("/.icons")};
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // An unset, empty or relative XDG_DATA_HOME falls back to the folder under home; relative
    // entries of XDG_DATA_DIRS are dropped below.
    folders << (dataHome.startsWith(QLatin1Char('/')) ? dataHome : QDir::homePath() + QStringLiteral("/.local/share"))
                   + QStringLiteral("/icons");
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& dir : dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (dir.startsWith(QLatin1Char('/')))
            folders << dir + QStringLiteral("/icons");
    return folders;
}

// The fallback serves both a missing key and a value that does not parse as an integer.
int integer(GKeyFile* file, const char* group, const char* key, int fallback)
{
    GError* error = nullptr;
    const int value = g_key_file_get_integer(file, group, key, &error);
    if (error) {
        g_error_free(error);
        return fallback;
    }
    return value;
}

// GLib hands over an allocated string, freed here after copying; a missing key gives an empty
// string, which splits into no entries.
QString text(GKeyFile* file, const char* group, const char* key)
{
    gchar* value = g_key_file_get_string(file, group, key, nullptr);
    const QString result = value ? QString::fromUtf8(value) : QString();
    g_free(value);
    return result;
}

// The theme's index (index.theme in the first base folder that has one); empty when none does.
Theme readTheme(const QString& name)
{
    Theme theme;
    for (const QString& base : baseFolders()) {
        const QByteArray index = QFile::encodeName(base + QLatin1Char('/') + name + QStringLiteral("/index.theme"));
        GKeyFile* file = g_key_file_new();
        // An index that fails to load does not end the search: the next base folder is tried.
        if (!g_key_file_load_from_file(file, index.constData(), G_KEY_FILE_NONE, nullptr)) {
            g_key_file_free(file);
            continue;
        }
        const QStringList folders = text(file, "Icon Theme", "Directories").split(QLatin1Char(','), Qt::SkipEmptyParts);
        theme.parents = text(file, "Icon Theme", "Inherits").split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& folder : folders) {
            const QByteArray group = folder.trimmed().toUtf8();
            // Folders listed without a group of their own, or drawn for a scale other than 1, are
            // left out.
            if (!g_key_file_has_group(file, group.constData()) || integer(file, group.constData(), "Scale", 1) != 1)
                continue;
            SizeFolder entry;
            entry.path = QString::fromUtf8(group);
            entry.size = integer(file, group.constData(), "Size", 48);
            const QString type = text(file, group.constData(), "Type");
            if (type == QLatin1String("Fixed")) {
                entry.minSize = entry.maxSize = entry.size;
            } else if (type == QLatin1String("Scalable")) {
                entry.minSize = integer(file, group.constData(), "MinSize", entry.size);
                entry.maxSize = integer(file, group.constData(), "MaxSize", entry.size);
            } else {
                // An absent or unknown Type lands here too: Size 48 without a Threshold covers 46
                // to 50.
                const int threshold = integer(file, group.constData(), "Threshold", 2);
                entry.minSize = entry.size - threshold;
                entry.maxSize = entry.size + threshold;
            }
            theme.folders.append(entry);
        }
        g_key_file_free(file);
        break;
    }
    return theme;
}

// Themes are read once; a theme installed while the app runs is seen at its next start.
Theme themeNamed(const QString& name)
{
    static std::mutex mutex;
    static QHash<QString, Theme> themes;
    // Held while the index is read, so threads asking for the same theme parse it once. A theme
    // without an index is cached as empty too.
    std::lock_guard lock(mutex);
    const auto it = themes.constFind(name);
    if (it != themes.constEnd())
        return *it;
    return *themes.insert(name, readTheme(name));
}

// The theme's own file of the icon, nearest in size; empty when it has none.
QString inTheme(const QString& themeName, Theme theme, const QString& name, int size)
{
    // Nearest sizes first, so the first file found is the one.
    std::stable_sort(theme.folders.begin(), theme.folders.end(),
                     [size](const SizeFolder& a, const SizeFolder& b) { return a.distance(size) < b.distance(size); });
    // Icons are looked for under every base, not just the one that held the index. Size outranks
    // base, and base outranks extension.
    const QStringList bases = baseFolders();
    for (const SizeFolder& folder : theme.folders)
        for (const QString& base : bases)
            for (const QString& extension : extensions) {
                const QString file = base + QLatin1Char('/') + themeName + QLatin1Char('/') + folder.path
                    + QLatin1Char('/') + name + extension;
                if (QFileInfo::exists(file))
                    return file;
            }
    return {};
}

// Depth first: the first parent's whole ancestry is tried before the second parent. Each theme is
// searched once per lookup, and no new one is begun once 17 have been visited, which also bounds
// the recursion.
QString inThemeOrParents(const QString& themeName, const QString& name, int size, QStringList* visited)
{
    if (visited->contains(themeName) || visited->size() > 16)
        return {};
    visited->append(themeName);
    const Theme theme = themeNamed(themeName);
    QString file = inTheme(themeName, theme, name, size);
    for (int i = 0; file.isEmpty() && i < theme.parents.size(); ++i)
        file = inThemeOrParents(theme.parents.at(i).trimmed(), name, size, visited);
    return file;
}

} // namespace

QString iconFile(const QString& name, int size, const QString& theme)
{
    // A name is one component: "../x" or "a/b" names no icon.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String("..") || name == QLatin1String("."))
        return {};
    // Shared by both searches, so a hicolor already reached through inheritance is not searched
    // again.
    QStringList visited;
    QString file = theme.isEmpty() ? QString() : inThemeOrParents(theme, name, size, &visited);
    if (file.isEmpty())
        file = inThemeOrParents(QStringLiteral("hicolor"), name, size, &visited);
    for (int i = 0; file.isEmpty() && i < extensions.size(); ++i) {
        const QString pixmap = QStringLiteral("/usr/share/pixmaps/") + name + extensions.at(i);
        if (QFileInfo::exists(pixmap))
            file = pixmap;
    }
    return file;
}

} // namespace Sorvanta::Platform::IconTheme
