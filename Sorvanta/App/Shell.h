#pragma once

#include "Sorvanta/App/AppSettings.h"
#include "Sorvanta/App/DiskMeterModel.h"
#include "Sorvanta/App/FolderAccessModel.h"
#include "Sorvanta/App/MenuBarModel.h"
#include "Sorvanta/App/ShellCommands.h"
#include "Sorvanta/App/SidebarModel.h"

#include <QObject>

class QQmlEngine;

namespace Sorvanta {
class AppStore;
}

namespace Sorvanta::App {

// The shell's view models over one store, reachable from QML as singletons of `import
// Sorvanta.App`: AppSettings, Commands, Sidebar, Disk, MenuBarExtra, Folders.
class Shell : public QObject {
    Q_OBJECT
public:
    explicit Shell(AppStore& store, QObject* parent = nullptr);

    AppSettings settings;
    ShellCommands commands;
    SidebarModel sidebar;
    DiskMeterModel disk;
    MenuBarModel menuBar;
    FolderAccessModel folders;
};

// The shell of the store that exposeStore handed this engine, made on first use and kept as
// long as the engine.
Shell& shellFor(QQmlEngine& engine);

} // namespace Sorvanta::App
