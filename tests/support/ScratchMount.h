#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <sched.h>
#include <sys/mount.h>

namespace Sorvanta::Testing {

// A small tmpfs mounted on a folder for the life of the object: a second filesystem for moves and
// trashes that cross one. Needs the right to mount (root, as in CI); check mounted() and skip the
// test otherwise. The test process first gets a mount namespace of its own where the kernel
// allows it, so that a crashed test leaves no mount behind on the machine.
class ScratchMount {
public:
    explicit ScratchMount(const QString& folder, const QByteArray& options = "size=16m") : m_folder(folder)
    {
        static const bool privateMounts = [] {
            return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        }();
        (void)privateMounts;
        QDir().mkpath(folder);
        m_mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~ScratchMount()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool mounted() const { return m_mounted; }
    QString path(const QString& relative = {}) const
    {
        return relative.isEmpty() ? m_folder : QDir::cleanPath(m_folder + '/' + relative);
    }

private:
    QString m_folder;
    bool m_mounted = false;
};

} // namespace Sorvanta::Testing
