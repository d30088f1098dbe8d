// The palette, the bundled fonts and the symbol table behind every screen.
#include "Sorvanta/Design/Palette.h"
#include "Sorvanta/Design/Symbols.h"
#include "Sorvanta/Design/Typography.h"

#include <gmock/gmock.h>

#include <QDirIterator>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QRawFont>
#include <QRegularExpression>

namespace Sorvanta {
namespace {

using ::testing::IsEmpty;

// One expected colour. The name has to match the QML property exactly, because the test also looks
// the colour up by that string.
struct PaletteRow {
    const char* name;
    QColor color;
    int red, green, blue;
    double opacity;
};

TEST(Palette, EveryColourHasItsComponents)
{
    const PaletteRow rows[] = {
        {"window", SV::window(), 251, 251, 252, 1},   {"ink", SV::ink(), 28, 28, 30, 1},
        {"sub", SV::sub(), 110, 110, 115, 1},         {"card", SV::card(), 255, 255, 255, 1},
        {"soft", SV::soft(), 242, 242, 244, 1},       {"side", SV::side(), 242, 242, 244, 1},
        {"sel", SV::sel(), 227, 227, 232, 1},         {"line", SV::line(), 232, 232, 236, 1},
        {"fback", SV::fback(), 230, 231, 235, 1},     {"accent", SV::accent(), 47, 107, 255, 1},
        {"accentSoft", SV::accentSoft(), 238, 243, 255, 1},
        {"rowSel", SV::rowSel(), 242, 246, 255, 1},   {"green", SV::green(), 31, 138, 76, 1},
        {"greenButton", SV::greenButton(), 31, 157, 85, 1},
        {"greenSoft", SV::greenSoft(), 234, 247, 239, 1},
        {"red", SV::red(), 255, 59, 48, 1},           {"shadow", SV::shadow(), 30, 50, 80, 0.4},
    };
    // The accessors are static, but property() needs an object, so one palette instance is made
    // just for the lookup by name.
    SV palette;
    for (const PaletteRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.color.red(), row.red);
        EXPECT_EQ(row.color.green(), row.green);
        EXPECT_EQ(row.color.blue(), row.blue);
        // The tolerance is about half of one 8-bit alpha step (1/255 is about 0.0039), so rounding
        // passes while the next alpha value, such as 103/255 instead of 102/255 for the shadow,
        // does not.
        EXPECT_NEAR(row.color.alphaF(), row.opacity, 0.002);
        // QML reads the same value through the property of that name.
        EXPECT_EQ(palette.property(row.name).value<QColor>(), row.color);
    }
    EXPECT_EQ(SV::card(), QColor(Qt::white));
}

TEST(Typography, BundledFontsLoadAndResolve)
{
    // Fonts have to be installed before any are measured, or Qt would substitute others. Each font
    // test calls this itself so that it can run alone, which means that a repeated call in one
    // process must also return true.
    ASSERT_TRUE(Typography::install());
    for (const QFont& font : {Typography::font(13), Typography::rounded(13.5, QFont::Bold),
                              Typography::tabular(13, QFont::Bold), Typography::symbol(14)}) {
        SCOPED_TRACE(font.family().toStdString());
        // QFont holds the requested family and QFontInfo the one that was matched, so the two
        // differ when a bundled font did not load.
        EXPECT_EQ(QFontInfo(font).family(), font.family());
    }
    // This weight is that of the matched face, so a missing ExtraBold would show up here as a
    // different weight.
    EXPECT_EQ(QFontInfo(Typography::rounded(14, QFont::ExtraBold)).weight(), QFont::ExtraBold);
}

TEST(Typography, SizesAreLogicalPixels)
{
    ASSERT_TRUE(Typography::install());
    // If the size were taken as points, 20 would become about 27 pixels at 96 dpi, well outside
    // the tolerance of 1.
    EXPECT_NEAR(QFontInfo(Typography::rounded(20, QFont::Bold)).pixelSize(), 20, 1);
    // 27 is twice 13.5, so the heights should also be two to one; the tolerance absorbs rounding
    // in the metrics.
    EXPECT_NEAR(QFontMetricsF(Typography::font(13.5)).height(), QFontMetricsF(Typography::font(27)).height() / 2, 1);
}

TEST(Typography, TabularCopyGivesEveryDigitOneWidth)
{
    ASSERT_TRUE(Typography::install());
    for (const int weight : {QFont::Normal, QFont::Medium, QFont::DemiBold, QFont::Bold, QFont::ExtraBold}) {
        const QFontMetricsF tabular(Typography::tabular(13, weight));
        const QFontMetricsF proportional(Typography::rounded(13, weight));
        SCOPED_TRACE(weight);
        // Four digits multiply any difference by four, so 0.1 allows only 0.025 pixels per digit.
        // The 1 and the 8 are compared because their widths differ clearly in proportional
        // figures.
        EXPECT_NEAR(tabular.horizontalAdvance(QStringLiteral("1111")),
                    tabular.horizontalAdvance(QStringLiteral("8888")), 0.1);
        // The plain font keeps its proportional figures.
        EXPECT_GT(proportional.horizontalAdvance(QStringLiteral("8888")) - proportional.horizontalAdvance(QStringLiteral("1111")), 1.0);
    }
}

TEST(Symbols, EveryNameHasAGlyphInTheIconFont)
{
    ASSERT_TRUE(Typography::install());
    // A raw font is one physical font without fallback, so supportsCharacter() cannot be satisfied
    // by some other installed font.
    const QRawFont icons = QRawFont::fromFont(Typography::symbol(20));
    ASSERT_TRUE(icons.isValid());
    ASSERT_EQ(icons.familyName(), Typography::symbolFamily());
    for (const QString& name : Symbols::names()) {
        SCOPED_TRACE(name.toStdString());
        const auto glyph = Symbols::lookup(name);
        // Stops the test before an empty lookup result is dereferenced below.
        ASSERT_TRUE(glyph);
        EXPECT_TRUE(icons.supportsCharacter(*glyph));
    }
    EXPECT_FALSE(Symbols::lookup(QStringLiteral("no.such.symbol")));
    // QString comparison treats null and empty alike, so either result passes.
    EXPECT_EQ(Symbols::glyph(QStringLiteral("no.such.symbol")), QString());
}

// Every symbol name written in the QML sources is in the table, so a screen never shows a blank
// square for a name that was mistyped or not yet added.
TEST(Symbols, EveryNameTheScreensUseIsInTheTable)
{
    // `name: "…"` inside a SymbolIcon, and `icon: "…"`/`symbol: "…"` properties that feed one.
    const QRegularExpression use(QStringLiteral(R"re((?:SymbolIcon\s*\{[^}]*?\bname|\bicon|\bsymbol)\s*:\s*"([^"]+)")re"));
    // Misses are gathered with their file names and compared once at the end, so a single run
    // reports all of them.
    QStringList missing;
    int files = 0;
    QDirIterator it(QStringLiteral(SORVANTA_SOURCE_DIR "/Sorvanta"), {"*.qml"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ++files;
        // The whole file is searched as one text, because a SymbolIcon block may hold its name
        // several lines below the brace. The pattern crosses line breaks but stops at the first
        // closing brace.
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch& match : use.globalMatch(text))
            if (!Symbols::has(match.captured(1)))
                missing << file.fileName() + ": " + match.captured(1);
    }
    // If the source path were wrong, no file would be read and the list of misses would be empty,
    // so this check keeps the test from passing on nothing.
    EXPECT_GT(files, 0);
    EXPECT_THAT(missing, IsEmpty());
}

} // namespace
} // namespace Sorvanta
