#pragma once
// The physics world's slots of one kind that a step walks (bodies built in
// Bullet, colliders with an object of their own, vehicles), kept dense and in
// ascending id, the order the world's maps hold them in: a walk then reads
// one array instead of chasing tree nodes, and visits slots in the same order
// as before, so write-back and events come out the same. The maps own the
// slots; whoever destroys a slot or what made it listed takes it out first.
// Entries that leave stay as holes until enough gather, so a crowd leaving at
// once shifts nothing per leaver. A walk is bound by memory, not work: each
// slot's component and scene object lie elsewhere in the heap, so the walk
// asks for those of the slots a few places ahead while it handles this one.
// Internal to the physics world's files.
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace torvel {

template <class Slot>
class SlotList {
public:
    // `owner` is the component the slot mirrors, if it is still there.
    void add(std::uint32_t id, Slot& slot, const Component* owner)
    {
        const Entry entry{id, &slot, owner, owner ? &owner->object().transform() : nullptr};
        if (m_entries.empty() || m_entries.back().id < id) {
            m_entries.push_back(entry);
            return;
        }
        const auto at = lowerBound(m_entries, id);
        if (at != m_entries.end() && at->id == id) {
            if (!at->slot)
                --m_holes;
            *at = entry;
            return;
        }
        m_entries.insert(at, entry);
    }

    void remove(std::uint32_t id)
    {
        const auto at = lowerBound(m_entries, id);
        if (at == m_entries.end() || at->id != id || !at->slot)
            return;
        at->slot = nullptr;
        if (++m_holes * 2 > m_entries.size())
            compact();
    }

    Slot* find(std::uint32_t id) const
    {
        const auto at = lowerBound(m_entries, id);
        return at != m_entries.end() && at->id == id ? at->slot : nullptr;
    }

    // The same, first trying the place where the entry was last found: ids
    // are never reused, so an entry there with the id is the one. Bodies are
    // looked up on every read of their velocity, in a list of thousands.
    Slot* find(std::uint32_t id, std::size_t& hint) const
    {
        if (hint < m_entries.size() && m_entries[hint].id == id)
            return m_entries[hint].slot;
        const auto at = lowerBound(m_entries, id);
        if (at == m_entries.end() || at->id != id)
            return nullptr;
        hint = static_cast<std::size_t>(at - m_entries.begin());
        return at->slot;
    }

    // In ascending id. The visit must not add or remove entries.
    template <class Visit>
    void forEach(Visit&& visit) const
    {
        const std::size_t count = m_entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (i + kAhead < count)
                prefetch(m_entries[i + kAhead]);
            if (Slot* slot = m_entries[i].slot)
                visit(*slot);
        }
    }

    std::size_t size() const { return m_entries.size() - m_holes; }

private:
    // Far enough ahead that the lines arrive before they are read, near
    // enough that they are not pushed out again first.
    static constexpr std::size_t kAhead = 8;
    static constexpr std::size_t kLine = 64;

    struct Entry {
        std::uint32_t id;
        Slot* slot;  // null once it left
        // Where the slot's component and its object's placement were when it
        // was listed: only ever prefetched, never read through (the slot's
        // handle says whether they are still there).
        const void* component;
        const void* transform;
    };

    // Prefetching reads nothing and never faults, so a stale or empty address
    // is harmless. Kept inline: called out of line, a function that only
    // prefetches looks free of effects to the compiler, which drops the call.
    [[gnu::always_inline]] static void prefetch(const Entry& e)
    {
        const auto slot = reinterpret_cast<std::uintptr_t>(e.slot);
        for (std::size_t line = 0; line < sizeof(Slot); line += kLine)
            prefetchAt(slot + line);
        // The handle's count lies just before the component, made with
        // make_shared; the fields a walk reads follow the component's base.
        const auto component = reinterpret_cast<std::uintptr_t>(e.component);
        prefetchAt(component - 16);
        prefetchAt(component + kLine);
        // The object's layer lies just before its placement; the parent link
        // opens the placement, the version closes it.
        const auto transform = reinterpret_cast<std::uintptr_t>(e.transform);
        prefetchAt(transform - 8);
        prefetchAt(transform + 8);
        prefetchAt(transform + sizeof(Transform) - 8);
    }

    [[gnu::always_inline]] static void prefetchAt(std::uintptr_t address) { __builtin_prefetch(reinterpret_cast<const void*>(address)); }

    template <class Entries>
    static auto lowerBound(Entries& entries, std::uint32_t id)
    {
        return std::lower_bound(entries.begin(), entries.end(), id,
                                [](const Entry& e, std::uint32_t wanted) { return e.id < wanted; });
    }

    void compact()
    {
        std::erase_if(m_entries, [](const Entry& e) { return e.slot == nullptr; });
        m_holes = 0;
    }

    std::vector<Entry> m_entries;
    std::size_t m_holes = 0;
};

} // namespace torvel
