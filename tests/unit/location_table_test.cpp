#include "Sorvanta/Core/LocationTable.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace Sorvanta;

namespace {

// Each id stands for a location with a hash of the test's choosing; the table must find every
// id that is in it and none that is not, whatever the order of inserts and erases.
struct Model {
    LocationTable table;
    std::map<quint32, size_t> in; // id -> hash

    void insert(quint32 id, size_t hash)
    {
        table.insert(hash, id);
        in[id] = hash;
    }
    bool erase(quint32 id)
    {
        const auto it = in.find(id);
        const size_t hash = it == in.end() ? 0 : it->second;
        const auto taken = table.take(hash, [&](quint32 candidate) { return candidate == id; });
        const bool erased = taken.has_value();
        EXPECT_TRUE(!taken || *taken == id);
        if (it != in.end())
            in.erase(it);
        return erased;
    }
    void expectConsistent(quint32 ids, const char* when) const
    {
        for (quint32 id = 0; id < ids; ++id) {
            const auto it = in.find(id);
            const size_t hash = it == in.end() ? 7 : it->second;
            const auto found = table.find(hash, [&](quint32 candidate) { return candidate == id; });
            ASSERT_EQ(found.has_value(), it != in.end()) << when << ", id " << id;
        }
    }
};

} // namespace

TEST(LocationTable, FindsEveryIdThroughCollisionsErasesAndGrowth)
{
    const struct {
        const char* what;
        size_t distinctHashes; // few: long runs of one hash and of neighbouring homes
        size_t hashOffset;     // near the top of the hash range: runs wrap past the last slot
    } cases[] = {
        {"spread hashes", 1u << 30, 0},
        {"one hash for all", 1, 0},
        {"eight hashes", 8, 0},
        {"runs that wrap around the end", 6, 0xFFFFFFF8u},
    };
    for (const auto& c : cases) {
        QRandomGenerator random(42);
        Model model;
        constexpr quint32 ids = 600; // grows the table from its first sixteen slots several times
        for (quint32 id = 0; id < ids; ++id)
            model.insert(id, c.hashOffset + random.bounded(quint32(std::min<size_t>(c.distinctHashes, 1u << 30))));
        model.expectConsistent(ids, c.what);
        for (quint32 id = 0; id < ids; id += 3)
            EXPECT_TRUE(model.erase(id)) << c.what;
        EXPECT_FALSE(model.erase(0)) << c.what << ": erased twice";
        model.expectConsistent(ids, c.what);
        for (int step = 0; step < 3000; ++step) {
            const quint32 id = random.bounded(ids);
            if (model.in.count(id))
                EXPECT_TRUE(model.erase(id)) << c.what;
            else
                model.insert(id, c.hashOffset + random.bounded(quint32(std::min<size_t>(c.distinctHashes, 1u << 30))));
        }
        model.expectConsistent(ids, c.what);
    }
}

TEST(LocationTable, AnEmptyTableFindsAndErasesNothing)
{
    LocationTable table;
    EXPECT_FALSE(table.find(5, [](quint32) { return true; }));
    EXPECT_FALSE(table.take(5, [](quint32) { return true; }));
}
