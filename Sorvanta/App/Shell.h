#pragma once

#include "Sorvanta/App/AppSettings.h"
#include "Sorvanta/App/DiskMeterModel.h"
#include "Sorvanta/App/FolderAccessModel.h"
#include "Sorvanta/App/MenuBarModel.h"
#include "Sorvanta/App/ShellCommands.h"
#include "Sorvanta/App/SidebarModel.h"

class QQmlEngine;

namespace Sorvanta {
class AppStore;
}

namespace Sorvanta::App {

// The shell's view models over the one store; they live as long as the store.
struct Shell {
    explicit Shell(AppStore& store);

    AppSettings settings;
    ShellCommands commands;
    SidebarModel sidebar;
    DiskMeterModel disk;
    MenuBarModel menuBar;
    FolderAccessModel folders;
};

// Hands the shell to QML as singletons of the module "Sorvanta.Shell": AppSettings, Commands,
// Sidebar, Disk, MenuBar, Folders. They stay owned by C++.
void exposeShell(Shell& shell);

} // namespace Sorvanta::App
