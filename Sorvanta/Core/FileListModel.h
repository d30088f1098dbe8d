#pragma once

#include "Sorvanta/Core/Models.h"
#include "Sorvanta/Core/StoreListModel.h"

namespace Sorvanta {

// A list of catalogued files for the library pages (files, a shelf, recent, just landed,
// screenshots). Roles: the file roles of FileRoles.h.
class FileListModel : public RecordListModel<FileItem> {
    Q_OBJECT

public:
    explicit FileListModel(QObject* parent = nullptr);

    const QList<FileItem>& files() const { return records(); }
    void setFiles(const QList<FileItem>& files) { setRecords(files); }

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace Sorvanta
