#pragma once

#include "Sorvanta/Features/Library/LibraryFileModel.h"
#include "Sorvanta/Features/Library/SortOrder.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace Sorvanta::Library {

// The folder page: what lies directly in one of the user's folders, read from disk off the
// GUI thread when the page is built and whenever `name` changes, never otherwise. Until a new
// listing arrives the rows of the previous folder stay; a listing made for a name that is no
// longer shown is dropped, whatever order the listings finish in.
class FolderViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString sort READ sort WRITE setSort NOTIFY changed)
    Q_PROPERTY(QStringList sortNames READ sortNames CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel* files READ files CONSTANT)

public:
    using Lister = std::function<QList<FileItem>(const QString& folder)>;

    explicit FolderViewModel(QObject* parent = nullptr);
    // `lister` reads one folder; it runs on the global thread pool.
    explicit FolderViewModel(Lister lister, QObject* parent = nullptr);

    const QString& name() const { return m_name; }
    void setName(const QString& name);
    QString sort() const { return rawValue(m_sort); }
    void setSort(const QString& raw);
    QStringList sortNames() const { return allRawValues(); }
    QString subtitle() const;
    LibraryFileModel* files() { return &m_files; }

    // The folder the page shows: the user's folder of that name (user-dirs.dirs), or for a
    // name that is none of them, the home folder with `name` appended.
    QString folderPath() const;
    Q_INVOKABLE void openFolder() const;

signals:
    void nameChanged();
    void changed();
    // A listing for the shown name has replaced the rows.
    void listed();

private:
    void startListing();
    void take(quint64 request, const QList<FileItem>& files);
    void show();

    Lister m_lister;
    QString m_name;
    quint64 m_requests = 0; // listings asked for
    SortOrder m_sort = SortOrder::date;
    QList<FileItem> m_listing; // in listing order
    LibraryFileModel m_files;  // in the chosen order
};

} // namespace Sorvanta::Library
