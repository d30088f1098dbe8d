// Launch to the first frame of the main window, against the toolkit's floor: a bare Qt Quick
// window with one text. Each round starts both as fresh processes, one after the other, and
// times from the start of the process to the first frame its window swaps.
//
//   scripts/demo-home /tmp/sv-launch-home          (as root: on its own ext4 mount)
//   xvfb-run -a build/bench/bench_launch /tmp/sv-launch-home 15
//
// Before the rounds the home gets onboarding marked done and a warm text cache of 6,000 entries
// (6,000 small pictures under Documents/Notes with their texts cached).
#include "Sorvanta/App/Shell.h"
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
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSettings>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int cachedEntries = 6000;

void reportFirstFrame(QQuickWindow* window)
{
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [] {
        std::fputs("frame\n", stdout);
        std::fflush(stdout);
        ::_exit(0); // the figure is taken: no teardown
    });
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

int appChild(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorvanta"));
    QApplication::setQuitOnLastWindowClosed(false);
    Sorvanta::Platform::SingleInstance instance;
    if (!instance.acquire())
        return 1;
    Sorvanta::AppStore store;
    Sorvanta::StoreModels models(store);
    QQmlApplicationEngine engine;
    Sorvanta::exposeStore(engine, store, models);
    Sorvanta::App::shellFor(engine);
    engine.load(QUrl(QStringLiteral("qrc:/Sorvanta/App/Main.qml")));
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window)
        return 1;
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
