#include "Sorvanta/App/AppSettings.h"
#include "Sorvanta/App/ShellCommands.h"
#include "Sorvanta/Core/Settings.h"

#include "tests/support/StoreHarness.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QSignalSpy>

using namespace Sorvanta;
using namespace Sorvanta::Testing;
using App::AppSettings;
using App::ShellCommands;

namespace {

// The Edit commands are tested in the real window with the pointer (tests/qml/tst_app_menu.qml).
class Commands : public StoreHarness {};

// QSettings cannot be copied; returning it this way works because the object is constructed
// directly in the caller's variable.
QSettings userSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Sorvanta", "Sorvanta");
}

} // namespace

TEST_F(Commands, ContinueStartsOneScanAndTheFrameThatFollowsStartsNone)
{
    AppStore& store = makeStore();
    AppSettings settings;
    ShellCommands commands(store, settings);
    ASSERT_FALSE(settings.onboarded());

    commands.finishOnboarding();
    // The scan started inside the click; the flag that swaps the screen waits for the handler.
    EXPECT_EQ(store.phase(), AppStore::scanning);
    // Both checks run before the event loop turns, which pins the order: first the scan, then the
    // flag.
    EXPECT_FALSE(settings.onboarded());
    commands.startupTask(); // the frame, were it built before the flag is written
    waitUntil([&] { return settings.onboarded(); });
    commands.startupTask(); // the frame built when the flag changed
    waitForPhase(store, AppStore::ready);
    settle(store);
    // Finishing onboarding and two frame tasks together add up to one scan.
    EXPECT_EQ(scansRun(), 1);

    commands.startupTask(); // the main window opened again
    settle(store);
    EXPECT_EQ(scansRun(), 1);
    // The file stores a Boolean as text, hence the comparison with a string.
    EXPECT_EQ(userSettings().value("onboarded").toString(), "true");
}

TEST_F(Commands, TheFrameStartsTheFirstScanOnlyWhileNothingHasScanned)
{
    AppStore& store = makeStore();
    AppSettings settings;
    ShellCommands commands(store, settings);
    commands.startupTask();
    EXPECT_EQ(store.phase(), AppStore::scanning);
    // The first scan is still running here, so this call must not queue another.
    commands.startupTask();
    waitForPhase(store, AppStore::ready);
    settle(store);
    EXPECT_EQ(scansRun(), 1);

    commands.scanAgain(); // the menu command scans whatever the phase
    waitUntil([&] { return scansRun() == 2; });
}

TEST_F(Commands, NavigationCommandsSetTheirSections)
{
    AppStore& store = makeStore();
    AppSettings settings;
    ShellCommands commands(store, settings);
    for (AppSection::Case kind : {AppSection::search, AppSection::recent, AppSection::split, AppSection::sweep,
                                  AppSection::duplicates, AppSection::activity, AppSection::home}) {
        // Each section is passed as its case name, so this also checks that the name leads back to
        // the same section.
        commands.show(AppSection(kind).caseName());
        EXPECT_EQ(store.section(), AppSection(kind));
    }
    // Starts from a known section so that a command that is ignored shows as no change.
    store.setSection(AppSection::recent);
    commands.show("folder"); // needs a name: ignored
    EXPECT_EQ(store.section(), AppSection(AppSection::recent));
    commands.show("Recent"); // not a case name
    EXPECT_EQ(store.section(), AppSection(AppSection::recent));
}

TEST_F(Commands, TheResetRemovesEveryTrashConfirmationKeyAndOnlyThose)
{
    Settings::setSkipsConfirmation("Old installers");
    Settings::setSkipsConfirmation("Duplicates");
    // A slash separates groups in QSettings keys, so the encoding keeps this title in a single
    // key.
    Settings::setSkipsConfirmation("Downloads/Old"); // written percent-encoded
    {
        // The block ends the raw settings object, which writes its values out before the app's
        // settings are created.
        QSettings raw = userSettings();
        raw.setValue("skipConfirm", true);
        raw.setValue("unrelated", "kept");
        // Here the slash is left raw, so the key lands inside a group, and the reset has to reach
        // it there as well.
        raw.setValue("skipConfirm.inside/agroup", true);
        raw.setValue("showInMenuBar", false);
    }
    AppSettings settings;
    settings.resetTrashConfirmations();
    QSettings raw = userSettings();
    QStringList keys = raw.allKeys();
    keys.sort();
    // The bare "skipConfirm" survives because it lacks the dot that precedes a title, so matching
    // on the word alone would remove too much.
    EXPECT_EQ(keys, (QStringList{"showInMenuBar", "skipConfirm", "unrelated"}));
    EXPECT_FALSE(Settings::skipsConfirmation("Old installers"));
}

TEST_F(Commands, FlagsReadTheirDefaultsAndEveryReaderHearsEveryWriter)
{
    {
        QSettings raw = userSettings();
        raw.setValue("showInMenuBar", "sometimes"); // not a Boolean: reads as on
    }
    AppSettings first, second;
    EXPECT_FALSE(first.onboarded());
    EXPECT_TRUE(first.showInMenuBar());

    // The spy sits on the second object while the first one writes, so the signal has to travel
    // between two separate readers.
    QSignalSpy heard(&second, &AppSettings::showInMenuBarChanged);
    first.setShowInMenuBar(false);
    // The writer sees its own change at once; the other object hears of it through the event loop.
    EXPECT_FALSE(first.showInMenuBar());
    EXPECT_TRUE(heard.wait(5000));
    EXPECT_FALSE(second.showInMenuBar());

    // A writer that is no settings object of the app: the file itself changes.
    QSignalSpy onboarded(&first, &AppSettings::onboardedChanged);
    {
        // The value reaches the file when this object is destroyed at the end of the block, and
        // the wait below starts after that.
        QSettings raw = userSettings();
        raw.setValue("onboarded", true);
    }
    EXPECT_TRUE(onboarded.wait(5000));
    EXPECT_TRUE(first.onboarded());
    // The two objects may notice the file change at different moments, so the second is polled and
    // not checked straight away.
    waitUntil([&] { return second.onboarded(); });
}
