#pragma once

// What the code under test says on this process's standard error.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace Sorvanta::Testing {

// Everything written to this process's standard error while `during` runs, by way of the file
// `scratch`.
template <typename During>
QByteArray standardErrorOf(const QString& scratch, During during)
{
    std::fflush(stderr);
    const int saved = ::dup(2);
    const int file = ::open(QFile::encodeName(scratch).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ::dup2(file, 2);
    ::close(file);
    during();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    QFile written(scratch);
    return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
}

} // namespace Sorvanta::Testing
