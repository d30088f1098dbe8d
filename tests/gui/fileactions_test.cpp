// The shared file actions against the real clipboard, a file manager that a private session bus
// carries, and the desktop's URL handling.
#include "Sorvanta/Design/FileActions.h"

#include "tests/support/OpenRecorder.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QUrl>

#include <cstdlib>
#include <ostream>

using namespace Sorvanta;
using namespace Sorvanta::Testing;

// The tests call the shared file actions and read each result where it lands: the menu list, the
// clipboard, a URL handler or a D-Bus object. Clipboard and URL handler belong to the whole
// process, so a test sets its own starting content or removes what it installed. The reveal test
// runs its own bus daemon, registers a recording object there and pumps events until the call
// arrives.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// Stands in for the desktop's file manager and records what it was asked to show.
class RecordingFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QList<QStringList> shown;

public slots:
    // ExportAllSlots makes this slot's name and parameter types the D-Bus method itself, so
    // changing either would leave the call without a receiver.
    void ShowItems(const QStringList& uris, const QString& startupId)
    {
        Q_UNUSED(startupId);
        shown.append(uris);
    }
};

// Pumps events because the D-Bus call is delivered to an object in this thread. After ten seconds
// it gives up silently, so the caller must assert the condition afterwards.
void waitFor(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 10'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(FileActions, ContextMenuOffersOpenShowInFolderCopyPathInThisOrder)
{
    QStringList titles;
    for (const FileActions::MenuItem& item : FileActions::contextMenu())
        titles << item.title;
    EXPECT_EQ(titles, (QStringList{"Open", "Show in Folder", "Copy path"}));
    const QVariantList menu = FileActionsObject::menu();
    ASSERT_EQ(menu.size(), 3);
    EXPECT_EQ(menu[1].toMap().value("title"), "Show in Folder");
    EXPECT_EQ(menu[1].toMap().value("action").toInt(), int(FileActions::Action::reveal));
}

TEST(FileActions, CopyPathPutsTheFullPathAloneOnTheClipboard)
{
    TempHome home;
    const QString path = home.write("Documents/Année 2026 — notes.txt", "x");
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard takes ownership in setMimeData. The HTML and the custom format show that a
    // copy replaces earlier content rather than adding to it.
    auto* before = new QMimeData;
    before->setHtml("<b>old</b>");
    before->setData("application/x-old", "old");
    clipboard->setMimeData(before);

    FileActions::copyPath(FileUrl::fromPath(path));
    EXPECT_EQ(clipboard->text(), path); // home written out, blanks and letters unescaped
    EXPECT_TRUE(path.startsWith(home.root()));
    EXPECT_EQ(clipboard->mimeData()->formats(), (QStringList{"text/plain"}));

    FileActions::copyText("line one\nline two");
    EXPECT_EQ(clipboard->text(), "line one\nline two");
}

TEST(FileActions, OpenHandsTheFileUrlToTheDesktop)
{
    OpenRecorder recorder;
    // Removed again before the assertions, since a failed ASSERT returns from the test at once.
    QDesktopServices::setUrlHandler("file", &recorder, "open");
    const QString path = "/tmp/gone away/report é.pdf"; // need not exist: nothing of ours shows
    FileActionsObject().open(QUrl::fromLocalFile(path));
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened[0].toLocalFile(), path);
}

TEST(FileActions, RevealAsksTheFileManagerToShowTheOneFile)
{
    QProcess bus;
    // With --nofork the child process is the daemon itself, so kill() below ends it.
    bus.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
    if (!bus.waitForStarted(5000))
        GTEST_SKIP() << "no dbus-daemon";
    ASSERT_TRUE(bus.waitForReadyRead(5000));
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8().constData(), 1);

    RecordingFileManager manager;
    {
        QDBusConnection service = QDBusConnection::connectToBus(address, "file-manager");
        ASSERT_TRUE(service.isConnected());
        ASSERT_TRUE(service.registerObject("/org/freedesktop/FileManager1", &manager, QDBusConnection::ExportAllSlots));
        // The name is claimed after the object is registered, so a caller that finds the service
        // also finds the object.
        ASSERT_TRUE(service.registerService("org.freedesktop.FileManager1"));

        TempHome home;
        const QString path = home.write("Downloads/a b.pdf", "x");
        FileActionsObject().reveal(QUrl::fromLocalFile(path));
        waitFor([&] { return !manager.shown.isEmpty(); });
        ASSERT_EQ(manager.shown.size(), 1);
        ASSERT_EQ(manager.shown[0].size(), 1);
        EXPECT_EQ(QUrl(manager.shown[0][0]).toLocalFile(), path);
    }
    // Qt closes a named connection only once no QDBusConnection object refers to it, hence the
    // block that ends above.
    QDBusConnection::disconnectFromBus("file-manager");
    bus.kill();
    bus.waitForFinished();
}

} // namespace

#include "fileactions_test.moc"
