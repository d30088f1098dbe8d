// Renders one scene (a component or page in a given state) over a temporary home into a PNG,
// offscreen. A scene is a QML file whose root item may declare `property string variant` (set
// from the command line before it completes) and `property bool ready` (the picture is taken
// once it is true). Scenes reach the store as AppStore/StoreModels and the home as `testHome`.
//
// usage: sorvanta_screenshot SCENE.qml [VARIANT] OUT.png
#include "tests/support/QuickTestSetup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

int fail(const QString& message)
{
    std::fprintf(stderr, "screenshot: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // scripts/screenshot runs this on a virtual X display, where the OpenGL scene graph draws the
    // shadows and blurs; without a display, the software renderer leaves those out.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2 || args.size() > 3)
        return fail(QStringLiteral("usage: sorvanta_screenshot SCENE.qml [VARIANT] OUT.png"));
    const QString scene = QFileInfo(args.first()).absoluteFilePath();
    const QString variant = args.size() == 3 ? args.at(1) : QString();
    const QString output = QFileInfo(args.last()).absoluteFilePath();

    Sorvanta::Testing::QuickTestSetup setup;
    setup.applicationAvailable();
    QQmlEngine engine;
    setup.qmlEngineAvailable(&engine);

    QQmlComponent component(&engine, QUrl::fromLocalFile(scene));
    if (component.isError())
        return fail(component.errorString());
    std::unique_ptr<QObject> object(component.beginCreate(engine.rootContext()));
    auto* root = qobject_cast<QQuickItem*>(object.get());
    if (!root)
        return fail(QStringLiteral("the scene's root is not an Item: ") + component.errorString());
    if (!variant.isEmpty() && !root->setProperty("variant", variant))
        return fail(QStringLiteral("the scene has no `variant` property"));
    component.completeCreate();

    QQuickWindow window;
    window.setColor(Qt::white);
    root->setParentItem(window.contentItem());
    const auto fitWindow = [&] {
        window.resize(qMax(1, qCeil(root->width())), qMax(1, qCeil(root->height())));
    };
    fitWindow();
    window.show();

    // Wait for the scene to say it is ready (a scan, a toast), then for a few frames.
    QElapsedTimer timer;
    timer.start();
    while (root->property("ready").isValid() && !root->property("ready").toBool() && timer.elapsed() < 20'000)
        app.processEvents(QEventLoop::AllEvents, 20);
    // Then until the scene's size has settled (layouts grow as their models fill).
    QSizeF last;
    for (int stable = 0, round = 0; stable < 5 && round < 200; ++round) {
        app.processEvents(QEventLoop::AllEvents, 20);
        fitWindow();
        const QSizeF size(root->width(), root->height());
        stable = size == last ? stable + 1 : 0;
        last = size;
    }
    const QImage image = window.grabWindow();
    if (image.isNull())
        return fail(QStringLiteral("nothing was rendered"));
    QDir().mkpath(QFileInfo(output).absolutePath());
    if (!image.save(output))
        return fail(QStringLiteral("could not write ") + output);
    std::printf("%s (%dx%d)\n", qPrintable(output), image.width(), image.height());
    object.reset();
    setup.cleanupTestCase();
    return 0;
}
