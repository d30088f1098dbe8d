#include "Sorvanta/Platform/SingleInstance.h"

#include "Sorvanta/Platform/AppData.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Sorvanta::Platform {

namespace {
constexpr int handOverTimeoutMs = 2000;
const QByteArray raiseMessage = QByteArrayLiteral("raise\n");
} // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance()
{
    m_server.reset();
    if (m_lockFd >= 0)
        ::close(m_lockFd); // closing releases the lock
}

bool SingleInstance::acquire()
{
    if (m_lockFd >= 0)
        return true;
    const QString folder = appDataFolder();
    const QByteArray lockPath = QFile::encodeName(folder + QStringLiteral("/instance.lock"));
    const QString socketPath = folder + QStringLiteral("/instance.socket");

    const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(handOverTimeoutMs)) {
            socket.write(raiseMessage);
            socket.waitForBytesWritten(handOverTimeoutMs);
            socket.disconnectFromServer();
        }
        return false;
    }
    m_lockFd = fd;

    // Holding the lock, any socket file left there belongs to a copy that has ended.
    QLocalServer::removeServer(socketPath);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = m_server->nextPendingConnection()) {
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (peer->readAll().contains("raise"))
                    emit raiseRequested();
                peer->disconnectFromServer();
            });
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        }
    });
    m_server->listen(socketPath);
    return true;
}

} // namespace Sorvanta::Platform
