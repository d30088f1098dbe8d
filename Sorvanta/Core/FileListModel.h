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
    // Brings the rows to `files` in place (see mergeRecords): for a page that follows the store
    // while it is read, so its view keeps its place.
    void mergeFiles(const QList<FileItem>& files)
    {
        mergeRecords(files, [](const FileItem& a, const FileItem& b) { return a == b; });
    }

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace Sorvanta
