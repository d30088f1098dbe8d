#include "Sorvanta/App/Shell.h"

#include <QQmlEngine>

namespace Sorvanta::App {

Shell::Shell(AppStore& store)
    : commands(store, settings), sidebar(store), disk(store), menuBar(store)
{
    QObject::connect(&menuBar, &MenuBarModel::openMainWindowRequested, &commands,
                     &ShellCommands::requestMainWindow);
}

void exposeShell(Shell& shell)
{
    const char* uri = "Sorvanta.Shell";
    qmlRegisterSingletonInstance(uri, 1, 0, "AppSettings", &shell.settings);
    qmlRegisterSingletonInstance(uri, 1, 0, "Commands", &shell.commands);
    qmlRegisterSingletonInstance(uri, 1, 0, "Sidebar", &shell.sidebar);
    qmlRegisterSingletonInstance(uri, 1, 0, "Disk", &shell.disk);
    qmlRegisterSingletonInstance(uri, 1, 0, "MenuBar", &shell.menuBar);
    qmlRegisterSingletonInstance(uri, 1, 0, "Folders", &shell.folders);
    qmlRegisterUncreatableMetaObject(AppSection::staticMetaObject, uri, 1, 0, "Section", QStringLiteral("cases only"));
    qmlRegisterUncreatableType<FolderAccessModel>(uri, 1, 0, "FolderAccess", QStringLiteral("enum holder"));
}

} // namespace Sorvanta::App
