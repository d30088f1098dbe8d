// The activity screen over a store with a real log: day sections and their headings across
// midnight and the turn of the year, the per-kind look of a row, the row texts and the figures.
#include "Sorvanta/Features/Activity/ActivityViewModel.h"

#include "Sorvanta/Core/ActivityListModel.h"
#include "Sorvanta/Core/StoreModels.h"
#include "Sorvanta/Design/Fmt.h"
#include "Sorvanta/Design/Palette.h"

#include "tests/support/StoreHarness.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <memory>
#include <ostream>

using namespace Sorvanta;
using namespace Sorvanta::Activity;
using namespace Sorvanta::Testing;

// GoogleTest finds this overload by argument-dependent lookup, so it must stand in the global
// namespace with QString. Inside the unnamed namespace below it would not be found, and a failed
// comparison would not print the text in readable form.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

QString S(const char16_t* text) { return QString::fromUtf16(text); }

class ActivityView : public StoreHarness {
protected:
    // The section key and heading of each row, in list order.
    QStringList headings(AppStore& store)
    {
        // Built anew on each call, as a test may ask again after changing the default locale.
        models = std::make_unique<StoreModels>(store);
        view.setStore(&store);
        const ActivityListModel& rows = *models->activity();
        QStringList out;
        for (int i = 0; i < rows.rowCount(); ++i) {
            const QString key = rows.data(rows.index(i), ActivityListModel::dayKey).toString();
            out.append(key + " " + view.dayHeader(key));
        }
        return out;
    }

    // Repeats the one move trashEntry makes, so size is per file: 2 files of 3'000 give an entry
    // of 6'000 bytes.
    ActivityEntry entry(const QDateTime& date, ActivityEntry::Kind kind, int files, qint64 size)
    {
        ActivityEntry e = trashEntry(date, size);
        e.kind = kind;
        e.moves = QList<ActivityEntry::Move>(files, e.moves.first());
        return e;
    }

    // Both members are destroyed before the StoreHarness base, so they go while the harness is
    // still whole.
    std::unique_ptr<StoreModels> models;
    ActivityViewModel view;
};

TEST_F(ActivityView, DaysAcrossMidnightAndTheYear)
{
    // Ten past midnight on New Year's Day.
    setNow(localTime(2027, 1, 1, 0, 10));
    // Days are calendar days, not spans of 24 hours: 23:55 is just 15 minutes ago yet already
    // yesterday, and 00:05 on the 31st is over 24 hours ago and still yesterday. The last two rows
    // share a date in different years. Their headings name no year, so the key has to keep the
    // sections apart.
    writeActivityLog({trashEntry(localTime(2027, 1, 1, 0, 5), 1), trashEntry(localTime(2026, 12, 31, 23, 55), 1),
                      trashEntry(localTime(2026, 12, 31, 0, 5), 1), trashEntry(localTime(2026, 12, 29, 9), 1),
                      trashEntry(localTime(2025, 12, 29, 9), 1)});
    AppStore& store = makeStore();
    EXPECT_EQ(headings(store), (QStringList{"2027-01-01 TODAY", "2026-12-31 YESTERDAY", "2026-12-31 YESTERDAY",
                                            "2026-12-29 TUESDAY, DEC 29", "2025-12-29 MONDAY, DEC 29"}));
    // Older days are written as the user's locale writes them.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QStringList german = headings(store);
    // The default locale belongs to the whole process, so it is restored before the check below
    // and later tests do not inherit German.
    QLocale::setDefault(before);
    EXPECT_EQ(german.mid(3), (QStringList{"2026-12-29 DIENSTAG, 29. DEZ.", "2025-12-29 MONTAG, 29. DEZ."}));
}

TEST_F(ActivityView, StyleByKind)
{
    // A count appears on the trash button for 4 files, while 0 and 1 give the plain label. An
    // empty kind is styled as trash. The other kinds keep a fixed label even for several files.
    const struct {
        QString kind;
        int moves;
        QString icon;
        QColor color;
        QString button;
    } cases[] = {
        {"trash", 1, "trash", QColor(255, 59, 48), "Put back"},
        {"trash", 0, "trash", QColor(255, 59, 48), "Put back"},
        {"trash", 4, "trash", QColor(255, 59, 48), "Put back all 4"},
        {"", 4, "trash", QColor(255, 59, 48), "Put back all 4"},
        {"move", 4, "arrow.right.doc.on.clipboard", SV::accent(), "Move back"},
        {"copy", 2, "doc.on.doc", QColor(22, 180, 126), "Remove copies"},
        {"rename", 2, "pencil", QColor(155, 81, 224), "Undo rename"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        const EntryStyle style = entryStyle(c.kind, c.moves);
        EXPECT_EQ(style.icon, c.icon);
        EXPECT_EQ(style.color, c.color);
        EXPECT_EQ(style.buttonLabel, c.button);
    }
}

TEST_F(ActivityView, RowTexts)
{
    EXPECT_EQ(view.titleText("Trashed 3 files", false), "Trashed 3 files");
    EXPECT_EQ(view.titleText("Trashed 3 files", true), S(u"Trashed 3 files \u2014 put back"));
    EXPECT_EQ(view.subtitle("Old installers", "09:00", "a.dmg, b.dmg and 3 more"),
              S(u"From Old installers \u00b7 09:00 \u00b7 a.dmg, b.dmg and 3 more"));
    // Without file names the last separator stays, so the text ends in a dot and a space.
    EXPECT_EQ(view.subtitle("Duplicates", "09:00", ""), S(u"From Duplicates \u00b7 09:00 \u00b7 "));
    // Space counts as freed for a trash entry that was not put back; a move frees nothing.
    EXPECT_TRUE(view.sizeIsFreed("trash", false));
    EXPECT_FALSE(view.sizeIsFreed("trash", true));
    EXPECT_FALSE(view.sizeIsFreed("move", false));
}

TEST_F(ActivityView, FiguresCountOnlyStandingTrashEntries)
{
    ActivityEntry undone = entry(localTime(2026, 6, 14, 9), ActivityEntry::Kind::trash, 5, 100);
    undone.restored = true;
    // The copy and the undone entry count for nothing. The rest hold 1 + 2 + 1 = 4 files. No clock
    // is set here, so the harness's default time has to fall in June 2026 for the month's figure
    // to hold.
    writeActivityLog({entry(localTime(2026, 6, 15, 9), ActivityEntry::Kind::copy, 3, 100),
                      trashEntry(localTime(2026, 6, 15, 8), 2'000), undone,
                      entry(localTime(2026, 6, 2, 9), ActivityEntry::Kind::trash, 2, 3'000),
                      trashEntry(localTime(2026, 5, 30, 9), 70'000)});
    AppStore& store = makeStore();
    view.setStore(&store);
    EXPECT_FALSE(view.empty());
    // This figure has no month limit: the file from May is among the 4, though its 70'000 bytes
    // are absent from the sum below.
    EXPECT_EQ(view.filesSweptText(), "4");
    EXPECT_EQ(view.freedThisMonthText(), Fmt::bytes(2'000 + 2 * 3'000));
}

TEST_F(ActivityView, AnEmptyLog)
{
    // No log is written, and the figures must then read as zero, not as blank text.
    AppStore& store = makeStore();
    view.setStore(&store);
    EXPECT_TRUE(view.empty());
    EXPECT_EQ(view.filesSweptText(), "0");
    EXPECT_EQ(view.freedThisMonthText(), Fmt::bytes(0));
}

} // namespace
