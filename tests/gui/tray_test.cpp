// The tray icon's glyph against the panels it sits on, and where the tray panel opens.
#include "Sorvanta/App/TrayGlyph.h"
#include "Sorvanta/App/TrayPanelPlacement.h"
#include "Sorvanta/Design/Symbols.h"

#include <gmock/gmock.h>

#include <QPainter>

namespace Sorvanta::App {
namespace {

// The strongest contrast any pixel of the glyph, drawn over the panel, has with the panel.
double strongestContrast(const QImage& glyph, const QColor& panel)
{
    QImage shown(glyph.size(), QImage::Format_RGB32);
    shown.fill(panel);
    QPainter(&shown).drawImage(0, 0, glyph);
    double best = 1;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            best = std::max(best, TrayGlyph::contrastRatio(QColor(shown.pixel(x, y)), panel));
    return best;
}

const QColor panels[] = {
    QColor(246, 245, 244), QColor(239, 240, 241), QColor(255, 255, 255), // light themes
    QColor(0, 0, 0),       QColor(36, 36, 36),    QColor(49, 54, 59),    // dark top bars
    QColor(0, 90, 170),    QColor(128, 128, 128), QColor(220, 60, 40),   // coloured and mid grey
};

TEST(TrayGlyph, ReadsOnEveryPanelSeenOrNot)
{
    const QString drive = Symbols::glyph("externaldrive");
    for (const QColor& panel : panels) {
        const TrayGlyph::Inks seen = TrayGlyph::inksFor(panel);
        EXPECT_FALSE(seen.outline) << qPrintable(panel.name());
        EXPECT_GE(TrayGlyph::contrastRatio(seen.fill, panel), 3.0) << qPrintable(panel.name());
        for (int size : {16, 24})
            EXPECT_GE(strongestContrast(TrayGlyph::draw(drive, size, seen), panel), 3.0)
                << qPrintable(panel.name()) << " at " << size;
        // A panel the app cannot see: the outlined glyph reads on it too.
        const TrayGlyph::Inks unseen = TrayGlyph::inksFor(std::nullopt);
        ASSERT_TRUE(unseen.outline);
        EXPECT_GE(strongestContrast(TrayGlyph::draw(drive, 24, unseen), panel), 3.0) << qPrintable(panel.name());
    }
    EXPECT_EQ(TrayGlyph::inksFor(QColor(246, 245, 244)).fill, QColor(28, 28, 30));
    EXPECT_NE(TrayGlyph::inksFor(QColor(36, 36, 36)).fill, QColor(28, 28, 30));
}

TEST(TrayGlyph, PanelColourIsTheRingAroundTheGlyph)
{
    QImage place(24, 24, QImage::Format_RGB32);
    place.fill(QColor(36, 36, 36));
    QPainter p(&place);
    p.fillRect(QRect(3, 3, 18, 18), Qt::white); // the icon drawn over the panel
    p.fillRect(QRect(0, 0, 3, 1), Qt::white);   // and a stray light pixel run on the ring
    p.end();
    EXPECT_EQ(TrayGlyph::panelColour(place), QColor(36, 36, 36));
    EXPECT_EQ(TrayGlyph::panelColour(QImage()), std::nullopt);
}

TEST(TrayPanelPlacement, OpensClearOfTheIconInsideItsScreensFreeArea)
{
    const QSize panel(300, 400);
    const QRect first(0, 0, 1440, 900);
    const QRect second(1440, 0, 1920, 1080);
    const struct {
        const char* what;
        QRect anchor, screen, available;
        QPoint expected;
    } cases[] = {
        {"top-right icon, top panel", {1416, 0, 24, 24}, first, {0, 24, 1440, 876}, {1140, 24}},
        {"top-left icon", {0, 0, 24, 24}, first, {0, 24, 1440, 876}, {0, 24}},
        {"bottom panel icon", {2640, 1052, 28, 28}, second, {1440, 0, 1920, 1048}, {2640, 648}},
        {"bottom-right icon of the second screen", {3330, 1052, 28, 28}, second, {1440, 0, 1920, 1048}, {3060, 648}},
        {"top icon of the second screen", {1500, 0, 24, 24}, second, {1440, 30, 1920, 1050}, {1500, 30}},
        {"pointer near the right edge", {1430, 500, 1, 1}, first, first, {1140, 100}},
        {"pointer in the upper half", {700, 200, 1, 1}, first, first, {700, 201}},
        {"a screen smaller than the panel", {0, 0, 24, 24}, {0, 0, 280, 300}, {0, 24, 280, 276}, {0, 24}},
    };
    for (const auto& c : cases) {
        const QPoint at = trayPanelPosition(c.anchor, c.screen, c.available, panel);
        EXPECT_EQ(at, c.expected) << c.what;
        const QRect placed(at, panel);
        if (c.available.width() >= panel.width() && c.available.height() >= panel.height()) {
            EXPECT_TRUE(c.available.contains(placed)) << c.what;
            EXPECT_FALSE(placed.intersects(c.anchor)) << c.what;
        }
    }
}

} // namespace
} // namespace Sorvanta::App
