#pragma once

#include <QHash>
#include <QString>
#include <QUrl>

#include <compare>
#include <functional>
#include <optional>

namespace Sorvanta {

// A local file location: an absolute, cleaned path. It is the identity of catalogue records,
// so two spellings of one path ("a//b/", "a/./b") must compare equal; QUrl appears only at the
// edges (QML, JSON files, D-Bus).
//
// The path is kept in two pieces, split at its last "/": the folder's path and the name. The
// files of one folder that a walk met share one copy of the folder's text, so a catalogue holds
// each folder's path once, not once per file. The split is the same however a location was
// made, so equal locations have equal pieces.
class FileUrl {
public:
    FileUrl() = default;

    // An absolute path; "." and ".." segments and doubled or trailing slashes are removed.
    // A relative or empty path gives the empty location.
    static FileUrl fromPath(const QString& path);
    // A path known to be absolute and clean already, taken as it is.
    static FileUrl fromCleanPath(const QString& path);
    // The entry `name` (one component: no "/", not "." or "..") of the clean absolute folder
    // `folder`, whose text is shared rather than copied: a folder walk builds its files this way.
    static FileUrl fromCleanParts(const QString& folder, const QString& name);
    // Only a local file URL is accepted, as localFileFromUrl reads it; anything else gives the
    // empty location.
    static FileUrl fromQUrl(const QUrl& url);

    bool isEmpty() const { return m_name.isEmpty(); }
    // The whole path, put together on each call.
    QString path() const;
    // The whole path written over `out`, whose storage is reused: for loops that only look paths up.
    void writePath(QString& out) const;
    // The path of the folder that holds it ("/" for an entry of the root); empty for the root
    // itself and for the empty location.
    const QString& folderPath() const { return m_folder; }
    QUrl toQUrl() const;
    // "file:///…" with every character outside the unreserved set percent-encoded.
    QString toEncodedString() const;

    // The last path component ("/" for the root).
    const QString& fileName() const { return m_name; }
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

    friend bool operator==(const FileUrl& a, const FileUrl& b)
    {
        // The lengths first: they are in the objects, so most unequal pairs differ without a
        // look at either text.
        return a.m_name.size() == b.m_name.size() && a.m_folder.size() == b.m_folder.size()
            && a.m_name == b.m_name && sameText(a.m_folder, b.m_folder);
    }
    // The order of the whole paths' UTF-16 code units, as QString::compare (case sensitive)
    // gives it, worked out on the pieces.
    friend std::strong_ordering operator<=>(const FileUrl& a, const FileUrl& b);

private:
    FileUrl(QString folder, QString name) : m_folder(std::move(folder)), m_name(std::move(name)) {}
    // Splits a clean absolute path.
    static FileUrl split(const QString& path);
    // Folders of one walk share their text, so most equal folders are one block.
    static bool sameText(const QString& a, const QString& b)
    {
        return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
    }

    QString m_folder; // "/" for an entry of the root; empty for the root and the empty location
    QString m_name;   // "/" for the root; empty only for the empty location
};

// Combined from the pieces, which equal locations share: the folder's hash seeds the name's.
// (qHashMulti would hash each piece with no seed, which takes Qt's slow path for texts.)
inline size_t qHash(const FileUrl& url, size_t seed = 0)
{
    return qHash(url.fileName(), qHash(url.folderPath(), seed));
}

// The one reading of a file URL that comes from outside the app (a drop, a log, another
// program's list): a file on this machine, or nothing. The host must be empty or "localhost";
// another host, a user, a port, a query or a fragment (even an empty one) is refused rather than
// dropped, and so is a path holding an encoded "/" or NUL ("%2F", "%00"), which no file name can
// hold. The path is then decoded and cleaned as fromPath does.
std::optional<FileUrl> localFileFromUrl(const QUrl& url);
// The same for the URL's text, read strictly: a malformed escape is refused too.
std::optional<FileUrl> localFileFromUrl(const QString& text);

} // namespace Sorvanta

Q_DECLARE_TYPEINFO(Sorvanta::FileUrl, Q_RELOCATABLE_TYPE);

template <> struct std::hash<Sorvanta::FileUrl> {
    size_t operator()(const Sorvanta::FileUrl& url) const noexcept { return qHash(url); }
};
