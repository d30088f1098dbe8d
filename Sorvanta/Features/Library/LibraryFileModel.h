#pragma once

#include "Sorvanta/Core/FileListModel.h"
#include "Sorvanta/Core/FileRoles.h"

namespace Sorvanta::Library {

// The files of a library page, with the file roles and `isClip`: whether the file's extension puts
// it on the clips shelf, which gives its tile the play-time badge.
class LibraryFileModel : public FileListModel {
    Q_OBJECT

public:
    enum Role { clip = FileRoles::firstOwnRole };

    using FileListModel::FileListModel;

    static bool isClip(const FileItem& file);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace Sorvanta::Library
