#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

namespace Sorvanta::Platform {

// Makes sure one copy of the app runs per user: two copies writing the activity log would lose
// each other's entries. The first copy holds a lock in the app's data folder and listens beside
// it; a later copy finds the lock taken, asks the first to come forward, and gives up.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Outcome {
        acquired,        // this process is now the one copy
        anotherCopyRuns, // another copy holds the lock; it has been asked to raise its window
        cannotLock,      // no lock can be taken: nothing says whether another copy runs
    };

    // Takes the lock in the app's data folder. The lock is only trusted in a folder of the user's
    // own, as a regular file of the user's own: a symlink there, or a folder or file that belongs
    // to someone else, gives cannotLock. Once acquired, later calls answer acquired.
    Outcome acquire();

signals:
    // Another start asked this copy to show itself.
    void raiseRequested();

private:
    int m_lockFd = -1;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace Sorvanta::Platform
