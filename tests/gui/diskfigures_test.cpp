/*
 * Feeds literal byte counts to the static functions behind the disk bar and the menu bar, so no
 * model object is created. The used fraction is computed first and then handed on to decide the
 * colour. The pile ranking gets its sizes through a callback, which here reads a small map.
 */
#include "Sorvanta/App/DiskMeterModel.h"
#include "Sorvanta/App/MenuBarModel.h"

#include <gtest/gtest.h>

#include <map>

using namespace Sorvanta;
using App::DiskMeterModel;
using App::MenuBarModel;

TEST(DiskMeter, TheBarTurnsOrangeOnlyPastNineTenthsUsed)
{
    const struct {
        qint64 free, total;
        double fraction;
        bool orange;
    } cases[] = {
        {100, 1000, 0.9, false},           // exactly one tenth free
        {99, 1000, 0.901, true},           // any less free space
        {100'000'000'000, 1'000'000'000'000, 0.9, false},
        {99'999'999'999, 1'000'000'000'000, 0.900000000001, true},
        {0, 0, 0.0, false},                // figures not read yet: an empty bar
        {0, 500, 1.0, true},
    };
    for (const auto& c : cases) {
        const double fraction = DiskMeterModel::usedFraction(c.free, c.total);
        // In the fourth row the fraction passes 0.9 by just 1e-12, the size of this tolerance, so
        // the colour check that follows is what tells it from the third row.
        EXPECT_NEAR(fraction, c.fraction, 1e-12) << c.free << "/" << c.total;
        EXPECT_EQ(DiskMeterModel::nearlyFull(fraction), c.orange) << c.free << "/" << c.total;
    }
}

TEST(MenuBar, LowSpaceBelowTenDecimalGigabytesFreeAndNeverForAnUnknownFigure)
{
    EXPECT_TRUE(MenuBarModel::isLowSpace(9'999'999'999));
    EXPECT_FALSE(MenuBarModel::isLowSpace(10'000'000'000));
    EXPECT_TRUE(MenuBarModel::isLowSpace(1));
    // Zero and negative figures count as unknown, so the low range runs from 1 to 9'999'999'999
    // bytes.
    EXPECT_FALSE(MenuBarModel::isLowSpace(0));
    EXPECT_FALSE(MenuBarModel::isLowSpace(-1));
}

TEST(MenuBar, TopPilesAreTheThreeLargestWithTiesInPileOrder)
{
    using Piles = std::map<PileKind, qint64>;
    // In the first case 9'000'000 leads, the two piles of 5'000'000 follow in pile order whatever
    // the map holds first, and 1'000'000 falls off the end.
    const struct {
        Piles bytes;
        QList<PileKind> top;
    } cases[] = {
        {{{PileKind::forgotten, 5'000'000}, {PileKind::installers, 0}, {PileKind::screenshots, 5'000'000},
          {PileKind::large, 9'000'000}, {PileKind::duplicates, 1'000'000}},
         {PileKind::large, PileKind::forgotten, PileKind::screenshots}},
        {{{PileKind::duplicates, 7}, {PileKind::installers, 7}}, {PileKind::installers, PileKind::duplicates}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        const auto rows = MenuBarModel::topPiles([&](PileKind kind) {
            const auto it = c.bytes.find(kind);
            // A pile absent from the map reports zero, and piles of zero bytes get no row, so the
            // second case gives two rows and the empty map none.
            return it == c.bytes.end() ? qint64(0) : it->second;
        });
        QList<PileKind> kinds;
        for (const auto& row : rows)
            kinds << row.kind;
        EXPECT_EQ(kinds, c.top);
    }
}
