// Installed applications from real desktop entries in a temporary home: the names the desktop
// shows in the user's language, which folder's entry holds, and the apps list of the store.
#include "Sorvanta/Core/AppListModel.h"
#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Core/ScanPiles.h"
#include "Sorvanta/Platform/DesktopEntries.h"

#include "tests/support/StoreHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>

using namespace Sorvanta;
using namespace Sorvanta::Testing;

namespace {

// These four decide the message language together, so a case has to control them all: an LC_ALL
// left over from the machine would outrank the LANG a case sets.
constexpr const char* localeVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// Sets the locale variables for one case (unset where not given) and restores them after.
class LocaleEnvironment {
public:
    explicit LocaleEnvironment(const std::map<QByteArray, QByteArray>& values)
    {
        for (const char* name : localeVariables) {
            const char* old = std::getenv(name);
            // The value is copied before the variable changes, as the pointer from getenv may not
            // survive setenv or unsetenv.
            m_saved[name] = old ? std::optional<QByteArray>(old) : std::nullopt;
            const auto it = values.find(name);
            if (it != values.end())
                ::setenv(name, it->second.constData(), 1);
            else
                ::unsetenv(name);
        }
    }
    ~LocaleEnvironment()
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                ::setenv(name.constData(), value->constData(), 1);
            else
                ::unsetenv(name.constData());
        }
    }

private:
    // An empty optional marks a variable that was not set, which is not the same as one set to an
    // empty text.
    std::map<QByteArray, std::optional<QByteArray>> m_saved;
};

const QByteArray filesEntry = "[Desktop Entry]\nType=Application\nExec=sh --new-window\n"
                              "Name=Files\nName[de]=Dateien\nName[de_AT]=Dateien (AT)\n"
                              "Name[sr]=Датотеке\nName[sr@latin]=Datoteke\nName[fr]=\n"
                              "Name[pt_BR]=Arquivos\n"
                              "[Desktop Action new-window]\nName=New Window\nName[de]=Neues Fenster\n";

class Apps : public StoreHarness {};

} // namespace

TEST_F(Apps, NamesFollowTheUsersLanguageAsTheDesktopMatchesIt)
{
    home.write(".system-data/applications/org.gnome.Nautilus.desktop", filesEntry);
    const struct {
        std::map<QByteArray, QByteArray> env;
        const char* name;
    } cases[] = {
        {{}, "Files"},
        {{{"LANG", "de_DE.UTF-8"}}, "Dateien"},
        {{{"LANG", "de_AT.UTF-8"}}, "Dateien (AT)"},
        {{{"LANG", "de_AT"}}, "Dateien (AT)"},
        {{{"LANG", "sr_RS.UTF-8@latin"}}, "Datoteke"},
        {{{"LANG", "sr_RS.UTF-8"}}, "Датотеке"},
        {{{"LANG", "pt_PT.UTF-8"}}, "Files"}, // Name[pt_BR] is another country's
        {{{"LANG", "fr_FR.UTF-8"}}, "Files"}, // an empty translation is none
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}}, "Dateien"},
        {{{"LC_MESSAGES", "de_DE.UTF-8"}, {"LC_ALL", "sr_RS.UTF-8"}}, "Датотеке"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "C"}}, "Files"},
        {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "de"}}, "Dateien"}, // the desktop reads LANGUAGE first
        // The first listed language with a translation decides, empty or not, as in the desktop;
        // an empty one gives the untranslated name.
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "pt_BR:fr:de"}}, "Arquivos"},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "fr:pt_BR:de"}}, "Files"},
    };
    for (const auto& c : cases) {
        LocaleEnvironment env(c.env);
        const auto apps = Platform::installedApplications();
        ASSERT_EQ(apps.size(), 1);
        QString label;
        for (const auto& [key, value] : c.env)
            label += key + "=" + value + " ";
        EXPECT_EQ(apps[0].localizedName, c.name) << qPrintable(label);
        EXPECT_EQ(apps[0].name, "Files"); // installers are matched by the untranslated name
    }
}

TEST_F(Apps, TheStoreListsAppsByTheirNames)
{
    home.write(".system-data/applications/org.gnome.Nautilus.desktop", filesEntry);
    home.write(".local/share/applications/my-notes.desktop",
               "[Desktop Entry]\nType=Application\nName=Notes\nExec=true\n");
    // Not on the page: out of menus, for another desktop only, and programs that are gone.
    home.write(".local/share/applications/quiet.desktop", "[Desktop Entry]\nType=Application\nName=Quiet\nExec=true\nNoDisplay=true\n");
    home.write(".local/share/applications/kde.desktop", "[Desktop Entry]\nType=Application\nName=KDE\nExec=true\nOnlyShowIn=KDE;\n");
    home.write(".local/share/applications/gone.desktop", "[Desktop Entry]\nType=Application\nName=Gone\nExec=/nonexistent/gone %U\n");
    home.write(".local/share/applications/tried.desktop", "[Desktop Entry]\nType=Application\nName=Tried\nExec=true\nTryExec=gone-program\n");
    LocaleEnvironment env(std::map<QByteArray, QByteArray>{{"LANG", "de_DE.UTF-8"}});
    AppStore& store = makeStore();
    waitUntil([&] { return store.apps().size() == 2; });
    settle(store);

    AppListModel model;
    model.setApps(store.apps());
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown << model.data(model.index(row), AppListModel::name).toString();
    // Never used: listing order, the user's own folder last.
    EXPECT_EQ(shown, (QStringList{"Dateien", "Notes"}));
    EXPECT_EQ(store.apps()[0].url.path(), home.path(".system-data/applications/org.gnome.Nautilus.desktop"));
}

TEST_F(Apps, TheUsersOwnEntriesOverrideTheSystems)
{
    // Two system folders and the user's: the same id, and different ids whose names have the
    // same letters (which the installers pile matches by).
    ::setenv("XDG_DATA_DIRS", qPrintable(home.path("local") + ":" + home.path("usr")), 1);
    auto entry = [](const char* name) {
        return QByteArray("[Desktop Entry]\nType=Application\nExec=true\nName=") + name + "\n";
    };
    home.write("usr/applications/editor.desktop", entry("System Editor"));
    home.write(".local/share/applications/editor.desktop", entry("My Editor"));
    home.write("usr/applications/org.example.Draw.desktop", entry("Draw!"));
    home.write("local/applications/draw-local.desktop", entry("DRAW"));
    home.write(".local/share/applications/draw.desktop", entry("Draw"));
    home.write("usr/applications/org.example.Paint.desktop", entry("Paint"));
    home.write("local/applications/paint.desktop", entry("PAINT"));

    const auto apps = Platform::installedApplications();
    QStringList listed;
    for (const Platform::DesktopEntry& app : apps)
        listed << app.id + "=" + app.name;
    EXPECT_EQ(listed, (QStringList{"org.example.Draw.desktop=Draw!", "org.example.Paint.desktop=Paint",
                                   "draw-local.desktop=DRAW", "paint.desktop=PAINT",
                                   "draw.desktop=Draw", "editor.desktop=My Editor"}));

    const auto byKey = ScanPiles::appsByKey(apps);
    EXPECT_EQ(byKey.at("draw"), "Draw");
    EXPECT_EQ(byKey.at("paint"), "PAINT"); // /usr/local overrides /usr
    EXPECT_EQ(byKey.at("myeditor"), "My Editor");
    EXPECT_FALSE(byKey.count("systemeditor"));
    EXPECT_EQ(ScanPiles::matchingApp(ScanPiles::letters("Draw-2.1-setup.deb"), byKey), "Draw");
}
