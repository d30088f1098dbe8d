// The app's entry: one copy per user, one store, one QML engine for every window.
#include "Sorvanta/App/Shell.h"
#include "Sorvanta/App/TrayIcon.h"
#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Core/StoreModels.h"
#include "Sorvanta/Design/OfflineEngine.h"
#include "Sorvanta/Design/StoreRegistration.h"
#include "Sorvanta/Platform/SingleInstance.h"

#include <QApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorvanta"));
    QApplication::setApplicationDisplayName(QStringLiteral("Sorvanta"));
    QApplication::setDesktopFileName(QStringLiteral("app.sorvanta.Sorvanta"));
    QApplication::setApplicationVersion(QStringLiteral(SORVANTA_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/Sorvanta/Design/icons/sorvanta.svg")));
    // Whether closing the main window quits depends on the tray icon (ShellCommands).
    QApplication::setQuitOnLastWindowClosed(false);

    // Before the store: a second copy must not read or write the activity log.
    Sorvanta::Platform::SingleInstance instance;
    switch (instance.acquire()) {
    case Sorvanta::Platform::SingleInstance::Outcome::acquired:
        break;
    case Sorvanta::Platform::SingleInstance::Outcome::anotherCopyRuns:
        // The running copy has been asked to raise its window.
        return 0;
    case Sorvanta::Platform::SingleInstance::Outcome::cannotLock:
        std::fprintf(stderr, "Sorvanta cannot start: its lock in ~/.local/share/Sorvanta cannot be taken "
                             "(the folder or the lock file is not the user's own, or is a symbolic link).\n");
        return 1;
    }

    Sorvanta::AppStore store;
    Sorvanta::StoreModels models(store);
    QQmlApplicationEngine engine;
    Sorvanta::keepOffline(engine);
    Sorvanta::exposeStore(engine, store, models);
    Sorvanta::App::Shell& shell = Sorvanta::App::shellFor(engine);
    QObject::connect(&instance, &Sorvanta::Platform::SingleInstance::raiseRequested, &shell.commands,
                     &Sorvanta::App::ShellCommands::requestMainWindow);

    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Sorvanta/App/Main.qml")));

    // Asking the desktop for its tray host takes tens of milliseconds: the icon is made right
    // after the main window's first frame instead of before it, or after a second when that
    // window is not drawn (mapped where nothing exposes it).
    std::unique_ptr<Sorvanta::App::TrayIcon> tray;
    const auto makeTray = [&tray, &shell] {
        if (!tray)
            tray = std::make_unique<Sorvanta::App::TrayIcon>(shell);
    };
    if (auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0)))
        QObject::connect(window, &QQuickWindow::afterSynchronizing, &app, makeTray,
                         Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    QTimer::singleShot(1000, &app, makeTray);
    return QApplication::exec();
}
