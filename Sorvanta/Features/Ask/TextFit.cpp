/*
 * Shortens a text to a number of wrapped lines by measuring candidates with a real text layout.
 * middle() first measures the whole text, then searches by halves for the largest number of
 * characters to keep around an ellipsis. Cuts use grapheme bounds, so they count characters as a
 * reader sees them.
 */
#include "Sorvanta/Features/Ask/TextFit.h"

#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextOption>

#include <vector>

namespace Sorvanta {

namespace {

int lineCount(const QString& text, const QFont& font, qreal width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int count = 0;
    // createLine() returns an invalid line once the text is used up, which ends the count.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++count;
    }
    layout.endLayout();
    return count;
}

// Where each user-perceived character starts, and the text's end: a cut never splits one.
std::vector<qsizetype> characterBounds(const QString& text)
{
    std::vector<qsizetype> bounds{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype at;
    while ((at = finder.toNextBoundary()) != -1)
        if (at > bounds.back())
            bounds.push_back(at);
    return bounds;
}

} // namespace

QString TextFit::middle(const QString& text, const QFont& font, qreal width, int lines)
{
    if (width <= 0 || lines <= 0 || lineCount(text, font, width) <= lines)
        return text;
    const std::vector<qsizetype> bounds = characterBounds(text);
    const qsizetype characters = qsizetype(bounds.size()) - 1;
    const auto cut = [&](qsizetype kept) {
        // The start gets the odd character: 5 kept means 3 at the start and 2 at the end.
        const qsizetype head = (kept + 1) / 2;
        const qsizetype tail = kept - head;
        return text.left(bounds[size_t(head)]) + QChar(0x2026) + text.mid(bounds[size_t(characters - tail)]);
    };
    // The most characters kept that still fit: fewer kept never takes more lines.
    qsizetype low = 0;
    // The whole text is already known not to fit, so at least one character goes.
    qsizetype high = characters - 1;
    while (low < high) {
        // Rounding up keeps the loop moving: with low 3 and high 4 it tries 4, whereas 3 would
        // leave low unchanged for ever.
        const qsizetype kept = (low + high + 1) / 2;
        if (lineCount(cut(kept), font, width) <= lines)
            low = kept;
        else
            high = kept - 1;
    }
    return cut(low);
}

} // namespace Sorvanta
