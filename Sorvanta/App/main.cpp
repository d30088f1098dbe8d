// The app's entry: one copy per user, one store, one QML engine for every window.
#include "Sorvanta/App/Shell.h"
#include "Sorvanta/App/TrayIcon.h"
#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Core/StoreModels.h"
#include "Sorvanta/Design/StoreRegistration.h"
#include "Sorvanta/Platform/SingleInstance.h"

#include <QApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QUrl>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorvanta"));
    QApplication::setApplicationDisplayName(QStringLiteral("Sorvanta"));
    QApplication::setDesktopFileName(QStringLiteral("Sorvanta"));
    QApplication::setApplicationVersion(QStringLiteral(SORVANTA_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/Sorvanta/Design/icons/sorvanta.svg")));
    // Whether closing the main window quits depends on the tray icon (ShellCommands).
    QApplication::setQuitOnLastWindowClosed(false);

    // Before the store: a second copy must not read or write the activity log.
    Sorvanta::Platform::SingleInstance instance;
    if (!instance.acquire()) {
        std::fprintf(stderr, "Sorvanta is already running, or its lock in ~/.local/share/Sorvanta cannot be taken.\n");
        return 0;
    }

    Sorvanta::AppStore store;
    Sorvanta::StoreModels models(store);
    QQmlApplicationEngine engine;
    Sorvanta::exposeStore(engine, store, models);
    Sorvanta::App::Shell& shell = Sorvanta::App::shellFor(engine);
    QObject::connect(&instance, &Sorvanta::Platform::SingleInstance::raiseRequested, &shell.commands,
                     &Sorvanta::App::ShellCommands::requestMainWindow);
    Sorvanta::App::TrayIcon tray(shell);

    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Sorvanta/App/Main.qml")));
    return QApplication::exec();
}
