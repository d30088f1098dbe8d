/*
 * Adds one role to those the base list model serves, worked out from the file's extension each
 * time it is read.
 */
#include "Sorvanta/Features/Library/LibraryFileModel.h"

namespace Sorvanta::Library {

QVariant LibraryFileModel::data(const QModelIndex& index, int role) const
{
    if (role != clip)
        return FileListModel::data(index, role);
    // The base class never sees this role, so the row is checked here before it indexes the list.
    if (!isRow(index))
        return {};
    return isClip(files().at(index.row()));
}

bool LibraryFileModel::isClip(const FileItem& file)
{
    return Shelves::of(file.url().lowerExtension()) == ShelfKind::clips;
}

QHash<int, QByteArray> LibraryFileModel::roleNames() const
{
    QHash<int, QByteArray> names = FileListModel::roleNames();
    names.insert(clip, "isClip");
    return names;
}

} // namespace Sorvanta::Library
