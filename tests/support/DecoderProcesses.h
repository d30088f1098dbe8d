#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <sys/types.h>
#include <unistd.h>

namespace Sorvanta::Testing {

// The decoders this process started (the pool keeps one idle after a request).
inline QList<pid_t> ourDecoders()
{
    QList<pid_t> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const pid_t pid = entry.toInt(&isPid);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!isPid || !stat.open(QIODevice::ReadOnly))
            continue;
        // pid (comm) state ppid ...; the name may hold spaces, so read after its last ')'.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toInt() == ::getpid() && line.contains("(sorvanta-decod"))
            found.append(pid);
    }
    return found;
}

// Makes the pool start the worker build that honours the test-only trigger files, in the tests
// built with it.
inline void useTestHookDecoder()
{
#ifdef SORVANTA_DECODER_TESTHOOKS
    qputenv("SORVANTA_DECODER", SORVANTA_DECODER_TESTHOOKS);
#endif
}

} // namespace Sorvanta::Testing
