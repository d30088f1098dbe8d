/*
 * Keeps one cached chip per pile and serves it to views through roles. Signals from the store lead
 * to refresh, which works out each chip afresh with chipOf, compares it with the cached one and
 * announces only the rows that differ. Title, badge and colours come straight from Piles in data,
 * so they are not cached.
 */
#include "Sorvanta/Features/Sweep/PileChipListModel.h"

#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Design/Fmt.h"

#include <QColor>

namespace Sorvanta::Sweep {

namespace {

QColor colorOf(const Rgb& rgb)
{
    QColor color(rgb.red, rgb.green, rgb.blue);
    color.setAlphaF(float(rgb.opacity));
    return color;
}

} // namespace

PileChipListModel::PileChipListModel(QObject* parent) : QAbstractListModel(parent)
{
    // Fills the cache without a store, so the rows already have a value text before setStore is
    // called.
    refresh();
}

void PileChipListModel::setStore(const AppStore* store)
{
    for (const QMetaObject::Connection& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_store = store;
    if (store) {
        for (auto signal : {&AppStore::phaseChanged, &AppStore::pilesChanged, &AppStore::duplicatesChanged,
                            &AppStore::selectedPileChanged, &AppStore::sectionChanged})
            m_connections << connect(store, signal, this, &PileChipListModel::refresh);
        // m_store is a plain pointer, so it has to be cleared when the store dies; setStore nulls
        // it before refresh runs and the dying store is not read.
        m_connections << connect(store, &QObject::destroyed, this, [this] { setStore(nullptr); });
    }
    refresh();
}

PileChipListModel::Chip PileChipListModel::chipOf(PileKind kind) const
{
    const AppStore::Phase phase = m_store ? m_store->phase() : AppStore::idle;
    const qint64 bytes = m_store ? m_store->bytes(kind) : 0;
    Chip chip;
    // Emptiness is a matter of bytes, and only after a scan: before the first scan and while
    // one runs, no chip reads "All clear".
    const bool empty = phase == AppStore::ready && bytes == 0;
    chip.selected = m_store && kind == m_store->selectedPile()
        && m_store->section().kind() == AppSection::sweep;
    // With 0 bytes, an idle store gives an undimmed chip with the formatted zero, a scanning one a
    // dimmed chip with no text, and a ready one a dimmed "All clear".
    chip.placeholder = phase == AppStore::scanning;
    chip.dimmed = chip.placeholder || empty;
    chip.allClear = !chip.placeholder && empty;
    chip.valueText = chip.placeholder ? QString()
                                      : (empty ? QStringLiteral("All clear") : Fmt::bytes(bytes));
    return chip;
}

void PileChipListModel::refresh()
{
    for (PileKind kind : Piles::allCases()) {
        // The enum value serves as the row here, while data finds the pile by position in
        // allCases, so both orders must agree and values must stay within the array.
        const int row = int(kind);
        Chip chip = chipOf(kind);
        if (chip == m_chips[row])
            continue;
        m_chips[row] = std::move(chip);
        // Only the roles held in Chip are listed; a new store-dependent role must be added here
        // too, or views may keep its old value.
        emit dataChanged(index(row), index(row), {selected, dimmed, placeholder, allClear, valueText});
    }
}

int PileChipListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_chips.size());
}

QVariant PileChipListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.parent().isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const PileKind kind = Piles::allCases()[index.row()];
    const Chip& chip = m_chips[index.row()];
    switch (role) {
    case pile:
        return Piles::rawValue(kind);
    case title:
        return Piles::title(kind);
    case badge:
        return Piles::badge(kind);
    case badgeColor:
        return colorOf(Piles::badgeColor(kind));
    case cards: {
        QVariantList out;
        for (const Rgb& card : Piles::cards(kind))
            out << colorOf(card);
        return out;
    }
    case selected:
        return chip.selected;
    case dimmed:
        return chip.dimmed;
    case placeholder:
        return chip.placeholder;
    case allClear:
        return chip.allClear;
    case valueText:
        return chip.valueText;
    default:
        return {};
    }
}

QHash<int, QByteArray> PileChipListModel::roleNames() const
{
    return {{pile, "pile"}, {title, "title"}, {badge, "badge"}, {badgeColor, "badgeColor"},
            {cards, "cards"}, {selected, "selected"}, {dimmed, "dimmed"}, {placeholder, "placeholder"},
            {allClear, "allClear"}, {valueText, "valueText"}};
}

} // namespace Sorvanta::Sweep
