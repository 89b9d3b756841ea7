#pragma once
// A list that keeps the bookkeeping of a .NET List<T>: a backing array whose
// length is the capacity (0 for a new list, 4 on the first add, then doubling)
// and a modification counter that rises on every change. Both are part of the
// serialized form, so keeping them is what lets our saves and the phone
// version's be byte-for-byte the same. Slots past the count hold T{}.
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

namespace torvel {

template <typename T>
class DotNetList {
public:
    DotNetList() = default;

    // Like a collection initializer in C#: one add per value.
    DotNetList(std::initializer_list<T> values)
    {
        for (const T& value : values)
            add(value);
    }

    // Rebuilds a list from its serialized parts; empty when the count does not fit.
    static std::optional<DotNetList> fromStorage(std::vector<T> items, std::int32_t size, std::int32_t version)
    {
        if (size < 0 || static_cast<std::size_t>(size) > items.size())
            return std::nullopt;
        DotNetList list;
        list.m_items = std::move(items);
        list.m_size = size;
        list.m_version = version;
        return list;
    }

    void add(const T& value)
    {
        if (m_size == capacity())
            grow(m_size + 1);
        m_items[static_cast<std::size_t>(m_size++)] = value;
        bump();
    }

    void insert(std::int32_t index, const T& value)
    {
        assert(index >= 0 && index <= m_size);
        if (m_size == capacity())
            grow(m_size + 1);
        std::move_backward(slot(index), slot(m_size), slot(m_size + 1));
        *slot(index) = value;
        ++m_size;
        bump();
    }

    void removeAt(std::int32_t index)
    {
        assert(index >= 0 && index < m_size);
        std::move(slot(index + 1), slot(m_size), slot(index));
        --m_size;
        *slot(m_size) = T {};
        bump();
    }

    // The counter rises only when something was removed, as in .NET.
    bool remove(const T& value)
    {
        const std::int32_t index = indexOf(value);
        if (index < 0)
            return false;
        removeAt(index);
        return true;
    }

    void clear()
    {
        std::fill(slot(0), slot(m_size), T {});
        m_size = 0;
        bump();
    }

    void set(std::int32_t index, const T& value)
    {
        assert(index >= 0 && index < m_size);
        *slot(index) = value;
        bump();
    }

    const T& operator[](std::int32_t index) const
    {
        assert(index >= 0 && index < m_size);
        return m_items[static_cast<std::size_t>(index)];
    }

    std::int32_t indexOf(const T& value) const
    {
        const auto found = std::find(begin(), end(), value);
        return found == end() ? -1 : static_cast<std::int32_t>(found - begin());
    }

    bool contains(const T& value) const { return indexOf(value) >= 0; }
    std::int32_t count() const { return m_size; }
    bool empty() const { return m_size == 0; }
    std::int32_t capacity() const { return static_cast<std::int32_t>(m_items.size()); }
    std::int32_t version() const { return m_version; }
    const std::vector<T>& storage() const { return m_items; }   // the whole backing array
    std::vector<T> toVector() const { return std::vector<T>(begin(), end()); }

    typename std::vector<T>::const_iterator begin() const { return m_items.begin(); }
    typename std::vector<T>::const_iterator end() const { return m_items.begin() + m_size; }

    bool operator==(const DotNetList&) const = default;

private:
    void grow(std::int32_t minimum)
    {
        std::int32_t next = m_items.empty() ? kDefaultCapacity : capacity() * 2;
        next = std::max(next, minimum);
        m_items.resize(static_cast<std::size_t>(next));
    }

    // .NET's counter is unchecked arithmetic: it wraps rather than overflowing.
    void bump() { m_version = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_version) + 1u); }

    typename std::vector<T>::iterator slot(std::int32_t index) { return m_items.begin() + index; }

    static constexpr std::int32_t kDefaultCapacity = 4;

    std::vector<T> m_items;
    std::int32_t m_size = 0;
    std::int32_t m_version = 0;
};

} // namespace torvel
