#pragma once
// Base of every behaviour placed on a scene object. Hooks are virtual with empty
// defaults; the scene calls them in the order of one frame (docs/frame-order.md).
// A component owns the TimedRoutines it starts; they end when its object is hidden.
#include "platform/core/Ref.h"
#include "platform/core/Value.h"
#include "platform/routine/RoutineHandle.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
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

    // Notes in the scene's wiring log a reference this component needs and did
    // not find; the component goes on without it.
    void reportUnresolved(std::string lookup) const;
    // Each pair: whether the designer field is set, and its name.
    void reportUnset(std::initializer_list<std::pair<bool, const char*>> fields) const;
    template <class T>
    T* required(T* found, const char* lookup) const
    {
        if (!found)
            reportUnresolved(lookup);
        return found;
    }

    // Runs the routine up to its first wait, then between frames until it ends,
    // is stopped, or this component's object is hidden or removed.
    RoutineHandle startRoutine(TimedRoutine routine);
    void stopAllRoutines();

    template <class T>
    Ref<T> ref()
    {
        return Ref<T>(std::weak_ptr<T>(std::dynamic_pointer_cast<T>(shared_from_this())));
    }

    // Hooks. A class that leaves a per-frame or physics hook empty is marked
    // deaf to it the first time it is called, and the scene and the physics
    // world pass it by from then on: a town holds tens of thousands of
    // components, and most hear none of these.
    enum class Hook : std::uint8_t {
        ZoneEntered, ZoneStayed, ZoneLeft, ContactBegan, ContactStayed, ContactEnded,
        Tick, PhysicsTick, LateTick, DrawGui  // the frame hooks: last, and in this order (the scene indexes by them)
    };
    bool hears(Hook hook) const { return (m_deafTo & hookBit(hook)) == 0; }
    // Deaf itself, or of a type known to leave the hook empty.
    bool deafByKind(Hook hook) const;
    // The hooks its class may replace (Hook bits): all, unless its type was
    // registered, which tells the ones it keeps as Component's own.
    std::uint16_t mayReplace() const;
    // Called by the scene loader once the file that made this component is
    // built and its references are resolved; a component whose data cannot
    // work throws LoadError here, so a broken file fails to load.
    virtual void loaded() {}
    virtual void created() {}
    virtual void started() {}
    virtual void tick();
    virtual void physicsTick();
    virtual void lateTick();
    virtual void enabled() {}
    virtual void disabled() {}
    virtual void drawGui();
    virtual void zoneEntered(Collider& other);
    virtual void zoneStayed(Collider& other);
    virtual void zoneLeft(Collider& other);
    virtual void contactBegan(const Contact& contact);
    virtual void contactStayed(const Contact& contact);
    virtual void contactEnded(const Contact& contact);

private:
    friend class SceneObject;
    friend class Scene;

    static std::uint16_t hookBit(Hook hook) { return static_cast<std::uint16_t>(1u << static_cast<unsigned>(hook)); }
    void deafTo(Hook hook);

    SceneObject* m_object = nullptr;  // the owner, which outlives its components
    const TypeInfo* m_type = nullptr;
    bool m_enabled = true;
    bool m_created = false;
    bool m_started = false;
    bool m_hooksOn = false;  // enabled() sent and disabled() not yet
    bool m_removed = false;
    std::uint16_t m_deafTo = 0;  // Hook bits
    std::uint32_t m_listenSlot = 0;  // the scene's record of whether its hooks are on
    std::vector<std::weak_ptr<RoutineState>> m_routines;
};

} // namespace torvel
