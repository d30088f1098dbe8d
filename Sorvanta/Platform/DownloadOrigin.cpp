/*
 * Reads two extended attributes of a file through one helper that enlarges its buffer until the
 * value fits, and returns the non-empty ones in a fixed order.
 */
#include "Sorvanta/Platform/DownloadOrigin.h"

#include <QFile>

#include <sys/xattr.h>

#include <cerrno>
#include <vector>

namespace Sorvanta::Platform {

namespace {

// Addresses are short; anything this large is not one.
constexpr ssize_t largestAddress = 64 * 1024;

QString readAttribute(const QByteArray& path, const char* name)
{
    std::vector<char> buffer(1024);
    for (;;) {
        const ssize_t got = ::lgetxattr(path.constData(), name, buffer.data(), buffer.size());
        if (got >= 0) {
            QByteArray value(buffer.data(), got);
            while (value.endsWith('\0'))
                value.chop(1);
            return QString::fromUtf8(value);
        }
        // ERANGE means the value is larger than the buffer; other errors, a missing attribute
        // among them, count as no address.
        if (errno != ERANGE)
            return {};
        // Size zero asks only for the length. The value may grow again before the next read, hence
        // the loop.
        const ssize_t needed = ::lgetxattr(path.constData(), name, nullptr, 0);
        if (needed <= 0 || needed > largestAddress)
            return {};
        buffer.resize(size_t(needed));
    }
}

} // namespace

QStringList downloadAddresses(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    QStringList addresses;
    for (const char* name : {"user.xdg.origin.url", "user.xdg.referrer.url"}) {
        const QString value = readAttribute(encoded, name);
        if (!value.isEmpty())
            addresses.append(value);
    }
    return addresses;
}

} // namespace Sorvanta::Platform
