#pragma once

#include <QHash>
#include <QString>
#include <QUrl>

#include <compare>
#include <functional>

namespace Sorvanta {

// A local file location: an absolute, cleaned path. It is the identity of catalogue records,
// so two spellings of one path ("a//b/", "a/./b") must compare equal; QUrl appears only at the
// edges (QML, JSON files, D-Bus).
class FileUrl {
public:
    FileUrl() = default;

    // An absolute path; "." and ".." segments and doubled or trailing slashes are removed.
    // A relative or empty path gives the empty location.
    static FileUrl fromPath(const QString& path);
    // A path known to be absolute and clean already (built from a clean folder path and entry
    // names, as a folder walk does), taken as it is.
    static FileUrl fromCleanPath(QString path) { return FileUrl(std::move(path)); }
    // Only file: URLs are accepted; anything else gives the empty location.
    static FileUrl fromQUrl(const QUrl& url);

    bool isEmpty() const { return m_path.isEmpty(); }
    const QString& path() const { return m_path; }
    QUrl toQUrl() const;
    // "file:///…" with every character outside the unreserved set percent-encoded.
    QString toEncodedString() const;

    // The last path component ("/" for the root).
    QString fileName() const;
    // The text after the last "." of the name, as written; empty for "name", ".hidden" and "name.".
    QString pathExtension() const;
    // pathExtension() lower-cased with full Unicode case mapping.
    QString lowerExtension() const;
    // The name without its path extension.
    QString baseName() const;
    FileUrl parent() const;
    FileUrl appending(const QString& component) const;
    // True when this is `folder` itself or lies anywhere below it.
    bool isInside(const FileUrl& folder) const;

    friend bool operator==(const FileUrl&, const FileUrl&) = default;
    friend std::strong_ordering operator<=>(const FileUrl& a, const FileUrl& b)
    {
        const int c = QString::compare(a.m_path, b.m_path, Qt::CaseSensitive);
        return c < 0 ? std::strong_ordering::less
                     : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
    }

private:
    explicit FileUrl(QString cleaned) : m_path(std::move(cleaned)) {}
    QString m_path;
};

inline size_t qHash(const FileUrl& url, size_t seed = 0) { return qHash(url.path(), seed); }

} // namespace Sorvanta

template <> struct std::hash<Sorvanta::FileUrl> {
    size_t operator()(const Sorvanta::FileUrl& url) const noexcept { return qHash(url.path()); }
};
