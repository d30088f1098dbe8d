// What a file tile and a file row show of a file, through the model the library pages hand
// their cells: the date of the recency chain, the folder with home as "~", the short-path tooltip.
#include "Sorvanta/Design/Fmt.h"
#include "Sorvanta/Features/Library/LibraryFileModel.h"
#include "Sorvanta/Platform/Clock.h"

#include "tests/support/TempHome.h"

#include <gmock/gmock.h>

#include <QTimeZone>

using namespace Sorvanta;
using namespace Sorvanta::Library;
using Sorvanta::Testing::TempHome;

namespace {

// Hands a single FileItem to a LibraryFileModel and reads row 0 back role by role, as a cell
// would. The fixture pins the clock, so a relative text such as the one from Fmt::ago comes out
// the same on both sides of a comparison. One test takes a dated file inside the temporary home,
// the other an undated one outside it.
const QDateTime now = QDateTime(QDate(2026, 6, 15), QTime(12, 0), QTimeZone::utc());

class FileCells : public ::testing::Test {
protected:
    FileCells() { Platform::Clock::setOverride([] { return now; }); }
    // An empty function drops the override, so the pinned time does not reach tests that run after
    // this fixture.
    ~FileCells() override { Platform::Clock::setOverride({}); }

    // Needs setFiles first: without a row the index is invalid and the result an empty QVariant.
    static QVariant role(const LibraryFileModel& model, int role)
    {
        return model.index(0, 0).data(role);
    }

    TempHome home;
};

TEST_F(FileCells, ShowTheRecencyDateTheFolderAndTheShortPath)
{
    FileItem file;
    file.setUrl(FileUrl::fromPath(home.path("Desktop/A long name.final.pdf")));
    // Units are decimal: 1'500'000 / 1'000'000 gives "1.5 MB", where steps of 1024 would give
    // about 1.4.
    file.setSize(1'500'000);
    file.setAdded(now.addDays(-1));
    file.setModified(now.addDays(-7));
    LibraryFileModel model;
    model.setFiles({file});
    EXPECT_EQ(role(model, FileRoles::name), "A long name.final.pdf");
    EXPECT_EQ(role(model, FileRoles::ext), "pdf");
    EXPECT_EQ(role(model, FileRoles::dateText), Fmt::ago(now.addDays(-1))) << "added wins over modified";
    EXPECT_EQ(role(model, FileRoles::sizeText), "1.5 MB");
    EXPECT_EQ(role(model, FileRoles::folder), "~/Desktop");
    EXPECT_EQ(role(model, FileRoles::shortPath), "~/Desktop/A long name.final.pdf");
    // The role is looked up by its name; for a name the model lacks, key() returns 0, which is
    // Qt::DisplayRole, and not an error.
    EXPECT_EQ(role(model, model.roleNames().key("isClip")), false);
}

TEST_F(FileCells, AFileWithoutDatesOutsideTheHomeShowsADashAndItsFullFolder)
{
    FileItem file;
    file.setUrl(FileUrl::fromPath("/srv/media/Holiday.MOV"));
    LibraryFileModel model;
    model.setFiles({file});
    EXPECT_EQ(role(model, FileRoles::dateText), "—");
    EXPECT_EQ(role(model, FileRoles::folder), "/srv/media");
    EXPECT_EQ(role(model, model.roleNames().key("isClip")), true) << "the extension's case does not matter";
}

} // namespace
