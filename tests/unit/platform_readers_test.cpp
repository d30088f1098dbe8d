// The readers of the platform layer that the scanner and the store share: installed
// applications, the recently-used list and the screenshot folder.
#include "Sorvanta/Platform/DesktopEntries.h"
#include "Sorvanta/Platform/RecentlyUsed.h"
#include "Sorvanta/Platform/ScreenshotFolder.h"

#include "tests/support/OutsideFileUrls.h"
#include "tests/support/Printers.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QUrl>

#include <cstdlib>

using namespace Sorvanta;
using namespace Sorvanta::Platform;

namespace {

// Builds an entry with two decoys: a localised name, and a second Name in a later group, neither
// of which may replace the real one. The extra lines land inside [Desktop Entry] after Name, so an
// extra "Name=Second" counts as a repeat of the key.
QByteArray entry(const char* name, const char* extra = "")
{
    return QByteArray("# comment\n[Desktop Entry]\nType=Application\nName=") + name + "\nName[de]=Lokal\n" + extra
        + "\n[Desktop Action New]\nName=Other\n";
}

// An installed program: the desktop lists an entry only when the program it runs exists.
QString installProgram(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        throw std::runtime_error("cannot write the program");
    f.write("#!/bin/sh\n");
    return path;
}

QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

} // namespace

TEST(DesktopEntries, ListsInstalledApplicationsOnceByIdTheUsersFolderLast)
{
    Testing::TempHome home;
    ::setenv("XDG_DATA_DIRS", qPrintable(home.path("sys1") + ":relative/ignored:" + home.path("sys2")), 1);
    ::setenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME", 1);
    // The space in the folder name forces the Exec line below to quote its path, so the quoting is
    // tested along with the lookup.
    home.makeDir("My Apps/bin");
    installProgram(home.path("My Apps/bin/editor"));
    installProgram(home.path("My Apps/bin/tool"));
    // The old PATH is kept behind the new folder because the entries that run sh and true need it.
    // The new folder in front lets "Exec=tool" be found by its bare name.
    const QByteArray path = qgetenv("PATH");
    ::setenv("PATH", home.path("My Apps/bin").toUtf8() + ":" + path, 1);
    // The same id exists in sys1 as "System Editor". The user's folder takes precedence, so only
    // "My Editor" is listed.
    home.write(".local/share/applications/editor.desktop",
               entry("My Editor", "Exec=\"" + home.path("My Apps/bin/editor").toUtf8() + "\" %F\nIcon=accessories-text-editor"));
    // Hidden=true in the user's folder deletes the id altogether: it also suppresses the sys1
    // entry of the same name, and neither appears in the result.
    home.write(".local/share/applications/removed.desktop", entry("Removed", "Hidden=true"));
    home.write("sys1/applications/removed.desktop", entry("System Removed"));
    home.write("sys1/applications/editor.desktop", entry("System Editor"));
    // A subfolder becomes part of the id, joined by a hyphen: kde/tool.desktop is listed as
    // kde-tool.desktop. The \s in the name is the format's escape for a space.
    home.write("sys1/applications/kde/tool.desktop", entry("Tool\\sTwo", "Exec=tool"));
    // Unlike Hidden, NoDisplay keeps the entry in the list and only clears shownInMenus.
    home.write("sys1/applications/quiet.desktop", entry("Quiet", "NoDisplay=true"));
    // A repeated key: the last one holds, as the desktop reads it.
    home.write("sys1/applications/twice.desktop", entry("First", "Name=Second\nExec=true"));
    // TryExec and Exec: listed only when the program is installed.
    home.write("sys1/applications/noexec.desktop", entry("No Exec", "Exec=/nonexistent/noexec %U"));
    home.write("sys1/applications/gone.desktop", entry("Gone", "TryExec=/nonexistent/gone\nExec=gone"));
    home.write("sys1/applications/shell.desktop", entry("Shell", "TryExec=sh\nExec=sh"));
    // OnlyShowIn and NotShowIn against the current desktops, in their order.
    home.write("sys1/applications/kdeonly.desktop", entry("KDE Only", "OnlyShowIn=KDE;"));
    home.write("sys1/applications/gnomeonly.desktop", entry("GNOME Only", "OnlyShowIn=KDE;GNOME;"));
    home.write("sys1/applications/notgnome.desktop", entry("Not GNOME", "NotShowIn=GNOME;"));
    // The current desktops are tried in order, ubuntu before GNOME. OnlyShowIn names ubuntu, which
    // settles the matter before NotShowIn can exclude GNOME.
    home.write("sys1/applications/ubuntufirst.desktop", entry("Ubuntu First", "OnlyShowIn=ubuntu;\nNotShowIn=GNOME;"));
    // From here, three files must be passed over: an entry that is not an application, one whose
    // keys stand under no group, and one without the .desktop suffix.
    home.write("sys2/applications/link.desktop", "[Desktop Entry]\nType=Link\nName=Web\nURL=https://x\n");
    home.write("sys2/applications/broken.desktop", "Name=No group\n");
    home.write("sys2/applications/zed.desktop", entry("Zed"));
    home.write("sys2/applications/notes.txt", entry("Not an entry"));

    const auto apps = installedApplications();
    QStringList seen;
    for (const DesktopEntry& app : apps)
        seen << app.id + "=" + app.name + (app.shownInMenus ? "" : " (not shown)");
    // Folders come in reverse order of precedence, sys2, sys1, then the user's, and ids are sorted
    // within each. The hyphen sorts before letters, which puts kde-tool ahead of kdeonly.
    EXPECT_EQ(seen, (QStringList{"zed.desktop=Zed", "gnomeonly.desktop=GNOME Only", "kde-tool.desktop=Tool Two",
                                 "kdeonly.desktop=KDE Only (not shown)", "notgnome.desktop=Not GNOME (not shown)",
                                 "quiet.desktop=Quiet (not shown)", "shell.desktop=Shell", "twice.desktop=Second",
                                 "ubuntufirst.desktop=Ubuntu First", "editor.desktop=My Editor"}));
    const DesktopEntry& editor = apps.last();
    EXPECT_EQ(editor.file.path(), home.path(".local/share/applications/editor.desktop"));
    EXPECT_EQ(editor.icon, "accessories-text-editor");
    EXPECT_EQ(editor.program(), "editor");
    // Index 2 is kde-tool.desktop in the order checked above.
    EXPECT_EQ(apps[2].program(), "tool");
    ::unsetenv("XDG_CURRENT_DESKTOP");
    ::setenv("PATH", path.constData(), 1);
}

TEST(DesktopEntries, ProgramOfACommandLine)
{
    // The program is the first word after unquoting, cut to its last path component. In the fourth
    // case the word unescapes to /opt/A "B"/run, which gives "run". An empty command gives an
    // empty name.
    const struct {
        const char* exec;
        const char* program;
    } cases[] = {
        {"firefox %u", "firefox"},
        {"/usr/bin/gimp-2.10 %U", "gimp-2.10"},
        {"'gedit %u'", "gedit %u"}, // recently-used lists quote the whole command
        {"\"/opt/A \\\"B\\\"/run\" --x", "run"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(commandProgram(c.exec), c.program) << c.exec;
}

TEST(RecentlyUsed, NewestStampPerFileAndPerApplication)
{
    const QByteArray xbel = R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0" xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info">
  <bookmark href="file:///home/u/Documents/a%20b.pdf" added="2024-01-01T10:00:00Z"
            modified="2024-02-01T10:00:00.123456Z" visited="2024-03-05T08:30:00.5Z">
    <info><metadata owner="http://freedesktop.org"><bookmark:applications>
      <bookmark:application name="Evince" exec="&apos;evince %u&apos;" modified="2024-03-05T08:30:00Z" count="3"/>
      <bookmark:application name="gedit" exec="gedit %u" timestamp="1700000000" count="1"/>
    </bookmark:applications></metadata></info>
  </bookmark>
  <bookmark href="file:///home/u/old.txt" added="2020-01-01T00:00:00Z" modified="2020-05-01T00:00:00Z"
            visited="1970-01-01T00:00:00Z">
    <info><metadata owner="http://freedesktop.org"><bookmark:applications>
      <bookmark:application name="Evince" exec="&apos;evince %u&apos;" modified="2023-01-01T00:00:00Z" count="1"/>
    </bookmark:applications></metadata></info>
  </bookmark>
  <bookmark href="https://example.com/page" modified="2024-01-01T00:00:00Z"/>
</xbel>)";
    const RecentlyUsed recent = RecentlyUsed::parse(xbel);
    // Three bookmarks are listed, but the https one names no file.
    EXPECT_EQ(recent.files().size(), 2);
    // The visit is the newest of this bookmark's three stamps, and its half second must survive as
    // 500 ms. The %20 in the address is decoded to a space.
    EXPECT_EQ(recent.fileLastUsed(FileUrl::fromPath("/home/u/Documents/a b.pdf")), utc(2024, 3, 5, 8, 30).addMSecs(500));
    // The visit at the epoch loses to the modification in May 2020. The 2023 stamp belongs to the
    // application inside the bookmark and does not count for the file.
    EXPECT_EQ(recent.fileLastUsed(FileUrl::fromPath("/home/u/old.txt")), utc(2020, 5, 1));
    EXPECT_EQ(recent.fileLastUsed(FileUrl::fromPath("/home/u/never.txt")), std::nullopt);
    // Evince appears under both files, and the older stamp comes second, so the newest must win
    // rather than the last one read.
    EXPECT_EQ(recent.applicationLastUsed("Evince"), utc(2024, 3, 5, 8, 30));
    // This application carries a timestamp in whole seconds instead of a written date; both forms
    // are read.
    EXPECT_EQ(recent.applicationLastUsed("gedit"), QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC));
    // The list quotes Evince's whole command, so it is a single word and the key keeps its %u. The
    // gedit command is unquoted, and its key is the program alone.
    EXPECT_EQ(recent.programLastUsed("evince %u"), utc(2024, 3, 5, 8, 30));
    EXPECT_EQ(recent.programLastUsed("gedit"), QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC));
    EXPECT_EQ(recent.applicationLastUsed("Nautilus"), std::nullopt);

    // A list cut off mid-way keeps what came before; a missing list is empty.
    EXPECT_EQ(RecentlyUsed::parse(xbel.left(xbel.indexOf("<bookmark href=\"file:///home/u/old"))).files().size(), 1);
    Testing::TempHome home;
    EXPECT_EQ(RecentlyUsed::defaultPath(), home.path(".local/share/recently-used.xbel"));
    EXPECT_TRUE(RecentlyUsed::read().files().isEmpty());
    home.write(".local/share/recently-used.xbel", xbel);
    EXPECT_EQ(RecentlyUsed::read().files().size(), 2);
}

TEST(RecentlyUsed, ReadsOnlyFileUrlsOfThisMachine)
{
    // Each case with a local path must yield exactly that one file; a case without one must be
    // left out of the list.
    for (const Testing::OutsideFileUrl& c : Testing::outsideFileUrls) {
        const QString url = Testing::outsideUrlText(c, QStringLiteral("/home/u"));
        const QByteArray xbel = R"(<?xml version="1.0" encoding="UTF-8"?><xbel version="1.0"><bookmark href=")"
            + url.toUtf8() + R"(" modified="2024-02-01T10:00:00Z"/></xbel>)";
        const QList<FileUrl> files = RecentlyUsed::parse(xbel).files().keys();
        if (c.local)
            EXPECT_EQ(files, QList<FileUrl>{FileUrl::fromPath(QStringLiteral("/home/u/") + c.local)}) << c.what;
        else
            EXPECT_TRUE(files.isEmpty()) << c.what;
    }
}

TEST(ScreenshotFolder, FirstSetAndExistingOfSpectacleFlameshotAndPictures)
{
    Testing::TempHome home;
    EXPECT_EQ(screenshotFolder(), std::nullopt);
    home.makeDir("Pictures/Screenshots");
    EXPECT_EQ(screenshotFolder(), FileUrl::fromPath(home.path("Pictures/Screenshots")));
    home.makeDir("Flame");
    // The leading ~ stands for the home folder. Flameshot's setting now outranks
    // Pictures/Screenshots, although that folder still exists.
    home.write(".config/flameshot/flameshot.ini", "[General]\nsavePath=~/Flame\n");
    EXPECT_EQ(screenshotFolder(), FileUrl::fromPath(home.path("Flame")));
    home.write(".config/spectaclerc", "[ImageSave]\nimageSaveLocation=file:///nowhere/at/all/\n");
    EXPECT_EQ(screenshotFolder(), FileUrl::fromPath(home.path("Flame"))); // set, but missing: next
    home.makeDir("Spec Shots");
    // This is another group and key that Spectacle's folder is read from. The address is
    // percent-encoded and ends in a slash, yet must equal the plain path.
    home.write(".config/spectaclerc", ("[General]\ndefault-save-location=file://" + home.path("Spec%20Shots") + "/\n").toUtf8());
    EXPECT_EQ(screenshotFolder(), FileUrl::fromPath(home.path("Spec Shots")));
    // The [$e] suffix on the key marks a value whose variables are to be expanded, so $HOME is
    // replaced. The space stands unencoded here and must still be accepted.
    home.write(".config/spectaclerc", "[Save]\ndefaultSaveLocation[$e]=file://$HOME/Spec Shots\n");
    EXPECT_EQ(screenshotFolder(), FileUrl::fromPath(home.path("Spec Shots")));
}

TEST(ScreenshotFolder, ASettingsFileAddressIsReadAsEveryOtherFileUrl)
{
    Testing::TempHome home;
    for (const Testing::OutsideFileUrl& c : Testing::outsideFileUrls) {
        const QString url = Testing::outsideUrlText(c, home.root());
        // The folder the address names, and the one that cutting off its scheme and decoding the
        // rest would find ("%2F" a separator, "?" and "#" part of a name): both are there, so
        // only an address that is refused finds none.
        if (c.local)
            home.makeDir(QString::fromUtf8(c.local));
        const QString cut = QUrl::fromPercentEncoding(url.mid(7).toUtf8());
        // Only paths under the temporary home are made, so the test creates no such folder
        // elsewhere. A name with a null character cannot exist on disk and is left out.
        if (cut.startsWith(home.root() + '/') && !cut.contains(QChar(0)))
            home.makeDir(cut.mid(home.root().size() + 1));
        home.write(".config/spectaclerc", "[ImageSave]\nimageSaveLocation=" + url.toUtf8() + "\n");
        // With no Flameshot setting written here, a refused address has nothing to fall back on
        // and must give no folder.
        const std::optional<FileUrl> expected =
            c.local ? std::optional(FileUrl::fromPath(home.path(QString::fromUtf8(c.local)))) : std::nullopt;
        EXPECT_EQ(screenshotFolder(), expected) << c.what;
    }
}
