// The duplicates screen over a store holding real identical files: the header and banner
// totals, the card texts, choosing another copy to keep, and trashing a group's extra copies
// through the store's confirmation into the home's real Trash.
#include "Sorvanta/Features/Duplicates/DuplicatesViewModel.h"

#include "Sorvanta/Design/Fmt.h"

#include "tests/support/StoreHarness.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <ostream>

using namespace Sorvanta;
using namespace Sorvanta::Duplicates;
using namespace Sorvanta::Testing;

// gtest finds this overload by argument-dependent lookup. With QString in the global namespace, it
// has to stand here, outside the unnamed namespace, for a failed comparison to print readable
// text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// Takes a UTF-16 literal, so the middle dot in the expected texts does not depend on how narrow
// strings are encoded.
QString S(const char16_t* text) { return QString::fromUtf16(text); }

// Two groups are on show: three photos of 1,000,000 bytes and two clips of 300 bytes. With one
// file kept in each group, three copies are extra and 2 × 1,000,000 + 300 = 2,000,300 bytes can be
// freed, which is what the expected totals rest on.
class DuplicatesView : public StoreHarness {
protected:
    void SetUp() override
    {
        const QByteArray photo(1'000'000, 'p');
        const QByteArray clip(300, 'c');
        kept = written("Documents/photo.jpg", photo, 5);
        copyA = written("Downloads/photo copy.jpg", photo, 4);
        copyB = written("Downloads/photo (2).jpg", photo, 3);
        clipA = written("Desktop/clip.mov", clip, 2);
        clipB = written("Documents/clip.mov", clip, 2);
        ScanResult result = catalogue({kept, copyA, copyB, clipA, clipB});
        // The groups are written by hand, so their ids are plain words that the tests can pass to
        // keep and trashGroup.
        result.duplicates = {{"photos", {kept, copyA, copyB}, kept.url()}, {"clips", {clipA, clipB}, clipA.url()}};
        store = &makeStore();
        applyScan(*store, result);
        view.setStore(store);
    }

    // Borrowed: makeStore hands out a reference, and nothing in this class deletes the store.
    AppStore* store = nullptr;
    FileItem kept, copyA, copyB, clipA, clipB;
    DuplicatesViewModel view;
};

TEST_F(DuplicatesView, TotalsAndCardTexts)
{
    EXPECT_EQ(view.body(), "grid");
    EXPECT_EQ(view.subtitle(), "3 copies of files you already have");
    EXPECT_EQ(view.bannerAmount(), Fmt::bytes(2'000'300) + " to free");
    EXPECT_EQ(view.trashAllLabel(), "Trash 3 copies");
    EXPECT_EQ(DuplicatesViewModel::cardTitle("photo.jpg", 3), S(u"photo.jpg \u00b7 3 copies"));
    EXPECT_EQ(DuplicatesViewModel::trashGroupLabel(1), "Trash 1 copy");
    EXPECT_EQ(DuplicatesViewModel::trashGroupLabel(4), "Trash 4 copies");
    EXPECT_EQ(DuplicatesViewModel::foldersLine("~/Documents", "~/Downloads"), S(u"Keep ~/Documents \u00b7 trash ~/Downloads"));
}

TEST_F(DuplicatesView, KeepingAnotherCopyChangesTheKeepNotTheTotals)
{
    view.keep("photos", copyB.url().toQUrl());
    EXPECT_EQ(store->duplicates()[0].keep, copyB.url());
    EXPECT_EQ(view.trashAllLabel(), "Trash 3 copies");
    EXPECT_EQ(view.bannerAmount(), Fmt::bytes(2'000'300) + " to free");

    // The keep moved to copyB, so this request takes the photo that was kept at first together
    // with copyA, and leaves "photo (2).jpg" in place.
    view.trashGroup("photos");
    ASSERT_TRUE(store->pendingTrash());
    store->confirm(*store->pendingTrash(), false);
    settle(*store);
    EXPECT_TRUE(QFileInfo::exists(home.path("Downloads/photo (2).jpg")));
    EXPECT_FALSE(QFileInfo::exists(home.path("Downloads/photo copy.jpg")));
    EXPECT_FALSE(QFileInfo::exists(home.path("Documents/photo.jpg")));
    EXPECT_TRUE(QFileInfo::exists(home.path(".local/share/Trash/files/photo.jpg")));
    // The other group stands untouched.
    ASSERT_EQ(store->duplicates().size(), 1);
    EXPECT_EQ(store->duplicates()[0].id, "clips");
    EXPECT_EQ(view.subtitle(), "1 copies of files you already have");
}

TEST_F(DuplicatesView, TrashingEveryGroupLeavesTheEmptyState)
{
    view.trashAll();
    ASSERT_TRUE(store->pendingTrash());
    // Two photos and one clip; the kept file of each group is not part of the request.
    EXPECT_EQ(store->pendingTrash()->files.size(), 3);
    store->confirm(*store->pendingTrash(), false);
    settle(*store);
    EXPECT_TRUE(store->duplicates().isEmpty());
    EXPECT_EQ(view.body(), "empty");
    EXPECT_TRUE(QFileInfo::exists(home.path("Documents/photo.jpg")));
    EXPECT_TRUE(QFileInfo::exists(home.path("Desktop/clip.mov")));
    // The clips group keeps its Desktop file, so the one in Documents is the extra copy here.
    EXPECT_FALSE(QFileInfo::exists(home.path("Documents/clip.mov")));
}

} // namespace
