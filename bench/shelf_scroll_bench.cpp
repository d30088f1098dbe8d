// Frame times while a shelf of 50,000 pictures scrolls from top to bottom on the real shelf page,
// against a bare GridView of as many plain rectangles in cells of the same size, in the same run
// and the same window size. A frame is the time between two swaps of the window (frameSwapped)
// while the list moves a fixed step per frame. The pictures are real files (hard links to one
// small PNG), so every tile that comes on screen asks the decoder for its thumbnail.
//
//   xvfb-run -a -s "-screen 0 1440x900x24" build/bench/bench_shelf_scroll [step-px=40]
#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Core/StoreModels.h"
#include "Sorvanta/Design/StoreRegistration.h"

#include "tests/support/TempHome.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <unistd.h>

using namespace Sorvanta;

namespace {

constexpr int fileCount = 50'000;

ScanResult makeShelf(Testing::TempHome& home, const QDateTime& now)
{
    const QString folder = home.makeDir(QStringLiteral("Documents/Photos"));
    const QString original = folder + QStringLiteral("/original.png");
    QImage picture(160, 120, QImage::Format_RGB32);
    picture.fill(QColor(74, 144, 217));
    picture.save(original);
    ScanResult result;
    for (PileKind kind : {PileKind::installers, PileKind::screenshots, PileKind::forgotten, PileKind::large})
        result.piles[kind] = {};
    for (int i = 0; i < fileCount; ++i) {
        const QString path = QStringLiteral("%1/IMG_%2.png").arg(folder).arg(i, 5, 10, QLatin1Char('0'));
        if (::link(QFile::encodeName(original).constData(), QFile::encodeName(path).constData()) != 0)
            std::perror("link");
        const QDateTime date = now.addSecs(-60LL * i);
        result.files.append(FileItem{FileUrl::fromPath(path), qint64(4096 + 13LL * i), date, date, std::nullopt});
    }
    return result;
}

QQuickItem* findNamed(QQuickItem* item, const QString& name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findNamed(child, name))
            return found;
    return nullptr;
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p / 100.0 * double(values.size())))];
}

struct Run {
    std::vector<double> frames; // ms between consecutive swaps
    int count = 0;              // cells the grid holds
    int steps = 0;
};

// Moves `flickable` by `step` once per frame from top to bottom; the gaps between swaps.
Run scroll(QQuickView& view, QQuickItem* flickable, qreal step)
{
    Run run;
    run.count = flickable->property("count").toInt();
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> swaps;
    bool swapped = false;
    const auto connection = QObject::connect(&view, &QQuickWindow::frameSwapped, [&] {
        swaps.push_back(clock.nsecsElapsed());
        swapped = true;
    });
    flickable->setProperty("contentY", 0);
    const qreal end = flickable->property("contentHeight").toReal() - flickable->height();
    for (qreal y = 0; y <= end + step; y += step) {
        swapped = false;
        flickable->setProperty("contentY", std::min(y, end));
        view.update();
        while (!swapped)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        ++run.steps;
    }
    QObject::disconnect(connection);
    for (size_t i = 1; i < swaps.size(); ++i)
        run.frames.push_back(double(swaps[i] - swaps[i - 1]) / 1e6);
    return run;
}

void report(const char* what, const Run& run)
{
    std::printf("%-12s %5d cells, %5d frames: median %6.2f ms, p99 %6.2f ms, max %6.2f ms\n", what, run.count,
                int(run.frames.size()), percentile(run.frames, 50), percentile(run.frames, 99),
                percentile(run.frames, 100));
}

constexpr char bareGrid[] = R"(
import QtQuick
GridView {
    property int cells: 0
    model: cells
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    delegate: Rectangle {
        width: GridView.view.cellWidth - 14
        height: GridView.view.cellHeight - 18
        radius: 12
        color: index % 2 ? "#4a90d9" : "#f5d76e"
    }
}
)";

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const qreal step = argc > 1 ? std::atof(argv[1]) : 40;

    Testing::TempHome home;
    const ScanResult shelf = makeShelf(home, QDateTime::currentDateTimeUtc());
    AppStore store;
    store.setScanRunner([&shelf](const FileUrl&, const auto&, const CancelToken&) { return shelf; });
    store.scan(false);
    while (store.phase() != AppStore::ready) {
        store.waitForBackgroundWork();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    StoreModels models(store);

    QQuickView page;
    exposeStore(*page.engine(), store, models);
    page.setResizeMode(QQuickView::SizeRootObjectToView);
    page.setSource(QUrl(QStringLiteral("qrc:/Sorvanta/Features/Library/ShelfView.qml")));
    if (page.status() != QQuickView::Ready) {
        std::fprintf(stderr, "the shelf page did not load\n");
        return 1;
    }
    page.resize(1100, 760);
    page.show();
    if (!QTest::qWaitForWindowExposed(&page))
        return 1;
    QTest::qWait(300);
    auto* shelfGrid = findNamed(page.rootObject(), QStringLiteral("shelfGrid"));
    auto* pageGrid = shelfGrid ? shelfGrid->property("view").value<QQuickItem*>() : nullptr;
    if (!pageGrid) {
        std::fprintf(stderr, "no grid on the shelf page\n");
        return 1;
    }

    QQuickView bare;
    bare.setResizeMode(QQuickView::SizeRootObjectToView);
    bare.setPosition(page.position());
    QQmlComponent component(bare.engine());
    component.setData(bareGrid, QUrl());
    auto* grid = qobject_cast<QQuickItem*>(component.create());
    if (!grid) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    grid->setProperty("cells", pageGrid->property("count"));
    grid->setProperty("cellWidth", pageGrid->property("cellWidth"));
    grid->setProperty("cellHeight", pageGrid->property("cellHeight"));
    bare.setContent(QUrl(), &component, grid);
    bare.resize(int(pageGrid->width()), int(pageGrid->height()));

    // The bare grid first, while the page is hidden, then the page, then the bare grid again:
    // the machine's load drifts, and the two grids' figures are taken close together.
    const auto showOnly = [](QQuickView& shown, QQuickView& hidden) {
        hidden.hide();
        shown.show();
        const bool exposed = QTest::qWaitForWindowExposed(&shown);
        QTest::qWait(300);
        return exposed;
    };
    if (!showOnly(bare, page))
        return 1;
    const Run bareBefore = scroll(bare, grid, step);
    if (!showOnly(page, bare))
        return 1;
    const Run real = scroll(page, pageGrid, step);
    if (!showOnly(bare, page))
        return 1;
    const Run bareAfter = scroll(bare, grid, step);

    std::printf("%d pictures on the shelf, %.0f px a frame, %s, grid %.0f x %.0f, cells %.0f x %.0f\n", fileCount,
                step, qPrintable(QGuiApplication::platformName()), pageGrid->width(), pageGrid->height(),
                pageGrid->property("cellWidth").toReal(), pageGrid->property("cellHeight").toReal());
    report("bare grid", bareBefore);
    report("shelf page", real);
    report("bare grid", bareAfter);
    std::vector<double> bareFrames = bareBefore.frames;
    bareFrames.insert(bareFrames.end(), bareAfter.frames.begin(), bareAfter.frames.end());
    std::printf("p99 shelf / bare (both bare runs together): %.2f (target at most 1.5)\n",
                percentile(real.frames, 99) / percentile(bareFrames, 99));
    return 0;
}
