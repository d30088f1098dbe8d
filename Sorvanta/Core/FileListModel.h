#pragma once

#include "Sorvanta/Core/Models.h"
#include "Sorvanta/Core/StoreListModel.h"

#include <QList>

namespace Sorvanta {

// A list of catalogued files for the library pages (files, a shelf, recent, just landed,
// screenshots). Roles: the file roles of FileRoles.h.
class FileListModel : public StoreListModel {
    Q_OBJECT

public:
    explicit FileListModel(QObject* parent = nullptr);

    const QList<FileItem>& files() const { return m_files; }
    // Resets the model to `files`; the list is shared, not copied.
    void setFiles(const QList<FileItem>& files);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<FileItem> m_files;
};

} // namespace Sorvanta
