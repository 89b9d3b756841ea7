#pragma once
// Base of every behaviour placed on a scene object. Hooks are virtual with empty
// defaults; the scene calls them in the order of one frame (docs/frame-order.md).
// A component owns the TimedRoutines it starts; they end when its object is hidden.
#include "platform/core/Ref.h"
#include "platform/core/Value.h"
#include "platform/routine/RoutineHandle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace torvel {

class Scene;
class SceneObject;
class Transform;
class TimedRoutine;
struct TypeInfo;
struct RoutineState;
class Collider;
struct Contact;

class Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *m_object; }
    Transform& transform() const;
    Scene& scene() const;

    // The component's own switch; hooks run only while it and its object are active.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool isRemoved() const { return m_removed; }

    const TypeInfo* typeInfo() const { return m_type; }
    std::string typeName() const;

    // Runs the routine up to its first wait, then between frames until it ends,
    // is stopped, or this component's object is hidden or removed.
    RoutineHandle startRoutine(TimedRoutine routine);
    void stopAllRoutines();

    template <class T>
    Ref<T> ref()
    {
        return Ref<T>(std::weak_ptr<T>(std::dynamic_pointer_cast<T>(shared_from_this())));
    }

    // Lifecycle hooks.
    virtual void created() {}
    virtual void started() {}
    virtual void tick() {}
    virtual void physicsTick() {}
    virtual void lateTick() {}
    virtual void enabled() {}
    virtual void disabled() {}
    virtual void drawGui() {}

    // Physics events. A class that leaves one of them empty is marked deaf to
    // it the first time it is called, and the physics world skips it from then
    // on: every pair that stays in a trigger would otherwise call every
    // component of both objects each step.
    enum class Hook : std::uint8_t { ZoneEntered, ZoneStayed, ZoneLeft, ContactBegan, ContactStayed, ContactEnded };
    bool hears(Hook hook) const { return (m_deafTo & hookBit(hook)) == 0; }
    virtual void zoneEntered(Collider& other);
    virtual void zoneStayed(Collider& other);
    virtual void zoneLeft(Collider& other);
    virtual void contactBegan(const Contact& contact);
    virtual void contactStayed(const Contact& contact);
    virtual void contactEnded(const Contact& contact);

private:
    friend class SceneObject;
    friend class Scene;

    static std::uint8_t hookBit(Hook hook) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(hook)); }
    void deafTo(Hook hook) { m_deafTo |= hookBit(hook); }

    SceneObject* m_object = nullptr;  // the owner, which outlives its components
    const TypeInfo* m_type = nullptr;
    bool m_enabled = true;
    bool m_created = false;
    bool m_started = false;
    bool m_hooksOn = false;  // enabled() sent and disabled() not yet
    bool m_removed = false;
    std::uint8_t m_deafTo = 0;  // Hook bits
    std::vector<std::weak_ptr<RoutineState>> m_routines;
};

} // namespace torvel
