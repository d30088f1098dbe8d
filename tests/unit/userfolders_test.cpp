/*
 * Checks that the user folders take their default names under home until a user-dirs.dirs file is
 * written, and that the next call already follows that file.
 */
#include "Sorvanta/Platform/UserFolders.h"

#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

using namespace Sorvanta;

TEST(UserFolders, FallBackToHomeNamesAndHonourUserDirs)
{
    Testing::TempHome home;
    auto folders = Platform::userFolders();
    ASSERT_EQ(folders.size(), 3);
    EXPECT_EQ(folders[0].name, "Desktop");
    EXPECT_EQ(folders[0].url.path(), home.path("Desktop"));
    EXPECT_EQ(folders[2].url.path(), home.path("Downloads"));

    // The entries stand in a different order from the result, where Documents stays at index 1.
    home.write(".config/user-dirs.dirs",
               "XDG_DESKTOP_DIR=\"$HOME/\"\n"
               "XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n"
               "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    folders = Platform::userFolders();
    EXPECT_EQ(folders[0].url.path(), home.path("Desktop")); // home itself is never a user folder
    EXPECT_EQ(folders[1].url.path(), home.path("Papers"));
    EXPECT_EQ(Platform::userFolder("Downloads").path(), home.path("Fetched"));
    // A name outside the three folders gives an empty url.
    EXPECT_TRUE(Platform::userFolder("Music").isEmpty());
}
