// The ask screen's decisions over a store fed with a catalogue and cached texts: its four
// states, the current result, the chips, the no-results help and what rows and panel say.
#include "Sorvanta/Features/Ask/AskViewModel.h"
#include "Sorvanta/Core/FileRoles.h"
#include "Sorvanta/Design/Fmt.h"

#include "tests/support/StoreHarness.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>

#include <memory>
#include <ostream>

using namespace Sorvanta;
using namespace Sorvanta::Testing;

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

class AskViewModelTest : public StoreHarness {
protected:
    // The catalogue every test starts from: two PDFs from mail last month, a report, a scan
    // whose text mentions an invoice, and a screenshot of a network dialog.
    void SetUp() override
    {
        invoice = file("Downloads/invoice.pdf", 2'000, 31);
        statement = file("Downloads/statement.pdf", 5'000, 40);
        report = file("Documents/report.pdf", 7'000, 2);
        scan = file("Documents/scan.png", 10, 3);
        shot = file("Desktop/Screenshot 2026-06-14 at 10.00.00.png", 300, 1);
        writeTextCache({{invoice, "", QString("Gmail")},
                        {statement, "Monthly statement", QString("Gmail")},
                        {scan, "Total due\nInvoice 42", std::nullopt},
                        {shot, "Wi-Fi wifi settings", std::nullopt}});
        store = &makeStore();
        applyScan(*store, catalogue({invoice, statement, report, scan, shot}));
    }

    // A view model over the store, its result rows watched by a model tester.
    AskViewModel& view()
    {
        model = std::make_unique<AskViewModel>(*store);
        tester = std::make_unique<QAbstractItemModelTester>(
            model->results(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        return *model;
    }

    // Types the question and lets the turn of the event loop finish.
    void type(const QString& text)
    {
        store->setSearchText(text);
        QCoreApplication::processEvents();
    }

    QStringList names() const
    {
        QStringList out;
        for (const AskResult& result : model->results()->results())
            out << result.file.url().fileName();
        return out;
    }

    void TearDown() override
    {
        tester.reset();
        model.reset();
    }

    FileItem invoice, statement, report, scan, shot;
    AppStore* store = nullptr;
    std::unique_ptr<AskViewModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(AskViewModelTest, ChoosesOneOfFourStatesByBlankResultsAndPhase)
{
    AskViewModel& vm = view();
    EXPECT_EQ(vm.state(), AskViewModel::Start);
    EXPECT_FALSE(vm.showsClear());

    type("   \t ");
    EXPECT_EQ(vm.state(), AskViewModel::Start); // blank after spaces and tabs
    EXPECT_TRUE(vm.showsClear());               // but not empty
    type("pdfs");
    EXPECT_EQ(vm.state(), AskViewModel::Found);
    type("zebra");
    EXPECT_EQ(vm.state(), AskViewModel::NoResults);

    // While a scan that shows its progress runs, nothing found reads as still reading; what is
    // found shows at once, and a blank question shows the start help.
    Gate mayFinish;
    auto result = std::make_shared<ScanResult>(catalogue({invoice, statement, report, scan, shot}));
    store->setScanRunner([&mayFinish, result](const FileUrl&, const auto&, const CancelToken&) {
        mayFinish.wait();
        return *result;
    });
    store->scan(false);
    waitForPhase(*store, AppStore::scanning);
    EXPECT_EQ(vm.state(), AskViewModel::StillReading);
    type("pdfs");
    EXPECT_EQ(vm.state(), AskViewModel::Found);
    type("");
    EXPECT_EQ(vm.state(), AskViewModel::Start);
    type("zebra");
    EXPECT_EQ(vm.state(), AskViewModel::StillReading);
    mayFinish.open();
    waitForPhase(*store, AppStore::ready);
    settle(*store);
    EXPECT_EQ(vm.state(), AskViewModel::NoResults);

    // A question of filler words only finds nothing.
    type("the files");
    EXPECT_EQ(vm.state(), AskViewModel::NoResults);
}

TEST_F(AskViewModelTest, SearchesOncePerTurnForEveryChangeOfThatTurn)
{
    AskViewModel& vm = view();
    QSignalSpy searched(vm.results(), &AskResultListModel::searched);
    store->setSearchText("p");
    store->setSearchText("pd");
    store->setSearchText("pdf");
    EXPECT_EQ(searched.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(searched.count(), 1);
    EXPECT_EQ(vm.results()->text(), "pdf");
    EXPECT_EQ(names(), (QStringList{"report.pdf", "invoice.pdf", "statement.pdf"}));
}

TEST_F(AskViewModelTest, RowsStayWhenTheSameFilesComeBack)
{
    AskViewModel& vm = view();
    type("pdf");
    QSignalSpy reset(vm.results(), &QAbstractItemModel::modelReset);
    QSignalSpy removed(vm.results(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(vm.results(), &QAbstractItemModel::rowsInserted);
    type("pdfs");
    EXPECT_EQ(names(), (QStringList{"report.pdf", "invoice.pdf", "statement.pdf"}));
    EXPECT_EQ(removed.count() + inserted.count() + reset.count(), 0);

    // Narrowing drops rows; widening again brings them back in their places.
    type("pdfs from gmail");
    EXPECT_EQ(names(), (QStringList{"invoice.pdf", "statement.pdf"}));
    EXPECT_EQ(removed.count(), 1);
    type("pdfs");
    EXPECT_EQ(names(), (QStringList{"report.pdf", "invoice.pdf", "statement.pdf"}));
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(reset.count(), 0);

    // Opening the oldest makes it the newest: a rescan moves its row to the top, and a changed
    // record is told to the row that shows it.
    QSignalSpy moved(vm.results(), &QAbstractItemModel::rowsMoved);
    QSignalSpy changed(vm.results(), &QAbstractItemModel::dataChanged);
    FileItem opened = statement;
    opened.setLastUsed(now());
    FileItem grown = report;
    grown.setSize(9'000);
    applyScan(*store, catalogue({invoice, opened, grown, scan, shot}));
    EXPECT_EQ(names(), (QStringList{"statement.pdf", "report.pdf", "invoice.pdf"}));
    EXPECT_EQ(moved.count(), 1);
    EXPECT_GE(changed.count(), 2);
    EXPECT_EQ(vm.results()->data(vm.results()->index(1), FileRoles::sizeText).toString(), Fmt::bytes(9'000));
    EXPECT_EQ(reset.count(), 0);
}

TEST_F(AskViewModelTest, CurrentResultIsTheClickedFileElseTheFirst)
{
    AskViewModel& vm = view();
    type("pdfs");
    EXPECT_EQ(vm.currentRow(), 0);
    EXPECT_EQ(vm.panel()->name(), "report.pdf");

    vm.select(2);
    EXPECT_EQ(vm.currentRow(), 2);
    EXPECT_EQ(vm.panel()->name(), "statement.pdf");

    type("report");
    EXPECT_EQ(vm.currentRow(), 0); // the clicked file dropped out
    EXPECT_EQ(vm.panel()->name(), "report.pdf");
    type("pdfs");
    EXPECT_EQ(vm.currentRow(), 2); // and is current again once found again
    EXPECT_EQ(vm.panel()->name(), "statement.pdf");

    type("zebra");
    EXPECT_EQ(vm.currentRow(), -1);
    EXPECT_FALSE(vm.panel()->present());
}

TEST_F(AskViewModelTest, CountTextSaysThreeHundredPlusAtTheLimit)
{
    for (auto [count, text] : std::initializer_list<std::pair<qsizetype, const char*>>{
             {300, "300+ found"}, {299, "299 found"}, {1, "1 found"}, {0, "0 found"}})
        EXPECT_EQ(AskViewModel::countTextFor(count), text);

    // 301 notes and 40 memos: the notes reach the limit, the memos are counted in full.
    QList<FileItem> many;
    for (int i = 0; i < 301; ++i)
        many << file(QString("Documents/note %1.txt").arg(i), 10, i % 50);
    for (int i = 0; i < 40; ++i)
        many << file(QString("Downloads/memo %1.txt").arg(i), 10, i % 50);
    applyScan(*store, catalogue(many));
    AskViewModel& vm = view();
    type("note");
    EXPECT_EQ(vm.results()->rowCount(), 300);
    EXPECT_EQ(vm.countText(), "300+ found");
    type("memo");
    EXPECT_EQ(vm.countText(), "40 found");
    type("memo 3"); // memo 3, 13, 23 and 30 to 39
    EXPECT_EQ(vm.countText(), "13 found");
}

TEST_F(AskViewModelTest, ChipsFollowTheFiltersAndRemovingOneEditsTheQuestion)
{
    AskViewModel& vm = view();
    type("screenshots with wifi");
    ASSERT_EQ(vm.chips().size(), 1);
    const QVariantMap chip = vm.chips()[0].toMap();
    EXPECT_EQ(chip.value("title"), "Kind");
    EXPECT_EQ(chip.value("label"), "Screenshots");
    EXPECT_EQ(chip.value("tooltip"), "Remove Screenshots");
    EXPECT_EQ(chip.value("color"), "#2f7bf6");
    EXPECT_EQ(vm.wordsNote(), "+ “wifi” in name or text");

    type("invoice");
    EXPECT_TRUE(vm.chips().isEmpty());
    EXPECT_EQ(vm.wordsNote(), "+ “invoice” in name or text");

    type("PDFs From Gmail last month");
    ASSERT_EQ(vm.chips().size(), 3);
    EXPECT_EQ(vm.wordsNote(), ""); // filters and no words: no note
    EXPECT_EQ(names(), (QStringList{"invoice.pdf", "statement.pdf"})); // 31 and 40 days old: both May
    vm.removeChip(1);
    EXPECT_EQ(store->searchText(), "PDFs last month");
    QCoreApplication::processEvents();
    EXPECT_EQ(vm.chips().size(), 2);

    type("pdfs");
    vm.removeChip(0);
    EXPECT_EQ(store->searchText(), "");
    QCoreApplication::processEvents();
    EXPECT_EQ(vm.state(), AskViewModel::Start);
}

TEST_F(AskViewModelTest, NoResultsOffersEachFilterWhoseRemovalFindsSomething)
{
    AskViewModel& vm = view();
    // Only the source hides everything: without it three PDFs; without the kind, nothing.
    type("pdfs from slack");
    ASSERT_EQ(vm.state(), AskViewModel::NoResults);
    EXPECT_EQ(vm.noResultsTitle(), "No match — but we’re close");
    EXPECT_EQ(vm.noResultsHint(), "One of these filters is hiding everything.");
    ASSERT_EQ(vm.alternatives().size(), 1);
    EXPECT_EQ(vm.alternatives()[0].toMap().value("name"), "Remove “From Slack”");
    EXPECT_EQ(vm.alternatives()[0].toMap().value("countText"), "Show 3");

    // Twins count without either; a button removes one occurrence, and then the other is offered.
    type("from slack pdfs from slack");
    ASSERT_EQ(vm.alternatives().size(), 2);
    EXPECT_EQ(vm.alternativeList()[0].count, 3);
    EXPECT_EQ(vm.alternativeList()[1].count, 3);
    vm.removeAlternative(0);
    EXPECT_EQ(store->searchText(), "pdfs from slack");
    QCoreApplication::processEvents();
    ASSERT_EQ(vm.alternatives().size(), 1);
    vm.removeAlternative(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(store->searchText(), "pdfs");
    EXPECT_EQ(vm.state(), AskViewModel::Found);

    // One filter and no words: without it the question is empty and finds nothing.
    type("from slack");
    EXPECT_EQ(vm.noResultsTitle(), "No match");
    EXPECT_EQ(vm.noResultsHint(), "Try fewer words, or part of the name.");
    EXPECT_TRUE(vm.alternatives().isEmpty());
    // Words only: no buttons either.
    type("zebra");
    EXPECT_TRUE(vm.alternatives().isEmpty());
    // A kind filter names its label alone; the words stay in every count.
    type("videos statement");
    ASSERT_EQ(vm.alternatives().size(), 1);
    EXPECT_EQ(vm.alternatives()[0].toMap().value("name"), "Remove “Videos”");
    EXPECT_EQ(vm.alternatives()[0].toMap().value("countText"), "Show 1");
}

// What each alternative would find, counted in one pass, is what asking without its filter finds.
TEST_F(AskViewModelTest, AlternativeCountsAreTheResultsWithoutEachFilter)
{
    const auto expectSameAsAsking = [this](qsizetype limit) {
        for (const char* question : {"pdfs from gmail last month", "pdfs from slack", "from slack pdfs from slack",
                                     "videos statement", "screenshots with wifi from gmail", "from slack",
                                     "zebra", "huge pdfs invoice today", "pdfs pdfs from gmail from gmail"}) {
            const ParsedQuery query = QueryParser::parse(question, now());
            const QList<qsizetype> counts = store->countsWithout(query, limit);
            ASSERT_EQ(counts.size(), query.filters.size()) << question;
            for (qsizetype f = 0; f < query.filters.size(); ++f) {
                ParsedQuery without{{}, query.words};
                for (const QueryFilter& other : query.filters)
                    if (other.id() != query.filters[f].id())
                        without.filters.append(other);
                EXPECT_EQ(counts[f], store->ask(without, limit).size()) << question << ", filter " << f;
            }
        }
    };
    expectSameAsAsking(500);
    expectSameAsAsking(2);

    // A catalogue large enough to be counted in slices side by side.
    QList<FileItem> many;
    for (int i = 0; i < 41'000; ++i)
        many << file(QString("%1/report %2.%3").arg(i % 2 ? "Downloads" : "Documents").arg(i).arg(i % 3 ? "pdf" : "png"),
                     i, i % 60);
    applyScan(*store, catalogue(many));
    expectSameAsAsking(500);
    expectSameAsAsking(100'000);
}

TEST(NoResultsTexts, ButtonNamesAndCounts)
{
    const ParsedQuery parsed = QueryParser::parse("pdfs from gmail huge today", QDateTime::currentDateTime());
    ASSERT_EQ(parsed.filters.size(), 4);
    EXPECT_EQ(NoResultsHelp::buttonName(parsed.filters[0]), "Remove “PDF”");
    EXPECT_EQ(NoResultsHelp::buttonName(parsed.filters[1]), "Remove “From Gmail”");
    EXPECT_EQ(NoResultsHelp::buttonName(parsed.filters[2]), "Remove “Size > 100 MB”");
    EXPECT_EQ(NoResultsHelp::buttonName(parsed.filters[3]), "Remove “When Today”");
    for (auto [count, text] : std::initializer_list<std::pair<qsizetype, const char*>>{
             {500, "Show 500+"}, {499, "Show 499"}, {420, "Show 420"}, {1234, "Show 500+"}, {1, "Show 1"}})
        EXPECT_EQ(NoResultsHelp::countText(count), text);
}

TEST_F(AskViewModelTest, RowSecondLineIsTheQuotedSnippetElseTheFolder)
{
    AskViewModel& vm = view();
    type("invoice");
    ASSERT_EQ(names(), (QStringList{"scan.png", "invoice.pdf"}));
    const AskResultListModel& rows = *vm.results();
    const auto role = [&](int row, const char* name) {
        return rows.data(rows.index(row), rows.roleNames().key(name)).toString();
    };
    EXPECT_EQ(role(0, "secondLine"), "“Total due Invoice 42”");
    EXPECT_EQ(role(1, "secondLine"), "~/Downloads");
    EXPECT_EQ(role(0, "detailText"), Fmt::bytes(10));                   // no source: size alone
    EXPECT_EQ(role(1, "detailText"), "Gmail · " + Fmt::bytes(2'000));   // source · size
    EXPECT_EQ(role(1, "arrivalText"), Fmt::ago(invoice.added()));

    // The arrival date shows, not the recency date the list is ordered by.
    FileItem opened = file("Downloads/old invoice.txt", 10, 400);
    opened.setLastUsed(now());
    FileItem undated = file("Downloads/undated invoice.txt", 10, 0);
    undated.setAdded(std::nullopt);
    undated.setModified(std::nullopt);
    applyScan(*store, catalogue({opened, undated}));
    type("old invoice");
    ASSERT_EQ(names(), (QStringList{"old invoice.txt"}));
    EXPECT_EQ(role(0, "arrivalText"), Fmt::ago(opened.added()));
    type("undated");
    EXPECT_EQ(role(0, "arrivalText"), "—");
}

TEST_F(AskViewModelTest, PanelShowsFactsFolderAndTheTextRead)
{
    AskViewModel& vm = view();
    type("statement");
    const LiftTextPanelModel& panel = *vm.panel();
    EXPECT_TRUE(panel.present());
    EXPECT_EQ(panel.name(), "statement.pdf");
    EXPECT_EQ(panel.facts(), Fmt::bytes(5'000) + " · " + Fmt::ago(statement.added()) + " · from Gmail");
    EXPECT_EQ(panel.folder(), "~/Downloads");
    EXPECT_TRUE(panel.hasText());
    EXPECT_EQ(panel.shownText(), "Monthly statement");
    EXPECT_EQ(panel.text(), "Monthly statement");

    type("report");
    EXPECT_EQ(panel.facts(), Fmt::bytes(7'000) + " · " + Fmt::ago(report.added()));
    EXPECT_FALSE(panel.hasText());
    EXPECT_EQ(panel.shownText(), "No text found in this file.");
    EXPECT_EQ(panel.text(), "");
}

TEST(LiftTextPanel, TextOfBlanksIsTextAndAnEmptyOneIsNone)
{
    const FileItem undated{FileUrl::fromPath("/tmp/a b.png"), 1'500, std::nullopt, std::nullopt, std::nullopt};
    LiftTextPanelModel panel;
    panel.show(undated, QString("   "), std::nullopt);
    EXPECT_TRUE(panel.hasText());
    EXPECT_EQ(panel.shownText(), "   ");
    EXPECT_EQ(panel.facts(), Fmt::bytes(1'500) + " · —");
    panel.show(undated, QString(""), QString("Slack"));
    EXPECT_FALSE(panel.hasText());
    EXPECT_EQ(panel.shownText(), "No text found in this file.");
    EXPECT_EQ(panel.facts(), Fmt::bytes(1'500) + " · — · from Slack");
}

TEST(AskStartHelp, IndexingLineBarAndTextsNote)
{
    EXPECT_EQ(AskViewModel::indexingLineFor({1234, 5678}), "Reading text in images and PDFs · 1234 of 5678");
    EXPECT_DOUBLE_EQ(AskViewModel::indexingFractionFor({0, 0}), 0.0);
    EXPECT_DOUBLE_EQ(AskViewModel::indexingFractionFor({3, 4}), 0.75);
    EXPECT_EQ(AskViewModel::textsNoteFor(std::nullopt, 1234), "Text found in 1,234 images and PDFs.");
    EXPECT_EQ(AskViewModel::textsNoteFor(IndexingProgress{1, 2}, 1234), ""); // hidden while reading
    EXPECT_EQ(AskViewModel::textsNoteFor(std::nullopt, 0), "");
    EXPECT_EQ(AskViewModel::examples(),
              (QStringList{"screenshots with wifi", "pdfs from gmail last month", "invoice", "big videos",
                           "images this week"}));
}

TEST_F(AskViewModelTest, ExamplesAndClearReplaceTheWholeQuestion)
{
    AskViewModel& vm = view();
    type("something typed");
    vm.chooseExample(1);
    EXPECT_EQ(store->searchText(), "pdfs from gmail last month");
    vm.clear();
    EXPECT_EQ(store->searchText(), "");
}

} // namespace
