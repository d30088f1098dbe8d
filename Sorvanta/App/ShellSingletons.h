/*
 * Publishes the six view models of Shell as QML singletons. For each, a small gadget names the C++
 * type and its QML name, and the engine calls the gadget's create() to obtain the instance. Each
 * create() returns the address of a member of shellFor(*engine), so all six share one Shell, and
 * with it one store, per engine.
 */
#pragma once

#include "Sorvanta/App/Shell.h"

#include <QtQml/qqml.h>

// The shell's view models as QML singletons of `import Sorvanta.App`, each the C++ object of its
// engine's shell (the engine never owns them).
namespace Sorvanta::App {

struct AppSettingsSingleton {
    Q_GADGET
    QML_FOREIGN(Sorvanta::App::AppSettings)
    QML_NAMED_ELEMENT(AppSettings)
    QML_SINGLETON

public:
    // The engine is dereferenced and so must not be null. Whichever create() runs first for an
    // engine also builds its Shell.
    static AppSettings* create(QQmlEngine* engine, QJSEngine*) { return &shellFor(*engine).settings; }
};

struct CommandsSingleton {
    Q_GADGET
    QML_FOREIGN(Sorvanta::App::ShellCommands)
    QML_NAMED_ELEMENT(Commands)
    QML_SINGLETON

public:
    static ShellCommands* create(QQmlEngine* engine, QJSEngine*) { return &shellFor(*engine).commands; }
};

struct SidebarSingleton {
    Q_GADGET
    QML_FOREIGN(Sorvanta::App::SidebarModel)
    QML_NAMED_ELEMENT(Sidebar)
    QML_SINGLETON

public:
    static SidebarModel* create(QQmlEngine* engine, QJSEngine*) { return &shellFor(*engine).sidebar; }
};

struct DiskSingleton {
    Q_GADGET
    QML_FOREIGN(Sorvanta::App::DiskMeterModel)
    QML_NAMED_ELEMENT(Disk)
    QML_SINGLETON

public:
    static DiskMeterModel* create(QQmlEngine* engine, QJSEngine*) { return &shellFor(*engine).disk; }
};

// QML code reaches this one as MenuBarExtra, not by its class name.
struct MenuBarSingleton {
    Q_GADGET
    QML_FOREIGN(Sorvanta::App::MenuBarModel)
    QML_NAMED_ELEMENT(MenuBarExtra)
    QML_SINGLETON

public:
    static MenuBarModel* create(QQmlEngine* engine, QJSEngine*) { return &shellFor(*engine).menuBar; }
};

struct FoldersSingleton {
    Q_GADGET
    QML_FOREIGN(Sorvanta::App::FolderAccessModel)
    QML_NAMED_ELEMENT(Folders)
    QML_SINGLETON

public:
    static FolderAccessModel* create(QQmlEngine* engine, QJSEngine*) { return &shellFor(*engine).folders; }
};

} // namespace Sorvanta::App
