#pragma once

#include <QImage>
#include <QString>

namespace Sorvanta::Decoder {

// One file's entry in the freedesktop thumbnail cache that file managers share
// ($XDG_CACHE_HOME/thumbnails/x-large/<MD5 of the file's URI>.png). An entry belongs to the file
// while its Thumb::URI is the file's URI and its Thumb::MTime the file's modification time.
class FreedesktopThumbnails {
public:
    static constexpr int side = 512; // the x-large size

    FreedesktopThumbnails(const QString& path, qint64 mtime);

    // The file's URI as the cache keys it: file:// and the absolute path, percent-encoded.
    static QByteArray uriOf(const QString& path);
    // Where the file's x-large entry lies.
    static QString entryPathFor(const QString& path);

    // The picture of a valid entry; a null image when there is none, it belongs to another
    // version of the file, or it or its folders are not what they should be (see write).
    QImage read() const;
    // Stores the picture (scaled to at most 512 pixels) as the file's entry: a PNG carrying its
    // keys, written to a temporary name beside it and renamed over it, readable by the owner
    // only, in folders only the owner can enter. The thumbnails folder and its size folder must
    // be real folders of the user's own (the cache home may be a link). False when it could not
    // be written.
    bool write(const QImage& picture) const;

private:
    // The entry's name in its folder.
    static QByteArray entryNameFor(const QString& path);
    // The entry, opened for reading, when it is a regular file of a sane size in the user's own
    // cache folders; -1 otherwise.
    int openEntry() const;

    QByteArray m_uri;
    QByteArray m_name;
    qint64 m_mtime;
};

} // namespace Sorvanta::Decoder
