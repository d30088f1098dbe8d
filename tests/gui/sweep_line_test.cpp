// The sweep row's one line, a bold name then " — " and a plain reason, shortened in the middle
// of the whole line with the real fonts the row draws with.
#include "Sorvanta/Core/TextGraphemes.h"
#include "Sorvanta/Features/Sweep/MiddleElidedLine.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QSignalSpy>

using namespace Sorvanta;
using namespace Sorvanta::Sweep;
using Parts = MiddleElidedLine::Parts;

namespace {

QFont font(bool bold)
{
    QFont f(QStringLiteral("Inter"));
    f.setPixelSize(14);
    f.setBold(bold);
    return f;
}

qreal widthOf(const Parts& parts)
{
    return QFontMetricsF(font(true)).horizontalAdvance(parts.name)
        + QFontMetricsF(font(false)).horizontalAdvance(parts.reason);
}

Parts elide(const QString& name, const QString& reason, qreal width)
{
    return MiddleElidedLine::elide(name, reason, font(true), font(false), width);
}

// The whole line with the ellipsis taken out must be a head and a tail of the original line,
// cut at character boundaries.
void expectHeadAndTailOf(const QString& line, const Parts& parts)
{
    const QString shown = parts.name + parts.reason;
    ASSERT_EQ(shown.count(QStringLiteral("…")), line.count(QStringLiteral("…")) + 1) << shown.toStdString();
    const qsizetype at = shown.indexOf(QStringLiteral("…"));
    const QString head = shown.left(at), tail = shown.mid(at + 1);
    EXPECT_TRUE(line.startsWith(head)) << shown.toStdString();
    EXPECT_TRUE(line.endsWith(tail)) << shown.toStdString();
    const GraphemeBounds bounds(line);
    bool headOnBoundary = false, tailOnBoundary = false;
    for (qsizetype i = 0; i <= bounds.count(); ++i) {
        headOnBoundary |= bounds.offset(i) == head.size();
        tailOnBoundary |= bounds.offset(i) == line.size() - tail.size();
    }
    EXPECT_TRUE(headOnBoundary && tailOnBoundary) << "a character was split: " << shown.toStdString();
    // About as much kept before the ellipsis as after it.
    EXPECT_LE(std::abs(graphemeCount(head) - graphemeCount(tail)), 1) << shown.toStdString();
}

} // namespace

TEST(SweepLine, ALineThatFitsIsShownWhole)
{
    const Parts parts = elide("Setup.dmg", "App is installed", 1000);
    EXPECT_EQ(parts.name, "Setup.dmg");
    EXPECT_EQ(parts.reason, " — App is installed");
    EXPECT_FALSE(parts.elided);
}

TEST(SweepLine, TheMiddleOfTheWholeLineGivesWayWhereverItFalls)
{
    const QString longName = "Quarterly-report-final-final-v7-with-every-appendix-and-the-signed-copy.pdf";
    const QString longReason = "Not opened since you downloaded it from the shared drive in the spring";
    struct Case {
        const char* what;
        QString name;
        QString reason;
        // Where the ellipsis must land: in the name, in the reason, or where both meet (the
        // name part ends in it and the reason part has lost its start).
        enum { inName, inReason, across } where;
    };
    const Case cases[] = {
        {"long name, short reason", longName, "Old", Case::inName},
        {"short name, long reason", "a.zip", longReason + longReason, Case::inReason},
        {"both long", longName, longReason, Case::across},
    };
    for (const Case& c : cases) {
        const QString line = c.name + " — " + c.reason;
        const qreal whole = widthOf({c.name, " — " + c.reason, false});
        for (qreal width : {whole * 0.6, whole * 0.35}) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(width));
            const Parts parts = elide(c.name, c.reason, width);
            EXPECT_TRUE(parts.elided);
            EXPECT_LE(widthOf(parts), width);
            expectHeadAndTailOf(line, parts);
            switch (c.where) {
            case Case::inName:
                EXPECT_TRUE(parts.name.contains("…"));
                EXPECT_EQ(parts.reason, " — Old");
                break;
            case Case::inReason:
                EXPECT_EQ(parts.name, "a.zip");
                EXPECT_TRUE(parts.reason.startsWith(" — ") && parts.reason.contains("…"));
                break;
            case Case::across:
                EXPECT_TRUE(parts.name.endsWith("…"));
                EXPECT_FALSE(parts.reason.contains("—"));
                break;
            }
            // As much as fits: short of the room by less than two characters' width.
            EXPECT_GT(widthOf(parts), width - 2 * QFontMetricsF(font(true)).horizontalAdvance("W"));
        }
    }
}

TEST(SweepLine, CharactersOfSeveralCodeUnitsStayWhole)
{
    // Family emoji (joined code points) and an accent that combines with its letter.
    const QString name = QString("👩‍👩‍👧e\u0301").repeated(12) + ".png";
    const QString reason = QString("😀e\u0301").repeated(12);
    const qreal whole = widthOf({name, " — " + reason, false});
    for (qreal fraction : {0.8, 0.5, 0.3, 0.1}) {
        const Parts parts = elide(name, reason, whole * fraction);
        EXPECT_LE(widthOf(parts), whole * fraction);
        expectHeadAndTailOf(name + " — " + reason, parts);
    }
}

TEST(SweepLine, NoRoomLeavesTheEllipsisAlone)
{
    const Parts parts = elide("name.txt", "reason", 0);
    EXPECT_EQ(parts.name + parts.reason, "…");
}

TEST(SweepLine, TheObjectFollowsItsInputs)
{
    MiddleElidedLine line;
    QSignalSpy outputs(&line, &MiddleElidedLine::outputChanged);
    line.setNameFont(font(true));
    line.setReasonFont(font(false));
    line.setName("Archive-of-everything-from-last-year.zip");
    line.setReason("Not opened in 120 days");
    line.setAvailableWidth(2000);
    EXPECT_EQ(line.nameText(), "Archive-of-everything-from-last-year.zip");
    EXPECT_EQ(line.reasonText(), " — Not opened in 120 days");
    EXPECT_FALSE(line.elided());
    const int before = int(outputs.count());
    line.setAvailableWidth(120);
    EXPECT_TRUE(line.elided());
    EXPECT_EQ(outputs.count(), before + 1);
    EXPECT_LE(widthOf({line.nameText(), line.reasonText(), true}), 120);
    line.setAvailableWidth(120); // the same width again: nothing to tell
    EXPECT_EQ(outputs.count(), before + 1);
}
