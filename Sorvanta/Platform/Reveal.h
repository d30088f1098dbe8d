#pragma once

#include "Sorvanta/Core/FileUrl.h"

#include <QList>

namespace Sorvanta::Platform {

// Shows the items selected in the file manager, all at once (the freedesktop FileManager1
// interface); where no file manager answers, opens the folders that hold them instead.
void revealInFileManager(const QList<FileUrl>& items);

} // namespace Sorvanta::Platform
