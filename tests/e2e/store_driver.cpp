// Drives the real store from the command line for the end-to-end scripts, one step per run:
//   store_driver trash-piles PILE...   scan the home, then trash every item of the named piles
//   store_driver undo-all              put back every logged operation not yet put back
// The home is whatever HOME and the XDG variables say. Prints what it did, one line per step.
#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Core/Settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>

using namespace Sorvanta;

namespace {

bool waitFor(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 300'000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

void settle(AppStore& store)
{
    for (int round = 0; round < 4; ++round) {
        store.waitForBackgroundWork();
        QCoreApplication::processEvents();
    }
}

int trashPiles(AppStore& store, const QStringList& names)
{
    store.scan(false);
    if (!waitFor([&] { return store.phase() == AppStore::ready; }))
        return 1;
    settle(store);
    for (const QString& name : names) {
        const auto pile = Piles::fromRawValue(name);
        if (!pile || *pile == PileKind::duplicates)
            return 2;
        QList<FileItem> files;
        if (const auto it = store.piles().find(*pile); it != store.piles().end())
            for (const SweepItem& item : it->second)
                files.append(item.file);
        Settings::setSkipsConfirmation(Piles::title(*pile));
        store.requestTrash(files, *pile, Piles::title(*pile));
        std::printf("%s: %lld trashed\n", qPrintable(name), static_cast<long long>(files.size()));
    }
    settle(store);
    return 0;
}

int undoAll(AppStore& store)
{
    const QList<ActivityEntry> entries = store.activity();
    for (const ActivityEntry& entry : entries) {
        if (entry.restored)
            continue;
        store.putBack(entry.id);
        std::printf("%s\n", qPrintable(store.toast() ? store.toast()->message : QString()));
    }
    settle(store);
    return waitFor([&] { return store.phase() == AppStore::ready || store.phase() == AppStore::idle; }) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return 2;
    AppStore store;
    if (args.first() == QLatin1String("trash-piles"))
        return trashPiles(store, args.mid(1));
    if (args.first() == QLatin1String("undo-all"))
        return undoAll(store);
    return 2;
}
