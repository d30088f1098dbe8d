#include "Sorvanta/Features/Ask/PhraseRemoval.h"

#include <QStringList>
#include <QTextBoundaryFinder>

#include <vector>

namespace Sorvanta::AskView {

namespace {

// One user-perceived character of the text: where it lies, and its lower-cased form in the
// decomposed normal form, in which canonically equivalent sequences are equal code for code.
struct Character {
    qsizetype offset;
    qsizetype length;
    QString folded;
};

QString fold(const QString& text)
{
    return text.toLower().normalized(QString::NormalizationForm_D);
}

std::vector<Character> charactersOf(const QString& text)
{
    std::vector<Character> out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    qsizetype end;
    while ((end = finder.toNextBoundary()) != -1) {
        if (end > start)
            out.push_back({start, end - start, fold(text.mid(start, end - start))});
        start = end;
    }
    return out;
}

// The characters [first, last) whose folded forms spell `target` exactly, the earliest such run;
// matches start and end on character boundaries, as a person would see them.
bool findRun(const std::vector<Character>& characters, QStringView target, size_t* first, size_t* last)
{
    for (size_t i = 0; i < characters.size(); ++i) {
        qsizetype matched = 0;
        for (size_t k = i; k < characters.size(); ++k) {
            const QString& piece = characters[k].folded;
            if (!target.mid(matched).startsWith(piece))
                break;
            matched += piece.size();
            if (matched == target.size()) {
                *first = i;
                *last = k + 1;
                return true;
            }
        }
    }
    return false;
}

} // namespace

QString removePhrase(const QString& phrase, const QString& text)
{
    const QString target = fold(phrase);
    if (target.isEmpty())
        return text;
    const std::vector<Character> characters = charactersOf(text);
    size_t first = 0;
    size_t last = 0;
    if (!findRun(characters, target, &first, &last))
        return text;
    const qsizetype from = characters[first].offset;
    const qsizetype to = characters[last - 1].offset + characters[last - 1].length;
    const QString rest = text.left(from) + text.mid(to);
    return rest.split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char(' '));
}

} // namespace Sorvanta::AskView
