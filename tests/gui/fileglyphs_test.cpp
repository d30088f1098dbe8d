// The file glyph's extension table, its measures and its page outline.
#include "Sorvanta/Design/FileGlyph.h"
#include "Sorvanta/Design/FileKind.h"

#include <gmock/gmock.h>

using namespace Sorvanta;

namespace {

// Written out here and not taken from the code under test, so a changed colour in the table fails
// the test.
const QColor red(229, 48, 43), blue(47, 123, 246), purple(123, 77, 255), orange(255, 122, 26),
    violet(155, 81, 224), grey(142, 142, 147), green(22, 180, 126), darkGrey(72, 72, 74);

// An extension without its dot, with the badge label and colour expected for it.
struct KindCase {
    const char* ext;
    const char* label;
    QColor color;
};

// Every extension of the table, then the other cases: letter case, unknown and empty extensions.
const KindCase kindCases[] = {
    {"pdf", "PDF", red},
    {"png", "PNG", blue}, {"jpg", "JPG", blue}, {"jpeg", "JPEG", blue}, {"heic", "HEIC", blue},
    {"gif", "GIF", blue}, {"webp", "WEBP", blue}, {"tiff", "TIFF", blue}, {"bmp", "BMP", blue},
    {"mov", "MOV", purple}, {"mp4", "MP4", purple}, {"m4v", "M4V", purple}, {"avi", "AVI", purple},
    {"mkv", "MKV", purple}, {"webm", "WEB", purple},
    {"mp3", "MP3", orange}, {"wav", "WAV", orange}, {"m4a", "M4A", orange}, {"aif", "AIF", orange},
    {"aiff", "AIF", orange}, {"flac", "FLA", orange},
    {"zip", "ZIP", violet}, {"rar", "RAR", violet}, {"7z", "7Z", violet}, {"xip", "XIP", violet},
    {"tar", "TAR", violet}, {"gz", "GZ", violet}, {"tgz", "TGZ", violet},
    {"dmg", "DMG", grey}, {"pkg", "PKG", grey}, {"mpkg", "MPK", grey}, {"iso", "ISO", grey},
    {"xls", "XLS", green}, {"xlsx", "XLS", green}, {"csv", "XLS", green}, {"numbers", "XLS", green},
    {"doc", "DOC", blue}, {"docx", "DOC", blue}, {"pages", "PAG", blue}, {"key", "KEY", blue},
    {"ppt", "PPT", blue}, {"pptx", "PPT", blue}, {"rtf", "RTF", blue},
    {"md", "MD", darkGrey}, {"txt", "TXT", darkGrey}, {"json", "JSO", darkGrey}, {"swift", "SWI", darkGrey},
    {"js", "JS", darkGrey}, {"html", "HTM", darkGrey}, {"css", "CSS", darkGrey},
    {"app", "APP", green},
    {"JPEG", "JPEG", blue}, {"Numbers", "XLS", green}, {"PdF", "PDF", red},
    {"sketch", "SKE", grey}, {"c", "C", grey}, {"", "FILE", grey},
};

TEST(FileKind, OneTableGivesEveryExtensionItsLabelAndColour)
{
    for (const KindCase& c : kindCases) {
        const FileKind kind = FileKind::of(QString::fromUtf8(c.ext));
        // The label cannot always be derived from the extension: "webp" keeps four letters while
        // "webm" becomes WEB, and "csv" and "numbers" share XLS. An unlisted extension gives its
        // first three characters in capitals on grey, so "sketch" becomes SKE, and an empty one
        // gives FILE.
        EXPECT_EQ(kind.label, QString::fromUtf8(c.label)) << c.ext;
        EXPECT_EQ(kind.color, c.color) << c.ext;
        EXPECT_EQ(kind.color.alpha(), 255) << c.ext;
    }
}

TEST(FileKind, LabelsCountUserPerceivedCharacters)
{
    // Accents written as combining marks, and a flag made of two code points, are one character each.
    const struct {
        // In the first row three characters take five UTF-16 units, so a cut after three units
        // would lose the second E. In the second row the flag alone takes four units, and such a
        // cut would split it in the middle of a surrogate pair.
        QString ext;
        QString label;
    } cases[] = {
        {QString::fromUtf8("e\u0301te\u0301s"), QString::fromUtf8("E\u0301TE\u0301")},
        {QString::fromUtf8("\U0001F1EB\U0001F1F7ab"), QString::fromUtf8("\U0001F1EB\U0001F1F7AB")},
        {QString::fromUtf8("ärger"), QString::fromUtf8("ÄRG")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileKind::of(c.ext).label, c.label) << c.ext.toStdString();
}

TEST(FileIcon, MeasuresAreFractionsOfTheWidthWithASixPointBadgeFloor)
{
    // At width 100 the factors can be read off: height 1.2, corner radius 0.23, font 0.25, leading
    // 0.11 and bottom 0.08. At width 20 a quarter would be 5, so the font is raised to 6; at width
    // 24 a quarter is exactly 6, the point where the floor stops mattering.
    const struct {
        qreal width, height, radius, font, leading, bottom;
    } cases[] = {
        {20, 24, 4.6, 6, 2.2, 1.6},
        {100, 120, 23, 25, 11, 8},
        {24, 28.8, 5.52, 6, 2.64, 1.92},
    };
    for (const auto& c : cases) {
        const FileIconLayout layout = FileIconLayout::forWidth(c.width);
        EXPECT_DOUBLE_EQ(layout.width, c.width);
        EXPECT_DOUBLE_EQ(layout.height, c.height) << c.width;
        EXPECT_DOUBLE_EQ(layout.cornerRadius, c.radius) << c.width;
        EXPECT_DOUBLE_EQ(layout.badgeFontSize, c.font) << c.width;
        EXPECT_DOUBLE_EQ(layout.badgeLeading, c.leading) << c.width;
        EXPECT_DOUBLE_EQ(layout.badgeBottom, c.bottom) << c.width;
    }
}

TEST(FoldedCorner, OutlineOfAHundredByHundredTwentyRectangle)
{
    const QPolygonF outline = FoldedCornerShape::outline(QRectF(0, 0, 100, 120));
    // The fold cuts the top right corner from (66, 0) to (100, 31.2). The first point is repeated
    // at the end to close the polygon, which makes six points for five corners.
    const QList<QPointF> expected = {{0, 0}, {66, 0}, {100, 31.2}, {100, 120}, {0, 120}, {0, 0}};
    // Both lists are indexed together below, so a difference in length has to end the test here.
    ASSERT_EQ(outline.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(outline[i].x(), expected[i].x(), 1e-9) << i;
        EXPECT_NEAR(outline[i].y(), expected[i].y(), 1e-9) << i;
    }
    // The same shape wherever the rectangle lies.
    EXPECT_EQ(FoldedCornerShape::outline(QRectF(10, 20, 100, 120)), outline.translated(10, 20));
}

TEST(FoldedCorner, ThePageIsTheOutlineInsideItsRoundedCorners)
{
    const QPainterPath page = FoldedCornerShape::page(QRectF(0, 0, 100, 120), 23);
    // The diagonal falls 31.2 over 34 units, so at x = 80 it lies at about y = 12.8, which puts 10
    // outside and 16 inside. The point (1, 1) is about 31 away from the corner's centre at (23,
    // 23), more than the radius of 23, and so lies outside. The rounding at the top right
    // disappears entirely in the fold.
    const struct {
        QPointF point;
        bool inside;
    } cases[] = {
        {{50, 60}, true},    {{65, 1}, true},    {{99, 33}, true},    {{23, 1}, true},
        {{90, 2}, false},    // cut off by the fold
        {{80, 10}, false},   // just above the diagonal
        {{80, 16}, true},    // just below it
        {{1, 1}, false},     // the rounded top-left corner
        {{99, 119}, false},  // the rounded bottom-right corner
        {{1, 119}, false},   // the rounded bottom-left corner
    };
    for (const auto& c : cases)
        EXPECT_EQ(page.contains(c.point), c.inside) << c.point.x() << "," << c.point.y();
}

TEST(Thumbnail, ThePlaceholderGlyphIsThreeTenthsOfTheWidthAtMostForty)
{
    // The cap takes over at a width of about 133.3: 134 would give 40.2 and is held at 40, while
    // 100 gives 30 and 50 gives 15.
    const struct {
        qreal width, glyph;
    } cases[] = {{200, 40}, {100, 30}, {134, 40}, {50, 15}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(thumbnailPlaceholderWidth(c.width), c.glyph) << c.width;
}

} // namespace
