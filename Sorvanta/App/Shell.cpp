/*
 * Builds the view models around one store and hands out one Shell per QML engine, created on first
 * use from the store that the engine must already have.
 */
#include "Sorvanta/App/Shell.h"

#include "Sorvanta/Design/StoreSingletons.h"

#include <QHash>
#include <QQmlEngine>

namespace Sorvanta::App {

Shell::Shell(AppStore& store, QObject* parent)
    : QObject(parent), commands(store, settings), sidebar(store), disk(store), menuBar(store)
{
    // These are members of Shell, not separate heap objects, so the engine must never delete them.
    for (QObject* object : std::initializer_list<QObject*>{&settings, &commands, &sidebar, &disk, &menuBar, &folders})
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    connect(&menuBar, &MenuBarModel::openMainWindowRequested, &commands, &ShellCommands::requestMainWindow);
}

Shell& shellFor(QQmlEngine& engine)
{
    static QHash<const QQmlEngine*, Shell*> shells;
    if (Shell* shell = shells.value(&engine))
        return *shell;
    AppStore* store = AppStoreSingleton::create(&engine, nullptr);
    auto* shell = new Shell(*store, &engine);
    shells.insert(&engine, shell);
    // The Shell is the engine's child and dies with it. Removing the entry keeps a later engine at
    // the same address from finding a dangling pointer.
    QObject::connect(&engine, &QObject::destroyed, [key = &engine] { shells.remove(key); });
    return *shell;
}

} // namespace Sorvanta::App
