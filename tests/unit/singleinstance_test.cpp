/*
 * Checks that one running copy holds the lock, that a later copy makes it signal raiseRequested
 * and steps back, and that the lock is free again once the holder is destroyed. The second test
 * spoils the lock file or its folder before the first acquire and expects cannotLock, which must
 * stay distinct from anotherCopyRuns. Each case has its own temporary home, because both the lock
 * and the socket live in the application's data folder there.
 */
#include "Sorvanta/Platform/SingleInstance.h"

#include "Sorvanta/Platform/AppData.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>

using namespace Sorvanta;
using Outcome = Platform::SingleInstance::Outcome;

namespace {

constexpr uid_t someoneElse = 65534; // nobody

QByteArray native(const QString& path) { return QFile::encodeName(path); }

} // namespace

TEST(SingleInstance, ASecondCopyHandsOverAndGivesUp)
{
    Testing::TempHome home;
    // Held in an optional so that the test can destroy the holder, and with it release the lock,
    // before its scope ends.
    std::optional<Platform::SingleInstance> first;
    first.emplace();
    ASSERT_EQ(first->acquire(), Outcome::acquired);
    // Asking again on the holder must not mistake its own lock for another copy's.
    EXPECT_EQ(first->acquire(), Outcome::acquired);
    {
        QSignalSpy raised(&*first, &Platform::SingleInstance::raiseRequested);
        Platform::SingleInstance second;
        EXPECT_EQ(second.acquire(), Outcome::anotherCopyRuns);
        // The wait runs the event loop, through which the first copy receives the request.
        EXPECT_TRUE(raised.wait(5000));
    }
    // Once the first copy ends, the next start takes over.
    first.reset();
    Platform::SingleInstance third;
    EXPECT_EQ(third.acquire(), Outcome::acquired);
}

TEST(SingleInstance, ALockThatCannotBeTrustedIsNotTakenForAnotherCopy)
{
    const struct {
        const char* what;
        bool needsRoot; // only root can hand a file or folder to someone else
        std::function<void(const QString& folder)> spoil;
    } cases[] = {
        {"lock file is a symlink", false,
         [](const QString& folder) {
             QFile target(folder + "/elsewhere");
             ASSERT_TRUE(target.open(QIODevice::WriteOnly));
             // The target is relative to the link's folder, so the link leads to an existing
             // regular file and is still refused.
             ASSERT_EQ(::symlink("elsewhere", native(folder + "/instance.lock").constData()), 0);
         }},
        {"lock file is a FIFO", false,
         [](const QString& folder) { ASSERT_EQ(::mkfifo(native(folder + "/instance.lock").constData(), 0600), 0); }},
        {"lock file is a folder", false,
         [](const QString& folder) { ASSERT_EQ(::mkdir(native(folder + "/instance.lock").constData(), 0700), 0); }},
        {"lock file belongs to someone else", true,
         [](const QString& folder) {
             QFile lock(folder + "/instance.lock");
             ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
             ASSERT_EQ(::chown(native(lock.fileName()).constData(), someoneElse, someoneElse), 0);
         }},
        {"data folder belongs to someone else", true,
         [](const QString& folder) { ASSERT_EQ(::chown(native(folder).constData(), someoneElse, someoneElse), 0); }},
    };
    for (const auto& c : cases) {
        // Without root, chown to another user would fail inside the spoiling step, so these cases
        // are passed over.
        if (c.needsRoot && ::geteuid() != 0)
            continue;
        Testing::TempHome home;
        const QString folder = Platform::appDataFolder();
        c.spoil(folder);
        Platform::SingleInstance instance;
        EXPECT_EQ(instance.acquire(), Outcome::cannotLock) << c.what;
        // A second try must give the same answer, so a failed attempt may leave nothing behind
        // that changes the outcome.
        EXPECT_EQ(instance.acquire(), Outcome::cannotLock) << c.what;
        // Nothing was made to look like a running copy.
        EXPECT_FALSE(QFile::exists(folder + "/instance.socket")) << c.what;
    }
}
