#pragma once

#include <QString>

namespace Sorvanta::Decoder {

// The page text of the PDF behind `fd`: pages 1 to 15, each followed by a newline, kept to the
// first 30,000 characters as the user sees them (grapheme clusters). Empty for a PDF that is
// locked, broken or without pages.
QString pdfText(int fd);

// The first `count` grapheme clusters of `text`, and how many it holds in all (up to `count` + 1).
QString firstCharacters(const QString& text, int count, int* held = nullptr);

} // namespace Sorvanta::Decoder
