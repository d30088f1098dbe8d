#pragma once

#include <QString>

namespace Sorvanta::Platform {

// The most a name in a folder may hold, in bytes of UTF-8.
inline constexpr qsizetype nameLimit = 255;

// The longest start of `stem` that ends between two characters (whole graphemes, so that no
// accent or joined emoji is cut apart) and leaves room for `reservedBytes` more within a name;
// empty when no character fits.
QString fitStem(const QString& stem, qsizetype reservedBytes);

} // namespace Sorvanta::Platform
