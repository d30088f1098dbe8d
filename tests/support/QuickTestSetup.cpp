/*
 * Gives each QML engine of a Qt Quick Test run a fresh store over a temporary home, and lets the
 * test's QML reach that home and a local server. Process-wide settings come first, then every new
 * engine replaces the session, whose objects are exposed to QML but stay owned by the session.
 * Store results arrive through the event loop, so waiting for a scan means both finishing
 * background work and processing events.
 */
#include "tests/support/QuickTestSetup.h"

#include "Sorvanta/Design/OfflineEngine.h"
#include "Sorvanta/Design/StoreRegistration.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTcpSocket>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

namespace Sorvanta::Testing {

namespace {

QtMessageHandler previousHandler = nullptr;

// A symbol name that the table lacks would draw nothing; in a test it ends the run instead.
void failOnUnknownSymbols(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Forwarded first, so the message still reaches the usual output before a possible abort.
    if (previousHandler)
        previousHandler(type, context, message);
    if (context.category && qstrcmp(context.category, "sorvanta.symbols") == 0 && type >= QtWarningMsg) {
        std::fprintf(stderr, "FAIL: %s\n", qPrintable(message));
        std::abort();
    }
}

} // namespace

// One engine's store: the home first, so that the store reads and writes inside it.
struct QuickTestSetup::Session {
    // Members are destroyed in reverse order: models and access, which refer to the store, go
    // before it, and the home goes last.
    TempHome home;
    AppStore store;
    StoreModels models{store};
    TestHomeAccess access{home, store};
    LocalServer server;
};

QuickTestSetup::QuickTestSetup() = default;

// Defined here because destroying the unique_ptr needs the complete Session type, which the header
// only declares.
QuickTestSetup::~QuickTestSetup() = default;

void QuickTestSetup::applicationAvailable()
{
    // Installing twice would make the handler its own predecessor, and forwarding would then
    // recurse without end.
    if (!previousHandler)
        previousHandler = qInstallMessageHandler(failOnUnknownSymbols);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void QuickTestSetup::qmlEngineAvailable(QQmlEngine* engine)
{
    // Each test file runs in an engine of its own; the previous file's store goes with it.
    m_session.reset();
    // The reset above matters: assignment alone would build the new session while the old one
    // still existed.
    m_session = std::make_unique<Session>();
    // Offline, as the app's engine is: a test meets the same refusals the app does.
    keepOffline(*engine);
    exposeStore(*engine, m_session->store, m_session->models);
    engine->rootContext()->setContextProperty(QStringLiteral("testHome"), &m_session->access);
    engine->rootContext()->setContextProperty(QStringLiteral("testServer"), &m_session->server);
}

void QuickTestSetup::cleanupTestCase()
{
    // No session exists if no engine was ever made available.
    if (m_session)
        m_session->store.waitForBackgroundWork();
}

LocalServer::LocalServer(QObject* parent) : QObject(parent)
{
    // No port is given, so the system picks a free one, which port() reports.
    if (!m_server.listen(QHostAddress::LocalHost))
        qFatal("the test server cannot listen on 127.0.0.1: %s", qPrintable(m_server.errorString()));
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            // The list only grows, so this index keeps naming the same connection's entry.
            const qsizetype at = m_requests.size();
            m_requests.append(QString());
            ++m_connections;
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, at] {
                // Of "GET /a HTTP/1.1\r\nHost: x" this keeps the first line, and trimming drops
                // the "\r". Later chunks leave a filled entry alone.
                const QString line = QString::fromLatin1(socket->readAll()).section(QLatin1Char('\n'), 0, 0);
                if (m_requests[at].isEmpty())
                    m_requests[at] = line.trimmed();
                emit connected();
            });
            emit connected();
        }
    });
}

TestHomeAccess::TestHomeAccess(TempHome& home, AppStore& store, QObject* parent)
    : QObject(parent), m_home(home), m_store(store)
{
}

QString TestHomeAccess::path(const QString& relative) const { return m_home.path(relative); }

QUrl TestHomeAccess::url(const QString& relative) const
{
    return QUrl::fromLocalFile(m_home.path(relative));
}

QUrl TestHomeAccess::write(const QString& relative, int size)
{
    return QUrl::fromLocalFile(m_home.write(relative, patternBytes(size, qHash(relative))));
}

QUrl TestHomeAccess::writeText(const QString& relative, const QString& text)
{
    return QUrl::fromLocalFile(m_home.write(relative, text.toUtf8()));
}

QUrl TestHomeAccess::writeTextImage(const QString& relative, const QString& line)
{
    QImage image(640, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(32);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The text starts at x = 20 and is not wrapped, so a line wider than 600 pixels is cut off.
    painter.drawText(QRect(20, 0, 600, 120), Qt::AlignVCenter, line);
    painter.end();
    const QString path = m_home.path(relative);
    // QImage::save does not create missing folders.
    QDir().mkpath(QFileInfo(path).path());
    if (!image.save(path, "PNG"))
        qFatal("cannot write %s", qPrintable(path));
    return QUrl::fromLocalFile(path);
}

bool TestHomeAccess::exists(const QString& relative) const
{
    return QFileInfo::exists(m_home.path(relative));
}

void TestHomeAccess::scan()
{
    m_store.scan(false);
    settle();
}

void TestHomeAccess::settle()
{
    QElapsedTimer timer;
    timer.start();
    do {
        // Finished work may only have queued its result, so events are processed after each wait.
        // The loop runs at least once and stops after about 20 seconds even if the phase is still
        // scanning.
        m_store.waitForBackgroundWork();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    } while (m_store.phase() == AppStore::scanning && timer.elapsed() < 20'000);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

} // namespace Sorvanta::Testing
