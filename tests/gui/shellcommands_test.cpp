/*
 * Checks what the shell's commands and the settings flags do to an app store and to the user's
 * settings file. A command test builds the store and the settings first, since the commands object
 * works on both. Scans and some flag changes finish later through the event loop, so the tests
 * wait for a phase or a flag before they count scans. A plain settings object on the same file
 * serves to seed values and to read what was written.
 */
#include "Sorvanta/App/AppSettings.h"
#include "Sorvanta/App/ShellCommands.h"
#include "Sorvanta/Core/Settings.h"

#include "tests/support/StoreHarness.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSettings>
#include <QSignalSpy>

#include <memory>

using namespace Sorvanta;
using namespace Sorvanta::Testing;
using App::AppSettings;
using App::ShellCommands;

namespace {

class Commands : public StoreHarness {
protected:
    // A file on disk, catalogued by a real scan.
    FileItem realFile(const QString& relative, qint64 size)
    {
        home.write(relative, patternBytes(size, 7));
        // Built by hand with the URL and size of the file just written; the three optional fields
        // stay empty.
        return FileItem{FileUrl::fromPath(home.path(relative)), size, std::nullopt, std::nullopt, std::nullopt};
    }

    // Creates a bare QML item of the given type. The caller owns it and must let go of it before
    // the engine, which the tests ensure by declaring the engine first.
    static std::unique_ptr<QObject> textInput(QQmlEngine& engine, const QByteArray& type)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\n" + type + " {}", QUrl());
        std::unique_ptr<QObject> item(component.create());
        // A fatal assertion cannot be used in a function that returns a value, so this one only
        // records the failure and the caller has to check for null.
        EXPECT_TRUE(item) << component.errorString().toStdString();
        return item;
    }
};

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

TEST_F(Commands, UndoInAFocusedFieldUndoesTypingAndNeverTheLastFileOperation)
{
    // The file has to exist before the scan below, because this test uses the real scanner.
    const FileItem a = realFile("Downloads/a.zip", 5000);
    AppStore& store = makeStore(/*realScanner=*/true);
    store.scan(false);
    waitForPhase(store, AppStore::ready);
    settle(store);
    // Uses the same title as the request that follows, so the file goes to the trash at once
    // without a question.
    Settings::setSkipsConfirmation("Old installers");
    store.requestTrash({a}, PileKind::installers, "Old installers");
    ASSERT_FALSE(QFileInfo::exists(a.url.path()));
    // This single entry is what a misdirected undo would restore, so its flag is watched from here
    // on.
    ASSERT_EQ(store.activity().size(), 1);

    AppSettings settings;
    ShellCommands commands(store, settings);
    QQmlEngine engine;
    for (const QByteArray type : {"TextInput", "TextEdit"}) {
        auto field = textInput(engine, type);
        ASSERT_TRUE(field);
        field->setProperty("text", "before");
        QMetaObject::invokeMethod(field.get(), "selectAll");
        // Inserting at position 0 leaves the selected text in place, which gives "typed before",
        // and a single undo step leads back to "before".
        QMetaObject::invokeMethod(field.get(), "insert", Q_ARG(int, 0), Q_ARG(QString, "typed "));
        ASSERT_EQ(field->property("text").toString(), "typed before");

        commands.undo(field.get());
        EXPECT_EQ(field->property("text").toString(), "before") << type.constData();
        commands.redo(field.get());
        EXPECT_EQ(field->property("text").toString(), "typed before") << type.constData();
        // Checked in each round, after both undo and redo: the typing changed, while the trashed
        // file stayed where it was.
        EXPECT_FALSE(store.activity().first().restored);
        EXPECT_FALSE(QFileInfo::exists(a.url.path()));
    }

    // A rectangle has no text to undo, so the command falls through to the last file operation.
    auto notText = textInput(engine, "Rectangle");
    // Redo comes first, while the trashed file could still be restored, so an effect on it would
    // be visible.
    commands.redo(notText.get()); // no redo of file operations
    EXPECT_FALSE(store.activity().first().restored);
    commands.undo(notText.get());
    EXPECT_TRUE(store.activity().first().restored);
    EXPECT_TRUE(QFileInfo::exists(a.url.path()));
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
