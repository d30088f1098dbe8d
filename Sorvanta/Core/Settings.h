#pragma once

#include <QString>

// The app's user settings, in ~/.config/Sorvanta/Sorvanta.conf.
namespace Sorvanta::Settings {

// "skipConfirm." followed by the source: trash requests from that source need no confirmation.
bool skipsConfirmation(const QString& source);
void setSkipsConfirmation(const QString& source);
// Forgets every skip-confirmation setting at once.
void resetSkipConfirmations();

// The key a source's setting is stored under. A "/" or "\" in a source would make QSettings
// read the key as a group path, so those two (and "%") are percent-encoded.
QString skipConfirmKey(const QString& source);

} // namespace Sorvanta::Settings
