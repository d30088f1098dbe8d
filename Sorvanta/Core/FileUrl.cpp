#include "Sorvanta/Core/FileUrl.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>

namespace Sorvanta {

namespace {

// The whole path as up to three consecutive texts, so that paths can be compared without
// putting them together.
using Joined = std::array<QStringView, 3>;

// Code-unit order of two joined texts, as QString::compare gives it for the whole ones.
int compareJoined(const Joined& a, const Joined& b)
{
    size_t ia = 0, ib = 0;
    QStringView ra = a[0], rb = b[0];
    for (;;) {
        while (ra.isEmpty() && ia + 1 < a.size())
            ra = a[++ia];
        while (rb.isEmpty() && ib + 1 < b.size())
            rb = b[++ib];
        if (ra.isEmpty() || rb.isEmpty())
            return int(!ra.isEmpty()) - int(!rb.isEmpty());
        const qsizetype n = std::min(ra.size(), rb.size());
        if (const int c = ra.first(n).compare(rb.first(n), Qt::CaseSensitive))
            return c;
        ra = ra.sliced(n);
        rb = rb.sliced(n);
    }
}

// A plain entry name: appended to a clean path, it leaves the path clean.
bool isPlainName(const QString& component)
{
    return !component.isEmpty() && !component.contains(QLatin1Char('/')) && component != QLatin1String(".")
        && component != QLatin1String("..");
}

} // namespace

FileUrl FileUrl::split(const QString& path)
{
    if (path.size() == 1)
        return FileUrl(QString(), QStringLiteral("/"));
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return FileUrl(slash == 0 ? QStringLiteral("/") : path.left(slash), path.mid(slash + 1));
}

FileUrl FileUrl::fromPath(const QString& path)
{
    if (!path.startsWith(QLatin1Char('/')))
        return {};
    return split(QDir::cleanPath(path));
}

FileUrl FileUrl::fromCleanPath(const QString& path)
{
    if (!path.startsWith(QLatin1Char('/')))
        return {};
    return split(path);
}

FileUrl FileUrl::fromCleanParts(const QString& folder, const QString& name)
{
    Q_ASSERT(folder.startsWith(QLatin1Char('/')) && isPlainName(name));
    return FileUrl(folder, name);
}

FileUrl FileUrl::fromQUrl(const QUrl& url)
{
    return localFileFromUrl(url).value_or(FileUrl());
}

QString FileUrl::path() const
{
    if (m_folder.isEmpty())
        return m_name; // the root, or the empty location
    QString out;
    writePath(out);
    return out;
}

void FileUrl::writePath(QString& out) const
{
    out.reserve(m_folder.size() + 1 + m_name.size()); // before emptying, which would allocate for a null text
    out.resize(0);
    out.append(m_folder);
    if (m_folder.size() > 1)
        out.append(QLatin1Char('/'));
    out.append(m_name);
}

QUrl FileUrl::toQUrl() const
{
    return isEmpty() ? QUrl() : QUrl::fromLocalFile(path());
}

QString FileUrl::toEncodedString() const
{
    if (isEmpty())
        return {};
    // Slashes separate components and stay; everything else outside the unreserved set is encoded.
    return QStringLiteral("file://") + QString::fromLatin1(path().toUtf8().toPercentEncoding("/"));
}

QString FileUrl::pathExtension() const
{
    const qsizetype dot = m_name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == m_name.size() - 1)
        return {};
    return m_name.mid(dot + 1);
}

QString FileUrl::lowerExtension() const
{
    return pathExtension().toLower();
}

QString FileUrl::baseName() const
{
    const QString ext = pathExtension();
    return ext.isEmpty() ? m_name : m_name.left(m_name.size() - ext.size() - 1);
}

FileUrl FileUrl::parent() const
{
    if (m_folder.isEmpty())
        return *this; // the root, or the empty location
    return split(m_folder);
}

FileUrl FileUrl::appending(const QString& component) const
{
    if (isEmpty())
        return {};
    if (isPlainName(component))
        return FileUrl(path(), component);
    return fromPath(path() + QLatin1Char('/') + component);
}

bool FileUrl::isInside(const FileUrl& folder) const
{
    if (folder.isEmpty() || isEmpty())
        return false;
    if (folder.m_folder.isEmpty() || *this == folder)
        return true; // the root holds everything
    // Below `folder` when this one's folder is `folder` or lies below it: the folder's path
    // begins with the pieces of `folder` and a "/" or its end follows them.
    QStringView rest = m_folder;
    if (!rest.startsWith(folder.m_folder))
        return false;
    rest = rest.sliced(folder.m_folder.size());
    if (folder.m_folder.size() > 1) {
        if (!rest.startsWith(QLatin1Char('/')))
            return false;
        rest = rest.sliced(1);
    }
    if (!rest.startsWith(folder.m_name))
        return false;
    rest = rest.sliced(folder.m_name.size());
    return rest.isEmpty() || rest.front() == QLatin1Char('/');
}

std::strong_ordering operator<=>(const FileUrl& a, const FileUrl& b)
{
    // Neighbours in a catalogue mostly share their folder, and then the names decide.
    const auto joined = [](const FileUrl& u) -> Joined {
        if (u.m_folder.size() <= 1)
            return {u.m_folder, u.m_name, {}};
        return {u.m_folder, u"/", u.m_name};
    };
    const int c = FileUrl::sameText(a.m_folder, b.m_folder) ? a.m_name.compare(b.m_name, Qt::CaseSensitive)
                                                            : compareJoined(joined(a), joined(b));
    return c < 0 ? std::strong_ordering::less
                 : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
}

std::optional<FileUrl> localFileFromUrl(const QUrl& url)
{
    if (!url.isValid() || url.scheme() != QLatin1String("file") || url.hasQuery() || url.hasFragment()
        || !url.userInfo().isEmpty() || url.port() != -1)
        return std::nullopt;
    // QUrl lower-cases the host it keeps.
    const QString host = url.host();
    if (!host.isEmpty() && host != QLatin1String("localhost"))
        return std::nullopt;
    // Looked at encoded: decoded, "%2F" would be a separator like any other.
    const QString encoded = url.path(QUrl::FullyEncoded);
    if (encoded.contains(QLatin1String("%2F"), Qt::CaseInsensitive)
        || encoded.contains(QLatin1String("%00")))
        return std::nullopt;
    const FileUrl file = FileUrl::fromPath(QFile::decodeName(QByteArray::fromPercentEncoding(encoded.toLatin1())));
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

std::optional<FileUrl> localFileFromUrl(const QString& text)
{
    return localFileFromUrl(QUrl(text, QUrl::StrictMode));
}

} // namespace Sorvanta
