#pragma once

#include "Sorvanta/Core/FileUrl.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Sorvanta::Platform {

// One installed application: a desktop entry of Type=Application that the desktop loads (its
// TryExec program, when it names one, is installed) and that is not deleted (Hidden=true).
struct DesktopEntry {
    FileUrl file;  // the .desktop file: the application's URL
    QString id;    // desktop-file id: the path below "applications", "/" written as "-"
    QString name;  // Name (not localised)
    QString exec;  // Exec as written, string escapes undone
    QString icon;  // Icon: a theme icon name or an absolute path; may be empty
    // Name in the user's language, as the desktop shows it; Name when no translation fits.
    QString localizedName;
    // Whether the desktop lists it in its menus: not NoDisplay, and OnlyShowIn/NotShowIn allow
    // the current desktop ($XDG_CURRENT_DESKTOP). Entries not shown still count as installed.
    bool shownInMenus = true;

    // The program Exec starts, without folders or arguments ("firefox" for
    // "/usr/bin/firefox %u"); empty when Exec is empty.
    QString program() const;
};

// The folders searched for desktop entries, in order: $XDG_DATA_HOME/applications (default
// ~/.local/share), then each $XDG_DATA_DIRS entry's applications (default /usr/local/share and
// /usr/share). Relative entries are ignored, as the XDG rules ask.
QStringList applicationFolders();

// Every installed application, the least important folder first (the reverse of
// applicationFolders, so the user's own folder comes last and what comes later overrides) and,
// within a folder, by id. Entries are read by GIO, as the desktop reads them (keys, escapes,
// translations, TryExec). An id found in a more important folder hides the same id in the others,
// also when that entry is deleted (Hidden=true) or does not load: that is how a user removes a
// system entry.
QList<DesktopEntry> installedApplications();

// The program of an Exec-style command line: its first word, quotes removed, folders dropped.
QString commandProgram(const QString& commandLine);

} // namespace Sorvanta::Platform
