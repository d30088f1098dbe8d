// The app's own state files and the recently-used list, with something other than a file of the
// user's own in their place: a pipe (which once held start-up without a window), a link, a file
// far larger than any the app writes, another user's file. Start-up goes on, says so once, treats
// the place as it treats a damaged file, and never writes through a link.
#include "Sorvanta/Core/ActivityLog.h"
#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Core/PlacedFiles.h"
#include "Sorvanta/Core/TextIndex.h"
#include "Sorvanta/Platform/RecentlyUsed.h"

#include "tests/support/StandardError.h"
#include "tests/support/TempHome.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Sorvanta;
using ::testing::HasSubstr;

namespace {

ActivityEntry trashedOne()
{
    ActivityEntry entry;
    entry.id = QUuid::createUuid();
    entry.date = QDateTime::fromSecsSinceEpoch(1'780'000'000, Qt::UTC);
    entry.title = QStringLiteral("Trashed 1 file");
    entry.source = QStringLiteral("Sweep");
    entry.moves = {{FileUrl::fromPath("/home/u/a.zip"), FileUrl::fromPath("/home/u/.local/share/Trash/files/a.zip"), 10}};
    return entry;
}

QStringList linesWith(const QByteArray& text, const QByteArray& part)
{
    QStringList out;
    for (const QByteArray& line : text.split('\n'))
        if (line.contains(part))
            out << QString::fromUtf8(line);
    return out;
}

TEST(StateFiles, WhatIsNotAFileOfTheUsersOwnIsPassedOverSaidOnceAndReplacedNotWrittenThrough)
{
    struct StateFile {
        const char* place;           // below the home
        std::function<void(const Testing::TempHome&)> save; // what writes it again; none for another program's list
        bool setAside = false; // what stood there is kept beside it, as a damaged log is
    };
    const StateFile files[] = {
        {".local/share/Sorvanta/activity.json",
         [](const Testing::TempHome&) {
             ActivityStore log;
             log.load();
             log.save({trashedOne()});
         },
         true},
        {".local/share/Sorvanta/placed-files.json",
         [](const Testing::TempHome&) {
             PlacedFiles placed;
             placed.load();
             placed.record(trashedOne(), {});
         }},
        {".local/share/Sorvanta/text-index.json",
         [](const Testing::TempHome& home) {
             // A PDF gone before its turn: read as holding no text, and the index saved.
             TextIndexer().run({{FileUrl::fromPath(home.path("Documents/gone.pdf")), 100, {}, {}, {}}}, {});
         }},
        {".local/share/recently-used.xbel", {}},
    };
    struct Obstacle {
        const char* what;
        const char* said;
        std::function<void(const QString& place, const QString& elsewhere)> arrange;
        bool rootOnly = false;
    };
    const Obstacle obstacles[] = {
        {"a pipe", "it is not a regular file",
         [](const QString& place, const QString&) { ASSERT_EQ(::mkfifo(QFile::encodeName(place).constData(), 0600), 0); }},
        {"a link to a file of the user's", "a link stands there",
         [](const QString& place, const QString& elsewhere) { ASSERT_TRUE(QFile::link(elsewhere, place)); }},
        {"a file larger than any the app writes", "it is larger than",
         [](const QString& place, const QString&) {
             QFile file(place);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize((qint64(1) << 30) + 1)); // sparse: no disk taken
         }},
        {"another user's file", "it belongs to another user",
         [](const QString& place, const QString&) {
             QFile file(place);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("{}") == 2);
             ASSERT_EQ(::chown(QFile::encodeName(place).constData(), 54321, 54321), 0);
         },
         true},
    };
    for (const StateFile& f : files) {
        for (const Obstacle& o : obstacles) {
            SCOPED_TRACE(std::string(f.place) + " is " + o.what);
            if (o.rootOnly && ::geteuid() != 0)
                continue;
            Testing::TempHome home;
            const QString place = home.path(QString::fromLatin1(f.place));
            home.makeDir(QFileInfo(place).dir().path().mid(home.root().size() + 1));
            const QString elsewhere = home.write("elsewhere/kept.txt", "a file of the user's own");
            o.arrange(place, elsewhere);

            const QByteArray said = Testing::standardErrorOf(home.path("stderr.txt"), [] {
                { AppStore store; } // start-up reads the app's own files, the text index in the background
                Platform::RecentlyUsed::read(); // as every scan does
            });
            const QStringList lines = linesWith(said, "Sorvanta passes over");
            ASSERT_EQ(lines.size(), 1) << said.toStdString();
            EXPECT_THAT(lines[0].toStdString(), HasSubstr(place.toStdString()));
            EXPECT_THAT(lines[0].toStdString(), HasSubstr(o.said));

            if (!f.save)
                continue;
            f.save(home);
            struct stat info {};
            ASSERT_EQ(::lstat(QFile::encodeName(place).constData(), &info), 0);
            EXPECT_TRUE(S_ISREG(info.st_mode) && info.st_size < 4096) << "a new file took the place";
            QFile kept(elsewhere);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), "a file of the user's own") << "nothing was written through the link";
            const QFileInfo placeInfo(place);
            const QStringList aside = placeInfo.dir().entryList({placeInfo.fileName() + ".damaged-*"}, QDir::System | QDir::Files | QDir::Hidden);
            EXPECT_EQ(aside.size(), f.setAside ? 1 : 0) << aside.join(' ').toStdString();
        }
    }
}

} // namespace
