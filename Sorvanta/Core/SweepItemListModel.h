#pragma once

#include "Sorvanta/Core/FileRoles.h"
#include "Sorvanta/Core/Models.h"
#include "Sorvanta/Core/StoreListModel.h"

namespace Sorvanta {

class AppStore;

// The items of the store's selected pile, in pile order, with their tick state. It follows
// the store: a new pile list or another selected pile resets it; a changed set of ticks only
// updates the `checked` role of the rows whose tick flipped, so ticking one row of a long pile
// redraws that row alone.
//
// Roles: the file roles of FileRoles.h, `reason`, `checked` (the store ticks it), `preselected`.
class SweepItemListModel : public RecordListModel<SweepItem> {
    Q_OBJECT
    Q_PROPERTY(QString pile READ pile NOTIFY pileChanged)
    Q_PROPERTY(QString title READ title NOTIFY pileChanged)
    Q_PROPERTY(int checkedCount READ checkedCount NOTIFY checkedCountChanged)
    Q_PROPERTY(QString bytesText READ bytesText NOTIFY bytesTextChanged)

public:
    enum Role { reason = FileRoles::firstOwnRole, checked, preselected };

    explicit SweepItemListModel(const AppStore& store, QObject* parent = nullptr);

    // The selected pile's raw value ("forgotten", "installers", …) and title.
    QString pile() const;
    QString title() const;
    // The number of ticked items of the pile.
    int checkedCount() const;
    // Fmt::bytes of the pile's bytes.
    QString bytesText() const;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void pileChanged();
    void checkedCountChanged();
    void bytesTextChanged();

private:
    void reload();
    void ticksChanged();

    const AppStore& m_store;
    QList<bool> m_ticks; // each row's tick as last reported, to tell which rows flipped
    int m_checkedCount = 0;
};

} // namespace Sorvanta
