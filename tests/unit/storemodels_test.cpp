// The list models the screens bind to, over a store fed with scan results and real files.
#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Core/FileRoles.h"
#include "Sorvanta/Core/Settings.h"
#include "Sorvanta/Core/StoreModels.h"
#include "Sorvanta/Design/Fmt.h"

#include "tests/support/StoreHarness.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>

#include <memory>
#include <vector>

using namespace Sorvanta;
using namespace Sorvanta::Testing;

namespace {

// Fixture for the model tests. A test makes a store, calls modelsOver once and then reads rows by
// role name through role and column, as a screen would, while the store is changed underneath.
class StoreModelsTest : public StoreHarness {
protected:
    // Models over the store, each watched by a model tester for the whole test.
    StoreModels& modelsOver(AppStore& store)
    {
        // Call this once per test. A second call would replace the models while the testers of the
        // first set are still in m_testers.
        m_models = std::make_unique<StoreModels>(store);
        // In Fatal mode a tester ends the whole test program at the first broken model rule, such
        // as rows changing without the matching signals. Of the shelves only docs is watched.
        for (QAbstractItemModel* model : std::initializer_list<QAbstractItemModel*>{
                 m_models->files(), m_models->recent(), m_models->justLanded(), m_models->screenshots(),
                 m_models->apps(), m_models->activity(), m_models->duplicates(),
                 m_models->selectedPileItems(), m_models->ask(), m_models->shelf(ShelfKind::docs)})
            m_testers.push_back(std::make_unique<QAbstractItemModelTester>(
                model, QAbstractItemModelTester::FailureReportingMode::Fatal));
        return *m_models;
    }

    // Writes the file below the home and returns its record.
    FileItem real(const QString& relative, qint64 size, int daysOld)
    {
        // The path seeds the bytes, so two files of equal size normally differ in content. The
        // same size goes into the record, which keeps record and disk in agreement.
        home.write(relative, patternBytes(size, quint32(qHash(relative))));
        return file(relative, size, daysOld);
    }

    static QVariant role(const QAbstractItemModel& model, int row, const char* name)
    {
        // roleNames maps number to name, so this is a reverse lookup. A misspelt name gives -1 and
        // fails the test here instead of comparing an empty value later.
        const int key = model.roleNames().key(name, -1);
        EXPECT_NE(key, -1) << name;
        return model.data(model.index(row, 0), key);
    }

    static QStringList column(const QAbstractItemModel& model, const char* name)
    {
        // Values are compared as text, so boolean roles appear as "true" and "false" in the
        // expected lists.
        QStringList out;
        for (int row = 0; row < model.rowCount(); ++row)
            out << role(model, row, name).toString();
        return out;
    }

    void TearDown() override
    {
        // The testers go before the models they watch, and both go before the base fixture, which
        // made the store, is destroyed.
        m_testers.clear();
        m_models.reset();
    }

private:
    std::unique_ptr<StoreModels> m_models;
    // Declared after m_models so that plain member destruction, too, drops the testers first.
    std::vector<std::unique_ptr<QAbstractItemModelTester>> m_testers;
};

} // namespace

TEST_F(StoreModelsTest, FileRowsShowNameFolderSizeAndDatesAsText)
{
    FileItem report = file("Documents/Report.PDF", 1'234'567, 3);
    // Used an hour ago but added three days ago: the two dates must differ for the dateText and
    // arrivalText checks below to tell them apart.
    report.setLastUsed(now().addSecs(-3600));
    FileItem undated = file("Desktop/notes.txt", 900, 0);
    // With neither date, and no last use set, the file has nothing to show or sort by.
    undated.setAdded(std::nullopt);
    undated.setModified(std::nullopt);
    AppStore& store = makeStore();
    StoreModels& models = modelsOver(store);
    // The models exist before the scan, so their rows arrive through the store's change signals
    // and not from the constructor.
    applyScan(store, catalogue({report, undated}));

    const QAbstractItemModel& files = *models.files();
    ASSERT_EQ(files.rowCount(), 2);
    EXPECT_EQ(models.files()->count(), 2);
    EXPECT_EQ(role(files, 0, "name"), "Report.PDF");
    // The extension is lowered for display logic while the name keeps its "PDF".
    EXPECT_EQ(role(files, 0, "ext"), "pdf");
    EXPECT_EQ(role(files, 0, "folder"), "~/Documents");
    EXPECT_EQ(role(files, 0, "shortPath"), "~/Documents/Report.PDF");
    EXPECT_EQ(role(files, 0, "path"), report.url().path());
    EXPECT_EQ(role(files, 0, "url").toUrl(), report.url().toQUrl());
    // Expected texts come from Fmt itself, so the test checks which value is shown and not how
    // numbers are formatted.
    EXPECT_EQ(role(files, 0, "sizeText"), Fmt::bytes(1'234'567));
    EXPECT_EQ(role(files, 0, "dateText"), Fmt::ago(report.lastUsed())); // recency: last used first
    EXPECT_EQ(role(files, 0, "arrivalText"), Fmt::ago(report.added()));
    // Guards the two checks above: if both texts were equal, a model that mixed up the dates would
    // still pass.
    EXPECT_NE(role(files, 0, "dateText"), role(files, 0, "arrivalText"));
    EXPECT_EQ(role(files, 1, "dateText"), "—");
    EXPECT_FALSE(files.data(files.index(0, 0), Qt::UserRole + 999).isValid());

    EXPECT_EQ(column(*models.shelf(ShelfKind::docs), "name"), (QStringList{"Report.PDF", "notes.txt"}));
    // The shelf can be asked for by name or by enum and both give the same object. An unknown name
    // gives a null pointer, which callers must expect.
    EXPECT_EQ(models.shelf("docs"), models.shelf(ShelfKind::docs));
    EXPECT_EQ(models.shelf("nonsense"), nullptr);
    // A shelf without files is still a model, only with no rows, so it can be dereferenced.
    EXPECT_EQ(models.shelf(ShelfKind::audio)->rowCount(), 0);
    // The undated Desktop file counts as just landed although the recent list leaves it out.
    EXPECT_EQ(column(*models.justLanded(), "name"), (QStringList{"notes.txt"}));
    EXPECT_EQ(column(*models.recent(), "name"), (QStringList{"Report.PDF"})); // no date: not recent
}

TEST_F(StoreModelsTest, ListsResetWhenTheStoreReplacesThem)
{
    AppStore& store = makeStore();
    applyScan(store, catalogue({file("Documents/a.pdf", 10, 1)}));
    StoreModels& models = modelsOver(store); // built over a store that already holds files
    EXPECT_EQ(models.files()->rowCount(), 1);

    // The spies start after the first scan, so they count the second one alone.
    QSignalSpy reset(models.files(), &QAbstractItemModel::modelReset);
    QSignalSpy count(models.files(), &StoreListModel::countChanged);
    QSignalSpy docs(models.shelf(ShelfKind::docs), &QAbstractItemModel::modelReset);
    applyScan(store, catalogue({file("Documents/a.pdf", 10, 1), file("Documents/b.pdf", 10, 2),
                                file("Desktop/Screenshot 2026-06-01 at 10.00.00.png", 10, 14)}));
    // Going from one row to three is a single reset with a single countChanged, not one signal per
    // file.
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(count.count(), 1);
    EXPECT_EQ(docs.count(), 1);
    // The files are 1, 2 and 14 days old, so this is newest first.
    EXPECT_EQ(column(*models.files(), "name"),
              (QStringList{"a.pdf", "b.pdf", "Screenshot 2026-06-01 at 10.00.00.png"}));
    EXPECT_EQ(column(*models.screenshots(), "name"), (QStringList{"Screenshot 2026-06-01 at 10.00.00.png"}));
}

TEST_F(StoreModelsTest, SelectedPileRowsFollowSelectionTicksAndTrash)
{
    // These are written to disk because one of them is really trashed further down.
    const FileItem a = real("Downloads/a.dmg", 3000, 100), b = real("Downloads/b.dmg", 1000, 100);
    const FileItem old = real("Downloads/old.zip", 500, 200);
    ScanResult result = catalogue({a, b, old});
    // Each pile item is a file, the reason shown for it and whether it starts ticked.
    result.piles[PileKind::installers] = {{a, "Already installed", true}, {b, "Old installer", false}};
    result.piles[PileKind::forgotten] = {{old, "Not opened in 200 days", true}};
    AppStore& store = makeStore();
    StoreModels& models = modelsOver(store);
    applyScan(store, result);

    // Nothing was selected by hand: after this scan the installers pile is the selected one.
    SweepItemListModel& pile = *models.selectedPileItems();
    EXPECT_EQ(pile.pile(), "installers");
    EXPECT_EQ(pile.rowCount(), 2);

    QSignalSpy reset(&pile, &QAbstractItemModel::modelReset);
    QSignalSpy pileChanged(&pile, &SweepItemListModel::pileChanged);
    // Another pile means other rows, so the model resets once and reports the new pile once.
    store.select(PileKind::forgotten);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(pileChanged.count(), 1);
    EXPECT_EQ(pile.title(), "Forgotten downloads");
    EXPECT_EQ(column(pile, "name"), (QStringList{"old.zip"}));

    store.select(PileKind::installers);
    EXPECT_EQ(pileChanged.count(), 2);
    ASSERT_EQ(pile.rowCount(), 2);
    EXPECT_EQ(role(pile, 0, "reason"), "Already installed");
    EXPECT_EQ(role(pile, 0, "preselected"), true);
    // The ticks start from the preselected flags: a is ticked, b is not.
    EXPECT_EQ(column(pile, "checked"), (QStringList{"true", "false"}));
    EXPECT_EQ(pile.checkedCount(), 1);
    // The size covers every row, ticked or not: 3000 + 1000 = 4000, although only the 3000 of a is
    // ticked.
    EXPECT_EQ(pile.bytesText(), Fmt::bytes(4000));

    // A tick changes the rows' tick state in place, not the rows.
    reset.clear();
    // Listening starts just before the toggle, so the signals counted belong to it alone.
    QSignalSpy changed(&pile, &QAbstractItemModel::dataChanged);
    QSignalSpy ticked(&pile, &SweepItemListModel::checkedCountChanged);
    store.toggle(b.url());
    EXPECT_EQ(reset.count(), 0);
    ASSERT_EQ(changed.count(), 1);
    // The third argument of dataChanged lists the changed roles. Naming only the tick lets a view
    // leave names and sizes alone.
    EXPECT_EQ(changed.first().at(2).value<QList<int>>(), (QList<int>{SweepItemListModel::checked}));
    EXPECT_EQ(ticked.count(), 1);
    EXPECT_EQ(column(pile, "checked"), (QStringList{"true", "true"}));
    EXPECT_EQ(pile.checkedCount(), 2);

    // The name must match the source given to requestTrash below. With its confirmation skipped,
    // the rows are already gone on the next line.
    Settings::setSkipsConfirmation("Old installers");
    QSignalSpy filesReset(models.files(), &QAbstractItemModel::modelReset);
    store.requestTrash({a}, PileKind::installers, "Old installers");
    EXPECT_EQ(column(pile, "name"), (QStringList{"b.dmg"}));
    EXPECT_EQ(pile.bytesText(), Fmt::bytes(1000));
    // Both rows were ticked; trashing a leaves the tick on b in place.
    EXPECT_EQ(pile.checkedCount(), 1);
    // The number of resets is left open, since one trash may replace the file list more than once.
    EXPECT_GE(filesReset.count(), 1);
    EXPECT_EQ(column(*models.files(), "name"), (QStringList{"b.dmg", "old.zip"}));

    const ActivityListModel& activity = *models.activity();
    ASSERT_EQ(activity.rowCount(), 1);
    // The title is compared with the store's own entry, so its wording can change without breaking
    // this test.
    EXPECT_EQ(role(activity, 0, "title"), store.activity().first().title);
    EXPECT_EQ(role(activity, 0, "source"), "Old installers");
    EXPECT_EQ(role(activity, 0, "kind"), "trash");
    EXPECT_EQ(role(activity, 0, "newest"), true);
    EXPECT_EQ(role(activity, 0, "restored"), false);
    EXPECT_EQ(role(activity, 0, "namesText"), "a.dmg");
    EXPECT_EQ(role(activity, 0, "bytesText"), Fmt::bytes(3000));
    EXPECT_EQ(role(activity, 0, "dayLabel"), "Today");
    EXPECT_EQ(activity.filesSwept(), 1);
    EXPECT_EQ(activity.freedThisMonthText(), Fmt::bytes(3000));

    store.undoLast();
    EXPECT_EQ(role(activity, 0, "restored"), true);
    // An entry that was undone gives up the newest mark even though it is the only one in the log,
    // and it no longer counts as swept.
    EXPECT_EQ(role(activity, 0, "newest"), false);
    EXPECT_EQ(activity.filesSwept(), 0);
    settle(store);
}

TEST_F(StoreModelsTest, DuplicateGroupsShowTheKeptCopyAndFollowSetKeep)
{
    const FileItem first = file("Documents/photo.jpg", 1'000'000, 5);
    const FileItem second = file("Downloads/photo copy.jpg", 1'000'000, 4);
    const FileItem third = file("Downloads/photo (2).jpg", 1'000'000, 3);
    ScanResult result = catalogue({first, second, third});
    // A group is an id, its files and the address of the copy to keep. These files need not exist
    // on disk, as nothing here touches them.
    result.duplicates = {{"abc", {first, second, third}, first.url()}};
    AppStore& store = makeStore();
    StoreModels& models = modelsOver(store);
    applyScan(store, result);

    const DuplicateGroupListModel& groups = *models.duplicates();
    ASSERT_EQ(groups.rowCount(), 1);
    // The kept copy is not counted: three files less one leaves 2 copies, and 2 × 1,000,000 bytes
    // to free.
    EXPECT_EQ(groups.copies(), 2);
    EXPECT_EQ(groups.bytesText(), Fmt::bytes(2'000'000));
    EXPECT_EQ(role(groups, 0, "groupId"), "abc");
    EXPECT_EQ(role(groups, 0, "name"), "photo.jpg");
    EXPECT_EQ(role(groups, 0, "fileCount"), 3);
    EXPECT_EQ(role(groups, 0, "otherCount"), 2);
    EXPECT_EQ(role(groups, 0, "freesText"), Fmt::bytes(2'000'000));
    EXPECT_EQ(role(groups, 0, "keptFolder"), "~/Documents");
    EXPECT_EQ(role(groups, 0, "trashFolders"), "~/Downloads"); // each folder once
    // The kept file and the others are handed over as maps, so a single row carries whole file
    // records with keys such as name and sizeText.
    EXPECT_EQ(role(groups, 0, "kept").toMap().value("name"), "photo.jpg");
    const QVariantList others = role(groups, 0, "others").toList();
    ASSERT_EQ(others.size(), 2);
    EXPECT_EQ(others[0].toMap().value("name"), "photo copy.jpg");
    EXPECT_EQ(others[1].toMap().value("sizeText"), Fmt::bytes(1'000'000));

    QSignalSpy reset(models.duplicates(), &QAbstractItemModel::modelReset);
    // The store changes which copy is kept; the model answers with one reset.
    store.setKeep("abc", second.url());
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(role(groups, 0, "name"), "photo copy.jpg");
    EXPECT_EQ(role(groups, 0, "keptFolder"), "~/Downloads");
    // The others are now the first and third files, so both folders appear. ~/Downloads is the
    // kept folder as well, since the third copy lies there too.
    EXPECT_EQ(role(groups, 0, "trashFolders"), "~/Documents, ~/Downloads");
    EXPECT_EQ(role(groups, 0, "keepUrl").toUrl(), second.url().toQUrl());
}

TEST_F(StoreModelsTest, ActivityRowsAreGroupedByDayNewestFirst)
{
    // The labels expected below hold only while the harness's clock stands on 15 June 2026.
    const QDateTime today = localTime(2026, 6, 15, 9);
    const QDateTime todayLater = localTime(2026, 6, 15, 11);
    const QDateTime yesterday = localTime(2026, 6, 14, 22);
    const QDateTime earlier = localTime(2026, 6, 12, 8);
    // The copy starts as a trash entry of 400 bytes and changes kind and title only, so it still
    // carries a size that the row must not show.
    ActivityEntry copy = trashEntry(todayLater, 400);
    copy.kind = ActivityEntry::Kind::copy;
    copy.title = "Copied 1 file to Documents";
    // Not in date order in the log: rows still come out by day, then newest first.
    writeActivityLog({trashEntry(yesterday, 10), trashEntry(today, 20), copy, trashEntry(earlier, 30)});
    // The log is written before the store is made and no scan follows, so the rows come from the
    // log alone.
    AppStore& store = makeStore();
    StoreModels& models = modelsOver(store);
    const ActivityListModel& activity = *models.activity();

    // The log order is yesterday 22:00, today 9:00, today 11:00, 12 June. By day and time the rows
    // become 11:00, 9:00, yesterday, 12 June.
    EXPECT_EQ(column(activity, "dayLabel"),
              (QStringList{"Today", "Today", "Yesterday", "Friday, Jun 12"}));
    EXPECT_EQ(column(activity, "dayKey"), (QStringList{"2026-06-15", "2026-06-15", "2026-06-14", "2026-06-12"}));
    EXPECT_EQ(column(activity, "kind"), (QStringList{"copy", "trash", "trash", "trash"}));
    EXPECT_EQ(column(activity, "bytesText"), (QStringList{"", Fmt::bytes(20), Fmt::bytes(10), Fmt::bytes(30)}));
    // The newest is the log's first entry, wherever its day puts it.
    EXPECT_EQ(column(activity, "newest"), (QStringList{"false", "false", "true", "false"}));
    // The time follows the user's locale, so the expected text is built with it as well.
    EXPECT_EQ(role(activity, 0, "timeText"), QLocale().toString(QTime(11, 0), QLocale::ShortFormat));
    // Three trash entries of one file each; the copy sweeps nothing.
    EXPECT_EQ(activity.filesSwept(), 3);
}

TEST_F(StoreModelsTest, NamesOfAnEntryAreShortenedAfterTwo)
{
    // Up to two names are written out. Beyond that the rest is a number, size minus two: five
    // names give "and 3 more".
    const struct {
        QStringList names;
        QString text;
    } cases[] = {
        {{}, ""},
        {{"a.png"}, "a.png"},
        {{"a.png", "b.png"}, "a.png, b.png"},
        {{"a.png", "b.png", "c.png"}, "a.png, b.png and 1 more"},
        {{"a", "b", "c", "d", "e"}, "a, b and 3 more"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ActivityListModel::joinNames(c.names), c.text) << c.names.join('|').toStdString();
}

TEST_F(StoreModelsTest, AppsShowNameAgeAndStaleness)
{
    // This model is fed directly, without a store, so ages can be set to the second.
    AppListModel apps;
    QAbstractItemModelTester tester(&apps, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const qint64 limit = AppListModel::staleSeconds;
    // One second past the limit is stale, exactly the limit is not. An app with no recorded use is
    // not stale either. The middle row needs a clock that stands still between here and the
    // checks.
    apps.setApps({
        {FileUrl::fromPath("/usr/share/applications/org.gnome.Nautilus.desktop"), now().addSecs(-limit - 1), "Files"},
        {FileUrl::fromPath("/usr/share/applications/edge.desktop"), now().addSecs(-limit), "Edge"},
        {FileUrl::fromPath("/usr/share/applications/never.desktop"), std::nullopt, "Never Used"},
    });
    EXPECT_EQ(column(apps, "name"), (QStringList{"Files", "Edge", "Never Used"}));
    EXPECT_EQ(column(apps, "stale"), (QStringList{"true", "false", "false"}));
    EXPECT_EQ(apps.staleCount(), 1);
    EXPECT_EQ(role(apps, 0, "months").toLongLong(), Fmt::monthsSince(now().addSecs(-limit - 1)));
    EXPECT_EQ(role(apps, 2, "dateText"), "—");
    EXPECT_EQ(role(apps, 1, "dateText"), Fmt::ago(now().addSecs(-limit)));
}

TEST_F(StoreModelsTest, AskModelHoldsResultsAndChipsAndAsksAgainOnStoreChanges)
{
    const FileItem invoice = real("Downloads/invoice.pdf", 2000, 1);
    const FileItem other = file("Downloads/other.pdf", 10, 2);
    const FileItem scan = file("Documents/scan.png", 10, 3);
    // Written before the store is made. The invoice has a source but no text, the scan has text
    // but no source, and other.pdf is not in the cache.
    writeTextCache({{invoice, "", QString("Gmail")}, {scan, "Total due\nInvoice 42", std::nullopt}});
    AppStore& store = makeStore();
    StoreModels& models = modelsOver(store);
    applyScan(store, catalogue({invoice, other, scan}));
    AskResultListModel& ask = *models.ask();

    QSignalSpy query(&ask, &AskResultListModel::queryChanged);
    // Both parts act as filters: the kind rules out scan.png, and the source rules out other.pdf,
    // for which none is known.
    ask.search("pdfs from gmail", 300);
    EXPECT_EQ(query.count(), 1);
    EXPECT_EQ(ask.text(), "pdfs from gmail");
    ASSERT_EQ(ask.rowCount(), 1);
    EXPECT_EQ(role(ask, 0, "name"), "invoice.pdf");
    EXPECT_EQ(role(ask, 0, "source"), "Gmail");
    EXPECT_EQ(role(ask, 0, "detailText"), "Gmail · " + Fmt::bytes(2000));
    EXPECT_EQ(role(ask, 0, "hasSnippet"), false);
    EXPECT_EQ(role(ask, 0, "folder"), "~/Downloads");
    EXPECT_FALSE(ask.limitReached());
    // The whole question was used up by filters, so no free words remain to look for.
    EXPECT_TRUE(ask.words().isEmpty());

    const QVariantList chips = ask.filters();
    ASSERT_EQ(chips.size(), 2);
    const QVariantMap kind = chips[0].toMap(), from = chips[1].toMap();
    EXPECT_EQ(kind.value("title"), "Kind");
    EXPECT_EQ(kind.value("label"), "PDF");
    EXPECT_EQ(kind.value("id"), "KindPDF");
    // The phrase is the part of the question that gave rise to the chip.
    EXPECT_EQ(kind.value("phrase"), "pdfs");
    EXPECT_EQ(kind.value("color"), "#2f7bf6");
    EXPECT_EQ(from.value("title"), "From");
    EXPECT_EQ(from.value("label"), "Gmail");
    EXPECT_EQ(from.value("phrase"), "from gmail");
    EXPECT_EQ(from.value("color"), "#e5302b");

    // Two files match but one row is allowed, so the model reports that the limit cut the list.
    ask.search("invoice", 1);
    EXPECT_EQ(ask.rowCount(), 1);
    EXPECT_TRUE(ask.limitReached());
    ask.search("invoice", 300);
    ASSERT_EQ(ask.rowCount(), 2);
    // The invoice matches by name, the scan by its text. The line break in the text becomes a
    // space, so the snippet fits one line.
    EXPECT_EQ(role(ask, 1, "snippet"), "Total due Invoice 42");
    EXPECT_EQ(role(ask, 1, "hasSnippet"), true);
    // Without a source the detail is the size alone, with no leading separator.
    EXPECT_EQ(role(ask, 1, "detailText"), Fmt::bytes(10));
    EXPECT_EQ(ask.filters(), QVariantList());
    EXPECT_EQ(ask.words(), (QStringList{"invoice"}));

    // Trashing a result changes files, texts and sources together: the question is asked once
    // more, and only the trashed file's row goes; the other row stays as it was.
    Settings::setSkipsConfirmation("Forgotten downloads");
    QSignalSpy reset(&ask, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&ask, &QAbstractItemModel::rowsRemoved);
    QSignalSpy searched(&ask, &AskResultListModel::searched);
    store.requestTrash({invoice}, PileKind::forgotten, "Forgotten downloads");
    EXPECT_EQ(ask.rowCount(), 2); // asked again on the next turn of the event loop
    QCoreApplication::processEvents();
    EXPECT_EQ(searched.count(), 1);
    EXPECT_EQ(reset.count(), 0);
    ASSERT_EQ(removed.count(), 1);
    // The arguments of rowsRemoved are parent, first and last; 0 and 0 mean exactly the invoice's
    // row.
    EXPECT_EQ(removed[0][1].toInt(), 0);
    EXPECT_EQ(removed[0][2].toInt(), 0);
    EXPECT_EQ(column(ask, "name"), (QStringList{"scan.png"}));
    settle(store);
}
