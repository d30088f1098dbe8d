// The smart rename sheet over a store with real files and cached texts: what is ticked when it
// is shown, what the title and the Rename button say, and the renames landing on disk.
#include "Sorvanta/Features/Split/SmartRenameViewModel.h"

#include "tests/support/StoreHarness.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QFileInfo>

#include <memory>
#include <ostream>

using namespace Sorvanta;
using namespace Sorvanta::Split;
using namespace Sorvanta::Testing;

// GoogleTest finds this printer by argument-dependent lookup in the namespace of QString, the
// global one, so it has to stay outside the unnamed namespace below. Without it a failed
// comparison would not print the names as readable text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

class RenameSheet : public StoreHarness {
protected:
    void SetUp() override
    {
        invoice = onDisk("Desktop/Screenshot 1.png", 3);
        receipt = onDisk("Desktop/Screenshot 2.png", 3);
        blank = onDisk("Desktop/Screenshot 3.png", 3);
        untexted = onDisk("Desktop/Screenshot 4.png", 3);
        twin = onDisk("Desktop/Screenshot 5.png", 3);
        // The texts are cached before the scan so that the scan can bring them into the store.
        // `untexted` gets no entry, while `blank` has a text that yields no usable line: the tests
        // treat these as two different cases.
        writeTextCache({{invoice, "Invoice for March", std::nullopt},
                        {receipt, "Receipt\n42", std::nullopt},
                        {blank, "ok 12", std::nullopt},
                        {twin, "Invoice for March", std::nullopt}});
        store = &makeStore();
        applyScan(*store, catalogue({invoice, receipt, blank, untexted, twin}));
    }

    FileItem onDisk(const QString& relative, int daysOld)
    {
        // Writes three bytes, the size that the returned record also claims, so disk and catalogue
        // agree.
        home.write(relative, "png");
        return file(relative, 3, daysOld);
    }

    // Each call builds a new model, so a reference from an earlier call must not be used after the
    // next one. The files are set on the store before the model is attached, and the tester is in
    // place before `setStore`, so it also checks the signals that fill the rows and aborts on a
    // broken one.
    SmartRenameViewModel& show(const QList<FileItem>& files)
    {
        store->setRenameFiles(files);
        model = std::make_unique<SmartRenameViewModel>();
        tester = std::make_unique<QAbstractItemModelTester>(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        model->setStore(store);
        return *model;
    }

    QString newName(int row) const { return model->plan()[row].newName; }

    AppStore* store = nullptr;
    FileItem invoice, receipt, blank, untexted;
    FileItem twin; // the same text as `invoice`
    std::unique_ptr<SmartRenameViewModel> model;
    // Declared after `model`, so it is destroyed first and never outlives the model it watches.
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(RenameSheet, TitleCountsOfferedFiles)
{
    EXPECT_EQ(show({invoice}).title(), "Rename 1 file");
    // `untexted` starts unticked but still counts: the title tells what is offered, the button
    // what will be renamed.
    EXPECT_EQ(show({invoice, untexted}).title(), "Rename 2 files");
    auto& empty = show({});
    EXPECT_EQ(empty.title(), "Rename 0 files");
    EXPECT_EQ(empty.rowCount(), 0);
    EXPECT_EQ(empty.renameLabel(), "Rename 0");
    EXPECT_FALSE(empty.canRename());
}

TEST_F(RenameSheet, FilesWithTextAreTickedWhenShown)
{
    auto& sheet = show({invoice, receipt, blank, untexted});
    EXPECT_EQ(sheet.picked(), (QSet<FileUrl>{invoice.url(), receipt.url(), blank.url()}));
    // The text without a usable line is ticked but keeps its name while the text is used.
    EXPECT_EQ(sheet.plan()[2].note, kNoTextNote.toString());
    // Three rows are ticked, but `blank` has no new name to take, so two are ready.
    EXPECT_EQ(sheet.renameLabel(), "Rename 2");
    EXPECT_TRUE(sheet.canRename());

    // With the text off the date alone makes the names, so `blank` becomes ready as well and the
    // count goes from 2 to 3. `untexted` stays out because it is not ticked. With the date off
    // too, nothing is left to build a name from.
    sheet.setUseText(false);
    EXPECT_EQ(sheet.renameLabel(), "Rename 3");
    sheet.setUseDate(false);
    EXPECT_EQ(sheet.renameLabel(), "Rename 0");
    EXPECT_FALSE(sheet.canRename());
}

TEST_F(RenameSheet, NothingTickedWithoutTexts)
{
    auto& sheet = show({untexted});
    EXPECT_TRUE(sheet.picked().isEmpty());
    EXPECT_EQ(sheet.renameLabel(), "Rename 0");
}

// The name an unticked row would have taken stays claimed: the next row keeps its number, and
// the rename leaves the unticked file as it is.
TEST_F(RenameSheet, UntickingLowersTheCountAndLeavesTheOtherRowsNumber)
{
    auto& sheet = show({invoice, twin});
    // Without the date both names come from the same text, so they collide and the second row gets
    // the number.
    sheet.setUseDate(false);
    EXPECT_EQ(newName(0), "Invoice for March.png");
    EXPECT_EQ(newName(1), "Invoice for March (2).png");
    EXPECT_EQ(sheet.renameLabel(), "Rename 2");

    sheet.toggle(invoice.url().toQUrl());
    EXPECT_FALSE(sheet.data(sheet.index(0), SmartRenameViewModel::PickedRole).toBool());
    EXPECT_EQ(sheet.renameLabel(), "Rename 1");
    EXPECT_EQ(newName(1), "Invoice for March (2).png");
    EXPECT_EQ(sheet.plan()[1].note, kSameNameNote.toString());

    // The disk is checked right after this call with no waiting, so the moves must be done when it
    // returns.
    sheet.rename();
    EXPECT_TRUE(QFileInfo::exists(home.path("Desktop/Screenshot 1.png")));
    EXPECT_TRUE(QFileInfo::exists(home.path("Desktop/Invoice for March (2).png")));
    EXPECT_FALSE(QFileInfo::exists(home.path("Desktop/Invoice for March.png")));
}

TEST_F(RenameSheet, AFileAlreadyBearingItsNameIsNeverCounted)
{
    const FileItem named = onDisk("Desktop/Receipt.png", 1);
    writeTextCache({{named, "Receipt", std::nullopt}});
    // The store learns of the new file and its text only through another scan.
    applyScan(*store, catalogue({named}));
    auto& sheet = show({named});
    sheet.setUseDate(false);
    EXPECT_EQ(newName(0), "Receipt.png");
    // The proposed name equals the current one, so there is nothing to rename although the file
    // has a text.
    EXPECT_EQ(sheet.renameLabel(), "Rename 0");
}

TEST_F(RenameSheet, RenameMovesTheReadyFilesOnDiskAndLogsThem)
{
    auto& sheet = show({invoice, receipt, untexted});
    sheet.setUseDate(false);
    // Dashed names are lowercased and joined with hyphens: "Invoice for March" becomes
    // "invoice-for-march".
    sheet.setDashed(true);
    sheet.rename();
    EXPECT_TRUE(QFileInfo::exists(home.path("Desktop/invoice-for-march.png")));
    // Only the first line of "Receipt\n42" goes into the name.
    EXPECT_TRUE(QFileInfo::exists(home.path("Desktop/receipt.png")));
    EXPECT_TRUE(QFileInfo::exists(home.path("Desktop/Screenshot 4.png")));
    EXPECT_FALSE(QFileInfo::exists(home.path("Desktop/Screenshot 1.png")));
    // Stops the test here if the log is empty, since `first()` needs an entry.
    ASSERT_FALSE(store->activity().isEmpty());
    EXPECT_EQ(store->activity().first().title, "Renamed 2 files by the text inside");
}

} // namespace
