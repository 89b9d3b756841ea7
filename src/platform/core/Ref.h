#pragma once
// A handle to a scene object or component that reads empty once its target is
// removed from the scene. The scene owns its objects; everyone else holds Refs.
// Dereferencing an empty handle is a broken invariant of the caller: it stops
// the program with a message in every build instead of reading through null.
#include <memory>

namespace torvel {

[[noreturn]] void refDereferencedEmpty();

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(std::weak_ptr<T> target) : m_target(std::move(target)), m_raw(m_target.lock().get()) {}

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : m_target(other.weak()), m_raw(other.weak().lock().get())
    {
    }

    // The target, or nullptr once it is removed. The pointer is for use within
    // the current call only; keep the Ref, not the pointer.
    T* get() const
    {
        // Scene objects live and die on the game's one thread, so a target
        // that has not expired is still where it was when the handle was
        // made: reading the count is enough, and far cheaper than locking,
        // which every handle read in the frame used to pay.
        if (m_target.expired() || m_raw->isRemoved())
            return nullptr;
        return m_raw;
    }

    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }
    explicit operator bool() const { return get() != nullptr; }
    bool empty() const { return get() == nullptr; }
    void reset()
    {
        m_target.reset();
        m_raw = nullptr;
    }

    const std::weak_ptr<T>& weak() const { return m_target; }

    template <class U>
    bool operator==(const Ref<U>& other) const
    {
        return !m_target.owner_before(other.weak()) && !other.weak().owner_before(m_target) && get() == other.get();
    }
    bool operator==(std::nullptr_t) const { return empty(); }

private:
    T* checked() const
    {
        T* target = get();
        if (target == nullptr)
            refDereferencedEmpty();
        return target;
    }

    std::weak_ptr<T> m_target;
    T* m_raw = nullptr;  // what m_target points at; read only while it has not expired
};

template <class To, class From>
Ref<To> refCast(const Ref<From>& from)
{
    auto strong = from.weak().lock();
    return Ref<To>(std::weak_ptr<To>(std::dynamic_pointer_cast<To>(strong)));
}

} // namespace torvel
