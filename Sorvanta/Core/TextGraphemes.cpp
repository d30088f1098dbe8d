/*
 * Counts and locates user-perceived characters in two ways: text without any code unit that may
 * join a neighbour is measured by its plain length, and other text goes through Qt's boundary
 * finder.
 */
#include "Sorvanta/Core/TextGraphemes.h"

#include <QTextBoundaryFinder>

namespace Sorvanta {

namespace {

bool joinsNeighbours(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x300)
        return u == u'\r'; // CR LF is one character
    // A surrogate is half of a character that takes two code units.
    if (c.isSurrogate())
        return true;
    if ((u >= 0x1100 && u <= 0x11FF) || (u >= 0xA960 && u <= 0xA97F) || (u >= 0xD7B0 && u <= 0xD7FF))
        return true; // Hangul jamo compose with their neighbours
    switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format: // joiners and prepended marks
        return true;
    default:
        return false;
    }
}

} // namespace

bool isOneUnitPerCharacter(QStringView text)
{
    for (QChar c : text)
        if (joinsNeighbours(c))
            return false;
    return true;
}

qsizetype graphemeCount(QStringView text)
{
    if (isOneUnitPerCharacter(text))
        return text.size();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.toString());
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

GraphemeBounds::GraphemeBounds(const QString& text)
    : m_simple(isOneUnitPerCharacter(text))
    , m_length(text.size())
{
    if (m_simple)
        return;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // The list holds every start plus the end of the text, so it is one longer than the character
    // count. An "e" with a combining accent (U+0301) followed by "a" gives 0, 2, 3: two
    // characters.
    m_offsets.push_back(0);
    qsizetype at;
    while ((at = finder.toNextBoundary()) != -1)
        m_offsets.push_back(at);
    if (m_offsets.back() != text.size())
        m_offsets.push_back(text.size());
}

} // namespace Sorvanta
