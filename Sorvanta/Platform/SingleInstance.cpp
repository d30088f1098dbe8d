/*
 * Settles by an flock on a file in the app's data folder whether this process may run as the one
 * copy, and carries a raise request from a later copy to the first over a local socket beside it.
 * The lock alone decides; the socket only passes the message. The winner keeps the descriptor in
 * m_lockFd for its lifetime and answers through m_server, whose signals need a running event loop.
 */
#include "Sorvanta/Platform/SingleInstance.h"

#include "Sorvanta/Platform/AppData.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace Sorvanta::Platform {

namespace {
constexpr int handOverTimeoutMs = 2000;
const QByteArray raiseMessage = QByteArrayLiteral("raise\n");
} // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance()
{
    // The server goes while the lock is still held: closing it removes the socket file, which
    // after the release could already be a new copy's.
    m_server.reset();
    if (m_lockFd >= 0)
        ::close(m_lockFd); // closing releases the lock
}

SingleInstance::Outcome SingleInstance::acquire()
{
    if (m_lockFd >= 0)
        return Outcome::acquired;
    const QString folder = appDataFolder();
    const QByteArray lockPath = QFile::encodeName(folder + QStringLiteral("/instance.lock"));
    const QString socketPath = folder + QStringLiteral("/instance.socket");

    // A lock that someone else can replace or hold proves nothing about this user's copies.
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return Outcome::cannotLock;
    const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0)
        return Outcome::cannotLock;
    // Checked on the descriptor, so it is the opened file that is judged, whatever its name points
    // to by now.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        return Outcome::cannotLock;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, since close may overwrite errno; EWOULDBLOCK alone means that another
        // holder has the lock.
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK)
            return Outcome::cannotLock;
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(handOverTimeoutMs)) {
            socket.write(raiseMessage);
            socket.waitForBytesWritten(handOverTimeoutMs);
            socket.disconnectFromServer();
        }
        return Outcome::anotherCopyRuns;
    }
    m_lockFd = fd;

    // Holding the lock, any socket file left there belongs to a copy that has ended.
    QLocalServer::removeServer(socketPath);
    m_server = std::make_unique<QLocalServer>();
    // Has to be set before listen, which creates the socket with these permissions.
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
    return Outcome::acquired;
}

} // namespace Sorvanta::Platform
