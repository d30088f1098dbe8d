#pragma once

#include <QColor>

// The few colours whose choice the shell's view models make; the rest of the palette is
// the design module's.
namespace Sorvanta::App::ShellColors {

inline const QColor ink = QColor(28, 28, 30);
inline const QColor green = QColor(31, 138, 76);
inline const QColor sub = QColor(110, 110, 115);
inline const QColor warningOrange = QColor(249, 115, 22); // bars of a disk that is nearly full
inline const QColor lowSpaceFigure = QColor(194, 65, 12);

} // namespace Sorvanta::App::ShellColors
