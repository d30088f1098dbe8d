#include "Sorvanta/Core/FileListModel.h"

#include "Sorvanta/Core/FileRoles.h"

namespace Sorvanta {

FileListModel::FileListModel(QObject* parent) : StoreListModel(parent) {}

void FileListModel::setFiles(const QList<FileItem>& files)
{
    resetWith([&] { m_files = files; });
}

int FileListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_files.size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const
{
    return isRow(index) ? FileRoles::data(m_files[index.row()], role) : QVariant();
}

QHash<int, QByteArray> FileListModel::roleNames() const
{
    return FileRoles::names();
}

} // namespace Sorvanta
