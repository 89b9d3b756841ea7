#include "platform/physics/SlotList.h"

#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace torvel {
namespace {

struct SlotListTestSlot {
    std::uint32_t id = 0;
};

std::vector<std::uint32_t> walkOf(const SlotList<SlotListTestSlot>& list)
{
    std::vector<std::uint32_t> ids;
    list.forEach([&](SlotListTestSlot& s) { ids.push_back(s.id); });
    return ids;
}

// Random adds (mostly new, highest ids; sometimes older ids coming back) and
// removes, checked against an ordered map after every operation: the walk is
// the map's order, lookups agree (by a remembered place too), holes and
// their compaction lose nothing.
TEST(SlotList, WalksInTheOrderOfAnOrderedMapThroughAddsAndRemoves)
{
    Scene scene;
    const Component& owner = scene.createObject("Owner").addComponent<Component>();
    std::mt19937 random(5);
    std::map<std::uint32_t, SlotListTestSlot> slots;
    for (std::uint32_t id = 1; id <= 300; ++id)
        slots[id].id = id;
    SlotList<SlotListTestSlot> list;
    std::map<std::uint32_t, SlotListTestSlot*> expected;
    std::vector<std::size_t> hints(301, 0);  // where each id was last found, gone stale as the list shifts
    std::uint32_t next = 1;
    for (int i = 0; i < 3000; ++i) {
        const int action = static_cast<int>(random() % 4);
        if (action == 0 && next <= 300) {
            list.add(next, slots[next], &owner);
            expected[next] = &slots[next];
            ++next;
        } else if (action == 1 && next > 1) {
            const std::uint32_t id = 1 + static_cast<std::uint32_t>(random() % (next - 1));
            list.add(id, slots[id], random() % 2 ? &owner : nullptr);
            expected[id] = &slots[id];
        } else if (next > 1) {
            const std::uint32_t id = 1 + static_cast<std::uint32_t>(random() % (next - 1));
            list.remove(id);
            expected.erase(id);
        }
        std::vector<std::uint32_t> ids;
        for (const auto& [id, slot] : expected)
            ids.push_back(id);
        ASSERT_EQ(walkOf(list), ids) << i;
        ASSERT_EQ(list.size(), expected.size());
        const std::uint32_t probe = 1 + static_cast<std::uint32_t>(random() % 300);
        const auto it = expected.find(probe);
        ASSERT_EQ(list.find(probe), it == expected.end() ? nullptr : it->second) << probe;
        ASSERT_EQ(list.find(probe, hints[probe]), list.find(probe)) << "by hint, " << probe;
    }
}

} // namespace
} // namespace torvel
