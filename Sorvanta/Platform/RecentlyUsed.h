#pragma once

#include "Sorvanta/Core/FileUrl.h"
#include "Sorvanta/Core/Models.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

namespace Sorvanta::Platform {

// The freedesktop recently-used list (recently-used.xbel), which GTK and KDE applications keep
// of the files they open: read once, then asked many times. Access times are never used instead.
class RecentlyUsed {
public:
    // $XDG_DATA_HOME/recently-used.xbel (default ~/.local/share/recently-used.xbel).
    static QString defaultPath();
    // The list at defaultPath(); empty when it is missing or unreadable, or not a regular file of
    // the user's own of a sane size (readStateFile).
    static RecentlyUsed read();
    // A list's XML text; what cannot be parsed is left out (a broken file gives what came before).
    static RecentlyUsed parse(const QByteArray& xbel);

    // The newest "visited" or "modified" stamp of the file's bookmark.
    OptionalDate fileLastUsed(const FileUrl& file) const;
    // The newest stamp of any bookmark:application element with that name ("gedit", "Firefox").
    OptionalDate applicationLastUsed(const QString& name) const;
    // The newest stamp of any bookmark:application element whose exec starts that program.
    OptionalDate programLastUsed(const QString& program) const;

    const QHash<FileUrl, QDateTime>& files() const { return m_files; }
    const QHash<QString, QDateTime>& applications() const { return m_applications; }

private:
    QHash<FileUrl, QDateTime> m_files;
    QHash<QString, QDateTime> m_applications;
    QHash<QString, QDateTime> m_programs;
};

} // namespace Sorvanta::Platform
