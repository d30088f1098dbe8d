/*
 * Serves catalogued files as rows, taking both the role values and the role names from FileRoles,
 * so it defines no roles itself.
 */
#include "Sorvanta/Core/FileListModel.h"

#include "Sorvanta/Core/FileRoles.h"

namespace Sorvanta {

FileListModel::FileListModel(QObject* parent) : RecordListModel(parent) {}

QVariant FileListModel::data(const QModelIndex& index, int role) const
{
    const FileItem* file = recordAt(index);
    return file ? FileRoles::data(*file, role) : QVariant();
}

QHash<int, QByteArray> FileListModel::roleNames() const
{
    return FileRoles::names();
}

} // namespace Sorvanta
