#pragma once

// What a folder holds, as tests compare it, and giving a whole tree to a user.

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <unistd.h>

namespace Sorvanta::Testing {

// Every entry below the folder, folders with a trailing "/", sorted.
inline QStringList treeOf(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        out << it.filePath().mid(folder.size() + 1) + (it.fileInfo().isDir() ? "/" : "");
    }
    out.sort();
    return out;
}

// The folder and everything in it owned by `uid` (its group too), links themselves included.
inline void chownTree(const QString& folder, uid_t uid)
{
    ::lchown(QFile::encodeName(folder).constData(), uid, uid);
    for (const QString& entry : treeOf(folder))
        ::lchown(QFile::encodeName(folder + '/' + entry).constData(), uid, uid);
}

} // namespace Sorvanta::Testing
