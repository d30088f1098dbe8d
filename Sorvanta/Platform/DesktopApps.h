#pragma once

#include <QString>

// Installed applications by their desktop entry file, through GIO, which reads entries the way
// the desktop does (Exec field codes, Terminal, D-Bus activation).
namespace Sorvanta::Platform::DesktopApps {

// The entry's icon as GIO names it: a theme icon name, or an absolute file path; empty when the
// entry has none or cannot be read.
QString iconName(const QString& entryFile);
// Starts the application of the entry, as the desktop's launcher would, without waiting for it.
// False when the entry cannot be read or the launch fails.
bool launch(const QString& entryFile);

} // namespace Sorvanta::Platform::DesktopApps
