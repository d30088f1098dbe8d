// Each test's home is its own: settings written in one are not seen by the next, and nothing of
// it stays on disk afterwards, whatever the test left inside.
#include "Sorvanta/Core/Settings.h"

#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Sorvanta;

TEST(TempHome, SettingsBelongToTheHomeTheyWereWrittenIn)
{
    QString first;
    {
        Testing::TempHome home;
        first = home.root();
        EXPECT_FALSE(Settings::skipsConfirmation("Duplicates"));
        Settings::setSkipsConfirmation("Duplicates");
        EXPECT_TRUE(Settings::skipsConfirmation("Duplicates"));
        EXPECT_TRUE(QFileInfo::exists(home.path(".config/Sorvanta/Sorvanta.conf")));
    }
    Testing::TempHome second;
    EXPECT_FALSE(Settings::skipsConfirmation("Duplicates"));
    Settings::setSkipsConfirmation("Large files");
    EXPECT_TRUE(QFileInfo::exists(second.path(".config/Sorvanta/Sorvanta.conf")));
    EXPECT_FALSE(QFileInfo::exists(first)); // not written back into the home that ended
}

TEST(TempHome, NothingStaysBehind)
{
    QString root;
    {
        Testing::TempHome home;
        root = home.root();
        home.write("Documents/locked/inside/a.txt", "a");
        ::chmod(QFile::encodeName(home.path("Documents/locked/inside")).constData(), 0);
        ::chmod(QFile::encodeName(home.path("Documents/locked")).constData(), 0);
        const QByteArray bad = QFile::encodeName(home.path("Documents")) + "/\xff-name";
        ::close(::open(bad.constData(), O_CREAT | O_WRONLY, 0600));
        // A chain whose paths grow past what the system names whole.
        int fd = ::open(QFile::encodeName(home.makeDir("Deep")).constData(), O_RDONLY | O_DIRECTORY);
        for (int level = 0; level < 3000 && fd >= 0; ++level) {
            ::mkdirat(fd, "folder", 0700);
            const int child = ::openat(fd, "folder", O_RDONLY | O_DIRECTORY);
            ::close(::openat(fd, "f.txt", O_CREAT | O_WRONLY, 0600));
            ::close(fd);
            fd = child;
        }
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    EXPECT_FALSE(QFileInfo::exists(root));
}
