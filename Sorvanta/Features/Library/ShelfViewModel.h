#pragma once

#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Design/StoreFollower.h"
#include "Sorvanta/Features/Library/LibraryFileModel.h"
#include "Sorvanta/Features/Library/SortOrder.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace Sorvanta::Library {

// The shelf page: one shelf of the store in the chosen order, at most `cap` files of it.
// `kind` and `sort` take raw values ("clips", "Name"); the sort starts at "Date" and lives as long
// as this object.
class ShelfViewModel : public QObject, public StoreFollower<ShelfViewModel> {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* store READ storeObject WRITE setStoreObject NOTIFY storeChanged)
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY changed)
    Q_PROPERTY(QString sort READ sort WRITE setSort NOTIFY changed)
    Q_PROPERTY(QStringList sortNames READ sortNames CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(bool grid READ grid NOTIFY changed)
    Q_PROPERTY(bool video READ video NOTIFY changed)
    Q_PROPERTY(bool showDuration READ showDuration NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel* files READ files CONSTANT)

public:
    static constexpr qsizetype cap = 1500;

    explicit ShelfViewModel(QObject* parent = nullptr);


    QString kind() const { return Shelves::rawValue(m_kind); }
    void setKind(const QString& raw);
    QString sort() const { return rawValue(m_sort); }
    void setSort(const QString& raw);
    QStringList sortNames() const { return allRawValues(); }

    QString title() const { return Shelves::title(m_kind); }
    QString subtitle() const;
    QString emptyText() const;
    // Read from the model itself, so m_files has to be filled before changed() goes out, or the
    // page would keep the previous answer.
    bool empty() const { return m_files.rowCount() == 0; }
    bool grid() const { return Shelves::usesGrid(m_kind); }
    bool video() const { return m_kind == ShelfKind::clips; }
    bool showDuration() const { return m_kind == ShelfKind::audio; }
    LibraryFileModel* files() { return &m_files; }

signals:
    void storeChanged();
    void changed();

private:
    friend class StoreFollower<ShelfViewModel>;
    void follow(AppStore& store);
    void storeSwitched();
    bool scanning() const;
    // The shelf's files in the chosen order: `inPlace` follows a change of the store row by row,
    // so the page keeps its place; a new shelf or order starts the list afresh.
    void rebuild(bool inPlace = false);

    ShelfKind m_kind = ShelfKind::pictures;
    SortOrder m_sort = SortOrder::date;
    LibraryFileModel m_files;
};

} // namespace Sorvanta::Library
