#pragma once

#include <QString>

// The one text edit of a question: cutting out the words that produced a filter, so that the
// search box, the chips and the results always agree.
namespace Sorvanta::AskView {

// Removes the first occurrence of `phrase` from `text`, compared against the text lower-cased
// (full case mapping, independent of the locale) in user-perceived characters, with canonically
// equivalent sequences counting as equal and no regard for word boundaries. The rest keeps its
// letter case and is split at spaces (U+0020 only) and joined again with single spaces. When the
// phrase does not occur, `text` comes back unchanged, its spaces included.
QString removePhrase(const QString& phrase, const QString& text);

} // namespace Sorvanta::AskView
