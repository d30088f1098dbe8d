// The Trash is shared with the file managers and trash-cli: what one side trashes, the other
// lists and puts back.
#include "Sorvanta/Core/TrashService.h"
#include "Sorvanta/Platform/Trash.h"

#include "tests/support/Printers.h"
#include "tests/support/TempHome.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cstdlib>

using namespace Sorvanta;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Runs a trash-cli command in this (temporary) home; trash-cli follows $XDG_DATA_HOME.
QString trashCli(const QString& program, const QStringList& arguments = {})
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("<did not run>");
    return QString::fromUtf8(process.readAllStandardOutput());
}

class TrashCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("trash-list")).isEmpty())
            GTEST_SKIP() << "trash-cli is not installed";
    }
    Testing::TempHome home;
};

} // namespace

TEST_F(TrashCli, ListsWhatWeTrashedUntilWePutItBack)
{
    const QString file = home.write("Desktop/Screen Shot ü 100%.png", "png");
    const TrashService::TrashResult result = TrashService::trash({FileItem{FileUrl::fromPath(file), 3, {}, {}, {}}});
    ASSERT_EQ(result.moves.size(), 1);

    // "YYYY-MM-DD hh:mm:ss path": the original path and the deletion date are understood.
    const QString listed = trashCli(QStringLiteral("trash-list"));
    EXPECT_EQ(listed.mid(19), " " + file + "\n");
    const QDateTime deleted = QDateTime::fromString(listed.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(deleted.isValid()) << listed.toStdString();
    EXPECT_LE(std::abs(deleted.secsTo(QDateTime::currentDateTime())), 120);

    EXPECT_EQ(TrashService::putBack(result.moves).count(), 1);
    EXPECT_EQ(trashCli(QStringLiteral("trash-list")), QString());
    EXPECT_TRUE(QFileInfo::exists(file));
}

TEST_F(TrashCli, PutsBackWhatTrashCliTrashed)
{
    const QString file = home.write("Documents/Notes #1.txt", "notes");
    ASSERT_EQ(trashCli(QStringLiteral("trash-put"), {file}), QString());
    const QString inTrash = Platform::homeTrashFolder() + "/files/Notes #1.txt";
    ASSERT_TRUE(QFileInfo::exists(inTrash));

    // Someone else's trash entry with that name for another place is not ours to restore.
    const ActivityEntry::Move elsewhere{FileUrl::fromPath(home.path("Desktop/Notes #1.txt")), FileUrl::fromPath(inTrash), 0};
    EXPECT_THAT(TrashService::putBack({elsewhere}).landed, ElementsAre(std::nullopt));

    const ActivityEntry::Move ours{FileUrl::fromPath(file), FileUrl::fromPath(inTrash), 0};
    EXPECT_THAT(TrashService::putBack({ours}).landed, ElementsAre(FileUrl::fromPath(file)));
    QFile restored(file);
    ASSERT_TRUE(restored.open(QIODevice::ReadOnly));
    EXPECT_EQ(restored.readAll(), "notes");
    EXPECT_EQ(trashCli(QStringLiteral("trash-list")), QString());
    EXPECT_THAT(QDir(Platform::homeTrashFolder() + "/info").entryList(QDir::Files), IsEmpty());
}
