#pragma once

#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Core/StoreModels.h"

#include "tests/support/TempHome.h"

#include <QObject>
#include <QStringList>
#include <QTcpServer>

#include <memory>

class QQmlEngine;

namespace Sorvanta::Testing {

// What a Qt Quick Test runner hands each test file's engine: a real store and its models over a
// temporary home of their own, exposed as the `AppStore` and `StoreModels` singletons, and the
// home itself as the context property `testHome` (TestHomeAccess) so that a test can write
// files into it. Use it as the setup object of QUICK_TEST_MAIN_WITH_SETUP.
class QuickTestSetup : public QObject {
    Q_OBJECT

public:
    QuickTestSetup();
    ~QuickTestSetup() override;

public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine* engine);
    void cleanupTestCase();

private:
    struct Session;
    std::unique_ptr<Session> m_session;
};

// A web server on 127.0.0.1 that answers nothing and notes every connection made to it, as
// the context property `testServer`: a test puts its address into outside text and checks that
// nothing asked for it.
class LocalServer : public QObject {
    Q_OBJECT
    Q_PROPERTY(int port READ port CONSTANT)
    Q_PROPERTY(int connections READ connections NOTIFY connected)
    Q_PROPERTY(QStringList requests READ requests NOTIFY connected)

public:
    explicit LocalServer(QObject* parent = nullptr);

    int port() const { return m_server.serverPort(); }
    int connections() const { return m_connections; }
    // The first bytes each connection sent (its request line, as far as it arrived).
    QStringList requests() const { return m_requests; }

signals:
    void connected();

private:
    QTcpServer m_server;
    int m_connections = 0;
    QStringList m_requests;
};

// The temporary home as QML sees it.
class TestHomeAccess : public QObject {
    Q_OBJECT

public:
    TestHomeAccess(TempHome& home, AppStore& store, QObject* parent = nullptr);

    // The absolute path of a name below the home, and its file: URL.
    Q_INVOKABLE QString path(const QString& relative) const;
    Q_INVOKABLE QUrl url(const QString& relative) const;
    // Writes `size` bytes to the file below the home (and its folders); returns its file: URL.
    Q_INVOKABLE QUrl write(const QString& relative, int size = 1);
    // Writes `text` as UTF-8 to the file below the home; returns its file: URL.
    Q_INVOKABLE QUrl writeText(const QString& relative, const QString& text);
    // Writes a PNG showing `line` in black on white, large enough to be read; returns its URL.
    Q_INVOKABLE QUrl writeTextImage(const QString& relative, const QString& line);
    Q_INVOKABLE bool exists(const QString& relative) const;
    // Runs a real scan of the home and waits until the store has applied it.
    Q_INVOKABLE void scan();
    // Lets the store's background work finish and its queued results arrive.
    Q_INVOKABLE void settle();

private:
    TempHome& m_home;
    AppStore& m_store;
};

} // namespace Sorvanta::Testing
