#pragma once

#include "Sorvanta/Core/Models.h"

#include <QAbstractListModel>

#include <array>

namespace Sorvanta {
class AppStore;
}

namespace Sorvanta::Sweep {

// The five pile chips of the sweep screen, in pile order. Rows never come or go; a change in
// the store updates the rows whose look changed.
//
// Roles: `pile` (raw value), `title`, `badge`, `badgeColor`, `cards` (three colours, back to
// front), `selected` (the selected pile while the sweep screen shows; never the duplicates
// chip), `dimmed` (a scan runs, or the pile is empty), `placeholder` (a scan runs: a grey bar
// stands for the value), `allClear` (the pile is empty after a scan), `valueText` ("All clear"
// or the pile's bytes; empty while the placeholder shows).
class PileChipListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { pile = Qt::UserRole + 1, title, badge, badgeColor, cards, selected, dimmed,
                placeholder, allClear, valueText };

    explicit PileChipListModel(QObject* parent = nullptr);

    // Follows `store` from now on; null shows the chips of a store that never scanned.
    void setStore(const AppStore* store);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Chip {
        bool selected = false;
        bool dimmed = false;
        bool placeholder = false;
        bool allClear = false;
        QString valueText;
        friend bool operator==(const Chip&, const Chip&) = default;
    };
    Chip chipOf(PileKind kind) const;
    void refresh();

    const AppStore* m_store = nullptr;
    QList<QMetaObject::Connection> m_connections;
    std::array<Chip, 5> m_chips;
};

} // namespace Sorvanta::Sweep
