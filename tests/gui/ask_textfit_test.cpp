// Names cut in the middle to fit a few lines, measured with the app's own font.
#include "Sorvanta/Design/Typography.h"
#include "Sorvanta/Features/Ask/TextFit.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>

#include <ostream>

using namespace Sorvanta;

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// How many lines the text takes when wrapped at `width`, as a label draws it.
int linesOf(const QString& text, const QFont& font, qreal width)
{
    const QFontMetricsF metrics(font);
    const QRectF box = metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWrapAnywhere | Qt::TextWordWrap, text);
    return int(box.height() / metrics.lineSpacing() + 0.5);
}

TEST(TextFit, KeepsWhatFitsAndCutsTheMiddleOfWhatDoesNot)
{
    ASSERT_TRUE(Typography::install());
    const QFont font = Typography::rounded(15, QFont::ExtraBold);
    const qreal width = 268;

    EXPECT_EQ(TextFit::middle("Lease renewal.pdf", font, width, 2), "Lease renewal.pdf");
    const QString twoLines = "Invoice for the hosting of the company website.pdf";
    ASSERT_EQ(linesOf(twoLines, font, width), 2);
    EXPECT_EQ(TextFit::middle(twoLines, font, width, 2), twoLines);

    const QString name = "Invoice for the hosting of the company website and its three mirrors, second half of the year 2026.pdf";
    const QString fitted = TextFit::middle(name, font, width, 2);
    EXPECT_LE(linesOf(fitted, font, width), 2) << fitted.toStdString();
    const qsizetype cut = fitted.indexOf(QChar(0x2026));
    ASSERT_GT(cut, 0) << fitted.toStdString();
    EXPECT_TRUE(name.startsWith(fitted.left(cut)));
    EXPECT_TRUE(name.endsWith(fitted.mid(cut + 1)));
    EXPECT_TRUE(fitted.endsWith("2026.pdf")); // the extension stays in view
    EXPECT_GT(fitted.size(), name.size() / 3); // the two lines are used, not one word

    // One line, and no room at all.
    EXPECT_LE(linesOf(TextFit::middle(name, font, width, 1), font, width), 1);
    EXPECT_EQ(TextFit::middle(name, font, 0, 2), name);
}

} // namespace
