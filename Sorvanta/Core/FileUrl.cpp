#include "Sorvanta/Core/FileUrl.h"

#include <QDir>

namespace Sorvanta {

FileUrl FileUrl::fromPath(const QString& path)
{
    if (!path.startsWith(QLatin1Char('/')))
        return {};
    return FileUrl(QDir::cleanPath(path));
}

FileUrl FileUrl::fromQUrl(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    return fromPath(url.toLocalFile());
}

QUrl FileUrl::toQUrl() const
{
    return isEmpty() ? QUrl() : QUrl::fromLocalFile(m_path);
}

QString FileUrl::toEncodedString() const
{
    if (isEmpty())
        return {};
    // Slashes separate components and stay; everything else outside the unreserved set is encoded.
    return QStringLiteral("file://") + QString::fromLatin1(m_path.toUtf8().toPercentEncoding("/"));
}

QString FileUrl::fileName() const
{
    if (m_path == QLatin1String("/"))
        return m_path;
    return m_path.mid(m_path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString FileUrl::pathExtension() const
{
    const QString name = fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == name.size() - 1)
        return {};
    return name.mid(dot + 1);
}

QString FileUrl::lowerExtension() const
{
    return pathExtension().toLower();
}

QString FileUrl::baseName() const
{
    const QString name = fileName();
    const QString ext = pathExtension();
    return ext.isEmpty() ? name : name.left(name.size() - ext.size() - 1);
}

FileUrl FileUrl::parent() const
{
    if (isEmpty() || m_path == QLatin1String("/"))
        return *this;
    const qsizetype slash = m_path.lastIndexOf(QLatin1Char('/'));
    return FileUrl(slash == 0 ? QStringLiteral("/") : m_path.left(slash));
}

FileUrl FileUrl::appending(const QString& component) const
{
    if (isEmpty())
        return {};
    return fromPath(m_path + QLatin1Char('/') + component);
}

bool FileUrl::isInside(const FileUrl& folder) const
{
    if (folder.isEmpty() || isEmpty())
        return false;
    if (m_path == folder.m_path || folder.m_path == QLatin1String("/"))
        return true;
    return m_path.size() > folder.m_path.size() && m_path.startsWith(folder.m_path)
        && m_path.at(folder.m_path.size()) == QLatin1Char('/');
}

} // namespace Sorvanta
