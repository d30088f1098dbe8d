// The store as QML sees it: every field a property that signals its changes, records readable as
// gadgets, and the operations' QML overloads doing what the C++ operations do, on real files in
// a temporary home and its real Trash.
#include "Sorvanta/Core/AppStore.h"

#include "tests/support/StoreHarness.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFileInfo>
#include <QMetaProperty>
#include <QSignalSpy>

using namespace Sorvanta;
using namespace Sorvanta::Testing;

namespace {

// Drives the store through its meta-object, the way QML does, and checks properties, signals and
// the overloads that take URLs, ids and lists. Most tests write real files, apply a hand-made scan
// result and call an operation, then read the outcome from properties and from the disk. Trashing
// takes two steps: a request leaves a pending value in the store, and that same value must be
// handed back to confirm before files move. The piles and duplicate groups are put together by
// hand, so these tests do not depend on how a scan finds them.
class StoreFace : public StoreHarness {
protected:
    // The path seeds the content, and the file really exists on disk, as the trash and rename
    // operations need.
    FileItem real(const QString& relative, int bytes = 2000)
    {
        return written(relative, patternBytes(bytes, quint32(qHash(relative))), 100);
    }
    // An unknown name gives an invalid QVariant, which also counts as null. A name checked with
    // isNull() must therefore be a real property; the first test of this suite confirms the ones
    // used that way.
    static QVariant read(const QObject& object, const char* name) { return object.property(name); }
    // Reads a property of a record through its static meta-object. A name that is not a property
    // fails the test and gives an invalid value instead of reading at index -1, so the checks
    // after it still run.
    template <typename Gadget>
    static QVariant field(const Gadget& gadget, const char* name)
    {
        const QMetaObject& meta = Gadget::staticMetaObject;
        const int index = meta.indexOfProperty(name);
        EXPECT_GE(index, 0) << name;
        return index < 0 ? QVariant() : meta.property(index).readOnGadget(&gadget);
    }
    static QStringList namesOf(const QVariantList& records)
    {
        QStringList out;
        for (const QVariant& record : records)
            out << field(record.value<FileItem>(), "name").toString();
        return out;
    }
    // Lists the plain files in the Trash of the temporary home. QDir sorts by name, so callers can
    // compare with a fixed list; a Trash folder not made yet gives an empty list.
    QStringList trashed() const
    {
        return QDir(home.path(".local/share/Trash/files")).entryList(QDir::NoDotAndDotDot | QDir::Files);
    }
    // The last value ticks the item from the start.
    static SweepItem pick(const FileItem& f) { return SweepItem{f, "reason", true}; }
};

} // namespace

TEST_F(StoreFace, EveryFieldIsAPropertyWithItsChangeSignal)
{
    // Some properties share one signal, such as bytesTexts and sweepTotalText with totalsChanged.
    // A new property of the store needs its own row here to be checked.
    const struct {
        const char* property;
        const char* notify;
        bool writable;
    } fields[] = {
        {"section", "sectionChanged", true},
        {"searchText", "searchTextChanged", true},
        {"phase", "phaseChanged", false},
        {"progress", "progressChanged", false},
        {"indexing", "indexingChanged", false},
        {"freeBytesText", "freeBytesChanged", false},
        {"totalBytesText", "totalBytesChanged", false},
        {"texts", "textsChanged", false},
        {"sources", "sourcesChanged", false},
        {"piles", "pilesChanged", false},
        {"selectedPile", "selectedPileChanged", false},
        {"checked", "checkedChanged", false},
        {"checkedItems", "checkedItemsChanged", false},
        {"bytesTexts", "totalsChanged", false},
        {"sweepTotalText", "totalsChanged", false},
        {"duplicatesBytesText", "duplicatesChanged", false},
        {"duplicateCopies", "duplicatesChanged", false},
        {"shelfBytesTexts", "shelvesChanged", false},
        {"freedThisWeekText", "activityChanged", false},
        {"freedThisMonthText", "activityChanged", false},
        {"toast", "toastChanged", false},
        {"pendingTrash", "pendingTrashChanged", false},
        {"justCleared", "justClearedChanged", false},
        {"fileOpsVersion", "fileOpsVersionChanged", false},
        {"renameFiles", "renameFilesChanged", true},
        {"transferring", "transferringChanged", false},
    };
    const QMetaObject& meta = AppStore::staticMetaObject;
    for (const auto& f : fields) {
        SCOPED_TRACE(f.property);
        const int index = meta.indexOfProperty(f.property);
        ASSERT_GE(index, 0);
        const QMetaProperty property = meta.property(index);
        ASSERT_TRUE(property.hasNotifySignal());
        EXPECT_EQ(property.notifySignal().name(), f.notify);
        // Checked both ways: a property that becomes writable fails just as one that stops being
        // so.
        EXPECT_EQ(property.isWritable(), f.writable);
    }
    const char* operations[] = {"scan", "refreshDisk", "loadApps", "resetChecks", "shelf", "shelfBytesText",
                                "bytesText", "select", "toggle", "setKeep", "ask", "requestTrash",
                                "trashDuplicates", "confirm", "cancelTrash", "dismissToast", "undoLast",
                                "putBack", "showInTrash", "transfer", "applyRenames"};
    QSet<QByteArray> invokable;
    // Starting at methodOffset() leaves out what QObject itself declares. The type check leaves
    // out signals and slots, so an operation must be marked invokable to be found. Overloads share
    // a name and fall into one entry of the set.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        if (meta.method(i).methodType() == QMetaMethod::Method)
            invokable.insert(meta.method(i).name());
    for (const char* name : operations)
        EXPECT_TRUE(invokable.contains(name)) << name;
}

TEST_F(StoreFace, FileRecordsReadAsTexts)
{
    AppStore& store = makeStore();
    Q_UNUSED(store)
    FileItem item = file("Downloads/Report <b>1<b>.PDF", 5'500'000, 3);
    // With the last use and the added date cleared, the date text has to come from the modified
    // date, three days back.
    item.setLastUsed(std::nullopt);
    item.setAdded(std::nullopt);
    EXPECT_EQ(field(item, "name").toString(), "Report <b>1<b>.PDF");
    EXPECT_EQ(field(item, "ext").toString(), "pdf");
    EXPECT_EQ(field(item, "folder").toString(), "~/Downloads");
    EXPECT_EQ(field(item, "sizeText").toString(), "5.5 MB");
    EXPECT_EQ(field(item, "url").toUrl(), QUrl::fromLocalFile(home.path("Downloads/Report <b>1<b>.PDF")));
    // An empty optional date reaches QML as an invalid QDateTime.
    EXPECT_FALSE(field(item, "added").toDateTime().isValid());
    EXPECT_EQ(field(item, "dateText").toString(), "3 days ago");

    // Counts beyond what a JavaScript number holds exactly stay exact, because only text leaves C++.
    item.setSize(9'007'199'254'740'993);
    // The size is 2^53 + 1, the first whole number a double cannot hold. Units are decimal, and
    // the text stays in TB past a thousand of them.
    EXPECT_EQ(field(item, "sizeText").toString(), "9,007.2 TB");
}

TEST_F(StoreFace, OptionalFieldsAreNullUntilSet)
{
    AppStore& store = makeStore();
    for (const char* name : {"indexing", "toast", "pendingTrash", "justCleared", "renameFiles"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(read(store, name).isNull());
    }
    EXPECT_EQ(read(store, "phase").toString(), "idle");
    EXPECT_EQ(read(store, "selectedPile").toString(), "installers");
    EXPECT_EQ(read(store, "section").value<AppSection>().caseName(), "home");
}

TEST_F(StoreFace, TicksAndTotalsFollowTheStore)
{
    const FileItem a = real("Downloads/a.zip", 3000), b = real("Downloads/b.zip", 1000);
    const FileItem c = real("Documents/c.mov", 700'000);
    ScanResult result = catalogue({a, b, c});
    // a.zip starts ticked and b.zip does not.
    result.piles[PileKind::forgotten] = {pick(a), SweepItem{b, "old", false}};
    result.piles[PileKind::large] = {pick(c)};
    AppStore& store = makeStore();
    // Set up before the scan is applied, or its signals would be missed.
    QSignalSpy totals(&store, &AppStore::totalsChanged);
    applyScan(store, result);
    EXPECT_GE(totals.count(), 1);

    const QVariantMap bytes = read(store, "bytesTexts").toMap();
    // 3,000 + 1,000 bytes: a pile's total includes the unticked b.zip. The sweep total below adds
    // the 700,000 of c.mov to reach 704 KB.
    EXPECT_EQ(bytes.value("forgotten").toString(), "4 KB");
    EXPECT_EQ(bytes.value("large").toString(), "700 KB");
    EXPECT_EQ(bytes.value("duplicates").toString(), "Zero KB");
    EXPECT_EQ(read(store, "sweepTotalText").toString(), "704 KB");
    EXPECT_EQ(store.bytesText("forgotten"), "4 KB");
    // An unknown pile name gives the text for zero, not an error.
    EXPECT_EQ(store.bytesText("no such pile"), "Zero KB");
    EXPECT_EQ(read(store, "piles").value<PileMap>().count("forgotten"), 2);
    EXPECT_EQ(read(store, "piles").value<PileMap>().count("screenshots"), 0);

    // Selecting a pile also moves the app to the sweep section, as the check on the section shows.
    store.select(QStringLiteral("forgotten"));
    EXPECT_EQ(read(store, "selectedPile").toString(), "forgotten");
    EXPECT_EQ(store.section().kind(), AppSection::sweep);
    QSignalSpy checkedItems(&store, &AppStore::checkedItemsChanged);
    store.toggle(QUrl::fromLocalFile(home.path("Downloads/b.zip")));
    EXPECT_EQ(checkedItems.count(), 1);
    EXPECT_TRUE(read(store, "checked").value<FileUrlSet>().has(QUrl::fromLocalFile(home.path("Downloads/b.zip"))));
    QStringList ticked;
    for (const QVariant& item : read(store, "checkedItems").toList())
        ticked << item.value<SweepItem>().file.url().fileName();
    // c.mov is ticked as well, but in the large pile; the list holds just the ticked items of the
    // selected pile, in pile order.
    EXPECT_EQ(ticked, (QStringList{"a.zip", "b.zip"}));
}

TEST_F(StoreFace, TrashRequestedByUrlIsConfirmedFromTheRecord)
{
    const FileItem a = real("Downloads/a.dmg", 3000), b = real("Downloads/b.dmg", 1000);
    ScanResult result = catalogue({a, b});
    result.piles[PileKind::installers] = {pick(a), pick(b)};
    AppStore& store = makeStore();
    applyScan(store, result);

    // URLs as QML hands them over, as QUrl values and as text; the store finds their records.
    store.requestTrash({QVariant(a.url().toQUrl()), QVariant(b.url().toQUrl().toString())},
                       QStringLiteral("installers"), QStringLiteral("Old installers"));
    // Kept as a QVariant because confirm() takes back the value that was read here.
    const QVariant pending = read(store, "pendingTrash");
    ASSERT_FALSE(pending.isNull());
    const TrashRequest request = pending.value<TrashRequest>();
    EXPECT_EQ(field(request, "title").toString(), "Move 2 installers to the Trash?");
    EXPECT_EQ(field(request, "pile").toString(), "installers");
    EXPECT_EQ(field(request, "fileCount").toInt(), 2);
    EXPECT_EQ(namesOf(field(request, "files").toList()), (QStringList{"a.dmg", "b.dmg"}));
    // The URLs carried no size, so 3,000 shows that the request holds the store's own record.
    EXPECT_EQ(request.files.first().size(), 3000);

    // A value that is not a request is passed over and leaves the pending one in place.
    store.confirm(QVariant(QStringLiteral("not a request")), false);
    EXPECT_FALSE(read(store, "pendingTrash").isNull());
    store.confirm(pending, false);
    EXPECT_TRUE(read(store, "pendingTrash").isNull());
    EXPECT_EQ(trashed(), (QStringList{"a.dmg", "b.dmg"}));

    const Toast toast = read(store, "toast").value<Toast>();
    EXPECT_TRUE(field(toast, "hasEntry").toBool());
    // The toast names the newest activity entry by its id without braces, the form putBack() is
    // given further down.
    EXPECT_EQ(field(toast, "entryID").toString(), store.activity().first().id.toString(QUuid::WithoutBraces));
    const JustCleared cleared = read(store, "justCleared").value<JustCleared>();
    EXPECT_EQ(field(cleared, "pile").toString(), "installers");
    EXPECT_EQ(field(cleared, "bytesText").toString(), "4 KB");

    // Undoes the whole entry: the Trash ends up empty, so b.dmg has left it too.
    store.putBack(field(toast, "entryID").toString());
    EXPECT_TRUE(QFileInfo::exists(home.path("Downloads/a.dmg")));
    EXPECT_TRUE(trashed().isEmpty());
}

TEST_F(StoreFace, RequestsWithoutAPileAndCancelling)
{
    const FileItem a = real("Documents/a.txt");
    AppStore& store = makeStore();
    applyScan(store, catalogue({a}));
    // Here the list holds a file record, not a URL. The empty pile name means no pile and reads
    // back as an empty text.
    store.requestTrash({QVariant::fromValue(a)}, QString(), QStringLiteral("Split view"));
    EXPECT_EQ(read(store, "pendingTrash").value<TrashRequest>().qmlPile(), "");
    store.cancelTrash();
    EXPECT_TRUE(read(store, "pendingTrash").isNull());
    EXPECT_TRUE(QFileInfo::exists(home.path("Documents/a.txt")));
}

TEST_F(StoreFace, DuplicatesTrashedByIdKeepTheChosenCopy)
{
    const FileItem a = real("Documents/a.bin", 4000), b = real("Downloads/a.bin", 4000);
    ScanResult result = catalogue({a, b});
    // The group has the id abc and at first keeps the copy in Documents.
    result.duplicates = {DuplicateGroup{"abc", {a, b}, a.url()}};
    AppStore& store = makeStore();
    applyScan(store, result);
    // The kept copy does not count: two files make one copy of 4,000 bytes to clear.
    EXPECT_EQ(read(store, "duplicateCopies").toInt(), 1);
    EXPECT_EQ(read(store, "duplicatesBytesText").toString(), "4 KB");

    // Keeping b instead turns a into the copy to trash. Without this call the request below would
    // hold b.
    store.setKeep(QStringLiteral("abc"), b.url().toQUrl());
    // This only files a request; nothing moves, since the test never confirms it.
    store.trashDuplicates({QVariant(QStringLiteral("abc"))});
    const TrashRequest request = read(store, "pendingTrash").value<TrashRequest>();
    EXPECT_EQ(request.title, "Move 1 file to the Trash?");
    ASSERT_EQ(request.files.size(), 1);
    EXPECT_EQ(request.files.first().url(), a.url());
}

TEST_F(StoreFace, RenameFilesAreSetFromAListAndClearedByNull)
{
    const FileItem a = real("Pictures/Screenshot 1.png");
    AppStore& store = makeStore();
    applyScan(store, catalogue({a}));
    QSignalSpy changed(&store, &AppStore::renameFilesChanged);
    // Set by URL through the property, as QML would do it; the store turns the URL into its full
    // record, which equals a.
    store.setProperty("renameFiles", QVariantList{QVariant(a.url().toQUrl())});
    ASSERT_TRUE(store.renameFiles().has_value());
    EXPECT_EQ(store.renameFiles()->first(), a);
    // A null pointer in a QVariant stands in for null from QML and empties the optional.
    store.setProperty("renameFiles", QVariant::fromValue(nullptr));
    EXPECT_FALSE(store.renameFiles().has_value());
    // One signal for setting the list and one for clearing it.
    EXPECT_EQ(changed.count(), 2);

    const QVariantList step{QVariant(a.url().toQUrl()), QStringLiteral("Invoice.png")};
    // A step is a pair of URL and new name. It is wrapped in a QVariant so that the outer list
    // holds one pair and is not itself taken for the pair.
    store.applyRenames(QVariantList{QVariant(step)});
    // The new name is a bare file name, and the file stays in its folder.
    EXPECT_TRUE(QFileInfo::exists(home.path("Pictures/Invoice.png")));
    EXPECT_EQ(store.fileOpsVersion(), 1);
}

TEST_F(StoreFace, QuestionsAndShelvesAsLists)
{
    const FileItem a = real("Documents/invoice march.pdf"), b = real("Pictures/cat.jpg", 3000);
    AppStore& store = makeStore();
    applyScan(store, catalogue({a, b}));
    const QVariantList hits = store.ask(QStringLiteral("invoice pdfs"), 10);
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(hits.first().value<AskResult>().file.url(), a.url());
    EXPECT_EQ(namesOf(store.shelf(QStringLiteral("pictures"))), (QStringList{"cat.jpg"}));
    // An unknown shelf name gives an empty list.
    EXPECT_TRUE(store.shelf(QStringLiteral("nothing")).isEmpty());
    EXPECT_EQ(store.shelfBytesText(QStringLiteral("pictures")), "3 KB");
    // The 2,000 bytes that real() writes by default; the picture is not counted here.
    EXPECT_EQ(read(store, "shelfBytesTexts").toMap().value("docs").toString(), "2 KB");
}
