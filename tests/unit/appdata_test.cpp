/*
 * Checks that the app's data folder and the files written to it are private to the user, and that
 * a second atomic write replaces the first.
 */
#include "Sorvanta/Platform/AppData.h"

#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <QFileInfo>

using namespace Sorvanta;

TEST(AppData, PrivateFolderAndAtomicPrivateFiles)
{
    Testing::TempHome home;
    const QString folder = Platform::appDataFolder();
    EXPECT_EQ(folder, home.path(".local/share/Sorvanta"));
    EXPECT_EQ(QFileInfo(folder).permissions() & 0x0777, QFileDevice::Permissions(0x0700));

    const QString file = folder + "/state.json";
    ASSERT_TRUE(Platform::writeFileAtomically(file, "one"));
    ASSERT_TRUE(Platform::writeFileAtomically(file, "two"));
    EXPECT_EQ(Platform::readWholeFile(file), QByteArray("two"));
    EXPECT_EQ(QFileInfo(file).permissions() & 0x0777, QFileDevice::Permissions(0x0600));
    // A file that is absent gives no value, which differs from an empty file.
    EXPECT_EQ(Platform::readWholeFile(folder + "/missing.json"), std::nullopt);
}
