#pragma once

#include <QString>

// Icons of the desktop's icon themes, found as the desktop finds them, by reading the themes'
// folders: nothing here touches Qt's GUI icon machinery, so it may run on any thread.
namespace Sorvanta::Platform::IconTheme {

// The file of the icon `name` drawn nearest to `size` pixels: from the theme `theme`, the themes
// it inherits, then hicolor, each looked for in $HOME/.icons, $XDG_DATA_HOME/icons and every
// $XDG_DATA_DIRS/icons; else from /usr/share/pixmaps. Empty when none has it.
QString iconFile(const QString& name, int size, const QString& theme);

} // namespace Sorvanta::Platform::IconTheme
