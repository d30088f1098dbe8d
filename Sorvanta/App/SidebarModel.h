#pragma once

#include "Sorvanta/Core/AppSection.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

namespace Sorvanta {
class AppStore;
}

namespace Sorvanta::App {

// The sidebar's fixed rows, in display order, with what each shows now: its trailing text, the
// success style and whether it is lit. Rows are updated in place when the store changes.
class SidebarModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        IconRole = Qt::UserRole + 1,
        TitleRole,
        TrailingRole, // empty when the row shows none
        GreenRole,
        SelectedRole,
        HeaderRole, // the caption shown above this row when it starts a group, else empty
    };

    struct Row {
        AppSection section;
        QString icon;
        QString title;
        QString header;
    };

    explicit SidebarModel(AppStore& store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Shows the row's section (the store signals only when it differs).
    Q_INVOKABLE void activate(int row);

    static const QList<Row>& rows();
    // Whether the row leading to `row` is lit while the store shows `current`: the same section,
    // and the Home row for the apps page and every shelf.
    static bool isLit(const AppSection& row, const AppSection& current);
    QString trailing(int row) const;
    bool green(int row) const;

private:
    void refresh(const QList<int>& roles);

    AppStore& m_store;
};

} // namespace Sorvanta::App
