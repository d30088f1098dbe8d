#pragma once

#include <QtGlobal>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace Sorvanta {

// An open-addressed table from a location's hash to a catalogue id, eight bytes a slot. It keeps
// no locations of its own: the caller says whether an id's location is the one looked for, by
// reading the catalogue. A hash table keyed by the locations themselves spent some seventy bytes
// on each catalogued file.
class LocationTable {
public:
    void reserve(qsizetype count)
    {
        size_t capacity = 16;
        while (capacity < size_t(count) * 2)
            capacity *= 2;
        if (capacity > m_slots.size())
            rehash(capacity);
    }

    // The id whose location `matches` accepts among those of this hash.
    template <typename Matches>
    std::optional<quint32> find(size_t hash, Matches matches) const
    {
        if (m_slots.empty())
            return std::nullopt;
        const quint32 h = quint32(hash);
        for (size_t i = h & mask();; i = (i + 1) & mask()) {
            const Slot& slot = m_slots[i];
            if (!slot.idPlusOne)
                return std::nullopt;
            if (slot.hash == h && matches(slot.idPlusOne - 1))
                return slot.idPlusOne - 1;
        }
    }

    // The id's location must not be in the table already.
    void insert(size_t hash, quint32 id)
    {
        if (size_t(m_count + 1) * 2 > m_slots.size())
            rehash(std::max<size_t>(16, m_slots.size() * 2));
        place({quint32(hash), id + 1});
        ++m_count;
    }

    // Takes out the id of this hash that `matches` accepts, and gives it; none when there is none.
    template <typename Matches>
    std::optional<quint32> take(size_t hash, Matches matches)
    {
        if (m_slots.empty())
            return std::nullopt;
        const quint32 h = quint32(hash);
        size_t i = h & mask();
        for (;; i = (i + 1) & mask()) {
            const Slot& slot = m_slots[i];
            if (!slot.idPlusOne)
                return std::nullopt;
            if (slot.hash == h && matches(slot.idPlusOne - 1))
                break;
        }
        const quint32 id = m_slots[i].idPlusOne - 1;
        // Linear probing without tombstones: the slots after the hole that would no longer be
        // found past it move back into it.
        for (size_t j = (i + 1) & mask(); m_slots[j].idPlusOne; j = (j + 1) & mask()) {
            const size_t home = m_slots[j].hash & mask();
            const bool reachable = i <= j ? (home > i && home <= j) : (home > i || home <= j);
            if (!reachable) {
                m_slots[i] = m_slots[j];
                i = j;
            }
        }
        m_slots[i] = {};
        --m_count;
        return id;
    }

private:
    struct Slot {
        quint32 hash = 0;
        quint32 idPlusOne = 0; // 0: empty
    };

    size_t mask() const { return m_slots.size() - 1; }
    void place(Slot slot)
    {
        size_t i = slot.hash & mask();
        while (m_slots[i].idPlusOne)
            i = (i + 1) & mask();
        m_slots[i] = slot;
    }
    void rehash(size_t capacity)
    {
        std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(capacity));
        for (const Slot& slot : old)
            if (slot.idPlusOne)
                place(slot);
    }

    std::vector<Slot> m_slots; // a power of two of them, at most half full
    qsizetype m_count = 0;
};

} // namespace Sorvanta
