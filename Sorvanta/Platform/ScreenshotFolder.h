#pragma once

#include "Sorvanta/Core/FileUrl.h"

#include <optional>

namespace Sorvanta::Platform {

// Where the user's screenshot tool saves: the first that is set and exists of KDE Spectacle's
// save folder (spectaclerc), Flameshot's savePath (flameshot.ini) and the XDG Pictures folder's
// "Screenshots" subfolder (where GNOME saves). A leading "~" and file:// URLs are understood.
std::optional<FileUrl> screenshotFolder();

} // namespace Sorvanta::Platform
