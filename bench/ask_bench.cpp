// What the GUI thread pays per keystroke on the real ask screen: from the key event until the
// frame with the new rows is rendered (parse, search, row updates, bindings, layout, drawing),
// over a store of 500,000 files (or as many as asked) of which 6,000 carry read text.
//
//   QT_QUICK_BACKEND=software QSG_RENDER_LOOP=basic build/bench/bench_ask [repetitions] [--files N]
#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Core/StoreModels.h"
#include "Sorvanta/Core/TextIndex.h"
#include "Sorvanta/Core/TextIndexFile.h"
#include "Sorvanta/Design/StoreRegistration.h"
#include "Sorvanta/Features/Ask/AskViewModel.h"
#include "Sorvanta/Platform/AppData.h"
#include "Sorvanta/Platform/Clock.h"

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
#include <random>
#include <vector>

using namespace Sorvanta;

namespace {

// Not a constant because --files replaces it in main, which has to happen before makeCatalogue
// reads it.
int fileCount = 500'000;
constexpr int textCount = 6'000;
// Typed one character at a time: 26 keystrokes a round, so 520 samples at the default 20
// repetitions.
const char* const question = "pdfs from gmail last month";

const QStringList words{"invoice", "report", "holiday", "budget", "draft", "photo", "meeting",
                        "notes", "contract", "receipt", "family", "project", "summary", "plan"};
// As pdf is listed here too, about one in eleven of the files without text is also a PDF.
const QStringList exts{"txt", "zip", "mp3", "docx", "csv", "mov", "key", "md", "png", "jpg", "pdf"};

// Files spread over a year and a half before now; the PDFs with text are read from mail or
// downloaded from chat, so the question's filters all have work to do.
ScanResult makeCatalogue(const Testing::TempHome& home, const QDateTime& now)
{
    // The fixed seed gives the same names, sizes and texts on each run with the same file count;
    // only the dates move, as they count back from now.
    std::mt19937 random(11);
    const QString roots[] = {home.root() + "/Documents", home.root() + "/Downloads", home.root() + "/Desktop"};
    QHash<QString, IndexEntry> cache;
    ScanResult result;
    for (PileKind kind : {PileKind::installers, PileKind::screenshots, PileKind::forgotten, PileKind::large})
        result.piles[kind] = {};
    result.files.reserve(fileCount);
    for (int i = 0; i < fileCount; ++i) {
        // Spreads the texts evenly: with 500,000 files the step is 500,000 / 6,000 = 83, so files
        // 0, 83, 166 and so on up to 497,917 get one. The second test stops at 6,000, since the
        // rounded-down step would otherwise give a few more.
        const bool hasText = i % (fileCount / textCount) == 0 && i / (fileCount / textCount) < textCount;
        const QString ext = hasText ? QStringLiteral("pdf") : exts[int(random() % exts.size())];
        const QString name = words[int(random() % words.size())] + QString("-%1.").arg(i) + ext;
        // 3 and 400 share no factor, so the files fill 1,200 folders, about 416 in each at the
        // default count.
        const QString folder = QString("%1/f%2").arg(roots[i % 3]).arg(i % 400);
        // The cast comes before the minus because the generator's values are unsigned, and
        // negating one would wrap to a huge positive number.
        const QDateTime date = now.addSecs(-qint64(random() % (540LL * 86'400)));
        FileItem file{FileUrl::fromPath(folder + "/" + name), qint64(random() % 20'000'000), date, date, std::nullopt};
        if (hasText) {
            QString text;
            while (text.size() < 1'500)
                text += words[int(random() % words.size())] + QLatin1Char(' ');
            // The key and the time are taken from the same FileItem the scan result carries, so
            // entry and file agree. The origin alternates by text number: file 0 gets Slack, file
            // 83 Gmail, file 166 Slack.
            cache.insert(file.url().path(), IndexEntry{TextIndexer::mtimeOf(file), text,
                                                     (i / (fileCount / textCount)) % 2 ? std::optional<QString>("Gmail") : std::optional<QString>("Slack")});
        }
        result.files.append(file);
    }
    Platform::writeFileAtomically(Platform::appDataFolder() + "/text-index.json", *TextIndexFile::encode(cache));
    return result;
}

// Takes its own copy, so sorting leaves the caller's samples in the order typed. Of 520 values, p
// 50 reads index 260 and p 99 index 514; p 100 would give 520 and is held to 519, the maximum.
double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, size_t(p / 100.0 * double(values.size())));
    return values[at];
}

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt chooses its platform plugin while this object is constructed, so the variable has to be
    // set before; the final 0 there keeps a value the caller exported.
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    int repetitions = 20;
    for (int i = 1; i < argc; ++i) {
        // A count below 6,000 is raised to 6,000, because makeCatalogue divides by fileCount /
        // textCount, which would then be 0.
        if (std::string(argv[i]) == "--files" && i + 1 < argc)
            fileCount = std::max(textCount, std::atoi(argv[++i]));
        else
            repetitions = std::atoi(argv[i]);
    }

    Testing::TempHome home;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const ScanResult catalogue = makeCatalogue(home, now);
    AppStore store;
    // The catalogued files are never created on disk, so the runner hands back the prepared result
    // instead of walking folders. It holds a reference: catalogue is declared before the store and
    // so outlives it.
    store.setScanRunner([&catalogue](const FileUrl&, const auto&, const CancelToken&) { return catalogue; });
    store.scan(false);
    // Being ready is not enough: the cached texts must be in as well, or the first keystrokes
    // would search fewer than 6,000 of them.
    while (store.phase() != AppStore::ready || store.texts().size() < textCount) {
        store.waitForBackgroundWork();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    StoreModels models(store);

    QQuickView view;
    // Comes before setSource, so that the screen's bindings find the store when they are first
    // evaluated.
    exposeStore(*view.engine(), store, models);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(QUrl("qrc:/Sorvanta/Features/Ask/AskView.qml"));
    if (view.status() != QQuickView::Ready) {
        std::fprintf(stderr, "the screen did not load\n");
        return 1;
    }
    view.resize(1100, 720);
    view.show();
    view.requestActivate();
    if (!QTest::qWaitForWindowActive(&view))
        std::fprintf(stderr, "the window did not become active\n");
    auto* vm = view.rootObject()->property("viewModel").value<AskViewModel*>();

    bool searched = false;
    bool framed = false;
    // A search that changes nothing on screen asks for no frame; one is asked for after every
    // search so that each keystroke ends with a frame drawn after its search.
    QObject::connect(vm->results(), &AskResultListModel::searched, [&] {
        searched = true;
        view.update();
    });
    // Copies searched rather than setting true, so a frame swapped before the search ran does not
    // end the wait. Plain bools suffice under the basic render loop, which draws on the GUI
    // thread.
    QObject::connect(&view, &QQuickWindow::frameSwapped, [&] { framed = searched; });

    std::vector<double> perKey;
    std::vector<double> searchPart;
    int found = 0;
    for (int round = 0; round < repetitions; ++round) {
        vm->clear();
        // Lets the work set off by clearing finish outside the timed part.
        QTest::qWait(50);
        for (const char c : std::string(question)) {
            searched = framed = false;
            QElapsedTimer timer;
            timer.start();
            double toSearch = 0;
            QTest::keyClick(&view, c);
            // The search may already have run inside keyClick; if not, the loop below notes its
            // time, with 0 meaning not yet taken.
            if (searched)
                toSearch = double(timer.nsecsElapsed()) / 1e6;
            // Ends only with a frame that follows a search, so every character typed, spaces
            // included, has to lead to the searched signal.
            while (!framed) {
                QCoreApplication::processEvents(QEventLoop::AllEvents);
                if (searched && toSearch == 0)
                    toSearch = double(timer.nsecsElapsed()) / 1e6;
            }
            perKey.push_back(double(timer.nsecsElapsed()) / 1e6);
            if (std::getenv("ASK_BENCH_VERBOSE"))
                std::fprintf(stderr, "%d '%c' %.2f %.2f rows %d\n", round, c, perKey.back(), toSearch, vm->results()->rowCount());
            searchPart.push_back(toSearch);
        }
        found = vm->results()->rowCount();
    }

    std::printf("%d keystrokes of \"%s\" over %d files (%lld with text), %d results at the end\n",
                int(perKey.size()), question, fileCount, qlonglong(store.texts().size()), found);
    std::printf("key to rendered frame: median %.2f ms, p99 %.2f ms, max %.2f ms\n", percentile(perKey, 50),
                percentile(perKey, 99), percentile(perKey, 100));
    std::printf("key to search done:    median %.2f ms, p99 %.2f ms, max %.2f ms\n", percentile(searchPart, 50),
                percentile(searchPart, 99), percentile(searchPart, 100));
    return 0;
}
