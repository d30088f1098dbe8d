// The apps page: the stale rule and the age line against a pinned clock, and launching a real
// desktop entry of the temporary home through the desktop's launcher.
#include "Sorvanta/Features/Library/AppsViewModel.h"
#include "Sorvanta/Platform/Clock.h"
#include "Sorvanta/Platform/DesktopApps.h"

#include "tests/support/TempHome.h"

#include <gmock/gmock.h>

#include <QTimeZone>

#include <QCoreApplication>
#include <QFile>
#include <QThread>

using namespace Sorvanta;
using namespace Sorvanta::Library;
using Sorvanta::Testing::TempHome;

namespace {

// Feeds hand-made app entries to the tile model and reads back the stale flag, the age text and
// the icon address, then starts a real desktop entry. The page fixture pins the clock to this noon
// for as long as a test runs, so ages are exact to the second. The launcher test uses neither
// fixture nor pinned clock: it works on files in a temporary home and waits in real time.
const QDateTime now = QDateTime(QDate(2026, 6, 15), QTime(12, 0), QTimeZone::utc());

class AppsPage : public ::testing::Test {
protected:
    AppsPage() { Platform::Clock::setOverride([] { return now; }); }
    ~AppsPage() override { Platform::Clock::setOverride({}); }

    static AppInfo app(const QString& name, OptionalDate lastUsed)
    {
        AppInfo info;
        info.url = FileUrl::fromPath("/usr/share/applications/" + name + ".desktop");
        info.name = name;
        info.lastUsed = lastUsed;
        return info;
    }
};

TEST_F(AppsPage, StaleMeansStrictlyMoreThan180DaysUnused)
{
    AppTileModel model;
    // The limit is 180 × 86,400 = 15,552,000 seconds. The first app sits exactly on it and stays
    // fresh; one second more makes the second stale. The app with no last use shows a dash and is
    // not counted as stale, so the count is 1.
    model.setApps({
        app("exactly", now.addSecs(-15'552'000)),
        app("one-more", now.addSecs(-15'552'001)),
        app("never", std::nullopt),
        app("yesterday", now.addDays(-1)),
    });
    const auto age = [&](int row) { return model.index(row, 0).data(AppTileModel::ageText).toString(); };
    EXPECT_EQ(model.index(0, 0).data(AppListModel::stale).toBool(), false);
    EXPECT_EQ(model.index(1, 0).data(AppListModel::stale).toBool(), true);
    EXPECT_FALSE(age(0).startsWith("Not opened")) << age(0).toStdString();
    EXPECT_EQ(age(1), "Not opened · 5 mo"); // mid-December to mid-June
    EXPECT_EQ(age(2), "—");
    EXPECT_EQ(model.staleCount(), 1);

    AppsViewModel page;
    EXPECT_EQ(page.subtitle(), "0 apps · 0 not opened in 6 months");
}

TEST_F(AppsPage, IconsComeThroughTheProviderByEntryPath)
{
    AppTileModel model;
    model.setApps({app("with space", now)});
    // The slashes of the path are written as %2F, so the whole entry path travels as one segment
    // after the provider's name.
    EXPECT_EQ(model.index(0, 0).data(AppTileModel::iconSource).toUrl().toString(QUrl::FullyEncoded).toStdString(),
              "image://appicon/%2Fusr%2Fshare%2Fapplications%2Fwith%20space.desktop");
}

TEST(DesktopApps, LaunchesTheEntryAsTheDesktopDoesAndReadsItsIcon)
{
    TempHome home;
    const QString marker = home.path("launched");
    // %U stands for the URLs handed to the program. None are given here, so touch gets the marker
    // path alone.
    const QString entry = home.write(".local/share/applications/marker.desktop",
                                     "[Desktop Entry]\nType=Application\nName=Marker\nIcon=accessories-text-editor\n"
                                     "Exec=touch " + QFile::encodeName(marker) + " %U\n");
    EXPECT_EQ(Platform::DesktopApps::iconName(entry), "accessories-text-editor");
    ASSERT_TRUE(Platform::DesktopApps::launch(entry));
    // The marker is made by another process after launch has returned, so the test polls for up to
    // about 5 seconds (500 × 10 ms).
    for (int i = 0; i < 500 && !QFile::exists(marker); ++i)
        QThread::msleep(10);
    EXPECT_TRUE(QFile::exists(marker));
    EXPECT_FALSE(Platform::DesktopApps::launch(home.path("missing.desktop")));
    EXPECT_EQ(Platform::DesktopApps::iconName(home.path("missing.desktop")), "");
}

} // namespace
