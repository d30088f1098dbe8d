#pragma once

#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Design/StoreFollower.h"
#include "Sorvanta/Features/Library/LibraryFileModel.h"
#include "Sorvanta/Features/Library/RecentRows.h"

#include <QObject>
#include <QPointer>
#include <QTimeZone>
#include <QtQml/qqmlregistration.h>

namespace Sorvanta::Library {

// The recent page: the store's recent files in "Today", "Yesterday" and "Earlier this week",
// grouped against the clock's day each time the list changes. Each group shows at most `cap`
// tiles; its count is of all its files.
class RecentViewModel : public QObject, public StoreFollower<RecentViewModel> {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* store READ storeObject WRITE setStoreObject NOTIFY storeChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
    // One map per non-empty group, in order: `title`, `countText`, `files` (a list model).
    Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)
    // The same groups as the rows of the page's one list, `columns` tiles to a row.
    Q_PROPERTY(QObject* rows READ rows CONSTANT)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)

public:
    static constexpr qsizetype cap = 60;

    explicit RecentViewModel(QObject* parent = nullptr);

    // The zone whose days group the files; the system's unless a test sets one.
    void setTimeZone(const QTimeZone& zone);

    QString subtitle() const;
    bool empty() const;
    QString emptyText() const { return QStringLiteral("Nothing new this week."); }
    QVariantList groups() const;
    QObject* rows() { return &m_rows; }
    int columns() const { return m_columns; }
    void setColumns(int columns);

signals:
    void storeChanged();
    void changed();
    void columnsChanged();

private:
    friend class StoreFollower<RecentViewModel>;
    void follow(AppStore& store);
    void storeSwitched();
    void rebuild();
    void updateRows();

    QTimeZone m_zone = QTimeZone::systemTimeZone();
    struct Group {
        QString title;
        qsizetype count = 0;
        LibraryFileModel* files = nullptr;
    };
    std::array<Group, 3> m_groups;
    RecentRows m_rows;
    int m_columns = 4;
};

} // namespace Sorvanta::Library
