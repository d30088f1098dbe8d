// What the GUI thread pays on the real sweep screen over a pile of 20,000 installers: a click
// that ticks a row, from the mouse event until the frame that shows the tick, and a scroll step
// of one screen, until its frame.
//
//   QT_QUICK_BACKEND=software QSG_RENDER_LOOP=basic build/bench/bench_sweep [repetitions]
#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Core/StoreModels.h"
#include "Sorvanta/Design/StoreRegistration.h"

#include "tests/support/TempHome.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace Sorvanta;

namespace {

constexpr int itemCount = 20'000;

// Every value derives from the index, so the pile has the same shape on each run. Ages go from 60
// to 359 days and repeat after 300 items, sizes climb from 1,000,000 to 159,372,081 bytes, and
// every 50th item, 400 in all, carries the true flag.
ScanResult makePile(const Testing::TempHome& home, const QDateTime& now)
{
    ScanResult result;
    for (PileKind kind : {PileKind::installers, PileKind::screenshots, PileKind::forgotten, PileKind::large})
        result.piles[kind] = {};
    for (int i = 0; i < itemCount; ++i) {
        const QDateTime date = now.addDays(-(60 + i % 300));
        FileItem file{FileUrl::fromPath(QString("%1/Desktop/Installers/app-%2-universal-build.dmg").arg(home.root()).arg(i)),
                      qint64(1'000'000 + 7919LL * i), date, date, std::nullopt};
        result.files.append(file);
        result.piles[PileKind::installers].append(SweepItem{file, QStringLiteral("Untouched for 60 days"), i % 50 == 0});
    }
    return result;
}

// Depth-first search in child order; the first match wins. An invisible item with the right name
// is passed over, but its children are still searched. Gives null when nothing matches.
QQuickItem* findNamed(QQuickItem* item, const QString& name)
{
    if (item->objectName() == name && item->isVisible())
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findNamed(child, name))
            return found;
    return nullptr;
}

// Takes the samples by value, so sorting leaves the caller's order alone. With 200 samples, p = 50
// reads index 100 and p = 99 index 198; p = 100 would give 200, one past the end, and the clamp
// turns it into 199, the maximum.
double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p / 100.0 * double(values.size())))];
}

// Runs `act`, then the event loop until a frame has been drawn after it; milliseconds taken.
double untilFrame(QQuickView& view, const std::function<void()>& act)
{
    bool framed = false;
    const auto connection = QObject::connect(&view, &QQuickWindow::frameSwapped, [&] { framed = true; });
    QElapsedTimer timer;
    timer.start();
    act();
    // Asks for a frame even if the action changed nothing visible, as with the first scroll step
    // to 0; otherwise the loop below could wait forever.
    view.update();
    while (!framed)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The slot writes to a local variable by reference, so it must be gone before this function
    // returns.
    QObject::disconnect(connection);
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const int repetitions = argc > 1 ? std::atoi(argv[1]) : 200;

    Testing::TempHome home;
    const ScanResult pile = makePile(home, QDateTime::currentDateTimeUtc());
    AppStore store;
    // The stub ignores its arguments and copies out the prepared pile, so no folder is read. It
    // holds the pile by reference; the pile is declared before the store and so outlives it.
    store.setScanRunner([&pile](const FileUrl&, const auto&, const CancelToken&) { return pile; });
    store.scan(false);
    while (store.phase() != AppStore::ready) {
        store.waitForBackgroundWork();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    store.setSection(AppSection::sweep);
    StoreModels models(store);

    QQuickView view;
    // The engine must know the store and models before the source is set, because the QML bindings
    // are evaluated while it loads.
    exposeStore(*view.engine(), store, models);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(QUrl("qrc:/Sorvanta/Features/Sweep/SweepView.qml"));
    if (view.status() != QQuickView::Ready) {
        std::fprintf(stderr, "the screen did not load\n");
        return 1;
    }
    view.resize(1100, 720);
    view.show();
    QTest::qWaitForWindowExposed(&view);
    // Lets the first frames and any start-up work settle, so that they don't count towards the
    // first click.
    QTest::qWait(100);
    QQuickItem* rows = findNamed(view.rootObject(), "pileRows");

    std::vector<double> ticks;
    for (int i = 0; i < repetitions; ++i) {
        // Looked up anew on each pass and outside the timed part. The clicks cycle through rows 0
        // to 7, so 200 repetitions give each row 25.
        QQuickItem* row = findNamed(view.rootObject(), QString("sweepRow_%1").arg(i % 8));
        const QPoint at = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
        ticks.push_back(untilFrame(view, [&] { QTest::mouseClick(&view, Qt::LeftButton, {}, at); }));
    }

    std::vector<double> scrolls;
    const qreal step = rows->height();
    for (int i = 0; i < repetitions; ++i) {
        // The remainder keeps the position inside the scrollable range. With a step of 600 and a
        // content height of 6,600, pass 9 goes to 5,400 and pass 10 wraps to 0.
        const qreal y = std::fmod(i * step, rows->property("contentHeight").toReal() - step);
        scrolls.push_back(untilFrame(view, [&] { rows->setProperty("contentY", y); }));
    }

    std::printf("%d rows in the pile, %lld ticked at the end\n", itemCount, qlonglong(store.checked().size()));
    std::printf("click to ticked frame: median %.2f ms, p99 %.2f ms, max %.2f ms\n", percentile(ticks, 50),
                percentile(ticks, 99), percentile(ticks, 100));
    std::printf("scroll a screen to frame: median %.2f ms, p99 %.2f ms, max %.2f ms\n", percentile(scrolls, 50),
                percentile(scrolls, 99), percentile(scrolls, 100));
    return 0;
}
