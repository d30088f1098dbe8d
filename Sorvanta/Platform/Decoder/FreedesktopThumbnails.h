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

    // The picture of a valid entry; a null image when there is none, it belongs to another
    // version of the file, or it or its folders are not what they should be (a regular file in real
    // folders of the user's own).
    QImage read() const;
    // The file's entry for the picture (scaled to at most 512 pixels): a PNG carrying its keys,
    // for the app to store (this process writes no file). Empty when it could not be encoded.
    QByteArray entryFile(const QImage& picture) const;

private:
    // The entry, opened for reading, when it is a regular file of the user's own of a sane size in
    // the user's own cache folders; -1 otherwise.
    int openEntry() const;

    QByteArray m_uri;
    QByteArray m_name;
    qint64 m_mtime;
};

} // namespace Sorvanta::Decoder
