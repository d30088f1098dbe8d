// Launch to the first frame of the main window, against the toolkit's floor: a bare Qt Quick
// window with one text. Each round starts both as fresh processes, one after the other, and
// times from the start of the process to the first frame its window swaps.
//
//   scripts/demo-home /tmp/sv-launch-home          (as root: on its own ext4 mount)
//   xvfb-run -a build/bench/bench_launch /tmp/sv-launch-home 15
//
// Before the rounds the home gets onboarding marked done and a warm text cache of 6,000 entries
// (6,000 small pictures under Documents/Notes with their texts cached). SORVANTA_LAUNCH_PHASES=1
// on a child (`bench_launch --child app`, HOME set) writes when each step of its start ended;
// SORVANTA_LAUNCH_STALLS=1 instead times the GUI thread during the first scan (bench/README.md).
#include "Sorvanta/App/Shell.h"
#include "Sorvanta/App/TrayIcon.h"
#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Core/StoreModels.h"
#include "Sorvanta/Core/TextIndexFile.h"
#include "Sorvanta/Design/StoreRegistration.h"
#include "Sorvanta/Platform/AppData.h"
#include "Sorvanta/Platform/SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSettings>

#include <algorithm>
#include <memory>
#include <mutex>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int cachedEntries = 6000;

// With SORVANTA_LAUNCH_PHASES set, the app child writes to stderr when each step of its start
// ended, in ms since main() began, to see where the time goes.
QElapsedTimer& sinceMain()
{
    static QElapsedTimer timer;
    return timer;
}

void phase(const char* name)
{
    static const bool on = qEnvironmentVariableIsSet("SORVANTA_LAUNCH_PHASES");
    if (on)
        std::fprintf(stderr, "%7.1f ms  %s\n", double(sinceMain().nsecsElapsed()) / 1e6, name);
}

// With SORVANTA_LAUNCH_STALLS set, the app child keeps drawing frames instead of stopping at the
// first, until the first scan is over, and writes every interval between two swaps over 16 ms,
// marking those around the step that applies the scan's result (the store's files changing).
void reportStalls(QQuickWindow* window, Sorvanta::AppStore& store)
{
    struct Log {
        std::mutex lock;
        std::vector<double> swaps;   // ms since main(), on the render thread
        std::vector<double> applied; // ms since main(), on the GUI thread
        std::vector<std::pair<double, double>> answers; // a swap and how late the GUI thread saw it
    };
    static Log stalls;
    const auto now = [] { return double(sinceMain().nsecsElapsed()) / 1e6; };
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [window, now] {
        const double swapped = now();
        {
            std::lock_guard guard(stalls.lock);
            stalls.swaps.push_back(swapped);
        }
        // How long the GUI thread takes to answer a swap: with a llvmpipe frame of tens of ms,
        // the swap intervals alone hold the render thread's time too.
        QMetaObject::invokeMethod(window, [window, swapped, now] {
            const double answered = now();
            {
                std::lock_guard guard(stalls.lock);
                stalls.answers.push_back({swapped, answered - swapped});
            }
            window->update();
        }, Qt::QueuedConnection);
    }, Qt::DirectConnection);
    QObject::connect(&store, &Sorvanta::AppStore::filesChanged, window, [now] {
        std::lock_guard guard(stalls.lock);
        stalls.applied.push_back(now());
    });
    QObject::connect(&store, &Sorvanta::AppStore::phaseChanged, window, [&store, now] {
        if (store.phase() != Sorvanta::AppStore::ready)
            return;
        std::lock_guard guard(stalls.lock);
        std::vector<double> intervals;
        for (size_t i = 1; i < stalls.swaps.size(); ++i)
            intervals.push_back(stalls.swaps[i] - stalls.swaps[i - 1]);
        std::sort(intervals.begin(), intervals.end());
        std::printf("scan over at %.1f ms; %zu frames from the first, median interval %.1f ms\n", now(),
                    stalls.swaps.size(), intervals.empty() ? 0.0 : intervals[intervals.size() / 2]);
        for (size_t i = 1; i < stalls.swaps.size(); ++i) {
            const double from = stalls.swaps[i - 1], to = stalls.swaps[i];
            if (to - from <= 16.0)
                continue;
            const bool applying = std::any_of(stalls.applied.begin(), stalls.applied.end(),
                                              [&](double t) { return t >= from && t <= to; });
            std::printf("  %8.1f ms  interval %6.1f ms%s\n", from, to - from,
                        applying ? "  (applies the result)" : "");
        }
        int late = 0;
        for (const auto& [swapped, delay] : stalls.answers) {
            if (delay <= 16.0)
                continue;
            ++late;
            const bool applying = std::any_of(stalls.applied.begin(), stalls.applied.end(),
                                              [&](double t) { return t >= swapped && t <= swapped + delay; });
            std::printf("  GUI thread answered the swap at %8.1f ms %6.1f ms late%s\n", swapped, delay,
                        applying ? "  (applies the result)" : "");
        }
        std::printf("%d of %zu swaps answered more than 16 ms late\n", late, stalls.answers.size());
        std::fflush(stdout);
        ::_exit(0);
    });
}

void reportFirstFrame(QQuickWindow* window)
{
    // Taken on the thread that swapped: the frame is on screen then, whatever the GUI thread
    // is busy with.
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [] {
        phase("first frame swapped");
        std::fputs("frame\n", stdout);
        std::fflush(stdout);
        ::_exit(0); // the figure is taken: no teardown
    }, Qt::DirectConnection);
}

int floorChildQml(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nWindow { width: 1200; height: 760; visible: true; "
                    "Text { anchors.centerIn: parent; text: \"Sorvanta\" } }");
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    reportFirstFrame(window);
    return app.exec();
}

// As main.cpp starts the app: the lock, the store, the models, the one engine, the main window
// (its pages come from the screen modules linked in), the tray icon once the first frame renders.
int appChild(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorvanta"));
    QApplication::setApplicationDisplayName(QStringLiteral("Sorvanta"));
    QApplication::setDesktopFileName(QStringLiteral("Sorvanta"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/Sorvanta/Design/icons/sorvanta.svg")));
    QApplication::setQuitOnLastWindowClosed(false);
    phase("application");
    Sorvanta::Platform::SingleInstance instance;
    if (instance.acquire() != Sorvanta::Platform::SingleInstance::Outcome::acquired)
        return 1;
    phase("single-instance lock");
    Sorvanta::AppStore store;
    phase("store");
    Sorvanta::StoreModels models(store);
    phase("models");
    QQmlApplicationEngine engine;
    Sorvanta::exposeStore(engine, store, models);
    phase("engine with the store and fonts");
    Sorvanta::App::Shell& shell = Sorvanta::App::shellFor(engine);
    phase("shell");
    // SORVANTA_LAUNCH_TRAY_FIRST makes the tray icon before the main window, as the app once did.
    std::unique_ptr<Sorvanta::App::TrayIcon> tray;
    if (qEnvironmentVariableIsSet("SORVANTA_LAUNCH_TRAY_FIRST")) {
        tray = std::make_unique<Sorvanta::App::TrayIcon>(shell);
        phase("tray icon");
    }
    engine.load(QUrl(QStringLiteral("qrc:/Sorvanta/App/Main.qml")));
    phase("main window created");
    if (qEnvironmentVariableIsSet("SORVANTA_LAUNCH_PHASES"))
        for (QWindow* w : QGuiApplication::topLevelWindows())
            std::fprintf(stderr, "window %s %s visible %d\n", w->metaObject()->className(),
                         qPrintable(w->title()), int(w->isVisible()));
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    QObject::connect(window, &QQuickWindow::beforeRendering, window, [] { phase("first frame rendering"); },
                     Qt::DirectConnection);
    QObject::connect(window, &QQuickWindow::afterSynchronizing, &app, [&tray, &shell] {
        if (tray)
            return;
        tray = std::make_unique<Sorvanta::App::TrayIcon>(shell);
        phase("tray icon");
    }, Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    if (qEnvironmentVariableIsSet("SORVANTA_LAUNCH_STALLS"))
        reportStalls(window, store);
    else
        reportFirstFrame(window);
    return app.exec();
}

// Onboarding done and 6,000 cached texts, so that the app starts as on a later day.
bool prepareHome(const QString& home)
{
    qputenv("HOME", QFile::encodeName(home));
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Sorvanta", "Sorvanta");
    settings.setValue("onboarded", true);
    settings.sync();

    const QString notes = home + "/Documents/Notes";
    QDir().mkpath(notes);
    QHash<QString, Sorvanta::IndexEntry> cache;
    for (int i = 0; i < cachedEntries; ++i) {
        const QString path = notes + QString("/note-%1.png").arg(i, 4, 10, QChar('0'));
        if (!QFileInfo::exists(path)) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                return false;
            file.write("x");
        }
        const double mtime = double(QFileInfo(path).lastModified().toMSecsSinceEpoch()) / 1000.0;
        cache.insert(path, Sorvanta::IndexEntry{mtime, QString("Meeting note %1: budget, launch dates and the hiring plan").arg(i), std::nullopt});
    }
    const auto bytes = Sorvanta::TextIndexFile::encode(cache);
    return bytes && Sorvanta::Platform::writeFileAtomically(Sorvanta::Platform::appDataFolder() + "/text-index.json", *bytes);
}

double timeChild(const QString& self, const QString& mode, const QString& home)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    child.start(self, {"--child", mode});
    if (!child.waitForStarted(10000))
        return -1;
    while (child.state() == QProcess::Running && !child.canReadLine())
        child.waitForReadyRead(20000);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    const bool ok = child.readLine().startsWith("frame");
    child.waitForFinished(5000);
    return ok ? ms : -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    sinceMain().start();
    if (argc >= 3 && QByteArray(argv[1]) == "--child")
        return QByteArray(argv[2]) == "app" ? appChild(argc, argv) : floorChildQml(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_launch HOME [ROUNDS]\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    const QString home = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const int rounds = argc >= 3 ? std::max(3, std::atoi(argv[2])) : 15;
    if (!prepareHome(home)) {
        std::fprintf(stderr, "cannot prepare %s\n", argv[1]);
        return 1;
    }
    const QString self = QCoreApplication::applicationFilePath();
    timeChild(self, "floor", home); // warm the page cache and the font cache
    timeChild(self, "app", home);
    std::vector<double> floorMs, appMs;
    for (int i = 0; i < rounds; ++i) {
        floorMs.push_back(timeChild(self, "floor", home));
        appMs.push_back(timeChild(self, "app", home));
        if (floorMs.back() < 0 || appMs.back() < 0) {
            std::fprintf(stderr, "a child did not draw its first frame\n");
            return 1;
        }
    }
    const double f = median(floorMs), a = median(appMs);
    std::printf("rounds %d\nfloor (bare window, one text): median %.1f ms, best %.1f ms\n"
                "app (main window, %d cached texts): median %.1f ms, best %.1f ms\nratio of medians %.2f\n",
                rounds, f, *std::min_element(floorMs.begin(), floorMs.end()), cachedEntries, a,
                *std::min_element(appMs.begin(), appMs.end()), a / f);
    return 0;
}
